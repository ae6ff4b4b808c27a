/*
 * Runs both loaders, by breed code and by creature moniker, against game folders written to a
 * temporary place, and compares the figure model with positions worked out by hand. The fixtures
 * start the model with marker values, so a part the load left alone can be told from one it wrote.
 * A test changes files or model fields, calls a load, then sorts the parts into fully loaded,
 * placed without an image, or unchanged. The last two compare with a snapshot, which has to be
 * taken before the load.
 */
#include "create/loader.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "create/file_names.h"
#include "formats/sprite.h"
#include "tests/core/case_name.h"
#include "tests/core/child_process.h"
#include "tests/core/loaded_part.h"
#include "tests/core/message_print.h"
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
using figure::kPartCount;
using figure::kRightArm;
using figure::kRightFoot;
using figure::kRightHip;
using figure::kRightLeg;
using figure::kRightShoulder;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::SizeIs;
using testsupport::AttachLine;
using testsupport::Bytes;
using testsupport::FillWithMarkers;
using testsupport::Frame;
using testsupport::LoadedOf;
using testsupport::LoadedPart;
using testsupport::SolidFrame;
using testsupport::SpriteDamage;

// The wrong game folder's message: the classic text, then the path as typed.
base::Message PathMessage(const std::string& typed) {
  return {"The Creatures path you have entered is incorrect.\nNothing was found at " + typed + ".",
          "Creatures not found.", base::MessageKind::kStop};
}

// Where the standard breed's parts land (see StandardPart): figure coordinates and size.
struct Placed {
  std::int32_t x, y, width, height;
};
// Index 0 is empty because part numbers start at 1. A part lies at its parent's position plus the
// parent's joint minus its own joint: the left leg is (2, 16) + (2, 6) - (2, 0) = (2, 22). Moving
// one row means moving the rows further down its chain.
const Placed kStandardFigure[kPartCount + 1] = {
    {},
    {4, -10, 12, 10},  // head on the body's (10, 0), by its own (6, 10)
    {0, 0, 20, 16},    // body
    {2, 16, 4, 6},     // left hip on (4, 16)
    {2, 22, 4, 8},     // left leg on the hip's (2, 6)
    {2, 30, 6, 3},     // left foot on the leg's (2, 8)
    {14, 16, 4, 6},    // right hip on (16, 16)
    {14, 22, 4, 8},    // right leg
    {14, 30, 6, 3},    // right foot
    {-2, 4, 4, 6},     // left shoulder on (0, 4)
    {-1, 10, 3, 8},    // left arm on the shoulder's (2, 6), by its own (1, 0)
    {18, 4, 4, 6},     // right shoulder on (20, 4)
    {19, 10, 3, 8},    // right arm
};

// Builds the full expected state of a part from the table. The fill value, 100 plus the part
// number, tells the parts' images apart: the left foot, part 5, is 18 pixels of 105.
LoadedPart StandardLoaded(int part) {
  const Placed& p = kStandardFigure[part];
  return {p.x, p.y, p.width, p.height,
          figure::Pixels(static_cast<std::size_t>(p.width * p.height),
                         static_cast<std::uint8_t>(100 + part))};
}

// Shared base of the breed and moniker tests. It writes no breed files itself; derived fixtures or
// tests do, and those that use ExpectUnchanged or ExpectPlacedOnly must have called Remember
// before the load.
class LoaderTest : public testing::Test {
 protected:
  LoaderTest() : m_game(m_temp.path() / "Creatures") { FillWithMarkers(m_model); }

  LoadReport Load(std::string_view code = "032") {
    return LoadBreed(m_model, m_files, m_game.GamePath(), code);
  }
  LoadReport LoadCreature(std::string_view moniker = "ABCD", std::string_view prefix = "03") {
    return LoadMoniker(m_model, m_files, m_game.GamePath(), moniker, prefix);
  }

  // An attachment file whose every line is `line`.
  void Attach(int part, std::string_view code, const AttachLine& line) const {
    // Ten equal lines give the same joints for whichever pose is set, so a test can change joints
    // without touching poses.
    m_game.WriteAttach(part, code, std::vector<AttachLine>(10, line));
  }
  // A sprite file whose every frame is `frame`.
  void Sprite(int part, std::string_view code, const Frame& frame) const {
    // The head has a frame for each of its poses, 0 to 25, while the other parts have ten.
    m_game.WriteSprite(part, code, std::vector<Frame>(part == kHead ? 26 : 10, frame));
  }
  // The frame given must be the one the part's pose selects, or the load may never look at it; the
  // breed tests pass 8, for pose 8.
  void DamageSprite(const fs::path& file, int frame, SpriteDamage damage) const {
    Bytes bytes = testsupport::ReadBytes(file);
    testsupport::DamageFrame(bytes, frame, damage);
    testsupport::WriteBytes(file, bytes);
  }

  void ExpectStandard(std::initializer_list<int> parts) const {
    for (int part : parts) {
      EXPECT_EQ(LoadedOf(m_model, part), StandardLoaded(part)) << figure::PartName(part);
    }
  }
  void ExpectUnchanged(std::initializer_list<int> parts) const {
    for (int part : parts) {
      EXPECT_EQ(LoadedOf(m_model, part), m_before[part]) << figure::PartName(part);
    }
  }
  // Expects the new position together with the old size and pixels, the state of a part whose
  // joint was found but whose image could not be read.
  void ExpectPlacedOnly(int part, std::int32_t x, std::int32_t y) const {
    LoadedPart expected = m_before[part];
    expected.x = x;
    expected.y = y;
    EXPECT_EQ(LoadedOf(m_model, part), expected) << figure::PartName(part);
  }
  // Takes the snapshot that ExpectUnchanged and ExpectPlacedOnly compare with. It reads whatever
  // the model holds now, so a call after a load would hide that load's changes.
  void Remember() {
    for (int part = 1; part <= kPartCount; ++part) m_before[part] = LoadedOf(m_model, part);
  }

  testsupport::TempFolder m_temp;
  testsupport::GameFolderBuilder m_game;
  gamefolder::GameFiles m_files;
  figure::FigureModel m_model;
  LoadedPart m_before[kPartCount + 1];
};

// ---- Loading by breed ------------------------------------------------------------------------

class LoadBreedTest : public LoaderTest {
 protected:
  void SetUp() override {
    m_game.WriteStandardBreed("032");
    Remember();
  }
};

TEST_F(LoadBreedTest, PlacesEveryPartSoItsJointLandsOnItsParentsPoint) {
  const LoadReport report = Load();
  EXPECT_FALSE(report.message);
  EXPECT_THAT(report.warnings, IsEmpty());
  for (int part = 1; part <= kPartCount; ++part) {
    EXPECT_EQ(LoadedOf(m_model, part), StandardLoaded(part)) << figure::PartName(part);
  }
  EXPECT_EQ(m_model.BodyDataDir, "\\Bodyda~1");
}

TEST_F(LoadBreedTest, WorkedExampleOfTheBodyHeadAndLeftLeg) {
  // The pairs go to the head, left hip, right hip, left shoulder and right shoulder in turn. The
  // head lands at (20 - 7, 5 - 15) = (13, -10) and the left hip at (10 - 4, 30 - 2) = (6, 28); the
  // hip's second pair, (5, 18), then puts the leg's joint at (11, 46).
  Attach(kBody, "032", {20, 5, 10, 30, 25, 30, 8, 12, 28, 12});
  Attach(kHead, "032", {7, 15});
  Attach(kLeftHip, "032", {4, 2, 5, 18});
  Attach(kLeftLeg, "032", {1, 1, 2, 2});
  Load();
  EXPECT_EQ(m_model.PartX[kHead], 13);
  EXPECT_EQ(m_model.PartY[kHead], -10);
  EXPECT_EQ(m_model.PartX[kLeftHip], 6);
  EXPECT_EQ(m_model.PartY[kLeftHip], 28);
  EXPECT_EQ(m_model.PartX[kLeftLeg], 11 - 1);  // the leg joins at (11, 46)
  EXPECT_EQ(m_model.PartY[kLeftLeg], 46 - 1);

  // The adjustment is added before the joint is passed on: the hip moves from 6 to 9, and the
  // leg's joint from 11 to 9 + 5 = 14.
  m_model.PartXadj[kLeftHip] = 3;
  Load();
  EXPECT_EQ(m_model.PartX[kLeftHip], 9);
  EXPECT_EQ(m_model.PartY[kLeftHip], 28);
  EXPECT_EQ(m_model.PartX[kLeftLeg], 14 - 1);  // now at (14, 46)
  EXPECT_EQ(m_model.PartY[kLeftLeg], 46 - 1);
}

TEST_F(LoadBreedTest, AdjustmentMovesThePartAndTheRestOfItsChain) {
  m_model.PartXadj[kLeftLeg] = 5;
  m_model.PartYadj[kLeftLeg] = -1;
  m_model.PartXadj[kRightArm] = -2;
  Load();
  // The right arm ends its chain, so its shift touches no other part, while the left leg's (5, -1)
  // also carries the foot from (2, 30) to (7, 29).
  ExpectStandard({kHead, kBody, kLeftHip, kRightHip, kRightLeg, kRightFoot, kRightShoulder});
  EXPECT_EQ(m_model.PartX[kLeftLeg], 7);
  EXPECT_EQ(m_model.PartY[kLeftLeg], 21);
  EXPECT_EQ(m_model.PartX[kLeftFoot], 7);
  EXPECT_EQ(m_model.PartY[kLeftFoot], 29);
  EXPECT_EQ(m_model.PartX[kRightArm], 17);
}

TEST_F(LoadBreedTest, BodyAlwaysLiesAtTheOriginWhateverItsAdjustment) {
  m_model.PartXadj[kBody] = 7;
  m_model.PartYadj[kBody] = -4;
  Load();
  for (int part = 1; part <= kPartCount; ++part) {
    EXPECT_EQ(LoadedOf(m_model, part), StandardLoaded(part)) << figure::PartName(part);
  }
}

TEST_F(LoadBreedTest, HiddenPartIsPlacedAndSizedWithNoPixelsAndItsChainGoesOn) {
  m_model.PartVisible[kLeftLeg] = 0;
  Load();
  // A hidden part still gets its width and height, because the entry is read even when the pixels
  // are not.
  LoadedPart hidden = StandardLoaded(kLeftLeg);
  hidden.pixels.clear();
  EXPECT_EQ(LoadedOf(m_model, kLeftLeg), hidden);
  ExpectStandard({kLeftHip, kLeftFoot});
}

TEST_F(LoadBreedTest, HeadTakesItsLineFromThePoseMapAndItsFrameFromTheFullPose) {
  std::vector<AttachLine> lines;
  for (int line = 0; line < 10; ++line) lines.push_back({line, 10});
  m_game.WriteAttach(kHead, "032", lines);
  std::vector<Frame> frames;
  for (int frame = 0; frame < 26; ++frame) {
    frames.push_back(SolidFrame(1, 1, static_cast<std::uint8_t>(frame + 1)));
  }
  m_game.WriteSprite(kHead, "032", frames);
  struct Case {
    int pose;
    int line;
  };
  for (const Case c : {Case{20, 7}, Case{11, 8}, Case{24, 8}, Case{3, 3}, Case{13, 0}}) {
    SCOPED_TRACE(c.pose);
    m_model.PartPose[kHead] = static_cast<std::int16_t>(c.pose);
    Load();
    EXPECT_EQ(m_model.PartX[kHead], 10 - c.line);
    EXPECT_THAT(m_model.PartPixels[kHead], ElementsAre(c.pose + 1));
  }
}

TEST_F(LoadBreedTest, AttachmentAndSpriteMayComeFromDifferentCandidates) {
  fs::remove(m_game.AttachPath(kLeftLeg, "032"));
  fs::remove(m_game.SpritePath(kLeftLeg, "032"));
  // The left leg joins at (4, 22), so an own joint of (1, 0) instead of (2, 0) puts it at x = 3,
  // one to the right. The foot follows: 3 + 2 - 2 = 3.
  Attach(kLeftLeg, "022", {1, 0, 2, 8});
  Sprite(kLeftLeg, "012", SolidFrame(4, 8, 77));
  Load();
  EXPECT_EQ(LoadedOf(m_model, kLeftLeg), (LoadedPart{3, 22, 4, 8, figure::Pixels(32, 77)}));
  // The foot searches from the requested code again and finds its own files.
  EXPECT_EQ(LoadedOf(m_model, kLeftFoot), (LoadedPart{3, 30, 6, 3, figure::Pixels(18, 105)}));
}

TEST_F(LoadBreedTest, FemaleCodeFallsBackToItsOwnLowestCandidate) {
  for (int part = 1; part <= kPartCount; ++part) {
    // No files for 432 exist, so each part has to settle on the 400 set, the only one here whose
    // code starts with 4.
    m_game.WritePart(part, "400", testsupport::StandardPart(part));
  }
  Load("432");
  for (int part = 1; part <= kPartCount; ++part) {
    EXPECT_EQ(LoadedOf(m_model, part), StandardLoaded(part)) << figure::PartName(part);
  }
}

TEST_F(LoadBreedTest, AttachmentFilesWithAnyLineEndsLoadAlike) {
  const testsupport::AttachFormat formats[] = {{testsupport::LineEnd::kLf, true},
                                               {testsupport::LineEnd::kCr, true},
                                               {testsupport::LineEnd::kCrLf, false},
                                               {testsupport::LineEnd::kCr, false}};
  for (const auto& format : formats) {
    SCOPED_TRACE(testsupport::AttachText({{1, 2}, {3, 4}}, format));
    for (int part = 1; part <= kPartCount; ++part) {
      m_game.WriteAttach(part, "032", testsupport::StandardPart(part).lines, format);
    }
    FillWithMarkers(m_model);
    m_model.PartPose[kHead] = 9;  // the last line, without its line end in some formats
    m_model.PartPose[kLeftArm] = 9;
    Load();
    for (int part = 1; part <= kPartCount; ++part) {
      EXPECT_EQ(LoadedOf(m_model, part), StandardLoaded(part)) << figure::PartName(part);
    }
  }
}

TEST_F(LoadBreedTest, GamePathWithBackslashesAndATrailingSeparatorLoadsTheSame) {
  std::string typed = m_game.GamePath() + "\\";
  // Every separator becomes a backslash, with one more at the end, so on a system with forward
  // slashes the loader has to translate the path before it can find a file.
  std::replace(typed.begin(), typed.end(), '/', '\\');
  const LoadReport report = LoadBreed(m_model, m_files, typed, "032");
  EXPECT_FALSE(report.message);
  ExpectStandard({kHead, kBody, kLeftFoot, kRightArm});
}

TEST(LoadBreedFolders, BodydataFolderIsFoundToo) {
  testsupport::TempFolder temp;
  // Built without the fixture, whose game folder has Bodyda~1, because the folder name is chosen
  // when the builder is constructed. The model has no markers here, since every part is expected
  // to load.
  testsupport::GameFolderBuilder game(temp.path() / "game", testsupport::BodyDataFolder::kBodydata);
  game.WriteStandardBreed("032");
  gamefolder::GameFiles files;
  figure::FigureModel model;
  EXPECT_FALSE(LoadBreed(model, files, game.GamePath(), "032").message);
  for (int part = 1; part <= kPartCount; ++part) {
    EXPECT_EQ(LoadedOf(model, part), StandardLoaded(part)) << figure::PartName(part);
  }
}

TEST_F(LoadBreedTest, PositionsBeyondSixteenBitsAreKept) {
  // The joint values fit in 16 bits but their sums do not: the head is at 30000 - (-30000) =
  // 60000, past 32767. The left leg adds the hip's 2 and takes off its own 2, so it stays at
  // -60000.
  Attach(kBody, "032", {30000, 30000, -30000, 0});
  Attach(kHead, "032", {-30000, -30000});
  Attach(kLeftHip, "032", {30000, 0, 2, 6});
  Load();
  EXPECT_EQ(m_model.PartX[kHead], 60000);
  EXPECT_EQ(m_model.PartY[kHead], 60000);
  EXPECT_EQ(m_model.PartX[kLeftHip], -60000);
  EXPECT_EQ(m_model.PartX[kLeftLeg], -60000);
}

// ---- The failure table of the breed loader ---------------------------------------------------

TEST_F(LoadBreedTest, MissingGamePathShowsTheMessageAndChangesNothing) {
  m_model.BodyDataDir = "\\Bodydata";
  const LoadReport report = LoadBreed(m_model, m_files, m_game.GamePath() + "x", "032");
  EXPECT_EQ(report.message, PathMessage(m_game.GamePath() + "x"));
  ExpectUnchanged({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12});
  EXPECT_EQ(m_model.BodyDataDir, "\\Bodydata");
}

TEST_F(LoadBreedTest, NoBodyAttachmentEndsTheRunAfterChoosingTheBodyDataFolder) {
  // The body data folder is set by then, but without the body's joints the run stops, and the body
  // itself keeps its markers.
  fs::remove(m_game.AttachPath(kBody, "032"));
  const LoadReport report = Load();
  EXPECT_FALSE(report.message);
  ExpectUnchanged({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12});
  EXPECT_EQ(m_model.BodyDataDir, "\\Bodyda~1");
}

TEST_F(LoadBreedTest, NoBodySpritePlacesTheBodyAndEndsTheRun) {
  // The body is placed before its sprite is looked for, so its position changes to (0, 0) though
  // its size and pixels do not. The other parts hang on the body and are not loaded.
  fs::remove(m_game.SpritePath(kBody, "032"));
  Load();
  ExpectPlacedOnly(kBody, 0, 0);
  ExpectUnchanged({1, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12});
}

TEST_F(LoadBreedTest, NoAttachmentForAPartLeavesItAndTheRestOfItsChain) {
  // The leg's own joint is unknown without this file, so even its position stays as it was, unlike
  // with a missing sprite.
  fs::remove(m_game.AttachPath(kLeftLeg, "032"));
  Load();
  ExpectUnchanged({kLeftLeg, kLeftFoot});
  ExpectStandard({1, 2, 3, 6, 7, 8, 9, 10, 11, 12});
}

TEST_F(LoadBreedTest, NoSpriteForAPartPlacesItAndLeavesTheRestOfItsChain) {
  // The joint is known, so the leg moves to (2, 22) before the sprite search fails. The foot
  // stays, though the leg's second pair would have said where it joins.
  fs::remove(m_game.SpritePath(kLeftLeg, "032"));
  Load();
  ExpectPlacedOnly(kLeftLeg, 2, 22);
  ExpectUnchanged({kLeftFoot});
  ExpectStandard({1, 2, 3, 6, 7, 8, 9, 10, 11, 12});
}

TEST_F(LoadBreedTest, BodyLineWithFewerThanFivePairsLoadsOnlyTheirParts) {
  // Two pairs serve the head and the left hip. The left leg and foot load as well, because their
  // joints come from the hip's and leg's own files, not from the body's line.
  Attach(kBody, "032", {10, 0, 4, 16});
  Load();
  ExpectStandard({kBody, kHead, kLeftHip, kLeftLeg, kLeftFoot});
  ExpectUnchanged(
      {kRightHip, kRightLeg, kRightFoot, kLeftShoulder, kLeftArm, kRightShoulder, kRightArm});
}

TEST_F(LoadBreedTest, LoneValueAtTheEndOfTheBodyLineIsIgnored) {
  Attach(kBody, "032", {10, 0, 4});
  Load();
  ExpectStandard({kBody, kHead});
  ExpectUnchanged({3, 4, 5, 6, 7, 8, 9, 10, 11, 12});
}

TEST_F(LoadBreedTest, PairsAfterTheFifthOnTheBodyLineDoNothing) {
  Attach(kBody, "032", {10, 0, 4, 16, 16, 16, 0, 4, 20, 4, 99, 99, 98, 98});
  Load();
  for (int part = 1; part <= kPartCount; ++part) {
    EXPECT_EQ(LoadedOf(m_model, part), StandardLoaded(part)) << figure::PartName(part);
  }
}

TEST_F(LoadBreedTest, PartLineWithOnlyOnePairLoadsThePartButNotTheRestOfItsChain) {
  // The single pair is the hip's own joint, enough to place the hip; the missing second pair is
  // where the leg would join.
  Attach(kLeftHip, "032", {2, 0});
  Load();
  ExpectStandard({kLeftHip, kRightHip, kRightLeg});
  ExpectUnchanged({kLeftLeg, kLeftFoot});
}

TEST_F(LoadBreedTest, EmptyLineOfAPartLeavesItAndTheRestOfItsChain) {
  Attach(kLeftHip, "032", {});
  Load();
  ExpectUnchanged({kLeftHip, kLeftLeg, kLeftFoot});
  ExpectStandard({1, 2, 6, 7, 8, 9, 10, 11, 12});
}

TEST_F(LoadBreedTest, PoseLinePastTheEndOfTheFileCountsAsEmpty) {
  // Pose 8 finds no line here and does not use the last one instead. Pose 1 then loads the whole
  // chain from the same file, so the file itself was found both times.
  m_game.WriteAttach(kLeftHip, "032", {{2, 0, 2, 6}, {2, 0, 2, 6}});
  Load();  // pose 8, but only lines 0 and 1 exist
  ExpectUnchanged({kLeftHip, kLeftLeg, kLeftFoot});
  m_model.PartPose[kLeftHip] = 1;
  Load();
  ExpectStandard({kLeftHip, kLeftLeg, kLeftFoot});
}

TEST_F(LoadBreedTest, EmptyBodyLinePlacesAndReadsOnlyTheBody) {
  // Unlike a missing file, an empty line lets the body itself load: it needs no joint of its own,
  // only the five for other parts.
  Attach(kBody, "032", {});
  Load();
  ExpectStandard({kBody});
  ExpectUnchanged({1, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12});
}

// ---- Damaged sprite files --------------------------------------------------------------------

TEST_F(LoadBreedTest, DamagedBodySpriteCountsAsMissingAndIsReported) {
  DamageSprite(m_game.SpritePath(kBody, "032"), 8, SpriteDamage::kPixelsPastEnd);
  const LoadReport report = Load();
  EXPECT_FALSE(report.message);
  ASSERT_THAT(report.warnings, SizeIs(1));
  // The model ends up as in the missing sprite test; the warning names the damaged file. Its
  // letter follows the part number: B for the body, part 2, D for the left leg, part 4, and L for
  // the right arm, part 12.
  EXPECT_THAT(report.warnings[0], HasSubstr("B032.spr"));
  ExpectPlacedOnly(kBody, 0, 0);
  ExpectUnchanged({1, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12});
}

TEST_F(LoadBreedTest, DamagedPartSpriteCountsAsMissingForThatBranchOnly) {
  const SpriteDamage damages[] = {SpriteDamage::kEntryPastEnd,   SpriteDamage::kPixelsPastEnd,
                                  SpriteDamage::kNegativeWidth,  SpriteDamage::kNegativeHeight,
                                  SpriteDamage::kNegativeOffset, SpriteDamage::kOffsetPastEnd,
                                  SpriteDamage::kHugeSize};
  for (const SpriteDamage damage : damages) {
    SCOPED_TRACE(static_cast<int>(damage));
    // Puts back whole files, so that each turn has a single kind of damage.
    m_game.WriteStandardBreed("032");
    DamageSprite(m_game.SpritePath(kLeftLeg, "032"), 8, damage);
    // Restores the markers that SetUp took its snapshot of, so Remember is not called again.
    FillWithMarkers(m_model);
    const LoadReport report = Load();
    ASSERT_THAT(report.warnings, SizeIs(1));
    EXPECT_THAT(report.warnings[0], HasSubstr("D032.spr"));
    ExpectPlacedOnly(kLeftLeg, 2, 22);
    ExpectUnchanged({kLeftFoot});
    ExpectStandard({1, 2, 3, 6, 7, 8, 9, 10, 11, 12});
  }
}

TEST_F(LoadBreedTest, EveryDamagedFileIsReported) {
  DamageSprite(m_game.SpritePath(kLeftLeg, "032"), 8, SpriteDamage::kNegativeWidth);
  DamageSprite(m_game.SpritePath(kRightArm, "032"), 8, SpriteDamage::kOffsetPastEnd);
  const LoadReport report = Load();
  ASSERT_THAT(report.warnings, SizeIs(2));
  // The warnings come in load order, the left leg before the right arm, and the first damaged file
  // does not stop the second chain.
  EXPECT_THAT(report.warnings[0], HasSubstr("D032.spr"));
  EXPECT_THAT(report.warnings[1], HasSubstr("L032.spr"));
}

// An attachment file too short for the pose's line, or a line without the numbers its part
// needs, is a warning that says what the picture lacks by it; the load goes on as before.
TEST_F(LoadBreedTest, AttachmentLinesThatAreMissingOrMiscountedAreWarnings) {
  struct Case {
    const char* what;
    int part;
    std::vector<AttachLine> lines;  // of the part's file; pose 8 reads the ninth
    std::string warning;            // after "attachment file PATH "
    std::vector<int> untouched;     // parts the load leaves as they were
  };
  const std::vector<AttachLine> threeLines(3, {2, 0, 2, 6});
  std::vector<AttachLine> ninthOfThree(10, {2, 0, 2, 6});
  // Three numbers give the hip its own joint but no whole second pair, so the hip loads and only
  // the leg and foot are left out.
  ninthOfThree[8] = {2, 0, 2};
  std::vector<AttachLine> ninthOfFive = ninthOfThree;
  ninthOfFive[8] = {2, 0, 2, 6, 1};
  // Five whole pairs join every branch. The loader expects 12 numbers on a body line, so it warns,
  // yet nothing is missing from the picture.
  std::vector<AttachLine> bodyOfFivePairs(10, {10, 0, 4, 16, 16, 16, 0, 4, 20, 4});
  const Case cases[] = {
      {"ThreeLines",
       kLeftHip,
       threeLines,
       "has no line 9 (pose 8): the Left hip is not joined",
       {kLeftHip, kLeftLeg, kLeftFoot}},
      {"BodyOfThreeLines",
       kBody,
       threeLines,
       "has no line 9 (pose 8): nothing is joined to the Body",
       {kHead, kLeftHip, kRightArm}},
      {"ThreeNumbers",
       kLeftHip,
       ninthOfThree,
       "line 9 (pose 8) holds 3 numbers, not 4: the Left leg is not joined",
       {kLeftLeg, kLeftFoot}},
      {"FiveNumbers", kLeftHip, ninthOfFive, "line 9 (pose 8) holds 5 numbers, not 4", {}},
      {"BodyOfFivePairs", kBody, bodyOfFivePairs, "line 9 (pose 8) holds 10 numbers, not 12", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    m_game.WriteStandardBreed("032");
    m_game.WriteAttach(c.part, "032", c.lines);
    FillWithMarkers(m_model);
    Remember();
    const LoadReport report = Load();
    EXPECT_THAT(report.warnings,
                ElementsAre("attachment file " + m_game.AttachPath(c.part, "032").string() + " " +
                            c.warning));
    for (const int part : c.untouched) ExpectUnchanged({part});
  }
}

TEST_F(LoadBreedTest, HiddenPartWithDamagedPixelsLoadsBecauseOnlyItsEntryIsRead) {
  DamageSprite(m_game.SpritePath(kLeftLeg, "032"), 8, SpriteDamage::kOffsetPastEnd);
  m_model.PartVisible[kLeftLeg] = 0;
  const LoadReport report = Load();
  EXPECT_THAT(report.warnings, IsEmpty());
  EXPECT_EQ(LoadedOf(m_model, kLeftLeg), (LoadedPart{2, 22, 4, 8, figure::Pixels{}}));
  ExpectStandard({kLeftFoot});
}

TEST_F(LoadBreedTest, HiddenPartWithADamagedEntryIsReported) {
  // The height is in the entry, which a hidden part needs for its size, so hiding the part does
  // not hide this damage.
  DamageSprite(m_game.SpritePath(kLeftLeg, "032"), 8, SpriteDamage::kNegativeHeight);
  m_model.PartVisible[kLeftLeg] = 0;
  const LoadReport report = Load();
  ASSERT_THAT(report.warnings, SizeIs(1));
  ExpectPlacedOnly(kLeftLeg, 2, 22);
  ExpectUnchanged({kLeftFoot});
}

// ---- Files that are there but cannot be read -------------------------------------------------
//
// /proc/self/mem is an ordinary file whose first bytes fail to read ("Input/output error"),
// even for root; a link to it stands in for a file on a failing disk.

void MakeFailingFile(const fs::path& file) {
  // create_symlink fails if the name is taken, so the old file goes first; remove does nothing
  // when there is none, as for the creature files in the moniker tests.
  fs::remove(file);
  fs::create_symlink("/proc/self/mem", file);
}

std::string PathText(const fs::path& file) { return file.string(); }

struct UnreadableCase {
  const char* what;
  int part;
  bool sprite;  // the part's sprite file; otherwise its attachment file
  std::string_view warningEnd;
  std::vector<int> notReached;  // parts that keep what they held
  bool placed;                  // the part itself is placed, with its image unchanged
};

class UnreadableFileTest : public LoadBreedTest,
                           public testing::WithParamInterface<UnreadableCase> {};

TEST_P(UnreadableFileTest, IsReportedWithItsReasonAndEndsItsBranch) {
  const UnreadableCase& c = GetParam();
  const fs::path file =
      c.sprite ? m_game.SpritePath(c.part, "032") : m_game.AttachPath(c.part, "032");
  MakeFailingFile(file);
  const LoadReport report = Load();
  EXPECT_THAT(
      report.warnings,
      ElementsAre("cannot read " + std::string(c.sprite ? "sprite" : "attachment") + " file " +
                  PathText(file) + " (Input/output error): " + std::string(c.warningEnd)));
  for (int part = 1; part <= kPartCount; ++part) {
    SCOPED_TRACE(figure::PartName(part));
    // Three outcomes: a part marked as placed only moves, the listed parts keep their markers, and
    // the rest load in full. In the BodyAttachment case the body falls in the last group, though
    // its file is the one that failed.
    if (part == c.part && c.placed) {
      ExpectPlacedOnly(part, StandardLoaded(part).x, StandardLoaded(part).y);
    } else if (std::find(c.notReached.begin(), c.notReached.end(), part) != c.notReached.end()) {
      ExpectUnchanged({part});
    } else {
      ExpectStandard({part});
    }
  }
}

// With no attachment file at all the body stays untouched; with an unreadable one it is still
// placed and drawn. The head and right arm end their chains, so their lists of unreached parts are
// empty.
INSTANTIATE_TEST_SUITE_P(
    Files, UnreadableFileTest,
    testing::Values(
        // The body is placed and drawn as for an empty line; nothing hangs on it.
        UnreadableCase{"BodyAttachment",
                       kBody,
                       false,
                       "nothing is joined to the Body",
                       {1, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12},
                       false},
        UnreadableCase{"LegAttachment",
                       kLeftLeg,
                       false,
                       "the Left leg is treated as missing",
                       {kLeftLeg, kLeftFoot},
                       false},
        UnreadableCase{"HeadSprite", kHead, true, "the Head is treated as missing", {}, true},
        UnreadableCase{
            "ArmSprite", kRightArm, true, "the Right arm is treated as missing", {}, true}),
    testsupport::CaseName());

// Root reads every file whatever its permission bits, so for root the load runs in a child
// process that has become the user "nobody"; where root cannot become another user (a
// container without that right), the test is skipped.
TEST_F(LoadBreedTest, FilesWithoutReadPermissionAreReportedWithTheReason) {
  // A trial run with an empty job, to learn whether a child without root's rights can be had
  // before any permissions are changed.
  if (!testsupport::RunInChild([] { return std::string(); },
                               testsupport::ChildUser::kWherePermissionsHold)) {
    GTEST_SKIP() << "no child process can run without root's rights here";
  }
  // The child may be another user, who can reach the files only if the temporary folder lets
  // others list and enter it.
  fs::permissions(m_temp.path(), fs::perms::owner_all | fs::perms::group_read |
                                     fs::perms::group_exec | fs::perms::others_read |
                                     fs::perms::others_exec);
  const fs::path attach = m_game.AttachPath(kLeftHip, "032");
  const fs::path sprite = m_game.SpritePath(kRightArm, "032");
  fs::permissions(attach, fs::perms::none);
  fs::permissions(sprite, fs::perms::none);
  // What the child loads stays in its own process, so the model cannot be checked here; only the
  // warning text comes back.
  const std::optional<testsupport::ChildRun> run = testsupport::RunInChild(
      [&] {
        std::string warnings;
        for (const std::string& warning : Load().warnings) warnings += warning + "\n";
        return warnings;
      },
      testsupport::ChildUser::kWherePermissionsHold);
  ASSERT_TRUE(run);
  EXPECT_EQ(run->output, "cannot read attachment file " + PathText(attach) +
                             " (Permission denied): the Left hip is treated as missing\n"
                             "cannot read sprite file " +
                             PathText(sprite) +
                             " (Permission denied): the Right arm is treated as missing\n");
}

// ---- Loading by moniker ----------------------------------------------------------------------

class LoadMonikerTest : public LoaderTest {
 protected:
  // Joints of every part under the code its region uses.
  void WriteRegionAttachments(const std::string& head, const std::string& body,
                              const std::string& arms, const std::string& legs) const {
    // Only attachment files are written, since by moniker the images come from the creature's
    // single sprite file.
    m_game.WriteAttach(kHead, head, testsupport::StandardPart(kHead).lines);
    m_game.WriteAttach(kBody, body, testsupport::StandardPart(kBody).lines);
    for (int part : {kLeftShoulder, kLeftArm, kRightShoulder, kRightArm}) {
      m_game.WriteAttach(part, arms, testsupport::StandardPart(part).lines);
    }
    for (int part : {kLeftHip, kLeftLeg, kLeftFoot, kRightHip, kRightLeg, kRightFoot}) {
      m_game.WriteAttach(part, legs, testsupport::StandardPart(part).lines);
    }
  }
};

const base::Message kNoSprites = {
    "The Norn with the moniker you specified does not have any sprites. If you have not yet "
    "hatched this Norn, please hatch it and try again.",
    "Sprites not found.", base::MessageKind::kStop};
const base::Message kNoGeneticCode = {
    "The Norn with the moniker you specified does not have any genetic code. If you have not "
    "yet imported this Norn, please import it and try again.",
    "Sprites not found.", base::MessageKind::kStop};

TEST(MonikerMessages, HaveTheirExactTextsAndTitles) {
  EXPECT_EQ(NoSpritesMessage(), kNoSprites);
  EXPECT_EQ(NoGeneticCodeMessage(), kNoGeneticCode);
}

TEST_F(LoadMonikerTest, JointsComeFromTheBreedOfEachRegionByItsOwnBodyPart) {
  // Stock genome: head 3, body 1, legs 5, arms 7.
  m_game.WriteGenome("ABCD", testsupport::GenomeBytes({{0, 3}, {1, 1}, {2, 5}, {3, 7}}));
  m_game.WriteStandardCreatureSprite("ABCD");
  // A code is the prefix followed by the region's breed: arms 7 give 037 and legs 5 give 035.
  WriteRegionAttachments("033", "031", "037", "035");
  // Had the arms and legs swapped breeds, these joints would put them elsewhere.
  for (int part : {kLeftShoulder, kLeftArm, kRightShoulder, kRightArm}) Attach(part, "035", {0, 0});
  // With these files the left hip would land on (4, 16) itself rather than at (2, 16).
  for (int part : {kLeftHip, kLeftLeg, kLeftFoot, kRightHip, kRightLeg, kRightFoot}) {
    Attach(part, "037", {0, 0});
  }
  const LoadReport report = LoadCreature();
  EXPECT_FALSE(report.message);
  EXPECT_THAT(report.warnings, IsEmpty());
  for (int part = 1; part <= kPartCount; ++part) {
    EXPECT_EQ(LoadedOf(m_model, part), StandardLoaded(part)) << figure::PartName(part);
  }
}

TEST_F(LoadMonikerTest, EveryImageComesFromTheFrameOfThePartsPoseInTheCreaturesFile) {
  m_game.WriteGenome("ABCD", testsupport::GenomeBytes({}));
  WriteRegionAttachments("030", "030", "030", "030");
  std::vector<Frame> frames;
  // 26 head frames and ten for each of the other 11 parts make 136, and frame + 1 still fits in a
  // byte.
  for (int frame = 0; frame < 136; ++frame) {
    frames.push_back(SolidFrame(1, 1, static_cast<std::uint8_t>(frame + 1)));
  }
  m_game.WriteCreatureSprite("ABCD", frames);
  // The body's frames start at 26, so pose 4 is frame 30; the left arm's start at 106, so pose 3
  // is 109; the right foot's start at 86. The right arm is left at pose 8, frame 126 + 8 = 134.
  m_model.PartPose[kBody] = 4;
  m_model.PartPose[kHead] = 25;
  m_model.PartPose[kLeftArm] = 3;
  m_model.PartPose[kRightFoot] = 0;
  LoadCreature();
  EXPECT_THAT(m_model.PartPixels[kBody], ElementsAre(30 + 1));
  EXPECT_THAT(m_model.PartPixels[kHead], ElementsAre(25 + 1));
  EXPECT_THAT(m_model.PartPixels[kLeftArm], ElementsAre(109 + 1));
  EXPECT_THAT(m_model.PartPixels[kRightFoot], ElementsAre(86 + 1));
  EXPECT_THAT(m_model.PartPixels[kRightArm], ElementsAre(134 + 1));
}

TEST_F(LoadMonikerTest, RegionWithoutAGeneSearchesFromBreedZeroAndCodesComeFromThePrefix) {
  m_game.WriteGenome("ABCD", testsupport::GenomeBytes({{0, 3}}));
  m_game.WriteStandardCreatureSprite("ABCD");
  // The head's breed 3 asks for 563 and falls back to 562; the regions without a gene ask for 560
  // at once.
  WriteRegionAttachments("562", "560", "560", "560");  // no head file for 563 itself
  const LoadReport report = LoadCreature("ABCD", "56");
  EXPECT_FALSE(report.message);
  for (int part = 1; part <= kPartCount; ++part) {
    EXPECT_EQ(LoadedOf(m_model, part), StandardLoaded(part)) << figure::PartName(part);
  }
}

TEST_F(LoadMonikerTest, HiddenPartIsSizedFromItsFrameWithNoPixels) {
  m_game.WriteGenome("ABCD", testsupport::GenomeBytes({}));
  m_game.WriteStandardCreatureSprite("ABCD");
  WriteRegionAttachments("030", "030", "030", "030");
  m_model.PartVisible[kLeftArm] = 0;
  LoadCreature();
  LoadedPart hidden = StandardLoaded(kLeftArm);
  hidden.pixels.clear();
  EXPECT_EQ(LoadedOf(m_model, kLeftArm), hidden);
}

TEST_F(LoadMonikerTest, CreatureFilesAreFoundInAnyLetterCase) {
  m_game.WriteGenome("AB1Z", testsupport::GenomeBytes({}));
  // Genome, sprite file and request spell the moniker in three ways, so on a case sensitive file
  // system no exact name matches.
  m_game.WriteStandardCreatureSprite("ab1z");
  WriteRegionAttachments("030", "030", "030", "030");
  const LoadReport report = LoadCreature("ab1Z");
  EXPECT_FALSE(report.message);
  ExpectStandard({kBody, kHead, kRightArm});
}

TEST_F(LoadMonikerTest, DamagedFrameOfTheCreaturesFileEndsThatBranchWithAWarning) {
  m_game.WriteGenome("ABCD", testsupport::GenomeBytes({}));
  m_game.WriteStandardCreatureSprite("ABCD");
  WriteRegionAttachments("030", "030", "030", "030");
  // In the creature's file the left leg's frames start at 26 + 2 * 10 = 46, so pose 8 is frame 54.
  // Other parts read other frames of the same file and still load.
  DamageSprite(m_game.CreatureSpritePath("ABCD"), create::SpriteFrameOf(kLeftLeg, 8),
               SpriteDamage::kNegativeHeight);
  Remember();
  const LoadReport report = LoadCreature();
  ASSERT_THAT(report.warnings, SizeIs(1));
  EXPECT_THAT(report.warnings[0], HasSubstr("ABCD.spr"));
  ExpectPlacedOnly(kLeftLeg, 2, 22);
  ExpectUnchanged({kLeftFoot});
  ExpectStandard({kRightLeg, kRightFoot, kLeftArm});
}

TEST_F(LoadMonikerTest, UnreadableGenomeIsReportedAndGivesEveryRegionBreedZero) {
  fs::create_directories(m_game.GeneticsPath());
  MakeFailingFile(m_game.GenomePath("ABCD"));
  m_game.WriteStandardCreatureSprite("ABCD");
  WriteRegionAttachments("030", "030", "030", "030");
  const LoadReport report = LoadCreature();
  EXPECT_FALSE(report.message);
  // An unreadable genome is only a warning and the load goes on with code 030, whereas a missing
  // one stops it with a message.
  EXPECT_THAT(report.warnings,
              ElementsAre("cannot read genome file " + PathText(m_game.GenomePath("ABCD")) +
                          " (Input/output error): every body region takes breed 0"));
  ExpectStandard({kBody, kHead, kLeftFoot, kRightArm});
}

TEST_F(LoadMonikerTest, UnreadableCreatureSpriteFileIsReported) {
  m_game.WriteGenome("ABCD", testsupport::GenomeBytes({}));
  WriteRegionAttachments("030", "030", "030", "030");
  fs::create_directories(m_game.ImagesPath());
  MakeFailingFile(m_game.CreatureSpritePath("ABCD"));
  Remember();
  const LoadReport report = LoadCreature();
  EXPECT_FALSE(report.message);
  // The body is read first and its failure ends the run, so there is one warning rather than one
  // per part.
  EXPECT_THAT(report.warnings,
              ElementsAre("cannot read sprite file " + PathText(m_game.CreatureSpritePath("ABCD")) +
                          " (Input/output error): the Body is treated as "
                          "missing"));
  ExpectPlacedOnly(kBody, 0, 0);
  ExpectUnchanged({1, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12});
}

// ---- The failure table of the moniker loader -------------------------------------------------

struct MonikerFailure {
  const char* what;
  bool sprite;
  bool genome;
  base::Message message;
};

class MonikerFailureTest : public LoadMonikerTest,
                           public testing::WithParamInterface<MonikerFailure> {};

TEST_P(MonikerFailureTest, ShowsItsMessageAndChangesNoPart) {
  WriteRegionAttachments("030", "030", "030", "030");
  if (GetParam().sprite) m_game.WriteStandardCreatureSprite("ABCD");
  if (GetParam().genome) m_game.WriteGenome("ABCD", testsupport::GenomeBytes({}));
  Remember();
  // A value no load chooses, to show that the body data folder is set even when the creature's
  // files are missing.
  m_model.BodyDataDir = "unset";
  const LoadReport report = LoadCreature();
  EXPECT_EQ(report.message, GetParam().message);
  ExpectUnchanged({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12});
  EXPECT_EQ(m_model.BodyDataDir, "\\Bodyda~1");
}

// With both files missing the sprite message wins, so the sprite file is checked before the
// genome.
INSTANTIATE_TEST_SUITE_P(Files, MonikerFailureTest,
                         testing::Values(MonikerFailure{"NoFiles", false, false, kNoSprites},
                                         MonikerFailure{"GenomeOnly", false, true, kNoSprites},
                                         MonikerFailure{"SpritesOnly", true, false,
                                                        kNoGeneticCode}),
                         testsupport::CaseName());

TEST_F(LoadMonikerTest, MissingGamePathComesFirst) {
  m_model.BodyDataDir = "\\Bodydata";
  Remember();
  const LoadReport report = LoadMoniker(m_model, m_files, m_game.GamePath() + "x", "ABCD", "03");
  EXPECT_EQ(report.message, PathMessage(m_game.GamePath() + "x"));
  ExpectUnchanged({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12});
  EXPECT_EQ(m_model.BodyDataDir, "\\Bodydata");
}

TEST_F(LoadMonikerTest, FolderNamedLikeTheCreaturesFilesDoesNotCount) {
  // A directory under the sprite file's name passes a plain existence test but is no file to read.
  fs::create_directories(m_game.CreatureSpritePath("ABCD"));
  Remember();
  EXPECT_EQ(LoadCreature().message, kNoSprites);
  // The empty folder has to go before a file of that name can be written.
  fs::remove(m_game.CreatureSpritePath("ABCD"));
  m_game.WriteStandardCreatureSprite("ABCD");
  fs::create_directories(m_game.GenomePath("ABCD"));
  EXPECT_EQ(LoadCreature().message, kNoGeneticCode);
  ExpectUnchanged({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12});
}

}  // namespace
}  // namespace limbrig::create
