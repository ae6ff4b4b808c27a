#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <system_error>

#include "gamefolder/read_only_file.h"

namespace limbrig::gamefolder {

// Random access to the bytes of a game file, so a reader takes only the bytes it needs: a frame
// of a sprite file without the whole file, the first lines of an attachment file. Every reader
// of the game's files is written against it, so tests feed them memory and the loaders feed them
// files.
class ByteSource {
 public:
  virtual ~ByteSource() = default;

  // How many bytes there are: for a file, its length when it was opened (0 for files that do
  // not tell, such as those of /proc; ReadSome reads them to their end all the same).
  virtual std::uint64_t Size() const = 0;

  // Fills `out` from `offset` on and returns how many bytes that took, fewer than asked only
  // where the bytes end; nothing when the read fails.
  virtual std::optional<std::size_t> ReadSome(std::uint64_t offset,
                                              std::span<std::uint8_t> out) = 0;

  // Fills `out` from `offset`; false if the bytes are not all there.
  bool Read(std::uint64_t offset, std::span<std::uint8_t> out) {
    const std::optional<std::size_t> got = ReadSome(offset, out);
    return got && *got == out.size();
  }
};

class MemorySource final : public ByteSource {
 public:
  explicit MemorySource(std::span<const std::uint8_t> bytes) : m_bytes(bytes) {}
  std::uint64_t Size() const override { return m_bytes.size(); }
  std::optional<std::size_t> ReadSome(std::uint64_t offset, std::span<std::uint8_t> out) override;

 private:
  std::span<const std::uint8_t> m_bytes;
};

// The first `limit` bytes of another source, as if it ended there: a reader of a file that no
// game holds so large stops at the limit. Cut() tells whether a read asked for bytes past the
// limit that the source holds, so that the reader's caller can say the file was not read whole.
class LimitedSource final : public ByteSource {
 public:
  LimitedSource(ByteSource& source, std::uint64_t limit) : m_source(source), m_limit(limit) {}
  std::uint64_t Size() const override { return std::min(m_source.Size(), m_limit); }
  std::optional<std::size_t> ReadSome(std::uint64_t offset, std::span<std::uint8_t> out) override;
  bool Cut() const { return m_cut; }

 private:
  ByteSource& m_source;
  std::uint64_t m_limit;
  bool m_cut = false;
};

// A game file read in place: each Read is one positioned read of the operating system.
class FileSource final : public ByteSource {
 public:
  explicit FileSource(const std::filesystem::path& path) : m_file(path) {}

  // Why the file could not be opened, or why the last read failed; empty otherwise.
  const std::error_code& Error() const { return m_file.Error(); }
  bool IsOpen() const { return m_file.IsOpen(); }
  std::uint64_t Size() const override { return m_file.Size(); }
  std::optional<std::size_t> ReadSome(std::uint64_t offset, std::span<std::uint8_t> out) override {
    return m_file.ReadAt(offset, out);
  }

 private:
  ReadOnlyFile m_file;
};

}  // namespace limbrig::gamefolder
