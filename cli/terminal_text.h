#pragma once

#include <string>
#include <string_view>

namespace limbrig::cli {

// Text taken from game files or folder names, made safe to print on a terminal: every control
// byte (below 0x20, and 0x7F) and every C1 control written in UTF-8 (U+0080 to U+009F) is shown
// as \xNN, one escape per byte, so that a hostile file can neither move the cursor, retitle the
// window nor send the terminal any other command. Everything else, ordinary names, backslashes
// of Windows paths and non-UTF-8 bytes included, stays as it is.
std::string TerminalText(std::string_view text);

}  // namespace limbrig::cli
