#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <system_error>

namespace limbrig::gamefolder {

// A game file opened for reading at any offset: each read is one positioned read of the
// operating system, with no buffer of its own and no seek, so a frame of a large sprite file or
// the first lines of an attachment file cost only the bytes they need. Only an ordinary file is
// opened; a folder, a pipe or a device is refused with a reason.
class ReadOnlyFile {
 public:
  explicit ReadOnlyFile(const std::filesystem::path& path);
  ~ReadOnlyFile();
  ReadOnlyFile(const ReadOnlyFile&) = delete;
  ReadOnlyFile& operator=(const ReadOnlyFile&) = delete;

  bool IsOpen() const;
  // The file's length when it was opened (0 for files that do not tell, such as those of /proc).
  std::uint64_t Size() const { return m_size; }
  // Why the file could not be opened, or why the last read failed; empty otherwise.
  const std::error_code& Error() const { return m_error; }

  // Fills `out` from `offset` on and returns how many bytes that took, fewer than asked only
  // where the file ends; nothing when the read fails (Error() then tells why).
  std::optional<std::size_t> ReadAt(std::uint64_t offset, std::span<std::uint8_t> out);

 private:
  void Close() noexcept;

#ifdef _WIN32
  void* m_handle = nullptr;  // a HANDLE; nullptr when not open
#else
  int m_fd = -1;
#endif
  std::uint64_t m_size = 0;
  std::error_code m_error;
};

// The error of a file that is there but is no ordinary file (a pipe, a device).
std::error_code NotAnOrdinaryFile();

}  // namespace limbrig::gamefolder
