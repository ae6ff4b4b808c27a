#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <system_error>

#include "gamefolder/read_only_file.h"

namespace limbrig::gamefolder {

// Random access to the bytes of a game file, so a reader takes only the bytes it needs: a frame
// of a sprite file without the whole file. Readers are written against it, so tests feed them
// memory and the loaders feed them files.
class ByteSource {
 public:
  virtual ~ByteSource() = default;
  virtual std::uint64_t Size() const = 0;
  // Fills `out` from `offset`; false if the bytes are not all there.
  virtual bool Read(std::uint64_t offset, std::span<std::uint8_t> out) = 0;
};

class MemorySource final : public ByteSource {
 public:
  explicit MemorySource(std::span<const std::uint8_t> bytes) : m_bytes(bytes) {}
  std::uint64_t Size() const override { return m_bytes.size(); }
  bool Read(std::uint64_t offset, std::span<std::uint8_t> out) override;

 private:
  std::span<const std::uint8_t> m_bytes;
};

// A game file read in place: each Read is one positioned read of the operating system.
class FileSource final : public ByteSource {
 public:
  explicit FileSource(const std::filesystem::path& path) : m_file(path) {}

  // Why the file could not be opened, or why the last read failed; empty otherwise.
  const std::error_code& Error() const { return m_file.Error(); }
  bool IsOpen() const { return m_file.IsOpen(); }
  std::uint64_t Size() const override { return m_file.Size(); }
  bool Read(std::uint64_t offset, std::span<std::uint8_t> out) override;

 private:
  ReadOnlyFile m_file;
};

}  // namespace limbrig::gamefolder
