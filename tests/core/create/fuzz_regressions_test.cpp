// Faults the fuzz targets found, each case named after the fault it guards.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "figure/compose.h"
#include "figure/model.h"
#include "tests/core/case_name.h"
#include "tests/core/picture.h"

namespace limbrig::figure {
namespace {

using ::testing::ElementsAreArray;
using testsupport::Picture;
using testsupport::PixelsOf;

// ---- PlacePart with a claimed size far beyond its image string --------------------------------
//
// The bytes an image string lacks count as transparent. PlacePart used to allocate its trimmed
// copy at the claimed width x height (gigabytes, or more than the allocator can give, from a few
// bytes) and to walk every claimed row (seconds for a 30-byte input).

struct ClaimedSizeCase {
  const char* what;
  std::int32_t y;
  std::int32_t width;
  std::int32_t height;
  int trimColor;
  std::vector<std::string> canvas;
};

class PlacePartClaimedSizeTest : public testing::TestWithParam<ClaimedSizeCase> {};

TEST_P(PlacePartClaimedSizeTest, PaintsOnlyWhatTheImageStringHolds) {
  const ClaimedSizeCase& c = GetParam();
  FigureModel model;
  model.PicWidth = 4;
  model.PicHeight = 3;
  model.PicData = PixelsOf({"1111", "1111", "1111"});
  const Pixels image = PixelsOf({"5775", "5..5"});
  PlacePart(model, 0, c.y, c.width, c.height, image, c.trimColor);
  EXPECT_THAT(Picture(model.PicData, 4), ElementsAreArray(c.canvas));
}

constexpr std::int32_t kHuge = 0x40000000;

INSTANTIATE_TEST_SUITE_P(
    FuzzRegressions, PlacePartClaimedSizeTest,
    testing::Values(
        // The two rows of the string, then rows of nothing: the outline's sides go.
        ClaimedSizeCase{
            "TrimmedCopyOfAHugeHeightIsNotAllocated", 0, 4, kHuge, 5, {"1771", "1111", "1111"}},
        // All eight bytes lie in the first row, so every byte of the trim colour is on the top
        // edge.
        ClaimedSizeCase{
            "TrimmedCopyOfAHugeSizeIsNotAllocated", 0, kHuge, kHuge, 5, {"1771", "1111", "1111"}},
        ClaimedSizeCase{
            "RowsOfAHugeHeightAreNotWalked", 0, 4, 0x7FFFFFFF, 0, {"5775", "5115", "1111"}},
        ClaimedSizeCase{
            "RowsAboveTheCanvasAreNotWalked", -1, 4, 0x7FFFFFFF, 0, {"5115", "1111", "1111"}}),
    testsupport::CaseName());

}  // namespace
}  // namespace limbrig::figure
