/*
 * Covers how a figure's part images become one canvas. ComposeFigure finds the bounds of the
 * parts, shifts them so that nothing lies left of or above the canvas, and paints the groups from
 * back to front in the order DrawOrder takes from the poses. TrimEdges clears outline pixels of
 * one colour before a part is painted, and PlacePart copies the non-zero bytes and cuts what falls
 * outside. PartAt answers the reverse question, which part shows at a pixel, and has to agree with
 * the painting. The tests draw images as text, a dot being index 0.
 */
#include "figure/compose.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "tests/core/case_name.h"
#include "tests/core/picture.h"

namespace limbrig::figure {
namespace {

using ::testing::Each;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using testsupport::Picture;
using testsupport::PixelsOf;

// Gives a part a position and an image drawn as rows of characters (see picture.h).
void SetPart(FigureModel& model, int part, std::int32_t x, std::int32_t y,
             const std::vector<std::string>& rows) {
  // The width comes from the first row, so the rows must be equally long. No rows at all gives a
  // part of 0 x 0 that still has a position.
  model.PartX[part] = x;
  model.PartY[part] = y;
  model.PartHeight[part] = static_cast<std::int32_t>(rows.size());
  model.PartWidth[part] = rows.empty() ? 0 : static_cast<std::int32_t>(rows[0].size());
  model.PartPixels[part] = PixelsOf(rows);
}

// Turns the canvas into rows of text so that a failed check prints the picture. Index 0 is a dot,
// and indices from 10 on are letters: a is 10, c is 12.
std::vector<std::string> CanvasOf(const FigureModel& model) {
  return Picture(model.PicData, static_cast<std::size_t>(model.PicWidth));
}

// ---- Draw order ------------------------------------------------------------------------------

struct OrderCase {
  const char* what;
  int bodyPose;
  std::vector<std::pair<int, int>> poses;  // (part, pose) set before the body's
  GroupOrder order;
};

class DrawOrderTest : public testing::TestWithParam<OrderCase> {};

// Parts that a case does not list keep their start-up pose. The body's pose is written last, so an
// entry for the body in the list could not override it.
TEST_P(DrawOrderTest, FollowsTheBodysPose) {
  FigureModel model;
  for (const auto& [part, pose] : GetParam().poses)
    model.PartPose[part] = static_cast<std::int16_t>(pose);
  model.PartPose[kBody] = static_cast<std::int16_t>(GetParam().bodyPose);
  EXPECT_EQ(DrawOrder(model), GetParam().order);
}

// Orders run from back to front: what comes first is covered by what follows. Here the left limbs
// are behind the body and the right ones in front.
constexpr GroupOrder kLeftBehind = {kGroupLeftArm, kGroupLeftLeg,  kGroupBody,
                                    kGroupHead,    kGroupRightLeg, kGroupRightArm};
// The mirror image: right limbs behind, left limbs in front.
constexpr GroupOrder kRightBehind = {kGroupRightArm, kGroupRightLeg, kGroupBody,
                                     kGroupHead,     kGroupLeftLeg,  kGroupLeftArm};
// Body and head first, so all four limbs lie over them.
constexpr GroupOrder kStanding = {kGroupBody,     kGroupHead,    kGroupLeftLeg,
                                  kGroupRightLeg, kGroupLeftArm, kGroupRightArm};
// Parts 3, 6, 9 and 11 are the first of the left leg, right leg, left arm and right arm groups,
// whose poses count when the body's pose is 9.
const std::vector<std::pair<int, int>> kLimbsInPose9 = {{3, 9}, {6, 9}, {9, 9}, {11, 9}};

// With body pose 9, a limb group goes behind the body unless its first part also has pose 9. The
// result is as if one started from the standing order and moved such groups to the front of the
// list in turn: left leg, right leg, left arm, right arm. With all four moved, the right arm was
// moved last and is therefore painted first. With the right leg and left arm moved, the list
// begins left arm, right leg, body.
INSTANTIATE_TEST_SUITE_P(
    Poses, DrawOrderTest,
    testing::Values(OrderCase{"Pose0", 0, {}, kLeftBehind}, OrderCase{"Pose1", 1, {}, kLeftBehind},
                    OrderCase{"Pose2", 2, {}, kLeftBehind}, OrderCase{"Pose3", 3, {}, kLeftBehind},
                    OrderCase{"Pose4", 4, {}, kRightBehind},
                    OrderCase{"Pose5", 5, {}, kRightBehind},
                    OrderCase{"Pose6", 6, {}, kRightBehind},
                    OrderCase{"Pose7", 7, {}, kRightBehind}, OrderCase{"Pose8", 8, {}, kStanding},
                    OrderCase{"Pose9AllLimbs9", 9, kLimbsInPose9, kStanding},
                    // Only the first part of each limb group counts; the head never moves.
                    OrderCase{"Pose9LowerLimbsElsewhere",
                              9,
                              {{3, 9},
                               {6, 9},
                               {9, 9},
                               {11, 9},
                               {4, 0},
                               {5, 1},
                               {7, 2},
                               {8, 3},
                               {10, 4},
                               {12, 5},
                               {1, 0}},
                              kStanding},
                    OrderCase{"Pose9LeftHip8",
                              9,
                              {{3, 8}, {6, 9}, {9, 9}, {11, 9}},
                              {kGroupLeftLeg, kGroupBody, kGroupHead, kGroupRightLeg, kGroupLeftArm,
                               kGroupRightArm}},
                    OrderCase{"Pose9RightLegAndLeftArm",
                              9,
                              {{3, 9}, {6, 0}, {9, 5}, {11, 9}},
                              {kGroupLeftArm, kGroupRightLeg, kGroupBody, kGroupHead, kGroupLeftLeg,
                               kGroupRightArm}},
                    OrderCase{"Pose9RightArmOnly",
                              9,
                              {{3, 9}, {6, 9}, {9, 9}, {11, 1}},
                              {kGroupRightArm, kGroupBody, kGroupHead, kGroupLeftLeg,
                               kGroupRightLeg, kGroupLeftArm}},
                    OrderCase{"Pose9NoLimb9",
                              9,
                              {},  // every limb at its start-up pose 8
                              {kGroupRightArm, kGroupLeftArm, kGroupRightLeg, kGroupLeftLeg,
                               kGroupBody, kGroupHead}}),
    testsupport::CaseName());

// One row, three layers: the body "222." at the origin, the left arm "aaaa" over all of it and
// the right arm "c" in its second column.
struct LayerCase {
  int bodyPose;
  const char* canvas;
};

TEST(ComposeFigure, PaintsTheGroupsInDrawOrder) {
  // Pose 2 step by step: the left arm gives "aaaa", the body turns it into "222a" because its last
  // pixel is transparent, and the right arm makes that "2c2a".
  const LayerCase cases[] = {
      {2, "2c2a"},  // left arm behind the body, right arm over everything
      {5, "aaaa"},  // right arm behind the body, left arm over everything
      {8, "acaa"},  // body first, then the arms
  };
  for (const LayerCase& c : cases) {
    SCOPED_TRACE(c.bodyPose);
    FigureModel model;
    model.PartPose[kBody] = static_cast<std::int16_t>(c.bodyPose);
    SetPart(model, kBody, 0, 0, {"222."});
    SetPart(model, kLeftArm, 0, 0, {"aaaa"});
    SetPart(model, kRightArm, 1, 0, {"c"});
    ASSERT_TRUE(ComposeFigure(model));
    EXPECT_THAT(CanvasOf(model), ElementsAre(c.canvas));
  }
}

TEST(ComposeFigure, BodyPose9PutsAMovedLegGroupBehindTheBody) {
  FigureModel model;
  // Parts are numbered from 1. Pose 9 throughout gives the standing order, with the legs over the
  // body.
  for (int part = 1; part <= kPartCount; ++part) model.PartPose[part] = 9;
  SetPart(model, kBody, 0, 0, {"2222"});
  SetPart(model, kLeftHip, 0, 0, {"33.."});
  SetPart(model, kLeftLeg, 1, 0, {"44"});
  ASSERT_TRUE(ComposeFigure(model));
  // Hip over body gives "3322", then the leg, starting at column 1, gives "3442".
  EXPECT_THAT(CanvasOf(model), ElementsAre("3442"));

  // Changing the hip alone sends the whole group behind, the leg included, although the leg's own
  // pose is still 9. The body then covers both.
  model.PartPose[kLeftHip] = 8;
  ASSERT_TRUE(ComposeFigure(model));
  EXPECT_THAT(CanvasOf(model), ElementsAre("2222"));
}

// The images overlap at columns 1 and 2, where the later part wins: "666", then "677", then "678".
// The fourth column comes from rounding the width up.
TEST(ComposeFigure, WithinAGroupLaterPartsCoverEarlierOnes) {
  FigureModel model;
  SetPart(model, kRightHip, 0, 0, {"666"});
  SetPart(model, kRightLeg, 1, 0, {"77"});
  SetPart(model, kRightFoot, 2, 0, {"8"});
  ASSERT_TRUE(ComposeFigure(model));
  EXPECT_THAT(CanvasOf(model), ElementsAre("678."));
}

// ---- Bounds, shift and canvas size ----------------------------------------------------------

TEST(ComposeFigure, ShiftsEveryPartIntoTheCanvas) {
  // The bounds are x from -7 to 53 and y from -2 to 4, so the canvas is 60 x 6 and each part moves
  // by 7 to the right and 2 down. The lower bound at 4 comes from the empty head alone; without it
  // the canvas would be 4 high.
  FigureModel model;
  SetPart(model, kBody, 0, 0, {"22"});
  SetPart(model, kLeftArm, -7, 1, {"a.a"});
  SetPart(model, kRightArm, 50, -2, {"ccc"});  // reaches x = 53
  SetPart(model, kHead, 3, 4, {});             // an empty part still counts for the bounds
  ASSERT_TRUE(ComposeFigure(model));
  EXPECT_EQ(model.PicWidth, 60);
  EXPECT_EQ(model.PicHeight, 6);
  // The shift is written back to the part positions, which from then on are canvas coordinates.
  EXPECT_EQ(model.PartX[kBody], 7);
  EXPECT_EQ(model.PartY[kBody], 2);
  EXPECT_EQ(model.PartX[kLeftArm], 0);
  EXPECT_EQ(model.PartY[kLeftArm], 3);
  EXPECT_EQ(model.PartX[kRightArm], 57);
  EXPECT_EQ(model.PartY[kRightArm], 0);
  EXPECT_EQ(model.PartX[kHead], 10);
  EXPECT_EQ(model.PartY[kHead], 6);
  EXPECT_EQ(model.PicData.size(), 360u);
  // The right arm starts at column 57 of row 0. The two lines below use row x 60 + column in the
  // same way: the body at row 2, and the third pixel of the left arm at row 3.
  EXPECT_EQ(model.PicData[57], 12);
  EXPECT_EQ(model.PicData[2 * 60 + 7], 2);
  EXPECT_EQ(model.PicData[3 * 60 + 2], 10);
}

// After the first run the smallest position is 0 in both directions, so the second run finds a
// shift of 0. Without this, parts would creep further each time the figure is redrawn.
TEST(ComposeFigure, ComposingAgainMovesNothingFurther) {
  FigureModel model;
  SetPart(model, kBody, 0, 0, {"22"});
  SetPart(model, kHead, -3, -5, {"1"});
  ASSERT_TRUE(ComposeFigure(model));
  const auto canvas = model.PicData;
  ASSERT_TRUE(ComposeFigure(model));
  EXPECT_EQ(model.PartX[kHead], 0);
  EXPECT_EQ(model.PartY[kHead], 0);
  EXPECT_EQ(model.PartX[kBody], 3);
  EXPECT_EQ(model.PartY[kBody], 5);
  EXPECT_EQ(model.PicData, canvas);
}

// The bounds start at the point 0, 0 and grow from there. The head reaches x = 7 and y = 4, so the
// canvas is 8 x 4 after rounding, and the head is not pulled to the corner.
TEST(ComposeFigure, TheOriginAlwaysLiesInsideThePicture) {
  FigureModel model;
  SetPart(model, kHead, 5, 3, {"11"});
  ASSERT_TRUE(ComposeFigure(model));
  EXPECT_EQ(model.PicWidth, 8);
  EXPECT_EQ(model.PicHeight, 4);
  EXPECT_EQ(model.PartX[kHead], 5);
  // clang-format off
  EXPECT_THAT(CanvasOf(model), ElementsAre("........",
                                           "........",
                                           "........",
                                           ".....11."));
  // clang-format on
}

TEST(ComposeFigure, WidthIsRoundedUpToAMultipleOfFour) {
  // Indexed by the width of the part: 1 to 4 give 4, 5 to 8 give 8, and 0 stays 0 although the
  // height is still 1. Bitmap rows are stored in multiples of four bytes, so canvases of these
  // widths need no padding there.
  const int expected[] = {0, 4, 4, 4, 4, 8, 8, 8, 8, 12, 12};
  for (int width = 0; width <= 10; ++width) {
    SCOPED_TRACE(width);
    FigureModel model;
    SetPart(model, kBody, 0, 0, {std::string(static_cast<std::size_t>(width), '5')});
    ASSERT_TRUE(ComposeFigure(model));
    EXPECT_EQ(model.PicWidth, expected[width]);
    EXPECT_EQ(model.PicHeight, 1);
  }
}

TEST(ComposeFigure, FigureSixtyOneWideGetsThreeEmptyColumnsAtTheRight) {
  FigureModel model;
  // 61 rounds up to 64. The added columns stay 0 and lie on the right, so the figure does not
  // move.
  SetPart(model, kBody, 0, 0, {std::string(61, '5'), std::string(61, '5')});
  ASSERT_TRUE(ComposeFigure(model));
  EXPECT_EQ(model.PicWidth, 64);
  for (const std::string& row : CanvasOf(model)) {
    EXPECT_EQ(row, std::string(61, '5') + "...");
  }
}

TEST(ComposeFigure, HiddenPartWidensTheCanvasButPaintsNothing) {
  FigureModel model;
  // The body alone needs 4 x 1. The arm at x = 4, 4 wide and 2 high, stretches this to 8 x 2
  // although it is hidden.
  SetPart(model, kBody, 0, 0, {"2222"});
  // clang-format off
  SetPart(model, kRightArm, 4, 0, {"....",
                                   "...."});
  // clang-format on
  model.PartVisible[kRightArm] = 0;
  ASSERT_TRUE(ComposeFigure(model));
  // clang-format off
  EXPECT_THAT(CanvasOf(model), ElementsAre("2222....",
                                           "........"));
  // clang-format on
}

TEST(ComposeFigure, NothingLoadedGivesAnEmptyCanvas) {
  FigureModel model;
  // An old picture is put in first, because composing nothing has to clear it. The call still
  // succeeds: an empty figure is not an error.
  model.PicWidth = 8;
  model.PicHeight = 1;
  model.PicData.assign(8, 3);
  ASSERT_TRUE(ComposeFigure(model));
  EXPECT_EQ(model.PicWidth, 0);
  EXPECT_EQ(model.PicHeight, 0);
  EXPECT_TRUE(model.PicData.empty());
}

// 200 x 200 = 40000 bytes, more than a signed 16-bit number can hold, so sizes and offsets need a
// wider type.
TEST(ComposeFigure, CanvasesBeyondThirtyTwoThousandBytesAreComposed) {
  FigureModel model;
  SetPart(model, kBody, 0, 0, std::vector<std::string>(200, std::string(200, '7')));
  ASSERT_TRUE(ComposeFigure(model));
  EXPECT_EQ(model.PicWidth, 200);
  EXPECT_EQ(model.PicHeight, 200);
  ASSERT_EQ(model.PicData.size(), 40000u);
  EXPECT_THAT(model.PicData, Each(7));
}

TEST(ComposeFigure, RefusesFiguresBeyondTheLargestCanvas) {
  struct Case {
    const char* what;
    std::int32_t x1, y1, x2, y2;
  };
  // The first two go over the side limit with a span of 40001. The third has sides of about 9000
  // and 18000, each allowed, but their product is too large. In the last the distance of
  // 4,000,000,000 does not fit in 32 bits, so the bounds must be worked out in a wider type.
  const Case cases[] = {
      {"too wide", -20000, 0, 20000, 0},
      {"too tall", 0, -20000, 0, 20000},
      {"too many pixels", 0, -9000, 9000, 9000},
      {"far off", 2'000'000'000, 0, -2'000'000'000, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    FigureModel model;
    SetPart(model, kLeftArm, c.x1, c.y1, {"a"});
    SetPart(model, kRightArm, c.x2, c.y2, {"c"});
    // An old canvas is present, so the checks below show that a refusal empties it and does not
    // leave a stale picture behind.
    model.PicWidth = 4;
    model.PicHeight = 1;
    model.PicData.assign(4, 1);
    EXPECT_FALSE(ComposeFigure(model));
    EXPECT_EQ(model.PicWidth, 0);
    EXPECT_EQ(model.PicHeight, 0);
    EXPECT_TRUE(model.PicData.empty());
    // A refused figure keeps its positions, which means the limits are checked before the parts
    // are shifted.
    EXPECT_EQ(model.PartX[kLeftArm], c.x1);
    EXPECT_EQ(model.PartY[kLeftArm], c.y1);
    EXPECT_EQ(model.PartX[kRightArm], c.x2);
  }
}

// The trimmed pixels are missing from the canvas but not from the stored image. That is why
// setting the trim colour back to 0 brings the edge back on the next run.
TEST(ComposeFigure, TrimWorksOnACopyOfThePartImage) {
  FigureModel model;
  SetPart(model, kBody, 0, 0, {"5775"});
  model.PartTrimColor[kBody] = 5;
  ASSERT_TRUE(ComposeFigure(model));
  EXPECT_THAT(CanvasOf(model), ElementsAre(".77."));
  EXPECT_EQ(model.PartPixels[kBody], PixelsOf({"5775"}));
  model.PartTrimColor[kBody] = 0;
  ASSERT_TRUE(ComposeFigure(model));
  EXPECT_THAT(CanvasOf(model), ElementsAre("5775"));
}

// ---- The part under a canvas pixel -----------------------------------------------------------

TEST(PartAt, NamesThePartTheCanvasShowsInPaintingOrder) {
  // Poses 2, 5 and 8 stand for the three fixed draw orders.
  for (const int bodyPose : {2, 5, 8}) {
    SCOPED_TRACE(bodyPose);
    FigureModel model;
    model.PartPose[kBody] = static_cast<std::int16_t>(bodyPose);
    // The body has a second row that neither arm reaches, for the check after the loop.
    SetPart(model, kBody, 0, 0, {"222.", "2222"});
    SetPart(model, kLeftArm, 0, 0, {"aaaa"});
    SetPart(model, kRightArm, 1, 0, {"c"});
    ASSERT_TRUE(ComposeFigure(model));
    // Whatever part each canvas pixel of the top row shows, PartAt names it.
    const std::string top = CanvasOf(model)[0];
    // The expected part is read from the canvas itself and not from a table, so PartAt and the
    // painting cannot drift apart unnoticed.
    for (std::int32_t x = 0; x < 4; ++x) {
      const int expected = top[static_cast<std::size_t>(x)] == '2'   ? kBody
                           : top[static_cast<std::size_t>(x)] == 'a' ? kLeftArm
                                                                     : kRightArm;
      EXPECT_EQ(PartAt(model, x, 0), expected) << x;
    }
    EXPECT_EQ(PartAt(model, 1, 1), kBody);
  }
}

// A pixel that trimming has cleared counts as a hole for PartAt as well. It must therefore apply
// the trim colour as composing does, or it would name the head where the canvas shows the body.
TEST(PartAt, BackgroundTrimmedEdgesAndPointsOutsideNameNoPartOrThePartBeneath) {
  FigureModel model;
  SetPart(model, kBody, 0, 0, {"2222", "2..."});
  SetPart(model, kHead, 0, 0, {"5115"});
  model.PartTrimColor[kHead] = 5;
  ASSERT_TRUE(ComposeFigure(model));
  // The head "5115" is trimmed to ".11." and leaves the body's outer pixels in view.
  ASSERT_THAT(CanvasOf(model), ElementsAre("2112", "2..."));
  EXPECT_EQ(PartAt(model, 0, 0), kBody);  // the head's trimmed edge shows the body
  EXPECT_EQ(PartAt(model, 1, 0), kHead);
  EXPECT_EQ(PartAt(model, 1, 1), 0);  // background
  // The nearest points beyond the left, top, right and bottom edges of the 4 x 2 canvas.
  for (const auto& [x, y] : {std::pair{-1, 0}, {0, -1}, {4, 0}, {0, 2}}) {
    EXPECT_EQ(PartAt(model, x, y), 0) << x << "," << y;
  }
  // A new model has no canvas, so no point lies inside it.
  EXPECT_EQ(PartAt(FigureModel{}, 0, 0), 0);
}

// ---- Trimming --------------------------------------------------------------------------------

struct TrimCase {
  const char* what;
  int trimColor;
  std::vector<std::string> rows;  // "before  after"
};

class TrimEdgesTest : public testing::TestWithParam<TrimCase> {};

TEST_P(TrimEdgesTest, ClearsTheEdgePixelsOfTheTrimColour) {
  const TrimCase& c = GetParam();
  std::vector<std::string> before;
  std::vector<std::string> after;
  // Splits a row at its run of blanks. A row needs both halves: without a second one substr would
  // be given a position past the end and throw.
  for (const std::string& row : c.rows) {
    const std::size_t gap = row.find(' ');
    before.push_back(row.substr(0, gap));
    after.push_back(row.substr(row.find_first_not_of(' ', gap)));
  }
  // TrimEdges works in place, so it gets its own copy of the first picture.
  std::vector<std::uint8_t> pixels = PixelsOf(before);
  const auto width = static_cast<std::int32_t>(before[0].size());
  TrimEdges(pixels, width, static_cast<std::int32_t>(before.size()), c.trimColor);
  EXPECT_THAT(Picture(pixels, static_cast<std::size_t>(width)), ElementsAreArray(after));
}

// Each row of a case shows the image before and after trimming, side by side.
// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Images, TrimEdgesTest,
    testing::Values(
        // The 5 in the third row, third column goes because the byte after it was cleared by
        // the downward walk from the end of the second row.
        TrimCase{"FourByFour", 5,
                 {".55.  ....",
                  "5775  .77.",
                  "5755  .7..",
                  ".55.  ...."}},
        TrimCase{"OutlineDisappears", 5,
                 {"5555  ....",
                  "5775  .77.",
                  "5775  .77.",
                  "5555  ...."}},
        TrimCase{"SurroundedBlockStays", 5,
                 {"777  777",
                  "757  757",
                  "777  777"}},
        // First column: the byte before is the last byte of the row above.
        TrimCase{"BeforeWrapsToTheRowAbove", 5,
                 {"77.  77.",
                  "577  .77",
                  "777  777"}},
        // Last column: the byte after is the first byte of the row below.
        TrimCase{"AfterWrapsToTheRowBelow", 5,
                 {"777  777",
                  "775  77.",
                  ".77  .77"}},
        // The backward walk from the start of the third row goes on at the end of the second.
        TrimCase{"BackwardWalkWrapsToTheRowAbove", 5,
                 {"7777  7777",
                  "7755  77..",
                  "5.77  ..77",
                  "7777  7777"}},
        // The forward walk from the middle of the second row goes on into the third.
        TrimCase{"ForwardWalkWrapsToTheNextRow", 5,
                 {"77777  77777",
                  "7.555  7....",
                  "55777  ..777",
                  "77777  77777"}},
        // The upward walk from the bottom row clears the 5 that the scan had kept.
        TrimCase{"WalksStopAtTheFirstOtherByte", 5,
                 {"57.5  .7..",
                  "5755  .7..",
                  "7575  7.7.",
                  "5555  ...."}},
        TrimCase{"SingleRow", 3, {"3.33  ...."}},
        TrimCase{"SingleColumn", 3,
                 {"3  .",
                  "7  7",
                  "3  ."}},
        TrimCase{"TrimColourZeroTrimsNothing", 0,
                 {"5.5  5.5",
                  "..5  ..5"}},
        TrimCase{"NegativeTrimColourTrimsNothing", -5, {"5.5  5.5"}},
        TrimCase{"TrimColourAbove255TrimsNothing", 256 + 5, {"5.5  5.5"}}),
    testsupport::CaseName());
// clang-format on

TEST(TrimEdges, TrimColour255IsAPaletteEntry) {
  // 255 is the highest index a byte can hold and is trimmed like other colours; it is not a sign
  // for no trimming, as 0 is.
  std::vector<std::uint8_t> pixels = {255, 7, 255, 255};
  TrimEdges(pixels, 2, 2, 255);
  EXPECT_THAT(pixels, ElementsAre(0, 7, 0, 0));
  std::vector<std::uint8_t> untouched = {255, 7, 255, 255};
  // 300 is more than a byte can hold, so it matches no pixel and the image stays as it is.
  TrimEdges(untouched, 2, 2, 300);
  EXPECT_THAT(untouched, ElementsAre(255, 7, 255, 255));
}

// One side of 0 is enough to mean no pixels, and the other side must not lead to a read from the
// empty vector.
TEST(TrimEdges, EmptyImagesAreLeftAlone) {
  std::vector<std::uint8_t> none;
  TrimEdges(none, 0, 0, 5);
  TrimEdges(none, 4, 0, 5);
  TrimEdges(none, 0, 4, 5);
  EXPECT_TRUE(none.empty());
}

// ---- Placing a part --------------------------------------------------------------------------

class PlacePartTest : public testing::Test {
 protected:
  // The canvas is filled with 9, so a byte left alone stays visible, and a transparent 0 copied by
  // mistake would show as a dot.
  void SetUp() override {
    m_model.PicWidth = 8;
    m_model.PicHeight = 3;
    m_model.PicData.assign(24, 9);
  }
  // Calls PlacePart directly, without the shift and the draw order, so x and y are canvas
  // coordinates and may be negative. At least one row is needed, since the width is taken from
  // rows[0].
  void Place(std::int32_t x, std::int32_t y, const std::vector<std::string>& rows, int trim = 0) {
    const std::vector<std::uint8_t> pixels = PixelsOf(rows);
    PlacePart(m_model, x, y, static_cast<std::int32_t>(rows[0].size()),
              static_cast<std::int32_t>(rows.size()), pixels, trim);
  }

  FigureModel m_model;
};

TEST_F(PlacePartTest, CopiesOpaqueRunsRowByRowAndLeavesTransparentBytes) {
  // clang-format off
  Place(2, 1, {"123",
               "4.6"});
  // The hole in "4.6" keeps the canvas's 9, which gives "496" in the last row.
  EXPECT_THAT(CanvasOf(m_model), ElementsAre("99999999",
                                             "99123999",
                                             "99496999"));
  // clang-format on
  EXPECT_EQ(m_model.PicData.size(), 24u);
}

// The nine bytes of the image form one unbroken run of opaque pixels. It has to be split at the
// image width: copied in one piece, "456" would land at the start of the next canvas row instead
// of under "123".
TEST_F(PlacePartTest, RowOpaqueToItsEndGoesToTwoCanvasRows) {
  // clang-format off
  Place(5, 0, {"123",
               "456",
               "78a"});
  EXPECT_THAT(CanvasOf(m_model), ElementsAre("99999123",
                                             "99999456",
                                             "9999978a"));
  // clang-format on
}

TEST_F(PlacePartTest, TrimsBeforeCopying) {
  // "5775" becomes ".77." first, and the cleared ends are then skipped like other transparent
  // bytes, so the canvas keeps its 9 there.
  Place(0, 0, {"5775"}, 5);
  // clang-format off
  EXPECT_THAT(CanvasOf(m_model), ElementsAre("97799999",
                                             "99999999",
                                             "99999999"));
  // clang-format on
}

// Of the first image only the lower right pixel, 4, falls on the canvas; of the second only the
// upper left one, 5.
TEST_F(PlacePartTest, PartsReachingOutsideTheCanvasAreCut) {
  // clang-format off
  Place(-1, -1, {"12",
                 "34"});
  Place(7, 2, {"56",
               "78"});
  EXPECT_THAT(CanvasOf(m_model), ElementsAre("49999999",
                                             "99999999",
                                             "99999995"));
  // clang-format on
  Place(100, 100, {"1"});
  // Parts that miss the canvas completely change nothing, and the size check shows that the buffer
  // did not grow either.
  Place(-100, 0, {"1"});
  EXPECT_EQ(m_model.PicData.size(), 24u);
}

struct PlaceCase {
  const char* what;
  std::int32_t x, y, width, height;
  std::size_t bytes;  // of the image string, which may fall short of width x height
};

// Every opaque byte of the image that lands on the canvas replaces the canvas byte; nothing else
// changes. Widths beyond any vector length, odd offsets and cut edges included.
TEST(PlacePart, PaintsExactlyTheOpaqueBytesThatLandOnTheCanvas) {
  // The second image covers columns -5 to 84 and is cut on both sides. The sixth has 4 full rows
  // and 17 bytes of a fifth, so the remaining rows of the 10 it claims must not be read. The
  // seventh needs 60 of its 200 bytes and ignores the rest. In the last one x = 64 is the first
  // column beyond the canvas.
  const PlaceCase cases[] = {
      {"inside", 3, 2, 37, 11, 37 * 11},
      {"wider than the canvas", -5, 1, 90, 6, 90 * 6},
      {"cut at the top left", -17, -3, 40, 9, 40 * 9},
      {"cut at the bottom right", 50, 35, 33, 12, 33 * 12},
      {"one column", 63, 0, 1, 40, 40},
      {"image string ends inside a row", 1, 1, 45, 10, 45 * 4 + 17},
      {"image string longer than its rows", 0, 0, 20, 3, 200},
      {"entirely outside", 64, 0, 10, 10, 100},
  };
  constexpr std::int32_t kWidth = 64, kHeight = 40;
  for (const PlaceCase& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<std::uint8_t> image(c.bytes);
    // The fixed seed gives the same image in each run, so a failure can be repeated.
    std::uint32_t seed = 12345;
    for (std::uint8_t& byte : image) {
      // Unsigned arithmetic wraps around at 32 bits, which is well defined and intended here.
      seed = seed * 1103515245u + 12345u;
      // About a third of the bytes become 0, which gives opaque runs of many lengths. The others
      // lie between 1 and 255, as the remainder of 255 plus 1 is never 0.
      byte = (seed >> 16) % 3 == 0 ? 0 : static_cast<std::uint8_t>(1 + (seed >> 8) % 255);
    }
    FigureModel model;
    model.PicWidth = kWidth;
    model.PicHeight = kHeight;
    model.PicData.resize(kWidth * kHeight);
    for (std::size_t i = 0; i < model.PicData.size(); ++i) {
      // Values 1 to 7, never 0. Since 64 leaves 1 when divided by 7, each row is offset by one
      // from the row above, and a byte put in the wrong row is likely to show.
      model.PicData[i] = static_cast<std::uint8_t>(i % 7 + 1);
    }
    // Copied before PlacePart runs, then painted pixel by pixel in the plainest way as the measure
    // for the faster copy.
    std::vector<std::uint8_t> expected = model.PicData;
    for (std::int64_t i = 0; i < static_cast<std::int64_t>(image.size()); ++i) {
      // Row and column follow from the byte's place in the image string. Signed 64-bit numbers are
      // used because the part's position may be negative.
      const std::int64_t row = i / c.width, column = i % c.width;
      const std::int64_t cx = c.x + column, cy = c.y + row;
      // Rows past the height are dropped here, which covers the string that is longer than its
      // image; a short string simply ends the loop early.
      if (row < c.height && image[static_cast<std::size_t>(i)] != 0 && cx >= 0 && cx < kWidth &&
          cy >= 0 && cy < kHeight) {
        expected[static_cast<std::size_t>(cy * kWidth + cx)] = image[static_cast<std::size_t>(i)];
      }
    }
    // Trim colour 0 turns trimming off, so the result depends on copying and cutting alone.
    PlacePart(model, c.x, c.y, c.width, c.height, image, 0);
    EXPECT_EQ(model.PicData, expected);
  }
}

}  // namespace
}  // namespace limbrig::figure
