/*
 * Serves positioned reads from memory, or from another source cut off at a limit; both return a
 * short count at their end, and LimitedSource also remembers whether bytes were held back.
 */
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

std::optional<std::size_t> LimitedSource::ReadSome(std::uint64_t offset,
                                                   std::span<std::uint8_t> out) {
  const std::uint64_t room = offset < m_limit ? m_limit - offset : 0;
  const std::span<std::uint8_t> within =
      out.first(static_cast<std::size_t>(std::min<std::uint64_t>(out.size(), room)));
  std::optional<std::size_t> got = within.empty() ? 0 : m_source.ReadSome(offset, within);
  if (!got) return std::nullopt;
  // Asked for more than the limit leaves and given all of that: is there a byte past it?
  if (!m_cut && *got == within.size() && within.size() < out.size()) {
    // One byte read at the limit tells a cut from a true end: with limit 10, a read of 4 at offset
    // 8 gets 2, then looks at byte 10. Once set, m_cut stays set.
    std::uint8_t past = 0;
    const std::optional<std::size_t> more = m_source.ReadSome(m_limit, std::span(&past, 1));
    if (!more) return std::nullopt;
    m_cut = *more > 0;
  }
  return got;
}

}  // namespace limbrig::gamefolder
