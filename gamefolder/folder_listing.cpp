#include "gamefolder/folder_listing.h"

#include "base/message.h"
#include "base/path_text.h"
#include "base/system_error.h"

#ifndef _WIN32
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

// The directory iterator gives the names in full, whatever the code page; the kind is asked
// for only when an entry is looked up.
std::error_code ListFolder(const fs::path& folder,
                           const std::function<void(std::string_view, EntryKind)>& visit) {
  std::error_code error;
  for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
    visit(base::Utf8FromPath(it->path().filename()), EntryKind::kUnknown);
  }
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
