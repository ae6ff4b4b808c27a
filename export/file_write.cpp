#include "export/file_write.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <optional>
#include <random>
#include <string>
#include <system_error>
#include <utility>

#include "base/message.h"
#include "base/path_text.h"
#include "base/system_error.h"
#include "export/staging_cleanup.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace limbrig::exporter {

namespace fs = std::filesystem;

namespace {

constexpr int kNameAttempts = 64;

WriteResult Failure(const fs::path& path, const std::string& reason) {
  return {false, "Cannot write " + base::NameForMessage(base::Utf8FromPath(path)) + ": " + reason};
}

// Staging names need only differ from the names already in the folder, so one seed per thread
// serves all its saves; a taken name is simply drawn again.
std::mt19937& StagingRandom() {
  thread_local std::mt19937 random(std::random_device{}());
  return random;
}

// A short hidden name for the staging file, 21 bytes whatever the target is called, so that it
// fits in any folder that holds the target.
std::string StagingName() {
  char name[32];
  std::snprintf(name, sizeof name, ".limbrig-%08x.tmp", static_cast<unsigned>(StagingRandom()()));
  return name;
}

// The system reads a name only up to a NUL byte, so such a name would write another file.
bool HoldsNul(const fs::path& path) {
  return path.native().find(fs::path::value_type{0}) != fs::path::string_type::npos;
}

constexpr char kNulInName[] = "a file name cannot hold a NUL byte";

fs::path FolderOf(const fs::path& file) {
  return file.has_parent_path() ? file.parent_path() : fs::path(".");
}

}  // namespace

void PrepareSignalsForSaving() { InstallStagingCleanup(); }

#ifndef _WIN32

namespace {

// Links are followed as far as the system itself follows them when it opens a file.
constexpr int kMaxLinkHops = 40;
constexpr std::size_t kMaxWriteChunk = std::size_t{1} << 30;

class Descriptor {
 public:
  explicit Descriptor(int fd) : m_fd(fd) {}
  ~Descriptor() {
    if (m_fd >= 0) close(m_fd);
  }
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  int get() const { return m_fd; }
  int release() { return std::exchange(m_fd, -1); }

 private:
  int m_fd;
};

// The file a save replaces: the path itself, or where its symbolic links lead.
struct Target {
  fs::path file;
  bool exists = false;
  struct stat info {};
};

// In a folder that anyone may write to but only owners may delete from (such as /tmp), a link
// is followed only when it belongs to the writer or to the folder's owner, the rule by which
// the system guards such folders; otherwise anyone could point a save at the writer's files.
bool MayFollow(const fs::path& link, const struct stat& linkInfo) {
  if (linkInfo.st_uid == geteuid()) return true;
  struct stat folder {};
  if (stat(FolderOf(link).c_str(), &folder) != 0) return false;
  const bool shared = (folder.st_mode & S_ISVTX) != 0 && (folder.st_mode & S_IWOTH) != 0;
  return !shared || folder.st_uid == linkInfo.st_uid;
}

// Follows symbolic links from `path`. Returns 0, or the errno that stops the search.
int FindTarget(const fs::path& path, Target& target) {
  fs::path current = path;
  for (int hop = 0; hop <= kMaxLinkHops; ++hop) {
    if (lstat(current.c_str(), &target.info) != 0) {
      if (errno != ENOENT) return errno;
      target.file = current;  // a new file, or the missing end of a dangling link
      return 0;
    }
    if (!S_ISLNK(target.info.st_mode)) {
      target.file = current;
      target.exists = true;
      return 0;
    }
    if (!MayFollow(current, target.info)) return EACCES;
    std::error_code error;
    const fs::path next = fs::read_symlink(current, error);
    if (error) return error.value();
    current = next.is_absolute() ? next : current.parent_path() / next;
  }
  return ELOOP;
}

// Why an existing target is refused, or nothing when it may be replaced.
std::optional<std::string> Refusal(const struct stat& info) {
  if (S_ISDIR(info.st_mode)) return "it is a folder, not a file";
  if (S_ISFIFO(info.st_mode)) return "it is a FIFO, not a regular file";
  if (S_ISCHR(info.st_mode) || S_ISBLK(info.st_mode)) return "it is a device, not a regular file";
  if (!S_ISREG(info.st_mode)) return "it is not a regular file";
  // Root could replace it, but a file that nobody may write is one the user protected.
  if ((info.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0) return "the file is read-only";
  return std::nullopt;
}

int WriteAll(int fd, std::span<const std::uint8_t> bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const std::size_t chunk = std::min(bytes.size() - done, kMaxWriteChunk);
    const ssize_t written = write(fd, bytes.data() + done, chunk);
    if (written < 0 && errno == EINTR) continue;
    if (written < 0) return errno;
    if (written == 0) return EIO;
    done += static_cast<std::size_t>(written);
  }
  return 0;
}

// File systems that cannot flush say so; that is not a failure of the save.
int Flush(int fd) {
  if (fsync(fd) == 0 || errno == EINVAL || errno == ENOTSUP) return 0;
  return errno;
}

// The new file takes the old one's owner and group where the writer may give them (root, or a
// group the writer belongs to), then its permission bits; the owner goes first because changing
// it may clear bits.
void CopyOwnerAndMode(int fd, const struct stat& old) {
  if (fchown(fd, old.st_uid, old.st_gid) != 0) {
    // Where the owner cannot be given back, the group alone is tried; where that fails too the
    // new file keeps the writer's.
    [[maybe_unused]] const int groupOnly = fchown(fd, static_cast<uid_t>(-1), old.st_gid);
  }
  fchmod(fd, old.st_mode & (S_IRWXU | S_IRWXG | S_IRWXO));
}

int OpenUnnamed(int folder, mode_t mode) {
#ifdef O_TMPFILE
  return openat(folder, ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, mode);
#else
  (void)folder;
  (void)mode;
  errno = EOPNOTSUPP;
  return -1;
#endif
}

// Each staging name is covered for the signal handlers before the file takes it, since any
// thread of the process may take a signal at any moment; a name already taken is uncovered
// again at once, so the handlers remove only what a save has made (or, at worst, an older
// staging file of the same random name).

// Whether a staging file just made may stay: not once a handler has begun to end the process,
// as it may have looked for the file before the file was there. Once the process is ending no
// staging file is made at all.
bool MayKeep(int folder, const std::string& name) {
  if (!ProcessEndingBySignal()) return true;
  unlinkat(folder, name.c_str(), 0);
  return false;
}

// O_EXCL and O_NOFOLLOW: a file or link planted at the name is never written through.
int OpenNamed(int folder, mode_t mode, std::string& name, std::optional<StagingCleanup>& cover) {
  for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
    name = StagingName();
    cover.emplace(folder, name.c_str());
    if (ProcessEndingBySignal()) {
      errno = EINTR;
      return -1;
    }
    const int fd =
        openat(folder, name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
    if (fd >= 0 && MayKeep(folder, name)) return fd;
    const int error = fd >= 0 ? EINTR : errno;
    if (fd >= 0) close(fd);
    cover.reset();
    errno = error;
    if (error != EEXIST) return -1;
  }
  return -1;
}

// Gives an unnamed file a staging name in its folder: through /proc where it is mounted, else
// directly (which needs a privilege). Returns 0 or the errno.
int LinkUnnamed(int file, int folder, std::string& name, std::optional<StagingCleanup>& cover) {
  const std::string self = "/proc/self/fd/" + std::to_string(file);
  for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
    name = StagingName();
    cover.emplace(folder, name.c_str());
    if (ProcessEndingBySignal()) return EINTR;
    const bool linked =
        linkat(AT_FDCWD, self.c_str(), folder, name.c_str(), AT_SYMLINK_FOLLOW) == 0 ||
        (errno != EEXIST && linkat(file, "", folder, name.c_str(), AT_EMPTY_PATH) == 0);
    if (linked && MayKeep(folder, name)) return 0;
    const int error = linked ? EINTR : errno;
    cover.reset();
    if (error != EEXIST) return error;
  }
  return EEXIST;
}

enum class Outcome {
  kDone,
  kUnnamedUnavailable,  // nothing was left behind; a named staging file may still work
  kFailed,
};

struct Attempt {
  Outcome outcome;
  int error = 0;
};

// Writes the staging file, flushes it, gives it the old file's owner and mode and renames it
// over `targetName` in `folder`. Whatever fails, no staging file remains.
Attempt StageAndRename(int folder, const std::string& targetName, const Target& target,
                       std::span<const std::uint8_t> bytes, bool unnamed) {
  // A file that replaces another stays private until it has that file's mode.
  const mode_t mode = target.exists ? S_IRUSR | S_IWUSR : 0666;
  std::string name;
  std::optional<StagingCleanup> cleanup;
  Descriptor file(unnamed ? OpenUnnamed(folder, mode) : OpenNamed(folder, mode, name, cleanup));
  if (file.get() < 0) return {unnamed ? Outcome::kUnnamedUnavailable : Outcome::kFailed, errno};

  int error = WriteAll(file.get(), bytes);
  if (error == 0) error = Flush(file.get());
  if (error == 0 && target.exists) CopyOwnerAndMode(file.get(), target.info);
  if (error == 0 && unnamed && LinkUnnamed(file.get(), folder, name, cleanup) != 0) {
    return {Outcome::kUnnamedUnavailable};
  }
  if (error == 0 && close(file.release()) != 0) error = errno;
  if (error == 0 && renameat(folder, name.c_str(), folder, targetName.c_str()) != 0) error = errno;
  if (error != 0) {
    if (!name.empty()) unlinkat(folder, name.c_str(), 0);
    return {Outcome::kFailed, error};
  }
  cleanup.reset();
  // The rename itself lasts only once the folder is on disk; the new file is in place either
  // way, so a folder that cannot be flushed does not fail the save.
  fsync(folder);
  return {Outcome::kDone};
}

}  // namespace

WriteResult WriteFileReplacing(const fs::path& path, std::span<const std::uint8_t> bytes,
                               StagingFile staging) {
  if (HoldsNul(path)) return Failure(path, kNulInName);
  Target target;
  if (const int error = FindTarget(path, target); error != 0) {
    return Failure(path, base::ErrnoText(error));
  }
  if (target.exists) {
    if (const auto refusal = Refusal(target.info)) return Failure(path, *refusal);
  }
  const std::string targetName = target.file.filename().string();
  if (targetName.empty() || targetName == "." || targetName == "..") {
    return Failure(path, base::ErrnoText(EISDIR));
  }
  const Descriptor folder(open(FolderOf(target.file).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (folder.get() < 0) return Failure(path, base::ErrnoText(errno));

  Attempt attempt{Outcome::kUnnamedUnavailable};
  if (staging == StagingFile::kUnnamedWhereSupported) {
    attempt = StageAndRename(folder.get(), targetName, target, bytes, true);
  }
  if (attempt.outcome == Outcome::kUnnamedUnavailable) {
    attempt = StageAndRename(folder.get(), targetName, target, bytes, false);
  }
  if (attempt.outcome != Outcome::kDone) return Failure(path, base::ErrnoText(attempt.error));
  return {};
}

#else  // _WIN32

namespace {

std::string SystemReason(DWORD code) {
  return base::SystemErrorText({static_cast<int>(code), std::system_category()});
}

bool WriteAll(HANDLE file, std::span<const std::uint8_t> bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(bytes.size() - done, 1u << 30));
    DWORD written = 0;
    if (!WriteFile(file, bytes.data() + done, chunk, &written, nullptr) || written == 0) {
      return false;
    }
    done += written;
  }
  return true;
}

}  // namespace

// fs::path keeps the wide form Windows wants; base::PathFromUtf8 builds it from UTF-8 text.
WriteResult WriteFileReplacing(const fs::path& path, std::span<const std::uint8_t> bytes,
                               StagingFile) {
  if (HoldsNul(path)) return Failure(path, kNulInName);
  // ReplaceFileW wants whole paths; a name relative to the working folder is made one.
  std::error_code absoluteError;
  const fs::path whole = fs::absolute(path, absoluteError);
  const std::wstring target = (absoluteError ? path : whole).wstring();
  const DWORD attributes = GetFileAttributesW(target.c_str());
  const bool exists = attributes != INVALID_FILE_ATTRIBUTES;
  if (exists && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
    return Failure(path, "it is a folder, not a file");
  }
  if (exists && (attributes & FILE_ATTRIBUTE_READONLY) != 0) {
    return Failure(path, "the file is read-only");
  }

  std::wstring staging;
  HANDLE file = INVALID_HANDLE_VALUE;
  for (int attempt = 0; attempt < kNameAttempts && file == INVALID_HANDLE_VALUE; ++attempt) {
    staging = (FolderOf(fs::path(target)) / StagingName()).wstring();
    file = CreateFileW(staging.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                       FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE && GetLastError() != ERROR_FILE_EXISTS) break;
  }
  if (file == INVALID_HANDLE_VALUE) return Failure(path, SystemReason(GetLastError()));

  bool written = WriteAll(file, bytes) && FlushFileBuffers(file);
  DWORD error = written ? 0 : GetLastError();
  if (!CloseHandle(file) && written) {
    written = false;
    error = GetLastError();
  }
  // ReplaceFileW keeps the old file's attributes and access rights on the new one; where it
  // cannot (some file systems), a plain rename over the old file still replaces it whole.
  bool placed = false;
  if (written) {
    placed = exists && ReplaceFileW(target.c_str(), staging.c_str(), nullptr,
                                    REPLACEFILE_IGNORE_MERGE_ERRORS, nullptr, nullptr) != 0;
    if (!placed) {
      placed = MoveFileExW(staging.c_str(), target.c_str(),
                           MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0;
    }
    if (!placed) error = GetLastError();
  }
  if (!placed) {
    DeleteFileW(staging.c_str());
    return Failure(path, SystemReason(error));
  }
  return {};
}

#endif  // _WIN32

}  // namespace limbrig::exporter
