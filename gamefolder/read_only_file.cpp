#include "gamefolder/read_only_file.h"

#include <algorithm>
#include <limits>

#ifdef _WIN32
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>
#else
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#endif

namespace limbrig::gamefolder {

namespace {

class ReadErrorCategory final : public std::error_category {
 public:
  const char* name() const noexcept override { return "limbrig-read"; }
  std::string message(int) const override { return "not an ordinary file"; }
};

#ifdef _WIN32
std::error_code LastError() { return {static_cast<int>(::GetLastError()), std::system_category()}; }

// One read asks for at most this much, since ReadFile counts in 32 bits.
constexpr std::size_t kLargestRead = std::size_t{1} << 30;
#else
std::error_code LastError() { return {errno, std::generic_category()}; }
#endif

}  // namespace

std::error_code NotAnOrdinaryFile() {
  static const ReadErrorCategory category;
  return {1, category};
}

#ifdef _WIN32

ReadOnlyFile::ReadOnlyFile(const std::filesystem::path& path) {
  HANDLE handle = ::CreateFileW(path.c_str(), GENERIC_READ,
                                FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (handle == INVALID_HANDLE_VALUE) {
    m_error = LastError();
    return;
  }
  m_handle = handle;
  BY_HANDLE_FILE_INFORMATION info;
  if (::GetFileType(handle) != FILE_TYPE_DISK) {
    m_error = NotAnOrdinaryFile();
  } else if (!::GetFileInformationByHandle(handle, &info)) {
    m_error = LastError();
  } else if ((info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
    m_error = std::make_error_code(std::errc::is_a_directory);
  } else {
    m_size = std::uint64_t{info.nFileSizeHigh} << 32 | info.nFileSizeLow;
    return;
  }
  Close();
}

bool ReadOnlyFile::IsOpen() const { return m_handle != nullptr; }

void ReadOnlyFile::Close() noexcept {
  if (m_handle != nullptr) ::CloseHandle(m_handle);
  m_handle = nullptr;
}

std::optional<std::size_t> ReadOnlyFile::ReadAt(std::uint64_t offset, std::span<std::uint8_t> out) {
  if (!IsOpen()) return std::nullopt;
  std::size_t done = 0;
  while (done < out.size()) {
    const std::uint64_t at = offset + done;
    OVERLAPPED position{};
    position.Offset = static_cast<DWORD>(at);
    position.OffsetHigh = static_cast<DWORD>(at >> 32);
    const auto want = static_cast<DWORD>(std::min(out.size() - done, kLargestRead));
    DWORD got = 0;
    if (!::ReadFile(m_handle, out.data() + done, want, &got, &position)) {
      if (::GetLastError() == ERROR_HANDLE_EOF) break;
      m_error = LastError();
      return std::nullopt;
    }
    if (got == 0) break;
    done += got;
  }
  return done;
}

#else

namespace {

// Without O_NONBLOCK a pipe put in a game file's place would hold the open until a writer
// comes; an ordinary file reads the same either way. But an ordinary file that another program
// holds a lease on (a file server, for one) refuses a non-blocking open until that program has
// let it go: such a file is opened again the ordinary way, which waits for that as any reader's
// open does.
int OpenForReading(const std::filesystem::path& path) {
  constexpr int kFlags = O_RDONLY | O_CLOEXEC | O_NOCTTY;
  int fd = ::open(path.c_str(), kFlags | O_NONBLOCK);
  if (fd < 0 && (errno == EWOULDBLOCK || errno == EAGAIN)) {
    do {
      fd = ::open(path.c_str(), kFlags);
    } while (fd < 0 && errno == EINTR);
  }
  return fd;
}

}  // namespace

ReadOnlyFile::ReadOnlyFile(const std::filesystem::path& path) {
  m_fd = OpenForReading(path);
  if (m_fd < 0) {
    m_error = LastError();
    return;
  }
  struct stat status;
  if (::fstat(m_fd, &status) != 0) {
    m_error = LastError();
  } else if (S_ISDIR(status.st_mode)) {
    m_error = std::make_error_code(std::errc::is_a_directory);
  } else if (!S_ISREG(status.st_mode)) {
    m_error = NotAnOrdinaryFile();
  } else {
    m_size = status.st_size > 0 ? static_cast<std::uint64_t>(status.st_size) : 0;
    return;
  }
  Close();
}

bool ReadOnlyFile::IsOpen() const { return m_fd >= 0; }

void ReadOnlyFile::Close() noexcept {
  if (m_fd >= 0) ::close(m_fd);
  m_fd = -1;
}

std::optional<std::size_t> ReadOnlyFile::ReadAt(std::uint64_t offset, std::span<std::uint8_t> out) {
  if (!IsOpen()) return std::nullopt;
  std::size_t done = 0;
  while (done < out.size()) {
    const std::uint64_t at = offset + done;
    if (at > static_cast<std::uint64_t>(std::numeric_limits<off_t>::max())) break;
    const ssize_t got = ::pread(m_fd, out.data() + done, out.size() - done, static_cast<off_t>(at));
    if (got < 0) {
      if (errno == EINTR) continue;
      m_error = LastError();
      return std::nullopt;
    }
    if (got == 0) break;
    done += static_cast<std::size_t>(got);
  }
  return done;
}

#endif

ReadOnlyFile::~ReadOnlyFile() { Close(); }

}  // namespace limbrig::gamefolder
