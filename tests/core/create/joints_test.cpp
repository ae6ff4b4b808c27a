/*
 * Loads a standard breed, composes it and checks where its joints and part boxes lie on the
 * canvas, then checks separately how joint marks are painted. The joint functions need both the
 * composed model and the record of the load, so the fixture produces the two together. Adjustments
 * and hidden parts are set on the model before that, and missing files are removed before it. The
 * drawing tests skip loading and paint on a tiny canvas that is compared as rows of text.
 */
#include "create/joints.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "create/loader.h"
#include "figure/compose.h"
#include "tests/support/game_folder_writer.h"

namespace limbrig::create {
namespace {

using figure::kBody;
using figure::kHead;
using figure::kLeftArm;
using figure::kLeftFoot;
using figure::kLeftHip;
using figure::kLeftLeg;
using figure::kLeftShoulder;
using figure::kRightArm;
using figure::kRightFoot;
using figure::kRightHip;
using figure::kRightLeg;
using figure::kRightShoulder;
using ::testing::Contains;
using ::testing::Not;

// The child is 0, as a part's own joint points to no other part.
JointPoint Own(int part, std::int32_t x, std::int32_t y) {
  return {part, 0, JointKind::kOwn, x, y};
}
// The point belongs to the parent, given as part; child is the part that hangs there.
JointPoint Join(int part, int child, std::int32_t x, std::int32_t y) {
  return {part, child, JointKind::kJoin, x, y};
}

class JointsTest : public testing::Test {
 protected:
  JointsTest() : m_game(m_temp.path() / "Creatures") { m_game.WriteStandardBreed("032"); }

  // Composing needs the loaded parts, and it gives them the canvas positions the tests read.
  // Values a test puts into PartXadj or PartVisible beforehand are still in force here.
  LoadRecord LoadAndCompose() {
    LoadRecord record = LoadBreed(m_model, m_files, m_game.GamePath(), "032").record;
    figure::ComposeFigure(m_model);
    return record;
  }

  testsupport::TempFolder m_temp;
  testsupport::GameFolderBuilder m_game;
  gamefolder::GameFiles m_files;
  figure::FigureModel m_model;
};

// The standard figure spans x = -2 to 22 and y = -10 to 33, so the composition moves it 2 right
// and 10 down; its points are the standard lines' points moved the same way.
TEST_F(JointsTest, EveryPointOfTheComposedFigureInCanvasCoordinates) {
  const LoadRecord record = LoadAndCompose();
  // For example, the head lies at (4, -10) with its joint at (6, 10), which makes (10, 0) and
  // after the move (12, 10). The body's point for the head lands on the same spot, as it does for
  // each joined pair here. The order of the list is checked too.
  EXPECT_THAT(
      FigureJoints(m_model, record),
      testing::ElementsAre(
          Own(kHead, 12, 10),  //
          Join(kBody, kHead, 12, 10), Join(kBody, kLeftHip, 6, 26), Join(kBody, kRightHip, 18, 26),
          Join(kBody, kLeftShoulder, 2, 14), Join(kBody, kRightShoulder, 22, 14),  //
          Own(kLeftHip, 6, 26), Join(kLeftHip, kLeftLeg, 6, 32), Own(kLeftLeg, 6, 32),
          Join(kLeftLeg, kLeftFoot, 6, 40), Own(kLeftFoot, 6, 40),  //
          Own(kRightHip, 18, 26), Join(kRightHip, kRightLeg, 18, 32), Own(kRightLeg, 18, 32),
          Join(kRightLeg, kRightFoot, 18, 40), Own(kRightFoot, 18, 40),  //
          Own(kLeftShoulder, 2, 14), Join(kLeftShoulder, kLeftArm, 2, 20), Own(kLeftArm, 2, 20),
          Own(kRightShoulder, 22, 14), Join(kRightShoulder, kRightArm, 22, 20),
          Own(kRightArm, 22, 20)));
  EXPECT_THAT(PartBoxes(m_model, record), Contains(PartBox{kHead, 6, 0, 12, 10, true}));
}

TEST_F(JointsTest, AnAdjustedPartsOwnJointLeavesItsParentsPoint) {
  // The adjustment shifts the leg after it is joined: the hip's point stays at x = 6 while the
  // leg's own joint goes to 9, so the two no longer meet.
  m_model.PartXadj[kLeftLeg] = 3;
  const LoadRecord record = LoadAndCompose();
  const std::vector<JointPoint> joints = FigureJoints(m_model, record);
  EXPECT_THAT(joints, Contains(Join(kLeftHip, kLeftLeg, 6, 32)));
  EXPECT_THAT(joints, Contains(Own(kLeftLeg, 9, 32)));
  EXPECT_THAT(joints, Contains(Own(kLeftFoot, 9, 40)));  // the rest of the chain moves along
}

TEST_F(JointsTest, AHiddenPartShowsNoneOfItsPointsButItsParentsPointStays) {
  // Hiding does not break the chain: the foot keeps its place and its joint. The leg keeps a box
  // too, with its last field false.
  m_model.PartVisible[kLeftLeg] = 0;
  const LoadRecord record = LoadAndCompose();
  const std::vector<JointPoint> joints = FigureJoints(m_model, record);
  EXPECT_THAT(joints, Contains(Join(kLeftHip, kLeftLeg, 6, 32)));
  EXPECT_THAT(joints, Not(Contains(Own(kLeftLeg, 6, 32))));
  EXPECT_THAT(joints, Not(Contains(Join(kLeftLeg, kLeftFoot, 6, 40))));
  EXPECT_THAT(joints, Contains(Own(kLeftFoot, 6, 40)));
  EXPECT_THAT(PartBoxes(m_model, record), Contains(PartBox{kLeftLeg, 4, 32, 4, 8, false}));
  // With kIncluded the hidden leg's own joint returns at its usual place.
  EXPECT_THAT(FigureJoints(m_model, record, HiddenParts::kIncluded),
              Contains(Own(kLeftLeg, 6, 32)));
}

TEST_F(JointsTest, PartsWhoseImageWasNotReadHaveNoPointsAndNoBox) {
  // Either missing file costs a part its image. The foot goes as well, because it hangs on the
  // leg, so 12 parts leave 9 boxes.
  std::filesystem::remove(m_game.SpritePath(kRightArm, "032"));
  std::filesystem::remove(m_game.AttachPath(kLeftLeg, "032"));
  const LoadRecord record = LoadAndCompose();
  for (const JointPoint& joint : FigureJoints(m_model, record)) {
    EXPECT_NE(joint.part, kRightArm);
    EXPECT_NE(joint.part, kLeftLeg);
    EXPECT_NE(joint.part, kLeftFoot);
  }
  EXPECT_EQ(PartBoxes(m_model, record).size(), 9u);
}

// A 7 x 5 canvas of index 9, for the drawing tests.
figure::FigureModel Canvas() {
  figure::FigureModel model;
  model.PicWidth = 7;
  model.PicHeight = 5;
  // The size must be width times height, 7 x 5 = 35. Index 9 is shown as '.' by Rows, so any mark
  // stands out.
  model.PicData.assign(35, 9);
  return model;
}

std::vector<std::string> Rows(const figure::FigureModel& model) {
  std::vector<std::string> rows;
  for (std::int32_t y = 0; y < model.PicHeight; ++y) {
    std::string row;
    for (std::int32_t x = 0; x < model.PicWidth; ++x) {
      // Pixels are stored row by row, so (3, 2) is at 2 * 7 + 3 = 17.
      const std::uint8_t value = model.PicData[static_cast<std::size_t>(y * model.PicWidth + x)];
      row += value == kOwnJointColor ? '+' : value == kJoinPointColor ? '#' : '.';
    }
    rows.push_back(row);
  }
  return rows;
}

TEST(DrawJoints, AJointOnItsParentsPointIsAPlusOverASquare) {
  figure::FigureModel model = Canvas();
  // The plus is listed first and still ends up on top, so the order of the list does not decide
  // which mark covers the other. Both reach 2 pixels from (3, 2): x from 1 to 5 and y from 0 to 4.
  const JointPoint joints[] = {Own(kHead, 3, 2), Join(kBody, kHead, 3, 2)};
  DrawJoints(model, joints);
  EXPECT_THAT(Rows(model), testing::ElementsAre(".##+##.",  //
                                                ".#.+.#.",  //
                                                ".+++++.",  //
                                                ".#.+.#.",  //
                                                ".##+##."));
}

TEST(DrawJoints, MarksAreCutAtTheCanvasEdge) {
  struct Case {
    JointPoint joint;
    std::vector<std::string> rows;
  };
  // A mark whose centre is outside can still show: the square around x = -1 reaches x = 1, so its
  // right side is drawn. The last case lies so near the ends of the 32-bit range that adding or
  // subtracting the 2 pixels of an arm would overflow an int32.
  const Case cases[] = {
      {Own(kHead, 0, 0), {"+++....", "+......", "+......", ".......", "......."}},
      {Own(kHead, 6, 4), {".......", ".......", "......+", "......+", "....+++"}},
      {Join(kBody, kHead, -1, 2), {"##.....", ".#.....", ".#.....", ".#.....", "##....."}},
      {Own(kHead, 40, -3), {".......", ".......", ".......", ".......", "......."}},
      {Own(kHead, -2147483647, 2147483647),
       {".......", ".......", ".......", ".......", "......."}},
  };
  for (const Case& c : cases) {
    // A new canvas for each case, so marks of an earlier one cannot show up.
    figure::FigureModel model = Canvas();
    DrawJoints(model, std::span<const JointPoint>(&c.joint, 1));
    EXPECT_EQ(Rows(model), c.rows) << c.joint.x << ", " << c.joint.y;
    // Cutting a mark must not make the pixel data grow.
    EXPECT_EQ(model.PicData.size(), 35u);
  }
}

// A model with no pixels has no room even for a mark at (0, 0), so nothing may be written or
// allocated.
TEST(DrawJoints, AnEmptyCanvasStaysEmpty) {
  figure::FigureModel model;
  const JointPoint joint = Own(kHead, 0, 0);
  DrawJoints(model, std::span<const JointPoint>(&joint, 1));
  EXPECT_TRUE(model.PicData.empty());
}

}  // namespace
}  // namespace limbrig::create
