#pragma once

#include <string_view>

namespace limbrig::cli {

// The three synopsis lines, shown with every usage error.
std::string_view UsageText();

// The whole --help page: every option, with an example for each.
std::string_view HelpText();

}  // namespace limbrig::cli
