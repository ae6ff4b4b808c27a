/*
 * Pins how body-attachment text becomes joint points, one step at a time. AttachLineIndex turns a
 * part and pose into a line number, AttachLineOf cuts that line out of a text, ReadAttachLine does
 * both for a file on disk, and NextPair then eats the line two numbers at a time. Unusable input
 * gives an empty line or no pair instead of an error, so callers see one kind of "nothing" whether
 * a file is missing, short or unreadable.
 */
#include "gamedata/attach.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "tests/core/case_name.h"
#include "tests/support/game_folder_writer.h"

namespace limbrig::gamedata {
namespace {

using ::testing::ElementsAre;
using testsupport::AttachFormat;
using testsupport::LineEnd;
using testsupport::TempFolder;
using testsupport::WriteAttachFile;
using testsupport::WriteText;

// Parts 2 to 12 have ten poses, and a pose is its own line number, counted from 0.
TEST(AttachLineIndex, EveryPartButTheHeadUsesItsPose) {
  for (int part = 2; part <= 12; ++part) {
    for (int pose = 0; pose <= 9; ++pose) {
      EXPECT_EQ(AttachLineIndex(part, pose), pose) << part << " " << pose;
    }
  }
}

TEST(AttachLineIndex, HeadPosesShareTheLinesOfTheirOpenEyedTwins) {
  const int lines[26] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 8, 8, 8,   // open eyes
                         0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 8, 8, 8};  // closed eyes
  for (int pose = 0; pose <= 25; ++pose) {
    EXPECT_EQ(AttachLineIndex(1, pose), lines[pose]) << "head pose " << pose;
  }
}

struct LineCase {
  const char* what;
  std::string_view text;
  std::vector<std::string_view> lines;  // lines 0, 1, ...; the next index must give ""
};

class AttachLineOfTest : public testing::TestWithParam<LineCase> {};

// Past the last line the answer is "" too, both just after it and far beyond, so a caller cannot
// tell a missing line from an empty one.
TEST_P(AttachLineOfTest, SplitsAtEveryKindOfLineEnd) {
  const LineCase& c = GetParam();
  for (std::size_t i = 0; i < c.lines.size(); ++i) {
    EXPECT_EQ(AttachLineOf(c.text, static_cast<int>(i)), c.lines[i]) << "line " << i;
  }
  EXPECT_EQ(AttachLineOf(c.text, static_cast<int>(c.lines.size())), "");
  EXPECT_EQ(AttachLineOf(c.text, 1000), "");
}

INSTANTIATE_TEST_SUITE_P(
    Texts, AttachLineOfTest,
    testing::Values(LineCase{"CrLf", "1 2\r\n3 4\r\n", {"1 2", "3 4"}},
                    LineCase{"Lf", "1 2\n3 4\n", {"1 2", "3 4"}},
                    LineCase{"LoneCr", "1 2\r3 4\r", {"1 2", "3 4"}},
                    LineCase{"Mixed", "1 2\r\n3 4\n5 6\r7 8", {"1 2", "3 4", "5 6", "7 8"}},
                    LineCase{"NoLastLineEnd", "1 2\r\n3 4", {"1 2", "3 4"}},
                    LineCase{"EmptyLines", "\r\n\n\r5 6\r\n", {"", "", "", "5 6"}},
                    LineCase{"CrCrLf", "1\r\r\n2", {"1", "", "2"}},
                    LineCase{"LfCr", "1\n\r2", {"1", "", "2"}},
                    LineCase{"SpacesTrimmed", "   1  2   \r\n  \r\n 3", {"1  2", "", "3"}},
                    LineCase{"Empty", "", {}}),
    testsupport::CaseName());

// Each line starts with its own number, so the text read back tells which line was picked: head
// pose 20 is 20 - 13 = 7 and gives "7 107", while part 4 uses its pose unchanged.
TEST(ReadAttachLine, ReadsTheLineOfThePartsPose) {
  TempFolder temp;
  const auto file = temp.path() / "A032.att";
  std::vector<testsupport::AttachLine> lines;
  for (int line = 0; line < 10; ++line) lines.push_back({line, 100 + line});
  WriteAttachFile(file, lines);
  EXPECT_EQ(ReadAttachLine(file, 1, 11), "8 108");
  EXPECT_EQ(ReadAttachLine(file, 1, 24), "8 108");
  EXPECT_EQ(ReadAttachLine(file, 1, 20), "7 107");
  EXPECT_EQ(ReadAttachLine(file, 4, 0), "0 100");
  EXPECT_EQ(ReadAttachLine(file, 4, 9), "9 109");
}

TEST(ReadAttachLine, LineEndsOfEveryToolGiveTheSameLines) {
  TempFolder temp;
  const std::vector<testsupport::AttachLine> lines = {{1, 2}, {3, 4}, {5, 6}};
  const AttachFormat formats[] = {{LineEnd::kCrLf, true}, {LineEnd::kLf, true},
                                  {LineEnd::kCr, true},   {LineEnd::kCrLf, false},
                                  {LineEnd::kLf, false},  {LineEnd::kCr, false}};
  for (const AttachFormat& format : formats) {
    const auto file = temp.path() / "B032.att";
    WriteAttachFile(file, lines, format);
    SCOPED_TRACE(testsupport::AttachText(lines, format));
    EXPECT_EQ(ReadAttachLine(file, 2, 0), "1 2");
    EXPECT_EQ(ReadAttachLine(file, 2, 2), "5 6");
    // Index 3 is one past the three lines, so a final line end must not change what comes after
    // them.
    EXPECT_EQ(ReadAttachLine(file, 2, 3), "");
  }
}

TEST(ReadAttachLine, MissingOrEmptyFileGivesAnEmptyLine) {
  TempFolder temp;
  EXPECT_EQ(ReadAttachLine(temp.path() / "missing.att", 2, 0), "");
  WriteText(temp.path() / "empty.att", "");
  EXPECT_EQ(ReadAttachLine(temp.path() / "empty.att", 2, 0), "");
}

// Opening a folder succeeds but reading it fails, which the stream reported by throwing.
TEST(ReadAttachLine, ReadErrorGivesAnEmptyLineInsteadOfAnException) {
  TempFolder temp;
  EXPECT_EQ(ReadAttachLine(temp.path(), 2, 0), "");
}

// Collects pairs the way a caller would, letting NextPair shorten `line` until nothing is left. A
// failed call must also have emptied the line.
std::vector<Point> AllPairs(std::string_view line) {
  std::vector<Point> pairs;
  while (!line.empty()) {
    const std::optional<Point> pair = NextPair(line);
    if (!pair) {
      EXPECT_TRUE(line.empty()) << "a lone value ends the line";
      break;
    }
    pairs.push_back(*pair);
    // Ends the loop should NextPair return pairs without consuming any text.
    if (pairs.size() > 100) break;
  }
  return pairs;
}

TEST(NextPair, TakesPairsSeparatedByAnyNumberOfSpaces) {
  EXPECT_THAT(AllPairs("12 30 -4 7"), ElementsAre(Point{12, 30}, Point{-4, 7}));
  EXPECT_THAT(AllPairs("12    30  -4       7"), ElementsAre(Point{12, 30}, Point{-4, 7}));
  EXPECT_THAT(AllPairs("5 9"), ElementsAre(Point{5, 9}));
}

// The spaces after a pair go with it, so the rest starts at the next number and is empty, not
// blank, after the last pair.
TEST(NextPair, LeavesTheRestOfTheLine) {
  std::string_view rest = "10 30  25 30 8 12";
  EXPECT_EQ(NextPair(rest), (Point{10, 30}));
  EXPECT_EQ(rest, "25 30 8 12");
  EXPECT_EQ(NextPair(rest), (Point{25, 30}));
  EXPECT_EQ(rest, "8 12");
  EXPECT_EQ(NextPair(rest), (Point{8, 12}));
  EXPECT_EQ(rest, "");
}

TEST(NextPair, LoneValueEndsThePairs) {
  EXPECT_THAT(AllPairs("1 2 3"), ElementsAre(Point{1, 2}));
  EXPECT_THAT(AllPairs("7"), ElementsAre());
  std::string_view rest = "42";
  EXPECT_FALSE(NextPair(rest));
  EXPECT_EQ(rest, "");
}

// A token ends at a space, not where its digits stop: "3y4" is one token worth 3, and a token with
// no leading number is worth 0 but still fills its place in the pair.
TEST(NextPair, TokensReadAsNumbersFromTheirStart) {
  EXPECT_THAT(AllPairs("abc 5"), ElementsAre(Point{0, 5}));
  EXPECT_THAT(AllPairs("12x 3y4"), ElementsAre(Point{12, 3}));
  EXPECT_THAT(AllPairs("- -"), ElementsAre(Point{0, 0}));
  EXPECT_THAT(AllPairs("-0 +"), ElementsAre(Point{0, 0}));
}

TEST(NextPair, HugeNumbersDoNotOverflow) {
  // Only the y values are checked: what a huge number turns into is left open, but it must count
  // as one token so that the pairs after it stay aligned.
  const std::vector<Point> pairs = AllPairs("99999999999999999999999 1 -99999999999999999999 2");
  ASSERT_EQ(pairs.size(), 2u);
  EXPECT_EQ(pairs[0].y, 1);
  EXPECT_EQ(pairs[1].y, 2);
}

TEST(NextPair, EmptyTextGivesNothing) {
  std::string_view rest;
  EXPECT_FALSE(NextPair(rest));
}

}  // namespace
}  // namespace limbrig::gamedata
