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
#include "export/stale_staging.h"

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
  WriteResult failure;
  failure.ok = false;
  failure.error = "Cannot write " + base::NameForMessage(base::Utf8FromPath(path)) + ": " + reason;
  return failure;
}

// Staging names need only differ from the names already in the folder, so one seed per thread
// serves all its saves; a taken name is simply drawn again.
std::mt19937& StagingRandom() {
  thread_local std::mt19937 random(std::random_device{}());
  return random;
}

std::string NewStagingName() { return StagingName(static_cast<std::uint32_t>(StagingRandom()())); }

// The system reads a name only up to a NUL byte, so such a name would write another file.
bool HoldsNul(const fs::path& path) {
  return path.native().find(fs::path::value_type{0}) != fs::path::string_type::npos;
}

constexpr char kNulInName[] = "a file name cannot hold a NUL byte";

}  // namespace

void PrepareSignalsForSaving() { InstallStagingCleanup(); }

#ifndef _WIN32

namespace {

// Links are followed as far as the system itself follows them when it opens a file.
constexpr int kMaxLinkHops = 40;
constexpr std::size_t kMaxWriteChunk = std::size_t{1} << 30;
constexpr mode_t kPermissionBits = S_IRWXU | S_IRWXG | S_IRWXO;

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
  void reset(int fd) {
    if (m_fd >= 0) close(m_fd);
    m_fd = fd;
  }

 private:
  int m_fd;
};

#ifdef O_PATH
// A folder on the way is only passed through, which needs no permission to read it.
constexpr int kFolderOnTheWay = O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;
#else
constexpr int kFolderOnTheWay = O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;
#endif

// The file a save replaces: a name in a folder that was reached without trusting any link the
// rule below refuses. The save works relative to that folder, so a folder or link swapped in
// on the way after the check leads it nowhere else.
struct Target {
  Descriptor folder{-1};
  std::string name;
  bool exists = false;
  struct stat info {};
};

// A link is followed when the writer made it, or when the folder it is in may be changed by
// nobody but the folder's owner, or when that owner made it. In a folder that others may write
// to (such as /tmp, or a group's shared folder) anyone could otherwise point a save at the
// writer's files or folders. The system applies this rule to sticky folders that everyone may
// write to; here it holds for every folder writable by others than its owner.
bool MayFollow(const struct stat& folder, const struct stat& link) {
  if (link.st_uid == geteuid()) return true;
  const bool othersMayWrite = (folder.st_mode & (S_IWGRP | S_IWOTH)) != 0;
  return !othersMayWrite || folder.st_uid == link.st_uid;
}

// The text of the link `name` in `folder`, or nothing with errno set.
std::optional<std::string> LinkText(int folder, const std::string& name, off_t sizeHint) {
  std::string text(static_cast<std::size_t>(std::max<off_t>(sizeHint, 63)) + 1, '\0');
  while (true) {
    const ssize_t length = readlinkat(folder, name.c_str(), text.data(), text.size());
    if (length < 0) return std::nullopt;
    if (static_cast<std::size_t>(length) < text.size()) {
      text.resize(static_cast<std::size_t>(length));
      return text;
    }
    text.resize(text.size() * 2);
  }
}

// Adds the pieces of `path` in front of those still to walk (kept last piece first).
void PushPieces(const fs::path& path, std::vector<std::string>& pending) {
  std::vector<std::string> pieces;
  for (const fs::path& piece : path.relative_path()) pieces.push_back(piece.string());
  // "a/" ends in an empty piece: the name is that of a folder.
  if (pieces.empty() && !path.empty()) pieces.emplace_back();
  pending.insert(pending.end(), pieces.rbegin(), pieces.rend());
}

int OpenFolder(int from, const char* name, Descriptor& folder) {
  const int fd = openat(from, name, kFolderOnTheWay);
  if (fd < 0) return errno;
  folder.reset(fd);
  return 0;
}

// Walks `path` one piece at a time, each folder opened relative to the last without following
// a link, and each link checked by MayFollow in the folder it is in before its text is walked
// instead. Returns 0, or the errno that stops the walk.
int FindTarget(const fs::path& path, Target& target) {
  std::vector<std::string> pending;
  PushPieces(path, pending);
  if (int error = OpenFolder(AT_FDCWD, path.is_absolute() ? "/" : ".", target.folder)) {
    return error;
  }
  int hops = 0;
  while (!pending.empty()) {
    const std::string name = std::move(pending.back());
    pending.pop_back();
    const bool last = pending.empty();
    if (name.empty() || name == "." || name == "..") {
      if (last) return EISDIR;
      if (name == "..") {
        if (int error = OpenFolder(target.folder.get(), "..", target.folder)) return error;
      }
      continue;
    }
    struct stat info {};
    if (fstatat(target.folder.get(), name.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0) {
      if (errno != ENOENT || !last) return errno;
      target.name = name;  // a new file, or the missing end of a dangling link
      return 0;
    }
    if (S_ISLNK(info.st_mode)) {
      if (++hops > kMaxLinkHops) return ELOOP;
      struct stat folderInfo {};
      if (fstat(target.folder.get(), &folderInfo) != 0) return errno;
      if (!MayFollow(folderInfo, info)) return EACCES;
      const std::optional<std::string> text = LinkText(target.folder.get(), name, info.st_size);
      if (!text) return errno;
      if (text->empty()) return ENOENT;
      const fs::path next(*text);
      PushPieces(next, pending);
      if (next.is_absolute()) {
        if (int error = OpenFolder(AT_FDCWD, "/", target.folder)) return error;
      }
      continue;
    }
    if (last) {
      target.name = name;
      target.exists = true;
      target.info = info;
      return 0;
    }
    if (int error = OpenFolder(target.folder.get(), name.c_str(), target.folder)) return error;
  }
  return EISDIR;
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
// it may clear bits. Returns 0, or why the bits could not be given (some FUSE and CIFS mounts
// refuse or ignore them); -1 when they were ignored without an error.
int CopyOwnerAndMode(int fd, const struct stat& old) {
  if (fchown(fd, old.st_uid, old.st_gid) != 0) {
    // Where the owner cannot be given back, the group alone is tried; where that fails too the
    // new file keeps the writer's.
    [[maybe_unused]] const int groupOnly = fchown(fd, static_cast<uid_t>(-1), old.st_gid);
  }
  const mode_t wanted = old.st_mode & kPermissionBits;
  const int error = fchmod(fd, wanted) == 0 ? 0 : errno;
  struct stat now {};
  if (fstat(fd, &now) == 0 && (now.st_mode & kPermissionBits) == wanted) return 0;
  return error != 0 ? error : -1;
}

std::string ModeText(mode_t mode) {
  char text[8];
  std::snprintf(text, sizeof text, "%04o", static_cast<unsigned>(mode & kPermissionBits));
  return text;
}

// The save succeeded, but the new file lacks the old one's permission bits.
base::Message ModeNotKept(const fs::path& path, const struct stat& old, int error, int file) {
  struct stat now {};
  const std::string has = fstat(file, &now) == 0 ? ModeText(now.st_mode) : ModeText(0600);
  std::string text = base::NameForMessage(base::Utf8FromPath(path)) + " was saved, but the mode " +
                     ModeText(old.st_mode) + " of the file it replaced could not be kept";
  if (error > 0) text += std::string(": ") + base::ErrnoText(error);
  text += ". The new file has mode " + has + ".";
  return {std::move(text), "Saved with a warning", base::MessageKind::kPlain};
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
    name = NewStagingName();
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
    name = NewStagingName();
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
// over the target in its folder. Whatever fails, no staging file remains; `warning` says what
// the new file lacks when it does not keep the old one's mode.
Attempt StageAndRename(const fs::path& path, const Target& target,
                       std::span<const std::uint8_t> bytes, bool unnamed,
                       std::optional<base::Message>& warning) {
  const int folder = target.folder.get();
  // A file that replaces another stays private until it has that file's mode.
  const mode_t mode = target.exists ? S_IRUSR | S_IWUSR : 0666;
  std::string name;
  std::optional<StagingCleanup> cleanup;
  Descriptor file(unnamed ? OpenUnnamed(folder, mode) : OpenNamed(folder, mode, name, cleanup));
  if (file.get() < 0) return {unnamed ? Outcome::kUnnamedUnavailable : Outcome::kFailed, errno};
  // Held until the file is renamed or removed, so that no later save takes it for one left.
  LockStagingFile(file.get());

  int error = WriteAll(file.get(), bytes);
  if (error == 0) error = Flush(file.get());
  warning.reset();
  if (error == 0 && target.exists) {
    if (const int modeError = CopyOwnerAndMode(file.get(), target.info); modeError != 0) {
      warning = ModeNotKept(path, target.info, modeError, file.get());
    }
  }
  if (error == 0 && unnamed && LinkUnnamed(file.get(), folder, name, cleanup) != 0) {
    return {Outcome::kUnnamedUnavailable};
  }
  if (error == 0 && close(file.release()) != 0) error = errno;
  if (error == 0 && renameat(folder, name.c_str(), folder, target.name.c_str()) != 0) error = errno;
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
  // Opened for reading where it may be, the folder can be flushed after the rename.
  if (const int readable = openat(target.folder.get(), ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
      readable >= 0) {
    target.folder.reset(readable);
  }
  RemoveStaleStagingFiles(target.folder.get());

  WriteResult done;
  Attempt attempt{Outcome::kUnnamedUnavailable};
  if (staging == StagingFile::kUnnamedWhereSupported) {
    attempt = StageAndRename(path, target, bytes, true, done.warning);
  }
  if (attempt.outcome == Outcome::kUnnamedUnavailable) {
    attempt = StageAndRename(path, target, bytes, false, done.warning);
  }
  NoteSaveEnded(target.folder.get());
  if (attempt.outcome != Outcome::kDone) return Failure(path, base::ErrnoText(attempt.error));
  return done;
}

#else  // _WIN32

namespace {

fs::path FolderOf(const fs::path& file) {
  return file.has_parent_path() ? file.parent_path() : fs::path(".");
}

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
    staging = (FolderOf(fs::path(target)) / NewStagingName()).wstring();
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
