#include "gamefolder/folder_listing.h"

#include "base/message.h"
#include "base/path_text.h"
#include "base/system_error.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <dirent.h>
#include <errno.h>
#endif

namespace limbrig::gamefolder {

namespace fs = std::filesystem;

std::optional<std::string> CannotListWarning(const fs::path& folder, const std::error_code& error) {
  if (!error || error == std::errc::no_such_file_or_directory ||
      error == std::errc::not_a_directory) {
    return std::nullopt;
  }
  return "cannot list the folder " + base::NameForMessage(base::Utf8FromPath(folder)) + " (" +
         base::SystemErrorText(error) + "): the files in it are treated as missing";
}

EntryKind KindOf(const fs::file_status& status) {
  switch (status.type()) {
    case fs::file_type::regular:
      return EntryKind::kFile;
    case fs::file_type::directory:
      return EntryKind::kFolder;
    case fs::file_type::symlink:
    case fs::file_type::unknown:
    case fs::file_type::none:
    case fs::file_type::not_found:
      return EntryKind::kUnknown;
    default:
      return EntryKind::kOther;
  }
}

#ifdef _WIN32

namespace {

// The error of a failed listing in the terms the C library's own listing would give, so that
// callers tell a missing folder or a file from other faults on every system.
std::error_code ListingError(DWORD code) {
  switch (code) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_NAME:
    case ERROR_BAD_NETPATH:
      return std::make_error_code(std::errc::no_such_file_or_directory);
    case ERROR_DIRECTORY:
      return std::make_error_code(std::errc::not_a_directory);
    case ERROR_ACCESS_DENIED:
      return std::make_error_code(std::errc::permission_denied);
    default:
      return {static_cast<int>(code), std::system_category()};
  }
}

}  // namespace

// Listed through the system itself rather than the C library's directory functions, which stop
// at 260 characters: a folder with a longer path is listed wherever Windows allows such paths.
// The kind is taken from the entry's attributes; a link or other reparse point is looked up
// when it is needed.
std::error_code ListFolder(const fs::path& folder,
                           const std::function<void(std::string_view, EntryKind)>& visit) {
  std::wstring pattern = folder.native();
  if (!pattern.empty() && pattern.back() != L'\\' && pattern.back() != L'/') pattern += L'\\';
  pattern += L'*';
  WIN32_FIND_DATAW entry;
  const HANDLE find = FindFirstFileExW(pattern.c_str(), FindExInfoBasic, &entry,
                                       FindExSearchNameMatch, nullptr, FIND_FIRST_EX_LARGE_FETCH);
  if (find == INVALID_HANDLE_VALUE) {
    const DWORD code = GetLastError();
    // The root of a drive has no "." or "..", so an empty one has no entry at all.
    if (code == ERROR_FILE_NOT_FOUND) {
      const DWORD attributes = GetFileAttributesW(folder.c_str());
      if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
        return {};
      }
    }
    return ListingError(code);
  }
  std::error_code error;
  do {
    const std::wstring_view name = entry.cFileName;
    if (name == L"." || name == L"..") continue;
    const DWORD attributes = entry.dwFileAttributes;
    const EntryKind kind = (attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0 ? EntryKind::kUnknown
                           : (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0   ? EntryKind::kFolder
                                                                            : EntryKind::kFile;
    visit(base::Utf8FromPath(fs::path(std::wstring(name))), kind);
  } while (FindNextFileW(find, &entry));
  const DWORD code = GetLastError();
  if (code != ERROR_NO_MORE_FILES) error = ListingError(code);
  FindClose(find);
  return error;
}

#else

namespace {

// The entry's type as the directory gives it, so that no entry needs a stat of its own.
EntryKind KindOf(unsigned char type) {
  switch (type) {
    case DT_REG:
      return EntryKind::kFile;
    case DT_DIR:
      return EntryKind::kFolder;
    case DT_LNK:
    case DT_UNKNOWN:
      return EntryKind::kUnknown;
    default:
      return EntryKind::kOther;
  }
}

}  // namespace

std::error_code ListFolder(const fs::path& folder,
                           const std::function<void(std::string_view, EntryKind)>& visit) {
  DIR* dir = opendir(folder.c_str());
  if (dir == nullptr) return {errno, std::generic_category()};
  std::error_code error;
  while (true) {
    errno = 0;
    const dirent* entry = readdir(dir);
    if (entry == nullptr) {
      if (errno != 0) error = {errno, std::generic_category()};
      break;
    }
    const std::string_view name = entry->d_name;
    if (name == "." || name == "..") continue;
    visit(name, KindOf(entry->d_type));
  }
  closedir(dir);
  return error;
}

#endif

}  // namespace limbrig::gamefolder
