/*
 * Encodes small indexed pictures to GIF bytes and decodes them again with the test reader, so the
 * checks fall on what a reader gets, not on the compressed bytes. Two 4 x 2 pictures serve as
 * input, one for the still encoder and both for the animated one. Input that cannot be written
 * comes back as an empty byte vector, and the refusal tests look for that. The last test covers
 * the step before animation, turning milliseconds into the centiseconds that GIF delays are stored
 * in.
 */
#include "export/gif_file.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <vector>

#include "export/palette.h"
#include "tests/support/gif_reader.h"

namespace limbrig::exporter {
namespace {

using ::testing::ElementsAreArray;
using testsupport::DecodedGif;
using testsupport::DecodeGif;

// GIF disposal method 2: the frame's area goes back to the background before the next frame is
// drawn.
constexpr int kDisposeBackground = 2;

// Holds both ends of the index range, 0 and 255.
const std::vector<std::uint8_t> kFrameA = {0,   1, 2, 3,  //
                                           255, 0, 7, 0};
// Has 0 where kFrameA has a colour, as in the third pixel (0 against 2), where an uncleared first
// frame would show through.
const std::vector<std::uint8_t> kFrameB = {9, 9, 0,   0,  //
                                           0, 0, 200, 4};

std::vector<std::uint32_t> Palette() { return {PaletteColors().begin(), PaletteColors().end()}; }

// Transparency is stored in a graphic control block, so even a still picture has one, with delay
// 0, but no loop block.
TEST(EncodeGif, StillPictureWithThePaletteAndIndexZeroTransparent) {
  const DecodedGif gif = DecodeGif(EncodeGif(PaletteColors(), 4, 2, kFrameA));
  ASSERT_TRUE(gif.ok);
  EXPECT_EQ(gif.version, "GIF89a");
  EXPECT_EQ(gif.width, 4);
  EXPECT_EQ(gif.height, 2);
  EXPECT_EQ(gif.palette, Palette());
  EXPECT_EQ(gif.loopBlocks, 0);
  ASSERT_EQ(gif.frames.size(), 1u);
  const testsupport::GifFrame& frame = gif.frames[0];
  EXPECT_EQ(frame.width, 4);
  EXPECT_EQ(frame.height, 2);
  EXPECT_TRUE(frame.hasControl);
  EXPECT_EQ(frame.transparentIndex, 0);
  EXPECT_EQ(frame.delayCentiseconds, 0);
  EXPECT_THAT(frame.pixels, ElementsAreArray(kFrameA));
}

TEST(EncodeGif, EmptyCanvasIsOneTransparentPixel) {
  for (const auto& [width, height] : {std::pair{0, 0}, {4, 0}, {0, 3}}) {
    const DecodedGif gif = DecodeGif(EncodeGif(PaletteColors(), width, height, {}));
    ASSERT_TRUE(gif.ok);
    EXPECT_EQ(gif.width, 1);
    EXPECT_EQ(gif.height, 1);
    ASSERT_EQ(gif.frames.size(), 1u);
    EXPECT_THAT(gif.frames[0].pixels, ::testing::ElementsAre(0));
    EXPECT_EQ(gif.frames[0].transparentIndex, 0);
  }
}

TEST(EncodeGif, RefusesWhatItCannotWrite) {
  const std::vector<std::uint8_t> shortFrame(7, 1);
  // Enough bytes for 65536 x 1, so those refusals come from the side length: GIF stores sizes in
  // 16 bits. At 65535 x 1 the one surplus byte does no harm.
  const std::vector<std::uint8_t> wideRow(65536, 1);
  EXPECT_TRUE(EncodeGif(PaletteColors(), 4, 2, shortFrame).empty());
  EXPECT_TRUE(EncodeGif(PaletteColors(), 65536, 1, wideRow).empty());
  EXPECT_TRUE(EncodeGif(PaletteColors(), 1, 65536, wideRow).empty());
  EXPECT_FALSE(EncodeGif(PaletteColors(), 65535, 1, wideRow).empty());
}

TEST(EncodeAnimatedGif, FramesLoopForeverAndEachIsClearedBeforeTheNext) {
  const std::vector<std::span<const std::uint8_t>> frames = {kFrameA, kFrameB, kFrameA};
  const DecodedGif gif = DecodeGif(EncodeAnimatedGif(PaletteColors(), 4, 2, frames, 20));
  ASSERT_TRUE(gif.ok);
  EXPECT_EQ(gif.version, "GIF89a");
  EXPECT_EQ(gif.palette, Palette());
  EXPECT_EQ(gif.backgroundIndex, 0);
  EXPECT_TRUE(gif.loopsForever);
  EXPECT_EQ(gif.loopBlocks, 1);
  ASSERT_EQ(gif.frames.size(), 3u);
  for (std::size_t i = 0; i < frames.size(); ++i) {
    const testsupport::GifFrame& frame = gif.frames[i];
    EXPECT_EQ(frame.left, 0);
    EXPECT_EQ(frame.top, 0);
    EXPECT_EQ(frame.width, 4);
    EXPECT_EQ(frame.height, 2);
    EXPECT_EQ(frame.disposal, kDisposeBackground) << i;
    EXPECT_EQ(frame.delayCentiseconds, 20) << i;
    EXPECT_EQ(frame.transparentIndex, 0) << i;
    EXPECT_THAT(frame.pixels, ElementsAreArray(frames[i])) << i;
  }
}

// An empty canvas is refused here, while the still encoder turns it into one pixel.
TEST(EncodeAnimatedGif, RefusesWhatItCannotWrite) {
  const std::vector<std::uint8_t> shortFrame(7, 1);
  const std::vector<std::span<const std::uint8_t>> none;
  const std::vector<std::span<const std::uint8_t>> one = {kFrameA};
  const std::vector<std::span<const std::uint8_t>> oneShort = {kFrameA, shortFrame};
  EXPECT_TRUE(EncodeAnimatedGif(PaletteColors(), 4, 2, none, 20).empty());
  EXPECT_TRUE(EncodeAnimatedGif(PaletteColors(), 4, 2, oneShort, 20).empty());
  EXPECT_TRUE(EncodeAnimatedGif(PaletteColors(), 4, 2, one, 0).empty());
  EXPECT_TRUE(EncodeAnimatedGif(PaletteColors(), 4, 2, one, 65536).empty());
  EXPECT_TRUE(EncodeAnimatedGif(PaletteColors(), 0, 2, one, 20).empty());
  EXPECT_FALSE(EncodeAnimatedGif(PaletteColors(), 4, 2, one, 65535).empty());
}

TEST(GifDelayOf, RoundsMillisecondsToTheNearestCentisecond) {
  struct Case {
    int milliseconds;
    int centiseconds;
  };
  // Halves round up (205 to 21, 15 to 2). Results are held to 1 to 65535, the delays
  // EncodeAnimatedGif accepts, so 0 gives 1 and 655360 gives 65535.
  const Case cases[] = {{200, 20}, {204, 20}, {205, 21}, {14, 1},         {15, 2},
                        {10, 1},   {4, 1},    {0, 1},    {655350, 65535}, {655360, 65535}};
  for (const Case& c : cases)
    EXPECT_EQ(GifDelayOf(c.milliseconds), c.centiseconds) << c.milliseconds;
}

}  // namespace
}  // namespace limbrig::exporter
