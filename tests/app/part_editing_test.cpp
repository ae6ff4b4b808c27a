/*
 * Checks how typed text becomes a 16-bit table entry and how the editing commands change poses,
 * adjustments and visibility across a figure's parts. The commands work in place on a FigureModel
 * and return a CommandEnd, which tells whether the command stopped or an update follows, with or
 * without the values being shown again. Parts are numbered from 1 to kPartCount, and 0 stands for
 * no selection. The cases start from a fresh model whose entries are chosen so that a change to
 * the wrong part shows, and the tests check the parts that must stay as well as those that must
 * change.
 */
#include "figure/part_editing.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

namespace limbrig::figure {
namespace {

struct TypedCase {
  std::string text;
  // A text without a number is not the same as a number that does not fit: "abc" stores 0, while
  // "40000" stores nothing.
  std::optional<std::int16_t> stored;  // nothing: the table keeps its entry
};

// Rounding comes before the range check. So "32767.49" fits as 32767, "32767.5" rounds to 32768
// and is refused, and "-32768.5" goes to its even neighbour -32768 and is kept. Exponents are
// applied before rounding: "35E-1" is 3.5 and gives 4. Hexadecimal and octal numbers do not wrap
// to negative ones, so "&H8000" is refused as 32768.
TEST(ReadTypedNumberTest, ReadsTextsAsThePartEditorStoresThem) {
  // The literal with the typographic minus is in two pieces because a hex escape takes in every
  // hex digit after it; written together, the 5 would become part of the escape.
  const TypedCase cases[] = {
      // Leading numbers and texts without one.
      {"12abc", 12},
      {"abc", 0},
      {"", 0},
      {"-3", -3},
      {"+7", 7},
      {"--1", 0},
      {"+-1", 0},
      {"-", 0},
      {".", 0},
      {"1,5", 1},
      {"\xE2\x88\x92"
       "5",
       0},  // a typographic minus is no sign
      // Blanks, tabs and line feeds vanish anywhere; a carriage return ends the number.
      {" 1 2", 12},
      {"1\t2\n3", 123},
      {"  -  4", -4},
      {"1\r2", 1},
      // Points and rounding, halves to the even neighbour.
      {"2.5", 2},
      {"3.5", 4},
      {"-2.5", -2},
      {"-1.5", -2},
      {"0.5", 0},
      {"-0.5", 0},
      {"2.5000001", 3},
      {".5", 0},
      {".51", 1},
      {"5.", 5},
      {"1.2.3", 1},
      // Exponents with E or D in either case; an exponent without digits is not read.
      {"1e3", 1000},
      {"1E3", 1000},
      {"1D2", 100},
      {"1d2", 100},
      {"2E-1", 0},
      {"25e-1", 2},
      {"35E-1", 4},
      {"1e", 1},
      {"1e+", 1},
      {"1e3e2", 1000},
      {"1e-400", 0},
      {"0e999999999999999999999", 0},
      {"000000000000000000000000012", 12},
      // The 16-bit range, after rounding.
      {"32767", 32767},
      {"-32768", -32768},
      {"32767.49", 32767},
      {"-32768.5", -32768},
      {"32767.5", std::nullopt},
      {"3276.75e1", std::nullopt},
      {"32768", std::nullopt},
      {"-32769", std::nullopt},
      {"40000", std::nullopt},
      {"12345678901234567890", std::nullopt},
      {"1e400", std::nullopt},
      {"1e999999999999999999999", std::nullopt},
      // Hexadecimal and octal.
      {"&H1F", 31},
      {"&h7fff", 32767},
      {"& h 1 0", 16},
      {"&H1Fz", 31},
      {"&H8000", std::nullopt},
      {"&HFFFFFFFFFFFFFFFFFFFF", std::nullopt},
      {"&H", 0},
      {"&HG", 0},
      {"&O17", 15},
      {"&o77777", 32767},
      {"&O100000", std::nullopt},
      {"&O8", 0},
      {"&", 0},
      {"&X5", 0},
      {"-&H10", 0},
  };
  for (const TypedCase& c : cases) {
    EXPECT_EQ(ReadTypedNumber(c.text), c.stored) << "text \"" << c.text << "\"";
  }
}

// Each list runs from the nearest limb outward and leaves out the part itself. The body's list is
// empty although the other limbs hang on it, so SubPose and SubVisible need a case of their own
// for the body.
TEST(SubLimbsOfTest, FollowsEachChainDownToItsEnd) {
  // Indexed by part number; the empty entry at the front fills the unused index 0.
  const std::vector<int> expected[kPartCount + 1] = {
      {},
      /* Head */ {},
      /* Body */ {},
      /* Left hip */ {kLeftLeg, kLeftFoot},
      /* Left leg */ {kLeftFoot},
      /* Left foot */ {},
      /* Right hip */ {kRightLeg, kRightFoot},
      /* Right leg */ {kRightFoot},
      /* Right foot */ {},
      /* Left shoulder */ {kLeftArm},
      /* Left arm */ {},
      /* Right shoulder */ {kRightArm},
      /* Right arm */ {},
  };
  for (int part = 1; part <= kPartCount; ++part) {
    EXPECT_EQ(SubLimbsOf(part), expected[part]) << PartName(part);
  }
  // Numbers just outside the range, 0 and 13, give an empty list as well.
  EXPECT_TRUE(SubLimbsOf(0).empty());
  EXPECT_TRUE(SubLimbsOf(13).empty());
}

// A model whose parts all have different poses, so every copied pose shows.
FigureModel NumberedPoses() {
  FigureModel model;
  for (int part = 1; part <= kPartCount; ++part)
    model.PartPose[part] = static_cast<std::int16_t>(part);
  return model;
}

// Only a pose taken from the head is converted: from 13 up, 13 is taken off, and what is then a
// head-only position becomes 8. Pose 20 gives 7, and 24 gives 11 and so 8. From another part the
// pose is copied as it is, so the right arm's 12 stays 12.
TEST(AllPoseTest, GivesEveryOtherPartTheSelectedPose) {
  struct Case {
    int selected;
    std::int16_t pose;
    std::int16_t othersGet;
  };
  const Case cases[] = {
      {kHead, 20, 7},  // the eye state is dropped
      {kHead, 11, 8},  // head-only positions count as 8
      {kHead, 24, 8},  // 11 with the other eye state
      {kHead, 12, 8},      {kHead, 13, 0},
      {kHead, 9, 9},       {kHead, 30, 8},  // no range check: 30 - 13 is still a head-only position
      {kLeftLeg, 3, 3},    {kBody, 0, 0},
      {kRightArm, 12, 12},  // invalid poses are copied and left for Create to report
  };
  for (const Case& c : cases) {
    FigureModel model = NumberedPoses();
    model.PartPose[c.selected] = c.pose;
    EXPECT_EQ(AllPose(model, c.selected), CommandEnd::kUpdateAndShowValues);
    for (int part = 1; part <= kPartCount; ++part) {
      // The selected part keeps its own pose unconverted: a head at 20 stays at 20 while the
      // others get 7.
      const std::int16_t expected = part == c.selected ? c.pose : c.othersGet;
      EXPECT_EQ(model.PartPose[part], expected)
          << PartName(c.selected) << " at pose " << c.pose << ", " << PartName(part);
    }
  }
}

TEST(AllPoseTest, StopsWithoutASelectedPart) {
  FigureModel model = NumberedPoses();
  EXPECT_EQ(AllPose(model, 0), CommandEnd::kStopped);
  // Compares the whole array, index 0 included.
  EXPECT_EQ(model.PartPose, NumberedPoses().PartPose);
}

// With numbered poses the copied value names its source: the left hip has pose 3, so the left leg
// and foot change from 4 and 5 to 3, and the other parts keep their numbers. Parts with nothing
// below them stop the command.
TEST(SubPoseTest, CopiesThePoseDownTheSelectedLimbOnly) {
  struct Case {
    int selected;
    std::vector<int> changed;
    CommandEnd end;
  };
  // The body passes its pose to every other part, the head included.
  const std::vector<int> allButBody = {1, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
  const Case cases[] = {
      {kLeftHip, {kLeftLeg, kLeftFoot}, CommandEnd::kUpdate},
      {kLeftLeg, {kLeftFoot}, CommandEnd::kUpdate},
      {kRightHip, {kRightLeg, kRightFoot}, CommandEnd::kUpdate},
      {kRightLeg, {kRightFoot}, CommandEnd::kUpdate},
      {kLeftShoulder, {kLeftArm}, CommandEnd::kUpdate},
      {kRightShoulder, {kRightArm}, CommandEnd::kUpdate},
      {kBody, allButBody, CommandEnd::kUpdateAndShowValues},
      {kHead, {}, CommandEnd::kStopped},
      {kLeftFoot, {}, CommandEnd::kStopped},
      {kRightFoot, {}, CommandEnd::kStopped},
      {kLeftArm, {}, CommandEnd::kStopped},
      {kRightArm, {}, CommandEnd::kStopped},
      {0, {}, CommandEnd::kStopped},
  };
  for (const Case& c : cases) {
    FigureModel model = NumberedPoses();
    // Without a selection there is no pose to copy; the 0 is never compared, because that case's
    // list of changed parts is empty.
    const std::int16_t pose = c.selected == 0 ? 0 : model.PartPose[c.selected];
    EXPECT_EQ(SubPose(model, c.selected), c.end) << "selected " << c.selected;
    for (int part = 1; part <= kPartCount; ++part) {
      const bool changed = std::find(c.changed.begin(), c.changed.end(), part) != c.changed.end();
      EXPECT_EQ(model.PartPose[part], changed ? pose : part)
          << "selected " << c.selected << ", part " << PartName(part);
    }
  }
}

// Poses below 13 gain 13 and the others lose 13, so 5 and 18 swap. Values out of range follow the
// same rule: 30 gives 17 and -5 gives 8. The result cannot overflow, since 13 is added only to
// small values and taken only from large ones: 32767 becomes 32754.
TEST(EyesPoseTest, SwitchesTheHeadBetweenItsHalvesWhateverThePose) {
  const std::pair<std::int16_t, std::int16_t> cases[] = {
      {5, 18},  {18, 5},  {0, 13}, {12, 25},         {13, 0},
      {25, 12}, {30, 17}, {-5, 8}, {-32768, -32755}, {32767, 32754},
  };
  for (const auto& [before, after] : cases) {
    FigureModel model = NumberedPoses();
    model.PartPose[kHead] = before;
    EXPECT_EQ(EyesPose(model), CommandEnd::kUpdateAndShowValues);
    EXPECT_EQ(model.PartPose[kHead], after) << "from " << before;
    for (int part = 2; part <= kPartCount; ++part) EXPECT_EQ(model.PartPose[part], part);
  }
}

TEST(AdjustResetTest, ClearsEveryAdjustmentAndNothingElse) {
  FigureModel model = NumberedPoses();
  for (int part = 1; part <= kPartCount; ++part) {
    // Every part gets adjustments other than zero, so one that is left out of the reset shows. The
    // trim colour and the numbered poses are there to show that nothing else is cleared.
    model.PartXadj[part] = static_cast<std::int16_t>(part * 3);
    model.PartYadj[part] = static_cast<std::int16_t>(-part);
    model.PartTrimColor[part] = 7;
  }
  EXPECT_EQ(AdjustReset(model), CommandEnd::kUpdateAndShowValues);
  EXPECT_EQ(model.PartXadj, FigureModel().PartXadj);
  EXPECT_EQ(model.PartYadj, FigureModel().PartYadj);
  EXPECT_EQ(model.PartPose, NumberedPoses().PartPose);
  EXPECT_EQ(model.PartTrimColor[kHead], 7);
}

// Visibility as a string, part 1 first: "110..." means head and body shown, left hip hidden.
std::string VisibilityOf(const FigureModel& model) {
  std::string shown;
  for (int part = 1; part <= kPartCount; ++part) shown += model.PartVisible[part] ? '1' : '0';
  return shown;
}

// The reverse of VisibilityOf: part 1 is the character at index 0. The string needs one character
// for each of the twelve parts, and anything but '1' hides the part.
void SetVisibility(FigureModel& model, const std::string& shown) {
  for (int part = 1; part <= kPartCount; ++part) {
    model.PartVisible[part] = shown[static_cast<std::size_t>(part - 1)] == '1' ? 1 : 0;
  }
}

// Toggling flips each part by itself, so doing it twice gives the first pattern back. Show all
// comes last, from a mixed pattern, where it has hidden parts to bring back.
TEST(VisibilityCommandsTest, ShowAllAndToggle) {
  FigureModel model;
  SetVisibility(model, "010011000101");
  EXPECT_EQ(ToggleVisible(model), CommandEnd::kUpdateAndShowValues);
  EXPECT_EQ(VisibilityOf(model), "101100111010");
  EXPECT_EQ(ToggleVisible(model), CommandEnd::kUpdateAndShowValues);
  EXPECT_EQ(VisibilityOf(model), "010011000101");
  EXPECT_EQ(AllVisible(model), CommandEnd::kUpdateAndShowValues);
  EXPECT_EQ(VisibilityOf(model), "111111111111");
}

// The limbs below take over the selected limb's state, whether shown or hidden: a hidden left hip
// hides its leg and foot, and a shown left leg brings back a hidden foot. The body does not follow
// this: it is hidden itself in its case, and still every part ends up shown.
TEST(SubVisibleTest, SubLimbsTakeTheSelectedLimbsVisibility) {
  struct Case {
    int selected;
    std::string before;
    std::string after;
    CommandEnd end;
  };
  const Case cases[] = {
      // Parts:             HBlllrrrLLRR (head, body, left hip/leg/foot, right ..., shoulders/arms)
      {kRightShoulder, "111111111101", "111111111100", CommandEnd::kUpdate},
      {kLeftLeg, "111101111111", "111111111111", CommandEnd::kUpdate},
      {kLeftHip, "110111111111", "110001111111", CommandEnd::kUpdate},
      {kRightHip, "111111001111", "111111111111", CommandEnd::kUpdate},
      {kRightLeg, "111111011111", "111111001111", CommandEnd::kUpdate},
      {kLeftShoulder, "111111110111", "111111110011", CommandEnd::kUpdate},
      {kBody, "000000000000", "111111111111", CommandEnd::kUpdateAndShowValues},
      {kHead, "011111111111", "011111111111", CommandEnd::kStopped},
      {kLeftFoot, "111101111111", "111101111111", CommandEnd::kStopped},
      {kRightFoot, "111111101111", "111111101111", CommandEnd::kStopped},
      {kLeftArm, "111111111011", "111111111011", CommandEnd::kStopped},
      {kRightArm, "111111111110", "111111111110", CommandEnd::kStopped},
      {0, "101010101010", "101010101010", CommandEnd::kStopped},
  };
  for (const Case& c : cases) {
    FigureModel model;
    SetVisibility(model, c.before);
    EXPECT_EQ(SubVisible(model, c.selected), c.end) << "selected " << c.selected;
    // Comparing all twelve parts also proves that the selected limb and the other limbs keep their
    // state, and that a stopped command changes nothing.
    EXPECT_EQ(VisibilityOf(model), c.after) << "selected " << c.selected;
  }
}

}  // namespace
}  // namespace limbrig::figure
