/*
 * Checks what a new figure holds, what a reset and a fresh copy carry over, and the fixed table
 * that links the body parts. A figure keeps two kinds of state: settings such as pose, visibility
 * and adjustment, and loaded data such as positions, pixels and the picture. ResetPartSettings
 * restores the first kind and leaves positions alone, while FreshFigureWithSettingsOf keeps the
 * first kind and drops the second. Parts are numbered from 1, which leaves 0 free to mean "no
 * part".
 */
#include "figure/model.h"

#include <gtest/gtest.h>

#include <string>

namespace limbrig::figure {
namespace {

// Pose 8, visible, no trim colour, no adjustment.
void ExpectStartUpSettings(const FigureModel& model, int part) {
  EXPECT_EQ(model.PartPose[part], 8);
  EXPECT_EQ(model.PartVisible[part], 1);
  EXPECT_EQ(model.PartTrimColor[part], 0);
  EXPECT_EQ(model.PartXadj[part], 0);
  EXPECT_EQ(model.PartYadj[part], 0);
}

TEST(FigureModel, StartsWithDefaultSettingsAndNoLoadedData) {
  const FigureModel model;
  for (int part = 1; part <= kPartCount; ++part) {
    SCOPED_TRACE(part);
    ExpectStartUpSettings(model, part);
    EXPECT_EQ(model.PartX[part], 0);
    EXPECT_EQ(model.PartY[part], 0);
    EXPECT_EQ(model.PartWidth[part], 0);
    EXPECT_EQ(model.PartHeight[part], 0);
    EXPECT_TRUE(model.PartPixels[part].empty());
  }
  EXPECT_EQ(model.PicWidth, 0);
  EXPECT_EQ(model.PicHeight, 0);
  EXPECT_TRUE(model.PicData.empty());
}

TEST(FigureModel, ResetPartSettingsRestoresStartUpValuesAndKeepsLoadedData) {
  FigureModel model;
  for (int part = 1; part <= kPartCount; ++part) {
    // Each setting is moved off its start-up value, so a field that the reset skips fails the
    // check below.
    model.PartPose[part] = 3;
    model.PartVisible[part] = 0;
    model.PartTrimColor[part] = 44;
    model.PartXadj[part] = -5;
    model.PartYadj[part] = 7;
    // Storing the part's own number gives each slot a different value, so a cleared or shifted
    // entry is noticed.
    model.PartX[part] = part;
  }
  model.ResetPartSettings();
  for (int part = 1; part <= kPartCount; ++part) {
    SCOPED_TRACE(part);
    ExpectStartUpSettings(model, part);
    EXPECT_EQ(model.PartX[part], part);
  }
}

TEST(FigureModel, FreshFigureTakesTheSettingsAndNothingLoaded) {
  FigureModel model;
  // One slot differs in each settings array, and the whole arrays are compared later, so a copy
  // that misses an array or a single part is caught.
  model.PartPose[kHead] = 20;
  model.PartVisible[kBody] = 0;
  model.PartTrimColor[kLeftArm] = 44;
  model.PartXadj[kLeftHip] = -5;
  model.PartYadj[kRightArm] = 7;
  model.PartX[kHead] = 3;
  model.PartPixels[kBody] = {1, 2};
  model.PicWidth = 4;
  model.PicHeight = 1;
  model.PicData = {1, 2, 3, 4};
  model.BodyDataDir = "\\Bodydata";

  const FigureModel fresh = FreshFigureWithSettingsOf(model);
  EXPECT_EQ(fresh.PartPose, model.PartPose);
  EXPECT_EQ(fresh.PartVisible, model.PartVisible);
  EXPECT_EQ(fresh.PartTrimColor, model.PartTrimColor);
  EXPECT_EQ(fresh.PartXadj, model.PartXadj);
  EXPECT_EQ(fresh.PartYadj, model.PartYadj);
  // A default figure supplies the expected arrays, which covers every slot, including the unused
  // slot 0.
  const FigureModel startUp;
  EXPECT_EQ(fresh.PartX, startUp.PartX);
  EXPECT_EQ(fresh.PartPixels, startUp.PartPixels);
  EXPECT_EQ(fresh.PicWidth, 0);
  EXPECT_TRUE(fresh.PicData.empty());
  EXPECT_TRUE(fresh.BodyDataDir.empty());
}

// The two links run in opposite directions: next leads outwards along a limb and parent leads back
// towards the body. From the left hip, next goes 3, 4, 5, 0; from the left foot, parent goes 5, 4,
// 3, 2, 0.
struct PartRow {
  int part;
  const char* name;
  char letter;
  int next;
  int parent;
};

// The part table: name in the part list, file letter, next part of the chain, the part it joins.
constexpr PartRow kParts[] = {
    {1, "Head", 'A', 0, 2},
    {2, "Body", 'B', 0, 0},
    {3, "Left hip", 'C', 4, 2},
    {4, "Left leg", 'D', 5, 3},
    {5, "Left foot", 'E', 0, 4},
    {6, "Right hip", 'F', 7, 2},
    {7, "Right leg", 'G', 8, 6},
    {8, "Right foot", 'H', 0, 7},
    {9, "Left shoulder", 'I', 10, 2},
    {10, "Left arm", 'J', 0, 9},
    {11, "Right shoulder", 'K', 12, 2},
    {12, "Right arm", 'L', 0, 11},
};

TEST(FigureModel, PartTableGivesNameLetterNextPartAndParent) {
  for (const PartRow& row : kParts) {
    SCOPED_TRACE(row.part);
    EXPECT_EQ(PartName(row.part), row.name);
    EXPECT_EQ(PartLetter(row.part), row.letter);
    EXPECT_EQ(NextPartOf(row.part), row.next);
    EXPECT_EQ(ParentPartOf(row.part), row.parent);
  }
}

TEST(FigureModel, NumbersOutsideThePartTableHaveNoNameAndNoNextPart) {
  // Looking up 0 gives 0 again, so a walk that steps once past the end of a chain stays at the
  // end.
  for (int part : {0, 13, -1, 1000}) {
    SCOPED_TRACE(part);
    EXPECT_EQ(PartName(part), "");
    EXPECT_EQ(NextPartOf(part), 0);
    EXPECT_EQ(ParentPartOf(part), 0);
  }
}

}  // namespace
}  // namespace limbrig::figure
