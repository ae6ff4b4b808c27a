/*
 * Checks the fixed table of 256 colours in its two forms: PaletteColors with one number per
 * colour, and BuildPalette with the four bytes per entry that a bitmap stores. The byte table is
 * compared with the colour table entry by entry, and the colour table with known values at the row
 * ends and with counts over the whole. A wrong colour therefore shows up in the colour tests, a
 * wrong byte order in the quad tests.
 */
#include "export/palette.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <set>
#include <span>
#include <vector>

namespace limbrig::exporter {
namespace {

using ::testing::ElementsAre;

// The four bytes of one entry, which must be below 256 because the iterator is not checked.
std::vector<std::uint8_t> QuadBytes(const PaletteQuadTable& quads, std::size_t entry) {
  const auto start = quads.begin() + static_cast<std::ptrdiff_t>(4 * entry);
  return {start, start + 4};
}

TEST(Palette, QuadTableStartsAndEndsWithTheKnownEntries) {
  const PaletteQuadTable quads = BuildPalette();
  ASSERT_EQ(quads.size(), 1024u);
  EXPECT_THAT(std::span(quads).first(8),
              ElementsAre(0x00, 0x00, 0x00, 0x00, 0xFC, 0xFC, 0xFC, 0x00));
  // Colour 0x100808 with its lowest byte first: 08, 08, 10, then the zero byte.
  EXPECT_THAT(QuadBytes(quads, 11), ElementsAre(0x08, 0x08, 0x10, 0x00));
  EXPECT_THAT(QuadBytes(quads, 165), ElementsAre(0x18, 0x88, 0xD0, 0x00));
  EXPECT_THAT(std::span(quads).last(4), ElementsAre(0xFC, 0xFC, 0xFC, 0x00));
}

TEST(Palette, QuadTableIsEachColourLeastSignificantByteFirst) {
  const PaletteQuadTable quads = BuildPalette();
  const PaletteColorTable& colors = PaletteColors();
  for (std::size_t i = 0; i < colors.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_THAT(QuadBytes(quads, i), ElementsAre(colors[i] & 0xFF, (colors[i] >> 8) & 0xFF,
                                                 (colors[i] >> 16) & 0xFF, 0));
  }
}

// Row 0 covers entries 0 to 15 and row 15 covers 240 to 255.
TEST(Palette, FirstAndLastColourOfEveryRowOfSixteen) {
  constexpr std::uint32_t kFirst[16] = {0x000000, 0x281824, 0x1C4064, 0x743468, 0x6C6C6C, 0x6478F4,
                                        0x58A4F0, 0x906814, 0xC85414, 0x903C84, 0xAC8C6C, 0xD0A870,
                                        0xF8EC4C, 0xA4B8F4, 0xC4BCE0, 0xF0E8D0};
  constexpr std::uint32_t kLast[16] = {0x2C1008, 0x18405C, 0x683448, 0x706850, 0x6878CC, 0x5890E4,
                                       0x8C5028, 0xD43448, 0xEC7070, 0xB08850, 0xD0A850, 0xF4CC6C,
                                       0xACACCC, 0xC4B8C8, 0xE0D0E0, 0xFCFCFC};
  const PaletteColorTable& colors = PaletteColors();
  for (std::size_t row = 0; row < 16; ++row) {
    SCOPED_TRACE(row * 16);
    EXPECT_EQ(colors[16 * row], kFirst[row]);
    EXPECT_EQ(colors[16 * row + 15], kLast[row]);
  }
}

// A typing slip anywhere in the table shows up in one of these counts.
TEST(Palette, ColoursHaveTheTablesProperties) {
  const PaletteColorTable& colors = PaletteColors();
  std::set<std::uint32_t> distinct(colors.begin(), colors.end());
  // Black fills 4 entries and 0xFCFCFC fills 21, which leaves 231. With those two colours that
  // makes 233, so no other colour occurs twice.
  EXPECT_EQ(distinct.size(), 233u);
  EXPECT_EQ(std::count(colors.begin(), colors.end(), 0x000000u), 4);
  EXPECT_EQ(std::count(colors.begin(), colors.end(), 0xFCFCFCu), 21);
  for (std::size_t i = 0; i < colors.size(); ++i) {
    SCOPED_TRACE(i);
    // The mask picks the two lowest bits of each component and the whole top byte; all must be
    // zero.
    EXPECT_EQ(colors[i] & 0xFF03'0303u, 0u) << "components are multiples of 4 in 24 bits";
  }
  // These loops place the repeated colours that were counted above: 4 black entries, and 10 + 10 +
  // 1 of the near white.
  for (std::size_t i : {0u, 243u, 244u, 245u}) EXPECT_EQ(colors[i], 0x000000u) << i;
  for (std::size_t i = 1; i <= 10; ++i) EXPECT_EQ(colors[i], 0xFCFCFCu) << i;
  for (std::size_t i = 246; i <= 255; ++i) EXPECT_EQ(colors[i], 0xFCFCFCu) << i;
  EXPECT_EQ(colors[242], 0xFCFCFCu);
}

TEST(Palette, BuildingTwiceGivesTheSameTable) { EXPECT_EQ(BuildPalette(), BuildPalette()); }

}  // namespace
}  // namespace limbrig::exporter
