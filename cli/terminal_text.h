#pragma once

#include <string>
#include <string_view>

namespace limbrig::cli {

// Text taken from game files or folder names, made safe to print on a terminal: every control
// byte (below 0x20, and 0x7F), every C1 control written in UTF-8 (U+0080 to U+009F) and every
// byte that is not part of well-formed UTF-8 (a lone 0x9B is an 8-bit CSI to some terminals)
// is shown as \xNN, one escape per byte, so that a hostile file can neither move the cursor,
// retitle the window nor send the terminal any other command. Everything else, ordinary names,
// other UTF-8 and backslashes of Windows paths included, stays as it is.
std::string TerminalText(std::string_view text);

// The same for a message of several lines: each line made safe, the line ends kept.
std::string TerminalLines(std::string_view text);

}  // namespace limbrig::cli
