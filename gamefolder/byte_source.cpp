#include "gamefolder/byte_source.h"

#include <algorithm>
#include <cstring>

namespace limbrig::gamefolder {

std::optional<std::size_t> MemorySource::ReadSome(std::uint64_t offset,
                                                  std::span<std::uint8_t> out) {
  if (offset >= m_bytes.size()) return 0;
  const std::size_t count = std::min(out.size(), m_bytes.size() - static_cast<std::size_t>(offset));
  if (count > 0) std::memcpy(out.data(), m_bytes.data() + offset, count);
  return count;
}

}  // namespace limbrig::gamefolder
