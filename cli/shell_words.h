#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace limbrig::cli {

struct SplitWords {
  std::vector<std::string> words;
  std::string error;  // set when the line cannot be split (an unclosed quote)
};

// Splits one line into words as a POSIX shell does, without any expansion: blanks (spaces and
// tabs) separate words; single quotes keep everything up to the next single quote; double
// quotes keep everything up to the next unescaped double quote, where a backslash escapes only
// $ ` " and \; elsewhere a backslash keeps the character after it. "" is an empty word.
SplitWords SplitShellWords(std::string_view line);

}  // namespace limbrig::cli
