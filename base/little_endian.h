#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace limbrig::base {

// Numbers kept low byte first, as the game's files and the pictures Limbrig writes keep them.
// A reader takes the bytes of `bytes` from `at` on, which the caller has checked are there.

template <typename Unsigned>
constexpr Unsigned LittleEndianAt(std::span<const std::uint8_t> bytes, std::size_t at = 0) {
  Unsigned value = 0;
  for (std::size_t i = sizeof(Unsigned); i-- > 0;) {
    value = static_cast<Unsigned>(value << 8 | bytes[at + i]);
  }
  return value;
}

constexpr std::uint16_t U16At(std::span<const std::uint8_t> bytes, std::size_t at = 0) {
  return LittleEndianAt<std::uint16_t>(bytes, at);
}
constexpr std::uint32_t U32At(std::span<const std::uint8_t> bytes, std::size_t at = 0) {
  return LittleEndianAt<std::uint32_t>(bytes, at);
}
constexpr std::int16_t S16At(std::span<const std::uint8_t> bytes, std::size_t at = 0) {
  return static_cast<std::int16_t>(U16At(bytes, at));
}
constexpr std::int32_t S32At(std::span<const std::uint8_t> bytes, std::size_t at = 0) {
  return static_cast<std::int32_t>(U32At(bytes, at));
}

// Appends `value` as `sizeof(Unsigned)` bytes, low byte first.
template <typename Unsigned>
void AppendLittleEndian(std::vector<std::uint8_t>& out, Unsigned value) {
  for (std::size_t i = 0; i < sizeof(Unsigned); ++i) {
    out.push_back(static_cast<std::uint8_t>(value >> (8 * i) & 0xFF));
  }
}

}  // namespace limbrig::base
