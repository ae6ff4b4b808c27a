/*
 * Changes joint points in attachment lines, draws the figure with them and checks the drawing, the
 * undo steps and the files on disk. The fixture passes the edit's pending changes to a Create,
 * which fills the shared model and returns a record of the files and lines it read. Keys for
 * further edits are taken from that record, so a test normally creates once before it edits. Files
 * change at Save and not before, while the drawing follows the next Create.
 */
#include "create/joint_edit.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "create/create.h"
#include "tests/support/game_folder_writer.h"

namespace limbrig::create {
namespace {

namespace fs = std::filesystem;
using figure::kBody;
using figure::kHead;
using figure::kLeftHip;
using figure::kLeftLeg;
using formats::Point;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

// Gives the file's bytes unchanged, line ends included, so a comparison also notices a "\r\n"
// turned into "\n".
std::string TextOf(const fs::path& file) {
  const testsupport::Bytes bytes = testsupport::ReadBytes(file);
  return {bytes.begin(), bytes.end()};
}

// A standard breed "032" drawn with the edit's points, as the window draws it.
class JointEditTest : public ::testing::Test {
 protected:
  JointEditTest() : m_game(m_temp.path() / "Creatures") { m_game.WriteStandardBreed("032"); }

  // Must be called again after each edit, undo or redo, since the model keeps the positions of the
  // last run. The request names no breed; the files read are then those of "032".
  CreateResult Create() {
    CreateRequest request;
    request.gamePath = m_game.GamePath();
    request.attachEdits = m_edit.Edits();
    CreateResult result = RunCreate(m_model, m_files, request);
    EXPECT_FALSE(result.message);
    return result;
  }

  // The line of the part's pose in the file the last Create read.
  AttachLineKey KeyOf(const CreateResult& created, int part) const {
    return {created.record.parts[part].attach.path, created.record.parts[part].line};
  }

  // Where the head lies against the body.
  Point HeadOffset() const {
    // A difference of two positions, so a shift of the whole figure on its canvas does not change
    // it.
    return {m_model.PartX[kHead] - m_model.PartX[kBody],
            m_model.PartY[kHead] - m_model.PartY[kBody]};
  }

  testsupport::TempFolder m_temp;
  testsupport::GameFolderBuilder m_game;
  figure::FigureModel m_model;
  gamefolder::GameFiles m_files;
  JointEdit m_edit;
};

TEST_F(JointEditTest, AMovedJointMovesThePartAndUndoAndRedoStepBackAndForth) {
  const CreateResult first = Create();
  const Point start = HeadOffset();  // the body's point (10, 0) less the head's joint (6, 10)
  ASSERT_EQ(start, (Point{4, -10}));
  const AttachLineKey head = KeyOf(first, kHead);
  EXPECT_FALSE(m_edit.HasUnsavedChanges());

  // The head is placed so that its joint lies on the body's point: (10, 0) less the new joint (7,
  // 12) gives (3, -12). A larger joint thus moves the head left and up.
  ASSERT_TRUE(m_edit.SetPoint(head, 0, {7, 12}));
  Create();
  EXPECT_EQ(HeadOffset(), (Point{3, -12}));
  EXPECT_TRUE(m_edit.HasUnsavedChanges());
  EXPECT_THAT(m_edit.ChangedFiles(), ElementsAre(head.file));
  // The draw above used the new point, but the file must still hold the standard text.
  EXPECT_EQ(TextOf(head.file), testsupport::AttachText(testsupport::StandardPart(kHead).lines))
      << "nothing is written before Save";

  // A second change, of another part: the left hip's knee, where the left leg hangs.
  const AttachLineKey hip = KeyOf(first, kLeftHip);
  const std::int32_t legX = m_model.PartX[kLeftLeg] - m_model.PartX[kBody];
  // Pair 1 is the hip's far end, where the leg is attached. Its x goes from 2 to 5, so the leg
  // moves 3 to the right.
  ASSERT_TRUE(m_edit.SetPoint(hip, 1, {5, 6}));
  Create();
  EXPECT_EQ(m_model.PartX[kLeftLeg] - m_model.PartX[kBody], legX + 3);

  // Undo returns the key of the line it changed, newest step first: the hip and then the head.
  EXPECT_EQ(m_edit.Undo(), hip);
  Create();
  EXPECT_EQ(m_model.PartX[kLeftLeg] - m_model.PartX[kBody], legX);
  EXPECT_EQ(HeadOffset(), (Point{3, -12}));
  EXPECT_EQ(m_edit.Undo(), head);
  Create();
  EXPECT_EQ(HeadOffset(), start);
  // Unsaved means different from the file, not that edits were made; both steps are undone here.
  EXPECT_FALSE(m_edit.HasUnsavedChanges()) << "undone to the file's own numbers";
  EXPECT_FALSE(m_edit.CanUndo());
  // With no step left Undo returns nothing instead of a key.
  EXPECT_FALSE(m_edit.Undo());

  // Redo goes in the order the changes were made, the opposite of Undo.
  EXPECT_EQ(m_edit.Redo(), head);
  EXPECT_EQ(m_edit.Redo(), hip);
  EXPECT_FALSE(m_edit.CanRedo());
  Create();
  EXPECT_EQ(HeadOffset(), (Point{3, -12}));
  EXPECT_EQ(m_model.PartX[kLeftLeg] - m_model.PartX[kBody], legX + 3);

  // A new change after an undo drops what could be redone.
  m_edit.Undo();
  // The hip's change had just been undone and could be redone until this new change.
  ASSERT_TRUE(m_edit.SetPoint(head, 0, {1, 1}));
  EXPECT_FALSE(m_edit.CanRedo());
}

TEST_F(JointEditTest, ACreaturesLoadLaysTheEditOverTheBreedFilesItsGenomeNames) {
  m_game.WriteStandardCreatureSprite("ABCD");
  m_game.WriteGenome("ABCD", testsupport::GenomeBytes({{0, 2}, {1, 2}, {2, 2}, {3, 2}}));
  // Built by hand because the fixture's Create() does not name a creature, and the same request is
  // needed twice.
  CreateRequest request;
  request.gamePath = m_game.GamePath();
  request.breedOrMoniker = "ABCD";
  CreateResult created = RunCreate(m_model, m_files, request);
  ASSERT_FALSE(created.message);
  const Point start = HeadOffset();
  // The key comes from the first run's record, which names the breed attachment file the creature
  // uses; the edit can only be added for the second run.
  ASSERT_TRUE(m_edit.SetPoint(KeyOf(created, kHead), 0, {1, 2}));
  request.attachEdits = m_edit.Edits();
  created = RunCreate(m_model, m_files, request);
  ASSERT_FALSE(created.message);
  // The offset is the body's point less the joint, so lowering the joint from (6, 10) to (1, 2)
  // adds 5 and 8.
  EXPECT_EQ(HeadOffset(), (Point{start.x + 5, start.y + 8}));  // the joint was (6, 10)
}

TEST_F(JointEditTest, TheLineShowsTheEditOverTheFileAndAPointSetBackIsNoChange) {
  const AttachLineKey head = KeyOf(Create(), kHead);
  EditedLine line = m_edit.Line(head);
  ASSERT_FALSE(line.problem);
  ASSERT_EQ(line.pairs.size(), 2u);  // the standard head line holds its joint and its end point
  EXPECT_EQ(line.pairs[0].point, (Point{6, 10}));

  // SetPoint returns whether something changed. A refused or empty change leaves no undo step, as
  // the CanUndo check below shows.
  EXPECT_FALSE(m_edit.SetPoint(head, 0, {6, 10})) << "already there";
  EXPECT_FALSE(m_edit.SetPoint(head, 2, {0, 0})) << "the line has no third pair";
  EXPECT_FALSE(m_edit.CanUndo());

  // The values are cut to the range of a signed 16-bit number: 40000 becomes 32767 and -40000
  // becomes -32768.
  ASSERT_TRUE(m_edit.SetPoint(head, 0, {40000, -40000}));
  line = m_edit.Line(head);
  EXPECT_EQ(line.pairs[0].point, (Point{32767, -32768})) << "held to what a file holds";
  // One flag for each pair, so an edit of the joint does not mark the end point.
  EXPECT_THAT(line.changed, ElementsAre(true, false));

  ASSERT_TRUE(m_edit.SetPoint(head, 0, {6, 10}));
  EXPECT_FALSE(m_edit.HasUnsavedChanges());
  EXPECT_THAT(m_edit.Line(head).changed, ElementsAre(false, false));
  EXPECT_TRUE(m_edit.CanUndo()) << "the way back is a step too";
}

TEST_F(JointEditTest, SavingRewritesOnlyTheEditedNumbers) {
  // A file as a breed maker's editor left it: mixed line ends, extra spaces, a note after the
  // numbers, a line without its end.
  const std::string text =
      "1 1 2 2\r\n"
      "3  3   4 4  ; hand\n"
      "5 5 6 6\r"
      "7 7 8 8\r\n"
      "9 9 10 10 \r\n"
      "\r\n"
      "6 10 5 5\r\n"
      "6 10 5 5\r\n"
      "  6   10 05 5   \r\n"
      "6 10 5 5";
  testsupport::WriteText(m_game.AttachPath(kHead, "032"), text);
  const AttachLineKey head = KeyOf(Create(), kHead);
  ASSERT_EQ(head.line, 8);

  ASSERT_TRUE(m_edit.SetPoint(head, 0, {-12, 130}));
  // Lines of the file that the current pose does not use can be edited too. Here "4 4" becomes "40
  // 41", and the spaces and the note stay.
  ASSERT_TRUE(m_edit.SetPoint({head.file, 1}, 1, {40, 41}));
  // The last line has no line end, and saving must not add one. Its second pair goes from "5 5" to
  // "5 6".
  ASSERT_TRUE(m_edit.SetPoint({head.file, 9}, 1, {5, 6}));
  const JointSaveReport report = m_edit.Save();
  EXPECT_THAT(report.saved, ElementsAre(head.file));
  EXPECT_THAT(report.failures, IsEmpty());
  EXPECT_THAT(report.changedOnDisk, IsEmpty());
  // The "05" survives because it belongs to the pair that was not edited; a line rewritten from
  // its parsed numbers would read "5".
  EXPECT_EQ(TextOf(head.file),
            "1 1 2 2\r\n"
            "3  3   40 41  ; hand\n"
            "5 5 6 6\r"
            "7 7 8 8\r\n"
            "9 9 10 10 \r\n"
            "\r\n"
            "6 10 5 5\r\n"
            "6 10 5 5\r\n"
            "  -12   130 05 5   \r\n"
            "6 10 5 6");
  EXPECT_FALSE(m_edit.HasUnsavedChanges());

  // The saved file draws as the edit did, and undo after a save is an unsaved change again.
  Create();
  // The body's point (10, 0) less the saved joint (-12, 130). This also shows that the empty line
  // and the lone "\r" are counted as the loader counts them.
  EXPECT_EQ(HeadOffset(), (Point{22, -130}));
  m_edit.Undo();
  EXPECT_TRUE(m_edit.HasUnsavedChanges());
  EXPECT_EQ(m_edit.Line({head.file, 9}).pairs[1].point, (Point{5, 5}));
}

TEST_F(JointEditTest, AFileChangedOnDiskIsLeftAloneUntilAskedAndThenKeepsTheOtherChange) {
  const AttachLineKey head = KeyOf(Create(), kHead);
  ASSERT_TRUE(m_edit.SetPoint(head, 0, {1, 2}));
  // Another program writes line 1 meanwhile.
  std::vector<testsupport::AttachLine> lines = testsupport::StandardPart(kHead).lines;
  // A different line from the edited one, so that both changes can be kept.
  lines[0] = {30, 31};
  m_game.WriteAttach(kHead, "032", lines);
  const std::string theirs = TextOf(head.file);

  // Without an argument Save reports a file that changed since it was read and leaves it and the
  // edit as they are.
  JointSaveReport report = m_edit.Save();
  EXPECT_THAT(report.changedOnDisk, ElementsAre(head.file));
  EXPECT_THAT(report.saved, IsEmpty());
  EXPECT_EQ(TextOf(head.file), theirs);
  EXPECT_TRUE(m_edit.HasUnsavedChanges());
  EXPECT_THAT(ChangedOnDiskQuestion(report.changedOnDisk),
              HasSubstr("A032.att has been changed by another program since Limbrig read it."));

  // With kWritten the edit is laid over the file as it is now, not over the text read earlier.
  report = m_edit.Save(ChangedOnDisk::kWritten);
  EXPECT_THAT(report.saved, ElementsAre(head.file));
  lines[8] = {1, 2, 6, 0};
  EXPECT_EQ(TextOf(head.file), testsupport::AttachText(lines));
}

TEST_F(JointEditTest, ASaveThatFailsKeepsTheChangesAndSaysWhy) {
  const AttachLineKey head = KeyOf(Create(), kHead);
  ASSERT_TRUE(m_edit.SetPoint(head, 0, {1, 2}));
  const std::string before = TextOf(head.file);
  // Without write permission the save has to fail while the file can still be read.
  fs::permissions(head.file, fs::perms::owner_read | fs::perms::group_read);
  const JointSaveReport report = m_edit.Save();
  fs::permissions(head.file, fs::perms::owner_read | fs::perms::owner_write);
  EXPECT_THAT(report.saved, IsEmpty());
  ASSERT_TRUE(report.FailureMessage());
  EXPECT_EQ(report.FailureMessage()->title, "Save failed");
  EXPECT_THAT(report.FailureMessage()->text, HasSubstr("A032.att"));
  EXPECT_EQ(TextOf(head.file), before);
  EXPECT_TRUE(m_edit.HasUnsavedChanges());
}

TEST_F(JointEditTest, LinesTheLoaderCannotReadAreNotEdited) {
  const fs::path file = m_game.AttachPath(kLeftLeg, "032");
  // Index 0 is sound, 1 is empty, 2 begins with a word and 3 has an odd count of values.
  testsupport::WriteText(file, "2 0 2 8\r\n\r\nx 0 2 8\r\n2 0 2\r\n");
  struct Case {
    int line;
    const char* problem;  // nothing: it can be edited
  };
  for (const Case& c : {Case{1, "line 2 of D032.att holds no pair of numbers"},
                        Case{9, "D032.att has no line 10"}, Case{3, nullptr}}) {
    SCOPED_TRACE(c.line);
    const EditedLine line = m_edit.Line({file, c.line});
    if (c.problem) {
      ASSERT_TRUE(line.problem);
      EXPECT_THAT(*line.problem, HasSubstr(c.problem));
      EXPECT_FALSE(m_edit.SetPoint({file, c.line}, 0, {9, 9}));
    } else {
      EXPECT_FALSE(line.problem);
    }
  }
  // A pair whose word is no number reads as 0 and stays as it is; the next pair can change.
  const EditedLine words = m_edit.Line({file, 2});
  ASSERT_EQ(words.pairs.size(), 2u);
  EXPECT_FALSE(words.pairs[0].numbers);
  // Refused because writing the pair would replace a word that the edit cannot restore as a
  // number.
  EXPECT_FALSE(m_edit.SetPoint({file, 2}, 0, {9, 9}));
  EXPECT_TRUE(m_edit.SetPoint({file, 2}, 1, {9, 9}));
  // The line with a value without a partner has one pair.
  EXPECT_EQ(m_edit.Line({file, 3}).pairs.size(), 1u);

  // A file that is not there gives a line with a problem, just as a bad line does, so callers have
  // one thing to check.
  const EditedLine missing = m_edit.Line({m_game.AttachPath(kLeftLeg, "999"), 0});
  ASSERT_TRUE(missing.problem);
  EXPECT_THAT(*missing.problem, HasSubstr("cannot read"));
}

TEST_F(JointEditTest, CopyToPosesIsOneStepAndNamesTheLinesThatCannotTakeIt) {
  const fs::path file = m_game.AttachPath(kHead, "032");
  testsupport::WriteText(file, "1 1 1 1\r\n2 2 2 2\r\n3 3\r\n4 4 4 4\r\n");
  ASSERT_TRUE(m_edit.SetPoint({file, 0}, 1, {50, 60}));
  const int targets[] = {1, 2, 3, 7};
  EXPECT_THAT(m_edit.CopyPoint({file, 0}, 1, targets), ElementsAre(2, 7));
  for (const int line : {0, 1, 3}) {
    EXPECT_EQ(m_edit.Line({file, line}).pairs[1].point, (Point{50, 60})) << line;
  }
  m_edit.Undo();
  EXPECT_EQ(m_edit.Line({file, 1}).pairs[1].point, (Point{2, 2}));
  EXPECT_EQ(m_edit.Line({file, 3}).pairs[1].point, (Point{4, 4}));
  EXPECT_EQ(m_edit.Line({file, 0}).pairs[1].point, (Point{50, 60}));
}

TEST_F(JointEditTest, RevertDropsEveryChangeAsOneStepThatCanBeUndone) {
  const CreateResult created = Create();
  const AttachLineKey head = KeyOf(created, kHead);
  const AttachLineKey body = KeyOf(created, kBody);
  ASSERT_TRUE(m_edit.SetPoint(head, 0, {1, 2}));
  ASSERT_TRUE(m_edit.SetPoint(body, 0, {11, 1}));
  // Returns whether there was anything to drop, so the second call below gives false.
  ASSERT_TRUE(m_edit.Revert());
  EXPECT_FALSE(m_edit.HasUnsavedChanges());
  Create();
  EXPECT_EQ(HeadOffset(), (Point{4, -10}));
  EXPECT_FALSE(m_edit.Revert()) << "nothing left to revert";
  m_edit.Undo();
  // Undoing the revert brings back the edits of both files in one step.
  EXPECT_THAT(m_edit.ChangedFiles(), ElementsAre(head.file, body.file));
  Create();
  // Both edits count: the body's point (11, 1) less the head's joint (1, 2) is (10, -1).
  EXPECT_EQ(HeadOffset(), (Point{10, -1}));
}

TEST(JointEditPointsTest, EveryPartOffersItsJointAndEndAndTheBodyItsSixSlots) {
  EXPECT_EQ(EditablePointsOf(kBody).size(), 6u);
  EXPECT_EQ(EditablePointsOf(kBody)[5].name, "Tail");
  EXPECT_EQ(EditablePointsOf(kHead)[1].name, "Mouth");
  EXPECT_EQ(EditablePointsOf(figure::kLeftFoot)[1].name, "Sole");
  EXPECT_EQ(EditablePointsOf(figure::kRightArm)[1].name, "Hand");
  // Parts are numbered from 1 to kPartCount inclusive.
  for (int part = 1; part <= figure::kPartCount; ++part) {
    if (part != kBody) {
      EXPECT_EQ(EditablePointsOf(part)[0].name, "Joint") << part;
    }
  }
  EXPECT_THAT(PosesOfLine(kHead, 8), ElementsAre(8, 10, 11, 12, 21, 23, 24, 25));
  EXPECT_THAT(PosesOfLine(kHead, 2), ElementsAre(2, 15));
  EXPECT_THAT(PosesOfLine(kLeftLeg, 2), ElementsAre(2));
}

TEST(JointEditPointsTest, APointOutsideItsFrameIsFlagged) {
  EXPECT_FALSE(PointOutsideFrame({0, 0}, 10, 8));
  // The frame covers x from 0 to 9 and y from 0 to 7: the last pixel is inside, while 10 is
  // already outside.
  EXPECT_FALSE(PointOutsideFrame({9, 7}, 10, 8));
  EXPECT_TRUE(PointOutsideFrame({10, 7}, 10, 8));
  EXPECT_TRUE(PointOutsideFrame({0, -1}, 10, 8));
  EXPECT_THAT(OutsideFrameText({10, 7}, 10, 8),
              HasSubstr("the point 10, 7 lies outside the frame (10×8)"));
}

}  // namespace
}  // namespace limbrig::create
