/*
 * Pins the exact bytes of the BMP and SPR encoders and the row order of ReverseRows. Canvases come
 * in top row first; SPR keeps that order, while BMP stores the bottom row first. A bitmap takes
 * two steps: InitBitmapHeaders fills the constant fields and the palette, then EncodeBmp writes
 * the sizes into those same headers and returns the file. Several SPR frames share one file, with
 * a table of offsets ahead of the pixels.
 */
#include "export/image_files.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace limbrig::exporter {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

// An 8 x 2 canvas: top row 1 to 8, bottom row 11 to 18.
const Bytes kCanvas8x2 = {1, 2, 3, 4, 5, 6, 7, 8, 11, 12, 13, 14, 15, 16, 17, 18};

// The result is a view, so the bytes must outlive it, and from + count must not pass their end;
// subspan does not check this.
std::span<const std::uint8_t> Slice(const Bytes& bytes, std::size_t from, std::size_t count) {
  return std::span(bytes).subspan(from, count);
}

TEST(BitmapHeaders, InitFillsTheConstantFieldsAndLeavesTheSizesZero) {
  const PaletteQuadTable palette = BuildPalette();
  const BitmapHeaders headers = InitBitmapHeaders(palette);
  EXPECT_EQ(headers.file.bfSize, 0u);
  EXPECT_EQ(headers.file.bfReserved, 0u);
  // Where the pixels begin: 14 bytes of file header, 40 of info header and 256 x 4 of palette make
  // 1078.
  EXPECT_EQ(headers.file.bfOffBits, 1078u);
  EXPECT_EQ(headers.info.biSize, 40u);
  EXPECT_EQ(headers.info.biWidth, 0);
  EXPECT_EQ(headers.info.biHeight, 0);
  EXPECT_EQ(headers.info.biPlanes, 1);
  EXPECT_EQ(headers.info.biBitCount, 8);
  EXPECT_EQ(headers.info.biCompression, 0u);
  EXPECT_EQ(headers.info.biSizeImage, 0u);
  EXPECT_EQ(headers.info.biXPelsPerMeter, 0);
  EXPECT_EQ(headers.info.biYPelsPerMeter, 0);
  EXPECT_EQ(headers.info.biClrUsed, 256u);
  EXPECT_EQ(headers.info.biClrImportant, 256u);
  EXPECT_EQ(headers.info.colors, palette);
}

TEST(EncodeBmp, EightByTwoCanvasByteByByte) {
  const PaletteQuadTable palette = BuildPalette();
  BitmapHeaders headers = InitBitmapHeaders(palette);
  const Bytes file = EncodeBmp(headers, 8, 2, kCanvas8x2);
  // 1078 bytes of headers and palette plus 8 x 2 pixels. A width of 8 is already a multiple of
  // four, so the rows have no padding.
  ASSERT_EQ(file.size(), 1094u);
  // clang-format off
  EXPECT_THAT(Slice(file, 0, 54), ElementsAre(
      'B', 'M',                  // bfType
      0x46, 0x04, 0x00, 0x00,    // bfSize 1094
      0x00, 0x00, 0x00, 0x00,    // reserved
      0x36, 0x04, 0x00, 0x00,    // bfOffBits 1078
      0x28, 0x00, 0x00, 0x00,    // biSize 40
      0x08, 0x00, 0x00, 0x00,    // biWidth 8
      0x02, 0x00, 0x00, 0x00,    // biHeight 2, rows bottom-up
      0x01, 0x00,                // biPlanes
      0x08, 0x00,                // biBitCount
      0x00, 0x00, 0x00, 0x00,    // biCompression
      0x10, 0x00, 0x00, 0x00,    // biSizeImage 16
      0x00, 0x00, 0x00, 0x00,    // biXPelsPerMeter
      0x00, 0x00, 0x00, 0x00,    // biYPelsPerMeter
      0x00, 0x01, 0x00, 0x00,    // biClrUsed 256
      0x00, 0x01, 0x00, 0x00));  // biClrImportant 256
  // clang-format on
  EXPECT_THAT(Slice(file, 54, 1024), ElementsAreArray(palette));
  // Entries are stored blue, green, red and a zero byte: entry 0 is black, entry 1 is near white.
  EXPECT_THAT(Slice(file, 54, 8), ElementsAre(0, 0, 0, 0, 0xFC, 0xFC, 0xFC, 0));
  // The canvas's second row comes first in the file, its first row 8 bytes later.
  EXPECT_THAT(Slice(file, 1078, 8), ElementsAre(11, 12, 13, 14, 15, 16, 17, 18));
  EXPECT_THAT(Slice(file, 1086, 8), ElementsAre(1, 2, 3, 4, 5, 6, 7, 8));
}

// EncodeBmp changes the headers it is given, so they must be a variable, and after the call they
// describe the picture just written.
TEST(EncodeBmp, FillsTheSizeFieldsOfTheHeaders) {
  BitmapHeaders headers = InitBitmapHeaders(BuildPalette());
  EncodeBmp(headers, 8, 2, kCanvas8x2);
  EXPECT_EQ(headers.file.bfSize, 1094u);
  EXPECT_EQ(headers.info.biWidth, 8);
  EXPECT_EQ(headers.info.biHeight, 2);
  EXPECT_EQ(headers.info.biSizeImage, 16u);
}

TEST(EncodeBmp, EmptyCanvasIsHeadersAndPaletteOnly) {
  struct Case {
    std::int32_t width;
    std::int32_t height;
  };
  // One side of 0 is enough to leave no pixels, but the other side is still recorded as given.
  for (const Case c : {Case{0, 0}, Case{8, 0}, Case{0, 5}}) {
    SCOPED_TRACE(testing::Message() << c.width << " x " << c.height);
    BitmapHeaders headers = InitBitmapHeaders(BuildPalette());
    const Bytes file = EncodeBmp(headers, c.width, c.height, {});
    ASSERT_EQ(file.size(), 1078u);
    EXPECT_THAT(Slice(file, 2, 4), ElementsAre(0x36, 0x04, 0, 0));  // bfSize 1078
    EXPECT_EQ(headers.info.biSizeImage, 0u);
    EXPECT_EQ(headers.info.biWidth, c.width);
    EXPECT_EQ(headers.info.biHeight, c.height);
  }
}

// The file size 81078 cut to 16 bits would be 81078 - 65536 = 15542, and the image size 80000
// would be 14464.
TEST(EncodeBmp, SizesBeyondSixteenBitsAreComputedInThirtyTwo) {
  BitmapHeaders headers = InitBitmapHeaders(BuildPalette());
  const Bytes canvas(400 * 200, 9);
  const Bytes file = EncodeBmp(headers, 400, 200, canvas);
  EXPECT_EQ(file.size(), 1078u + 80000u);
  EXPECT_EQ(headers.file.bfSize, 81078u);
  EXPECT_EQ(headers.info.biSizeImage, 80000u);
}

TEST(EncodeSpr, EightByTwoCanvasByteByByte) {
  const Bytes file = EncodeSpr(8, 2, kCanvas8x2);
  // clang-format off
  EXPECT_THAT(file, ElementsAre(
      0x01, 0x00,              // one frame
      0x0A, 0x00, 0x00, 0x00,  // its pixels start at byte 10
      0x08, 0x00,              // width
      0x02, 0x00,              // height
      1, 2, 3, 4, 5, 6, 7, 8,  // top row first
      11, 12, 13, 14, 15, 16, 17, 18));
  // clang-format on
}

TEST(EncodeSpr, EmptyCanvasIsTheTenByteHeader) {
  // The offset is still 10, which here is also the end of the file.
  EXPECT_THAT(EncodeSpr(0, 0, {}), ElementsAre(1, 0, 10, 0, 0, 0, 0, 0, 0, 0));
}

// The first offset is 2 bytes of count plus 3 x 8 bytes of table, 26. Each later one adds the 4 x
// 2 pixels of the frame before it: 34, then 42.
TEST(EncodeSprFrames, ThreeFramesInTheGamesLayout) {
  const std::vector<std::uint8_t> a = {1, 2, 3, 4, 5, 6, 7, 8};
  const std::vector<std::uint8_t> b = {9, 0, 0, 9, 0, 9, 9, 0};
  const std::vector<std::uint8_t> c(8, 0);
  const std::vector<std::span<const std::uint8_t>> frames = {a, b, c};
  // clang-format off
  EXPECT_THAT(EncodeSprFrames(4, 2, frames), ElementsAre(
      0x03, 0x00,                                  // three frames
      0x1A, 0x00, 0x00, 0x00, 0x04, 0x00, 0x02, 0x00,  // frame 0 at 26, 4 x 2
      0x22, 0x00, 0x00, 0x00, 0x04, 0x00, 0x02, 0x00,  // frame 1 at 34
      0x2A, 0x00, 0x00, 0x00, 0x04, 0x00, 0x02, 0x00,  // frame 2 at 42
      1, 2, 3, 4, 5, 6, 7, 8,
      9, 0, 0, 9, 0, 9, 9, 0,
      0, 0, 0, 0, 0, 0, 0, 0));
  // clang-format on
}

// One short frame refuses the whole file, even when the frames before it are complete.
TEST(EncodeSprFrames, RefusesNoFramesAndShortFrames) {
  const std::vector<std::uint8_t> a = {1, 2, 3, 4, 5, 6, 7, 8};
  const std::vector<std::uint8_t> shortFrame = {1, 2, 3};
  const std::vector<std::span<const std::uint8_t>> none;
  const std::vector<std::span<const std::uint8_t>> withShort = {a, shortFrame};
  EXPECT_TRUE(EncodeSprFrames(4, 2, none).empty());
  EXPECT_TRUE(EncodeSprFrames(4, 2, withShort).empty());
  // Frames of nothing are entries without pixels.
  const std::vector<std::span<const std::uint8_t>> empties = {{}, {}};
  // The table ends at 2 + 2 x 8 = 18, and both entries point there because no frame takes up
  // space.
  EXPECT_THAT(EncodeSprFrames(0, 0, empties),
              ElementsAre(2, 0, 18, 0, 0, 0, 0, 0, 0, 0, 18, 0, 0, 0, 0, 0, 0, 0));
}

// The second argument is the row length. A length of 1 reverses the bytes one by one; a length of
// 20, more than the 8 bytes given, makes a single row that stays as it is.
TEST(ReverseRows, PutsTheRowsInReverseOrder) {
  const Bytes eight = {1, 2, 3, 4, 5, 6, 7, 8};
  EXPECT_THAT(ReverseRows(eight, 4), ElementsAre(5, 6, 7, 8, 1, 2, 3, 4));
  EXPECT_THAT(ReverseRows(eight, 8), ElementsAreArray(eight));
  EXPECT_THAT(ReverseRows(eight, 1), ElementsAre(8, 7, 6, 5, 4, 3, 2, 1));
  EXPECT_THAT(ReverseRows(eight, 20), ElementsAreArray(eight));
}

// Rows are cut from the front, 1 2, then 3 4, then 5, and written last to first. The output is as
// long as the input, without padding.
TEST(ReverseRows, ShorterLastPieceComesFirst) {
  EXPECT_THAT(ReverseRows(Bytes{1, 2, 3, 4, 5}, 2), ElementsAre(5, 3, 4, 1, 2));
}

TEST(ReverseRows, EmptyInputGivesEmptyOutput) { EXPECT_TRUE(ReverseRows({}, 4).empty()); }

}  // namespace
}  // namespace limbrig::exporter
