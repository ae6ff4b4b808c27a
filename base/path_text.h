#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace limbrig::base {

// Every layer keeps paths as UTF-8 text: the game path the user types, the names of the game's
// files, output names and the paths in messages. These two turn such text into a path of the
// host and back. On Linux both keep the bytes as they are; on Windows, where a narrow string
// would be read in the ANSI code page, they convert between UTF-8 and the system's UTF-16, and
// bytes that are not UTF-8 become U+FFFD instead of failing.
std::filesystem::path PathFromUtf8(std::string_view text);
std::string Utf8FromPath(const std::filesystem::path& path);

}  // namespace limbrig::base
