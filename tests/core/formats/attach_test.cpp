/*
 * Attachment text is checked from the inside out: splitting a text into lines in memory, reading
 * one line of a file on disk, and taking pairs of numbers off a line. One table of texts drives
 * both the split of a whole text and AttachLineFinder, which gets the same text piece by piece and
 * must agree. The file tests write into a temporary folder and read back through LineOf, which
 * also demands that no error was set.
 */
#include "formats/attach.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "tests/core/case_name.h"
#include "tests/support/game_folder_writer.h"

namespace limbrig::formats {
namespace {

using ::testing::ElementsAre;
using testsupport::AttachFormat;
using testsupport::LineEnd;
using testsupport::TempFolder;
using testsupport::WriteAttachFile;
using testsupport::WriteText;

// Line `index` of a file that must read without an error.
std::string LineOf(const std::filesystem::path& file, int index) {
  std::error_code error;
  AttachLine line = ReadAttachLine(file, index, error);
  EXPECT_FALSE(error) << error.message();
  return line.text;
}

struct LineCase {
  const char* what;
  std::string_view text;
  std::vector<std::string_view> lines;  // lines 0, 1, ...; the next index must give ""
};

class AttachLineOfTest : public testing::TestWithParam<LineCase> {};

TEST_P(AttachLineOfTest, SplitsAtEveryKindOfLineEnd) {
  const LineCase& c = GetParam();
  for (std::size_t i = 0; i < c.lines.size(); ++i) {
    EXPECT_EQ(AttachLineOf(c.text, static_cast<int>(i)), c.lines[i]) << "line " << i;
  }
  EXPECT_EQ(AttachLineOf(c.text, static_cast<int>(c.lines.size())), "");
  EXPECT_EQ(AttachLineOf(c.text, 1000), "");
}

// Files are read in pieces: a line end split between two pieces, or a line split anywhere,
// gives the same lines.
TEST_P(AttachLineOfTest, PiecesOfAnySizeGiveTheSameLines) {
  const LineCase& c = GetParam();
  // Sizes from 1 to the whole length put a boundary between pieces at each place in the text. An
  // empty text makes no rounds, as 1 is already more than its length.
  for (std::size_t size = 1; size <= c.text.size(); ++size) {
    for (std::size_t i = 0; i <= c.lines.size(); ++i) {
      AttachLineFinder finder(static_cast<int>(i));
      // substr shortens the last piece, and a false from Feed ends the feeding early. With size 3,
      // "1 2\r\n3 4\r\n" goes in as "1 2", "\r\n3", " 4\r" and "\n", so the second line end is
      // split over two pieces.
      for (std::size_t at = 0; at < c.text.size() && finder.Feed(c.text.substr(at, size));) {
        at += size;
      }
      EXPECT_EQ(finder.Line(), i < c.lines.size() ? c.lines[i] : "")
          << "line " << i << " in pieces of " << size;
    }
  }
}

// \r\n is one line end but \n\r is two, so "1\n\r2" has an empty line in the middle. Spaces go
// from both ends of a line but stay between values: "   1  2   " gives "1  2".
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
                    LineCase{"CrLfCrLf", "\r\n\r\n1 2\r\n", {"", "", "1 2"}},
                    LineCase{"CrCr", "\r\r1 2", {"", "", "1 2"}}, LineCase{"Empty", "", {}}),
    testsupport::CaseName());

TEST(ReadAttachLine, ReadsTheLineAskedFor) {
  TempFolder temp;
  const auto file = temp.path() / "A032.att";
  std::vector<testsupport::AttachLine> lines;
  for (int line = 0; line < 10; ++line) lines.push_back({line, 100 + line});
  WriteAttachFile(file, lines);
  EXPECT_EQ(LineOf(file, 8), "8 108");
  EXPECT_EQ(LineOf(file, 7), "7 107");
  EXPECT_EQ(LineOf(file, 0), "0 100");
  EXPECT_EQ(LineOf(file, 9), "9 109");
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
    EXPECT_EQ(LineOf(file, 0), "1 2");
    EXPECT_EQ(LineOf(file, 2), "5 6");
    EXPECT_EQ(LineOf(file, 3), "");
  }
}

TEST(ReadAttachLine, EmptyFileGivesAnEmptyLine) {
  TempFolder temp;
  WriteText(temp.path() / "empty.att", "");
  EXPECT_EQ(LineOf(temp.path() / "empty.att", 0), "");
}

// A line is read as its first 64 KiB and the rest of it is passed over; the lines after it
// are found as usual.
TEST(ReadAttachLine, LongLineIsCutAtItsLimit) {
  // Four bytes longer than the limit, so `cut` keeps "1 2 " and all but four of the sevens.
  const std::string longValues = "1 2 " + std::string(kMaxAttachLineBytes, '7');
  const std::string cut = longValues.substr(0, kMaxAttachLineBytes);
  // Puts values on either side of the limit: a full limit of spaces pushes "8 9" beyond it, while
  // four spaces fewer let "8 9 " end exactly on it.
  const std::string spaces(kMaxAttachLineBytes, ' ');
  struct Case {
    const char* what;
    std::string text;
    int line;
    std::string expected;
  };
  const Case cases[] = {
      {"long line", longValues + "\r\n3 4\r\n", 0, cut},
      {"line after a long line", longValues + "\r\n3 4\r\n", 1, "3 4"},
      {"line at the limit", cut + "\r\n", 0, cut},
      {"long last line without its end", "5 6\r\n" + longValues, 1, cut},
      // The limit counts the bytes of the file, before the spaces at the ends are removed.
      {"values after the limit", spaces + "8 9\r\n", 0, ""},
      {"values before the limit", spaces.substr(4) + "8 9 " + spaces, 0, "8 9"},
  };
  TempFolder temp;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    WriteText(temp.path() / "B032.att", c.text);
    // EXPECT_EQ would print both strings on a failure, and these can be 64 KiB long; the trace
    // names the case instead.
    EXPECT_TRUE(LineOf(temp.path() / "B032.att", c.line) == c.expected);
    EXPECT_TRUE(AttachLineOf(c.text, c.line) == c.expected);
  }
}

std::vector<Point> AllPairs(std::string_view line) {
  std::vector<Point> pairs;
  while (!line.empty()) {
    const std::optional<Point> pair = NextPair(line);
    if (!pair) {
      // Without a pair the rest must be used up as well, or a caller that loops until the line is
      // empty would never finish.
      EXPECT_TRUE(line.empty()) << "a lone value ends the line";
      break;
    }
    pairs.push_back(*pair);
    // Ends the loop if NextPair should hand out pairs without shortening the line; the 101 pairs
    // then fail the caller's comparison.
    if (pairs.size() > 100) break;
  }
  return pairs;
}

TEST(NextPair, TakesPairsSeparatedByAnyNumberOfSpaces) {
  EXPECT_THAT(AllPairs("12 30 -4 7"), ElementsAre(Point{12, 30}, Point{-4, 7}));
  EXPECT_THAT(AllPairs("12    30  -4       7"), ElementsAre(Point{12, 30}, Point{-4, 7}));
  EXPECT_THAT(AllPairs("5 9"), ElementsAre(Point{5, 9}));
}

TEST(NextPair, LeavesTheRestOfTheLine) {
  std::string_view rest = "10 30  25 30 8 12";
  EXPECT_EQ(NextPair(rest), (Point{10, 30}));
  EXPECT_EQ(rest, "25 30 8 12");
  EXPECT_EQ(NextPair(rest), (Point{25, 30}));
  EXPECT_EQ(rest, "8 12");
  EXPECT_EQ(NextPair(rest), (Point{8, 12}));
  EXPECT_EQ(rest, "");
}

// In "1 2 3" the 3 has no partner, so it gives no point but is still consumed.
TEST(NextPair, LoneValueEndsThePairs) {
  EXPECT_THAT(AllPairs("1 2 3"), ElementsAre(Point{1, 2}));
  EXPECT_THAT(AllPairs("7"), ElementsAre());
  std::string_view rest = "42";
  EXPECT_FALSE(NextPair(rest));
  EXPECT_EQ(rest, "");
}

// A number stops at the first character that cannot belong to it, so "3y4" is 3, and a token that
// starts with no number is 0.
TEST(NextPair, TokensReadAsNumbersFromTheirStart) {
  EXPECT_THAT(AllPairs("abc 5"), ElementsAre(Point{0, 5}));
  EXPECT_THAT(AllPairs("12x 3y4"), ElementsAre(Point{12, 3}));
  EXPECT_THAT(AllPairs("- -"), ElementsAre(Point{0, 0}));
  EXPECT_THAT(AllPairs("-0 +"), ElementsAre(Point{0, 0}));
}

TEST(NextPair, HugeNumbersDoNotOverflow) {
  const std::vector<Point> pairs = AllPairs("99999999999999999999999 1 -99999999999999999999 2");
  ASSERT_EQ(pairs.size(), 2u);
  // Only the partners of the huge numbers are compared: the pairing must hold, while the value a
  // huge number turns into is left open.
  EXPECT_EQ(pairs[0].y, 1);
  EXPECT_EQ(pairs[1].y, 2);
}

TEST(NextPair, EmptyTextGivesNothing) {
  std::string_view rest;
  EXPECT_FALSE(NextPair(rest));
}

}  // namespace
}  // namespace limbrig::formats
