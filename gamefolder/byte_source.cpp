#include "gamefolder/byte_source.h"

#include <cstring>

namespace limbrig::gamefolder {

bool MemorySource::Read(std::uint64_t offset, std::span<std::uint8_t> out) {
  if (offset > m_bytes.size() || out.size() > m_bytes.size() - offset) return false;
  if (!out.empty()) std::memcpy(out.data(), m_bytes.data() + offset, out.size());
  return true;
}

bool FileSource::Read(std::uint64_t offset, std::span<std::uint8_t> out) {
  const std::optional<std::size_t> got = m_file.ReadAt(offset, out);
  return got && *got == out.size();
}

}  // namespace limbrig::gamefolder
