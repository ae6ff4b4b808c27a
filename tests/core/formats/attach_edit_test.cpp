/*
 * Checks edits to coordinate pairs inside text lines that must leave all other bytes as written.
 * RewriteLinePairs changes numbers within one line, and RewriteAttachLine does so for one line of
 * a whole text, chosen by a zero-based index. WrittenPairs and FindAttachLine report where pairs
 * and lines are; they are compared with NextPair and AttachLineOf, so that an edit lands on the
 * same data a load would read. An edit that cannot be made returns nothing instead of a partly
 * changed text.
 */
#include "formats/attach_edit.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "tests/core/case_name.h"

namespace limbrig::formats {
namespace {

using ::testing::ElementsAre;

struct RewriteCase {
  const char* what;
  std::string_view line;
  std::vector<PairChange> changes;
  std::optional<std::string_view> rewritten;  // nothing: the line cannot take the change
};

class RewriteLinePairsTest : public testing::TestWithParam<RewriteCase> {};

TEST_P(RewriteLinePairsTest, ChangesOnlyTheNumbersOfTheNamedPairs) {
  const RewriteCase& c = GetParam();
  const std::optional<std::string> got = RewriteLinePairs(c.line, c.changes);
  // Stops here when only one side has a value, so the dereferences below are reached only with
  // both present.
  ASSERT_EQ(got.has_value(), c.rewritten.has_value()) << got.value_or("(nothing)");
  if (!got) return;
  EXPECT_EQ(*got, *c.rewritten);
  // The rewritten line reads back as the new points, the other pairs as they were.
  const std::vector<WrittenPair> before = WrittenPairs(c.line);
  const std::vector<WrittenPair> after = WrittenPairs(*got);
  ASSERT_EQ(after.size(), before.size());
  for (std::size_t i = 0; i < after.size(); ++i) {
    Point expected = before[i].point;
    // The loop runs on after a match, so the last change to a pair decides: {8, 8} followed by {9,
    // 9} on pair 0 expects {9, 9}.
    for (const PairChange& change : c.changes) {
      if (change.pair == static_cast<int>(i)) expected = change.to;
    }
    EXPECT_EQ(after[i].point, expected) << "pair " << i;
  }
}

// Values are handled one by one: in "+5 +6" changed to {7, 6}, the first word becomes "7", while
// "+6" already equals 6 and keeps its sign. Only the number at the start of a word is replaced, so
// "12px" becomes "7px". The refusals cover a pair that is absent or incomplete, a word without
// digits, and a new value such as 32768, one above the 16-bit maximum. An empty list of changes
// succeeds and returns the line untouched.
INSTANTIATE_TEST_SUITE_P(
    Lines, RewriteLinePairsTest,
    testing::Values(
        RewriteCase{"first_pair", "10 35 31 41 ", {{0, {12, 30}}}, "12 30 31 41 "},
        RewriteCase{"second_pair", "10 35 31 41", {{1, {-4, 7}}}, "10 35 -4 7"},
        RewriteCase{"longer_and_shorter_numbers", "1 2 3 4", {{0, {-1000, 25}}}, "-1000 25 3 4"},
        RewriteCase{
            "spaces_and_tab_kept", "  10   35\t 31  41   ", {{1, {9, 8}}}, "  10   35\t 9  8   "},
        RewriteCase{"trailing_text_kept", "4 6 14 3 ; hand", {{1, {20, 21}}}, "4 6 20 21 ; hand"},
        RewriteCase{"text_in_a_word_kept", "12px 30px 5 9", {{0, {7, 8}}}, "7px 8px 5 9"},
        RewriteCase{"plus_sign_replaced", "+5 +6 1 1", {{0, {7, 6}}}, "7 +6 1 1"},
        RewriteCase{"same_value_left_as_written", "05 -0 1 1", {{0, {5, 0}}}, "05 -0 1 1"},
        RewriteCase{"several_changes_in_order",
                    "1 2 3 4 5 6",
                    {{2, {50, 60}}, {0, {10, 20}}},
                    "10 20 3 4 50 60"},
        RewriteCase{
            "later_change_of_a_pair_wins", "1 2 3 4", {{0, {8, 8}}, {0, {9, 9}}}, "9 9 3 4"},
        RewriteCase{"limits_of_a_value", "0 0", {{0, {-32768, 32767}}}, "-32768 32767"},
        RewriteCase{"no_change_at_all", "1 2 3 4", {}, "1 2 3 4"},
        RewriteCase{"pair_not_on_the_line", "10 35", {{1, {1, 1}}}, std::nullopt},
        RewriteCase{"value_without_partner", "10 35 31", {{1, {1, 1}}}, std::nullopt},
        RewriteCase{"word_that_is_no_number", "x 35 31 41", {{0, {1, 1}}}, std::nullopt},
        RewriteCase{"sign_without_digits", "- 35 31 41", {{0, {1, 1}}}, std::nullopt},
        RewriteCase{"value_beyond_16_bits", "1 2", {{0, {32768, 0}}}, std::nullopt},
        RewriteCase{"negative_pair", "1 2", {{-1, {0, 0}}}, std::nullopt},
        RewriteCase{"empty_line", "", {{0, {1, 1}}}, std::nullopt}),
    testsupport::CaseName{});

TEST(WrittenPairsTest, ReadsAsTheLoaderDoesAndTellsWhichPairsHoldNumbers) {
  // Nine words make four pairs and leave the final 1 without a partner, so it is not reported. The
  // word "x" reads as 0 but clears the numbers flag, whereas 99999 is capped at 32767 and still
  // counts as a number.
  const std::vector<WrittenPair> pairs = WrittenPairs("  12 30  -4 7 x 3 99999 5 1");
  ASSERT_EQ(pairs.size(), 4u);
  EXPECT_EQ(pairs[0].point, (Point{12, 30}));
  EXPECT_EQ(pairs[1].point, (Point{-4, 7}));
  EXPECT_EQ(pairs[2].point, (Point{0, 3}));
  EXPECT_FALSE(pairs[2].numbers);
  EXPECT_EQ(pairs[3].point, (Point{32767, 5}));
  EXPECT_TRUE(pairs[3].numbers);

  // The same pairs NextPair takes off the trimmed line.
  std::string_view rest = "12 30  -4 7 x 3 99999 5 1";
  std::vector<Point> read;
  while (!rest.empty()) {
    // NextPair shortens rest on each call. For the lone 1 at the end it must use up the text yet
    // return nothing, or the loop would not end with four points.
    if (const std::optional<Point> point = NextPair(rest)) read.push_back(*point);
  }
  ASSERT_EQ(read.size(), pairs.size());
  for (std::size_t i = 0; i < read.size(); ++i) EXPECT_EQ(read[i], pairs[i].point);
}

// Here index picks the line, counted from 0; the pair changed is the first one on that line in
// every case.
struct FileCase {
  const char* what;
  std::string_view text;
  int index;
  std::optional<std::string_view> rewritten;
};

class RewriteAttachLineTest : public testing::TestWithParam<FileCase> {};

TEST_P(RewriteAttachLineTest, KeepsEveryOtherByteAndEachLineEnd) {
  const FileCase& c = GetParam();
  const PairChange change{0, {77, 88}};
  // The braces pass a pointer and a count of one, so change has to stay alive during the call.
  const std::optional<std::string> got = RewriteAttachLine(c.text, c.index, {&change, 1});
  ASSERT_EQ(got.has_value(), c.rewritten.has_value()) << got.value_or("(nothing)");
  if (got) {
    EXPECT_EQ(*got, *c.rewritten);
  }
}

// CR LF, a lone LF and a lone CR each end one line, so in "mixed_ends" index 3 reaches "7 8".
// Empty lines take an index too: two of them put "1 2" at index 2. A line end at the end of the
// text opens no further line, which is why index 2 of a two-line file gives nothing. An empty line
// can be found but holds no pair to change.
INSTANTIATE_TEST_SUITE_P(
    Files, RewriteAttachLineTest,
    testing::Values(FileCase{"crlf", "1 2 \r\n3 4 \r\n5 6 \r\n", 1, "1 2 \r\n77 88 \r\n5 6 \r\n"},
                    FileCase{"lf", "1 2\n3 4\n5 6\n", 2, "1 2\n3 4\n77 88\n"},
                    FileCase{"lone_cr", "1 2\r3 4\r", 0, "77 88\r3 4\r"},
                    FileCase{"mixed_ends", "1 2\r\n3 4\n5 6\r7 8", 3, "1 2\r\n3 4\n5 6\r77 88"},
                    FileCase{"last_line_without_end", "1 2\r\n3 4", 1, "1 2\r\n77 88"},
                    FileCase{"empty_lines_counted", "\r\n\n1 2\r\n", 2, "\r\n\n77 88\r\n"},
                    FileCase{"cr_lf_is_one_end_not_two", "1 2\r\n3 4\r\n", 1, "1 2\r\n77 88\r\n"},
                    FileCase{"no_such_line", "1 2\r\n3 4\r\n", 2, std::nullopt},
                    FileCase{"empty_line", "1 2\r\n\r\n5 6\r\n", 1, std::nullopt},
                    FileCase{"empty_file", "", 0, std::nullopt},
                    FileCase{"negative_index", "1 2\r\n", -1, std::nullopt}),
    testsupport::CaseName{});

TEST(RewriteAttachLineTest, ALineTheLoaderCutsShortIsNotRewritten) {
  std::string text = "1 2 ";
  text.append(kMaxAttachLineBytes, ' ');
  text += "\r\n3 4\r\n";
  const PairChange change{0, {5, 5}};
  EXPECT_FALSE(RewriteAttachLine(text, 0, {&change, 1}));
  EXPECT_TRUE(RewriteAttachLine(text, 1, {&change, 1}));
}

TEST(FindAttachLineTest, FindsTheLinesTheLoaderReads) {
  // Each of the three kinds of line end appears, and the closing one starts no fifth line, so
  // index 4 finds nothing.
  const std::string_view text = "a\r\nb\nc\rd\r\n";
  for (int index = 0; index < 4; ++index) {
    const std::optional<LineSpan> span = FindAttachLine(text, index);
    ASSERT_TRUE(span) << index;
    EXPECT_EQ(text.substr(span->begin, span->Size()), AttachLineOf(text, index)) << index;
  }
  EXPECT_FALSE(FindAttachLine(text, 4));
}

}  // namespace
}  // namespace limbrig::formats
