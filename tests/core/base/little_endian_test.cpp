/*
 * Checks the readers and the appender of little-endian integers against byte sequences written out
 * by hand, then against each other.
 */
#include "base/little_endian.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace limbrig::base {
namespace {

TEST(LittleEndian, ReadsTheLowByteFirstAtAnyOffset) {
  const std::vector<std::uint8_t> bytes = {0x00, 0x34, 0x12, 0xFE, 0xFF, 0x78, 0x56, 0x34, 0x12};
  // Offset 1 holds 34 12, read as 0x1234. Offset 3 holds FE FF, which is 0xFFFE unsigned and -2
  // signed. The odd offsets show that values need no alignment.
  EXPECT_EQ(U16At(bytes, 1), 0x1234);
  EXPECT_EQ(S16At(bytes, 3), -2);
  EXPECT_EQ(U16At(bytes, 3), 0xFFFE);
  EXPECT_EQ(U32At(bytes, 5), 0x12345678u);
  EXPECT_EQ(S32At(bytes, 1), static_cast<std::int32_t>(0xFFFE1234));
  EXPECT_EQ(U32At(bytes), 0xFE123400u);
}

TEST(LittleEndian, AppendWritesWhatTheReadersReadBack) {
  // The byte already present must survive, and it pushes both values to odd offsets. The
  // argument's type sets how many bytes are written.
  std::vector<std::uint8_t> out = {0xAA};
  AppendLittleEndian(out, std::uint16_t{0x1234});
  AppendLittleEndian(out, std::uint32_t{0x89ABCDEF});
  EXPECT_EQ(out, (std::vector<std::uint8_t>{0xAA, 0x34, 0x12, 0xEF, 0xCD, 0xAB, 0x89}));
  EXPECT_EQ(U16At(out, 1), 0x1234);
  EXPECT_EQ(U32At(out, 3), 0x89ABCDEFu);
}

}  // namespace
}  // namespace limbrig::base
