#pragma once

#include <string>
#include <system_error>

namespace limbrig::base {

// The reason a system call failed, as a message quotes it: "Permission denied". Always UTF-8: on
// Windows the text of a system error comes from the system in UTF-16 (the C++ library's own is
// in the ANSI code page, which garbles the accented letters of most languages), without the full
// stop and line end that Windows ends it with. An error without a text is "error N".
std::string SystemErrorText(const std::error_code& error);

// The same for an errno value.
std::string ErrnoText(int value);

}  // namespace limbrig::base
