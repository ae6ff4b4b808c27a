/*
 * Checks the record that a load returns beside the model: the files the fallback search settled
 * on, the attachment line and frame chosen, the joints read and how far each chain got. A
 * temporary game folder holds breed 030 while the breed tests ask for 032, so a part without files
 * of its own shows a fallback. Each test prepares that folder or the model first, loads, then
 * reads the returned record.
 */
#include "create/load_record.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "create/loader.h"
#include "tests/support/game_folder_writer.h"

namespace limbrig::create {
namespace {

namespace fs = std::filesystem;
using figure::kBody;
using figure::kHead;
using figure::kLeftArm;
using figure::kLeftFoot;
using figure::kLeftHip;
using figure::kLeftLeg;
using figure::kLeftShoulder;
using figure::kRightHip;
using figure::kRightShoulder;
using testsupport::AttachLine;

class LoadRecordTest : public testing::Test {
 protected:
  // m_temp must stay declared above m_game, since members are built in declaration order and this
  // initializer takes the folder's path from it.
  LoadRecordTest() : m_game(m_temp.path() / "Creatures") { m_game.WriteStandardBreed("030"); }

  LoadReport Load(std::string_view code = "032") {
    return LoadBreed(m_model, m_files, m_game.GamePath(), code);
  }

  testsupport::TempFolder m_temp;
  testsupport::GameFolderBuilder m_game;
  gamefolder::GameFiles m_files;
  figure::FigureModel m_model;
};

TEST_F(LoadRecordTest, NamesTheFilesTheFallbackSearchTookForEachPart) {
  // Only the head has files of its own code; every other part falls back to breed 0, and the
  // left arm's sprite falls back to a younger age of breed 0 as well.
  const testsupport::PartFiles head = testsupport::StandardPart(kHead);
  m_game.WritePart(kHead, "032", head);
  fs::remove(m_game.SpritePath(kLeftArm, "030"));
  m_game.WriteSprite(kLeftArm, "010", testsupport::StandardPart(kLeftArm).frames);
  m_model.PartPose[kHead] = 24;

  const LoadRecord record = Load().record;
  EXPECT_EQ(record.bodyDataDir, "\\Bodyda~1");
  EXPECT_TRUE(record.creatureSprites.empty());

  const PartRecord& headRecord = record.parts[kHead];
  EXPECT_TRUE(headRecord.reached);
  EXPECT_EQ(headRecord.attach.requestedCode, "032");
  EXPECT_EQ(headRecord.attach.code, "032");
  EXPECT_FALSE(headRecord.attach.Fallback());
  EXPECT_EQ(headRecord.attach.path, m_game.AttachPath(kHead, "032"));
  EXPECT_EQ(headRecord.line, 8);  // head pose 24 shares line 8
  EXPECT_EQ(headRecord.lineText, "6 10 6 0");
  EXPECT_EQ(headRecord.frame, 24);  // the frame keeps the full pose
  EXPECT_EQ(headRecord.sprite.path, m_game.SpritePath(kHead, "032"));

  const PartRecord& body = record.parts[kBody];
  EXPECT_EQ(body.attach.code, "030");
  EXPECT_TRUE(body.attach.Fallback());
  EXPECT_EQ(body.sprite.code, "030");
  EXPECT_EQ(body.line, 8);
  // The body has no parent, so it has no joint of its own, and its five pairs go to the head, hips
  // and shoulders in the order below.
  EXPECT_FALSE(body.ownJoint);
  EXPECT_THAT(body.childJoins,
              testing::ElementsAre(ChildJoin{kHead, {10, 0}}, ChildJoin{kLeftHip, {4, 16}},
                                   ChildJoin{kRightHip, {16, 16}}, ChildJoin{kLeftShoulder, {0, 4}},
                                   ChildJoin{kRightShoulder, {20, 4}}));

  const PartRecord& arm = record.parts[kLeftArm];
  EXPECT_EQ(arm.attach.code, "030");
  EXPECT_EQ(arm.sprite.code, "010");
  EXPECT_EQ(arm.sprite.path, m_game.SpritePath(kLeftArm, "010"));
  EXPECT_EQ(arm.ownJoint, (formats::Point{1, 0}));
  EXPECT_TRUE(arm.childJoins.empty());  // the chain ends at the arm

  EXPECT_EQ(record.parts[kLeftLeg].ownJoint, (formats::Point{2, 0}));
  EXPECT_THAT(record.parts[kLeftLeg].childJoins,
              testing::ElementsAre(ChildJoin{kLeftFoot, {2, 8}}));
}

TEST_F(LoadRecordTest, APartTheLoadNeverReachedIsNotRecorded) {
  // Removing this file is not what keeps the leg unreached: the right hip below shows that a part
  // whose attachment file is missing still counts as reached.
  fs::remove(m_game.AttachPath(kLeftLeg, "030"));
  m_game.WriteSprite(kLeftHip, "030", {});  // damaged: no frame for the hip's pose
  const LoadReport report = Load();
  const PartRecord& hip = report.record.parts[kLeftHip];
  // Placing comes before reading the image, so a failed image still leaves the part placed and its
  // frame number recorded.
  EXPECT_TRUE(hip.placed);
  EXPECT_FALSE(hip.imageRead);
  EXPECT_EQ(hip.frame, 8);
  EXPECT_FALSE(report.record.parts[kLeftLeg].reached);  // the hip's image failed: chain ends

  fs::remove(m_game.AttachPath(kRightHip, "030"));
  // Copied, not bound by reference, because the report returned here is a temporary that ends with
  // this statement.
  const PartRecord rightHip = Load().record.parts[kRightHip];
  EXPECT_TRUE(rightHip.reached);
  EXPECT_FALSE(rightHip.attach.Found());
  EXPECT_EQ(rightHip.attach.requestedCode, "032");
  EXPECT_FALSE(rightHip.placed);
}

TEST_F(LoadRecordTest, ACreatureTakesEveryFrameFromItsOwnSpriteFile) {
  m_game.WriteStandardCreatureSprite("ABCD");
  m_game.WriteGenome("ABCD", testsupport::GenomeBytes({}));
  m_model.PartPose[kLeftArm] = 3;
  const LoadRecord record = LoadMoniker(m_model, m_files, m_game.GamePath(), "ABCD", "03").record;
  EXPECT_EQ(record.creatureSprites, m_game.CreatureSpritePath("ABCD"));
  // The creature's file holds the head's 26 frames first, then ten for each other part, so left
  // arm pose 3 is 26 + 8 * 10 + 3 = 109 and body pose 8 is 34.
  EXPECT_EQ(record.parts[kLeftArm].frame, 109);
  EXPECT_EQ(record.parts[kLeftArm].sprite.path, m_game.CreatureSpritePath("ABCD"));
  EXPECT_FALSE(record.parts[kLeftArm].sprite.Fallback());
  EXPECT_EQ(record.parts[kBody].frame, 8 + 26);
  EXPECT_EQ(record.parts[kBody].attach.code, "030");  // no genes: every region is breed 0
}

TEST_F(LoadRecordTest, AWrongGamePathRecordsNothing) {
  const LoadRecord record =
      LoadBreed(m_model, m_files, (m_temp.path() / "nowhere").string(), "032").record;
  EXPECT_TRUE(record.bodyDataDir.empty());
  // Part numbers start at 1, so index 0 is left out.
  for (int part = 1; part <= figure::kPartCount; ++part) EXPECT_FALSE(record.parts[part].reached);
}

}  // namespace
}  // namespace limbrig::create
