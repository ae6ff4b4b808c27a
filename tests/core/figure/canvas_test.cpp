/*
 * Covers enlarging a canvas, the size limits for pictures, and taking the composed canvas out of a
 * figure. Pictures are drawn as rows of characters, where a dot is index 0. Scaling gives no value
 * when the factor, the result's size or the pixel count is wrong, so callers have to test the
 * result. Both CanvasOf and ScaleCanvas also accept an object that is being given up and then pass
 * its pixel buffer on.
 */
#include "figure/canvas.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "figure/compose.h"
#include "tests/core/picture.h"

namespace limbrig::figure {
namespace {

using ::testing::ElementsAre;
using testsupport::Picture;
using testsupport::PixelsOf;

// Each pixel becomes a block of factor x factor: with factor 2 the row "12.." turns into
// "1122....", written twice.
TEST(ScaleCanvas, RepeatsEveryPixelAsABlock) {
  const Canvas canvas{4, 2,
                      PixelsOf({"12..",  //
                                ".3.4"})};
  const auto twice = ScaleCanvas(canvas, 2);
  ASSERT_TRUE(twice);
  EXPECT_EQ(twice->width, 8);
  EXPECT_EQ(twice->height, 4);
  EXPECT_THAT(Picture(twice->pixels, 8), ElementsAre("1122....",  //
                                                     "1122....",  //
                                                     "..33..44",  //
                                                     "..33..44"));
  const auto thrice = ScaleCanvas(canvas, 3);
  ASSERT_TRUE(thrice);
  EXPECT_THAT(Picture(thrice->pixels, 12), ElementsAre("111222......",  //
                                                       "111222......",  //
                                                       "111222......",  //
                                                       "...333...444",  //
                                                       "...333...444",  //
                                                       "...333...444"));
  EXPECT_EQ(ScaleCanvas(canvas, 1), canvas);
}

TEST(ScaleCanvas, RefusesFactorsOutsideOneToSixteenAndPicturesPastTheLimits) {
  const Canvas canvas{4, 1, PixelsOf({"1234"})};
  // The smallest and largest factors are 1 and 16, so 0 and 17 are the first ones refused.
  for (int factor : {0, -1, 17, 1000}) EXPECT_FALSE(ScaleCanvas(canvas, factor)) << factor;
  EXPECT_TRUE(ScaleCanvas(canvas, 16));

  // 2048 x 16 = 32768 pixels wide is one more than a side may be.
  const Canvas wide{2048, 1, Pixels(2048, 1)};
  EXPECT_FALSE(ScaleCanvas(wide, 16));
  // 2048 x 15 = 30720 still fits.
  EXPECT_TRUE(ScaleCanvas(wide, 15));
  // A canvas whose pixels are fewer than its size claims is not read past its end.
  EXPECT_FALSE(ScaleCanvas(Canvas{4, 2, Pixels(5, 1)}, 2));
  // Nothing stays nothing, its sizes scaled and held to the same limits.
  EXPECT_EQ(ScaleCanvas(Canvas{}, 4), Canvas{});
  EXPECT_EQ(ScaleCanvas(Canvas{0, 13, {}}, 3), (Canvas{0, 39, {}}));
  EXPECT_EQ(ScaleCanvas(Canvas{20, 0, {}}, 2), (Canvas{40, 0, {}}));
  // 20000 x 2 = 40000 is too long for a side, even though there are no pixels.
  EXPECT_FALSE(ScaleCanvas(Canvas{0, 20000, {}}, 2));
}

TEST(WithinCanvasLimits, HoldsSidesAndThePixelsOfAllPicturesTogether) {
  struct Case {
    std::int64_t width;
    std::int64_t height;
    std::int64_t count;
    bool within;
  };
  // The limit applies to width x height x count: 4096 x 4096 x 4 equals 8192 x 8192, and a fifth
  // picture exceeds it. The sides are checked separately, so a thin strip can fail with few
  // pixels.
  const Case cases[] = {
      {0, 0, 1, true},
      {kMaxCanvasSide, 1, 1, true},
      {kMaxCanvasSide + 1, 1, 1, false},
      {1, kMaxCanvasSide + 1, 1, false},
      {8192, 8192, 1, true},   // exactly kMaxCanvasPixels
      {8192, 8192, 2, false},  // two of them are too many
      {4096, 4096, 4, true},
      {4096, 4096, 5, false},
      {-4, 4, 1, false},
      {4, 4, std::int64_t{1} << 40, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(WithinCanvasLimits(c.width, c.height, c.count), c.within)
        << c.width << " x " << c.height << " x " << c.count;
  }
}

TEST(CanvasOf, CopiesTheComposedCanvasAndTheSizesOfAnEmptyOne) {
  FigureModel model;
  EXPECT_EQ(CanvasOf(model), Canvas{});
  // A figure whose only drawn part is 0 pixels wide keeps the canvas's height.
  model.PicWidth = 0;
  model.PicHeight = 13;
  EXPECT_EQ(CanvasOf(model), (Canvas{0, 13, {}}));
  // The temporary copy goes through the overload that takes the figure over; sizes without pixels
  // must survive there too.
  EXPECT_EQ(CanvasOf(FigureModel(model)), (Canvas{0, 13, {}}));
  model.PicWidth = 4;
  model.PicHeight = 1;
  model.PicData = PixelsOf({"1..2"});
  EXPECT_EQ(CanvasOf(model), (Canvas{4, 1, PixelsOf({"1..2"})}));
}

// A large picture on its way to a file is never held twice.
TEST(CanvasOf, APictureDoneWithIsMovedOnAndScalingByOneKeepsItsBytes) {
  FigureModel model;
  model.PicWidth = 4;
  model.PicHeight = 1;
  model.PicData = PixelsOf({"1..2"});
  // Noted before the move. An equal address afterwards shows that the buffer itself was handed on,
  // since a copy would live elsewhere.
  const std::uint8_t* bytes = model.PicData.data();
  Canvas canvas = CanvasOf(std::move(model));
  EXPECT_EQ(canvas, (Canvas{4, 1, PixelsOf({"1..2"})}));
  EXPECT_EQ(canvas.pixels.data(), bytes);

  const std::optional<Canvas> same = ScaleCanvas(std::move(canvas), 1);
  ASSERT_TRUE(same);
  EXPECT_EQ(same->pixels.data(), bytes);
  EXPECT_EQ(ScaleCanvas(Canvas{*same}, 2), ScaleCanvas(*same, 2));
  // Factor 1 does not skip the checks: 5 pixels are too few for 4 x 2.
  EXPECT_FALSE(ScaleCanvas(Canvas{4, 2, Pixels(5, 1)}, 1));
  EXPECT_FALSE(ScaleCanvas(Canvas{*same}, 17));
}

}  // namespace
}  // namespace limbrig::figure
