#include "export/stale_staging.h"

#include <chrono>
#include <cstdio>
#include <ctime>
#include <map>
#include <mutex>
#include <utility>

#ifndef _WIN32
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace limbrig::exporter {

namespace {

constexpr std::string_view kPrefix = ".limbrig-";
constexpr std::string_view kSuffix = ".tmp";
constexpr std::size_t kDigits = 8;

bool IsLowerHex(char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); }

}  // namespace

std::string StagingName(std::uint32_t random) {
  char name[32];
  std::snprintf(name, sizeof name, ".limbrig-%08x.tmp", static_cast<unsigned>(random));
  return name;
}

bool IsStagingName(std::string_view name) {
  if (name.size() != kPrefix.size() + kDigits + kSuffix.size()) return false;
  if (!name.starts_with(kPrefix) || !name.ends_with(kSuffix)) return false;
  for (const char c : name.substr(kPrefix.size(), kDigits)) {
    if (!IsLowerHex(c)) return false;
  }
  return true;
}

#ifndef _WIN32

namespace {

using Clock = std::chrono::steady_clock;

// The folders this process looked through in the last minute, by device and inode, with the
// time each last changed when this process's own save there ended. A folder whose time is still
// that one holds nothing new since, and it is not read again within the minute; a folder of the
// same inode made since, or one another process saved into, has changed and is.
struct SweptFolder {
  Clock::time_point swept;
  timespec changedAfterSave{};
};

struct SweptFolders {
  std::mutex mutex;
  std::map<std::pair<dev_t, ino_t>, SweptFolder> folders;
};

SweptFolders& Swept() {
  static SweptFolders swept;
  return swept;
}

bool SameTime(const timespec& a, const timespec& b) {
  return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec;
}

// Whether `folder` is due to be looked through, noting it as looked through now if so.
bool SweepDue(const struct stat& folder) {
  SweptFolders& swept = Swept();
  const Clock::time_point now = Clock::now();
  const auto minute = std::chrono::seconds(kStaleStagingSeconds);
  const std::lock_guard lock(swept.mutex);
  std::erase_if(swept.folders,
                [&](const auto& entry) { return now - entry.second.swept >= minute; });
  const auto [entry, isNew] = swept.folders.try_emplace({folder.st_dev, folder.st_ino});
  if (!isNew && SameTime(entry->second.changedAfterSave, folder.st_mtim)) return false;
  entry->second = {now, folder.st_mtim};
  return true;
}

bool SameFile(const struct stat& a, const struct stat& b) {
  return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

bool LooksStale(const struct stat& info, std::time_t now) {
  return S_ISREG(info.st_mode) && info.st_uid == geteuid() &&
         now - info.st_mtime >= kStaleStagingSeconds;
}

void RemoveIfStale(int folder, const char* name, std::time_t now) {
  struct stat info {};
  if (fstatat(folder, name, &info, AT_SYMLINK_NOFOLLOW) != 0 || !LooksStale(info, now)) return;
  const int file = openat(folder, name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (file < 0) return;
  struct stat opened {};
  // The lock is taken only to learn that nobody holds it; closing the file gives it back.
  const bool unclaimed = fstat(file, &opened) == 0 && SameFile(info, opened) &&
                         LooksStale(opened, now) && flock(file, LOCK_EX | LOCK_NB) == 0;
  struct stat named {};
  if (unclaimed && fstatat(folder, name, &named, AT_SYMLINK_NOFOLLOW) == 0 &&
      SameFile(named, opened)) {
    unlinkat(folder, name, 0);
  }
  close(file);
}

}  // namespace

bool LockStagingFile(int file) { return flock(file, LOCK_EX | LOCK_NB) == 0; }

void NoteSaveEnded(int folder) {
  struct stat folderInfo {};
  if (fstat(folder, &folderInfo) != 0) return;
  SweptFolders& swept = Swept();
  const std::lock_guard lock(swept.mutex);
  const auto entry = swept.folders.find({folderInfo.st_dev, folderInfo.st_ino});
  if (entry != swept.folders.end()) entry->second.changedAfterSave = folderInfo.st_mtim;
}

void RemoveStaleStagingFiles(int folder) {
  struct stat folderInfo {};
  if (fstat(folder, &folderInfo) != 0 || !SweepDue(folderInfo)) return;
  const int listing = openat(folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (listing < 0) return;
  DIR* entries = fdopendir(listing);
  if (entries == nullptr) {
    close(listing);
    return;
  }
  const std::time_t now = std::time(nullptr);
  while (const dirent* entry = readdir(entries)) {
    if (IsStagingName(entry->d_name)) RemoveIfStale(folder, entry->d_name, now);
  }
  closedir(entries);
}

#endif  // _WIN32

}  // namespace limbrig::exporter
