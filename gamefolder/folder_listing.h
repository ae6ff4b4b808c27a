#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>

namespace limbrig::gamefolder {

// What a folder listing tells of an entry without asking the file system again.
enum class EntryKind : unsigned char {
  kFile,     // an ordinary file
  kFolder,   // a folder
  kOther,    // a device, a pipe or a socket: it exists, but is neither
  kUnknown,  // a link, or a file system that does not say: ask by its path
};

// Calls `visit` with the name (UTF-8) and kind of every entry of `folder` but "." and "..", in
// the order the file system gives. The error is empty on success.
std::error_code ListFolder(const std::filesystem::path& folder,
                           const std::function<void(std::string_view name, EntryKind kind)>& visit);

// The warning of a folder that exists but cannot be listed: "cannot list the folder PATH
// (Permission denied): the files in it are treated as missing". Nothing for a folder that is
// not there or is no folder, which the lookup takes as a folder without files.
std::optional<std::string> CannotListWarning(const std::filesystem::path& folder,
                                             const std::error_code& error);

// The kind that a file status gives; a link (from a status that does not follow links) is
// kUnknown, to be asked again through the link.
EntryKind KindOf(const std::filesystem::file_status& status);

}  // namespace limbrig::gamefolder
