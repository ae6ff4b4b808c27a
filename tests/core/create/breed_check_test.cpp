/*
 * Plants mistakes in a copy of the sample game and checks that CheckBreeds reports each at the
 * right place. The fixture copies the game for every test and offers edits at three levels:
 * attachment lines, decoded sprite frames and raw file bytes. A table of planted cases drives one
 * parameterised test, and separate tests cover the choice of breed codes, folders that cannot be
 * checked and the wording of messages. The untouched copy must give no problems at all, which is
 * what lets the other tests blame everything reported on their own edits.
 */
#include "create/breed_check.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "tests/core/case_name.h"
#include "tests/core/message_print.h"
#include "tests/support/game_folder_writer.h"

namespace limbrig::create {
namespace {

namespace fs = std::filesystem;
using testsupport::Bytes;
using testsupport::Frame;

// The macro must be defined by the build as the path of the sample game.
fs::path SampleGame() { return LIMBRIG_SAMPLE_GAME; }

// The frames of a sprite file as the sample game writes them (packed, in order).
std::vector<Frame> FramesOf(const fs::path& file) {
  // The file starts with a 16-bit frame count, followed by one 8-byte entry per frame: a 32-bit
  // pixel offset, then width and height in 16 bits each, low byte first. Frame 3's entry is thus
  // at 2 + 8 * 3 = 26 and its width at 30.
  const Bytes bytes = testsupport::ReadBytes(file);
  const auto u16 = [&](std::size_t at) {
    return static_cast<std::int16_t>(bytes.at(at) | bytes.at(at + 1) << 8);
  };
  std::vector<Frame> frames(static_cast<std::size_t>(u16(0)));
  for (std::size_t k = 0; k < frames.size(); ++k) {
    const std::size_t entry = 2 + 8 * k;
    // The bytes are widened before the shift, as a high byte of 0x80 or more shifted by 24 in an
    // int could turn negative and spoil the offset.
    const std::size_t offset =
        std::size_t{bytes.at(entry)} | std::size_t{bytes.at(entry + 1)} << 8 |
        std::size_t{bytes.at(entry + 2)} << 16 | std::size_t{bytes.at(entry + 3)} << 24;
    Frame& frame = frames[k];
    frame.width = u16(entry + 4);
    frame.height = u16(entry + 6);
    const auto size = static_cast<std::size_t>(frame.width * frame.height);
    // One byte per pixel, row after row. The offset and size must lie within the file, so frames
    // are to be read before any damage is done to it.
    const auto from = bytes.begin() + static_cast<std::ptrdiff_t>(offset);
    frame.pixels.assign(from, from + static_cast<std::ptrdiff_t>(size));
  }
  return frames;
}

// A frame widened by `columns` transparent columns on its right.
Frame Widened(const Frame& frame, int columns) {
  Frame wide;
  wide.width = static_cast<std::int16_t>(frame.width + columns);
  wide.height = frame.height;
  // The columns go in after each row, since adding them all at the end would shift every later
  // row. A 2 by 2 frame 1 2 / 3 4 widened by one becomes 1 2 0 / 3 4 0.
  for (int y = 0; y < frame.height; ++y) {
    const auto row = frame.pixels.begin() + y * frame.width;
    wide.pixels.insert(wide.pixels.end(), row, row + frame.width);
    wide.pixels.insert(wide.pixels.end(), static_cast<std::size_t>(columns), 0);
  }
  return wide;
}

// A copy of the sample game in a temporary folder, to plant mistakes in.
class BreedCheckTest : public ::testing::Test {
 public:
  // The game is copied afresh for every test, so edits never reach the sample itself or another
  // test. The members are public because the planting functions in the table are not members of
  // the fixture.
  BreedCheckTest() : m_game(m_temp.path() / "Game") {
    fs::copy(SampleGame(), m_game, fs::copy_options::recursive);
  }

  fs::path Data(const std::string& name) const { return m_game / "Body Data" / name; }
  fs::path Image(const std::string& name) const { return m_game / "Images" / name; }

  // Lines are numbered from 0 here, as poses are, while a reported problem numbers them from 1.
  std::vector<std::string> Lines(const std::string& name) const {
    const Bytes bytes = testsupport::ReadBytes(Data(name));
    std::vector<std::string> lines;
    std::string text(bytes.begin(), bytes.end());
    for (std::size_t at = 0; at < text.size();) {
      const std::size_t end = text.find("\r\n", at);
      lines.push_back(text.substr(at, end - at));
      at = end + 2;
    }
    return lines;
  }

  // Ends every line with CR LF, the last one too, which is the form Lines splits.
  void WriteLines(const std::string& name, const std::vector<std::string>& lines) const {
    std::string text;
    for (const std::string& line : lines) text += line + "\r\n";
    testsupport::WriteText(Data(name), text);
  }

  void SetLine(const std::string& name, std::size_t line, const std::string& text) const {
    std::vector<std::string> lines = Lines(name);
    // Throws if the line does not exist, so a mistake cannot fail to be planted unnoticed.
    lines.at(line) = text;
    WriteLines(name, lines);
  }

  // For mistakes in the pictures themselves: the file is written anew from the edited frames, so
  // its frame table follows the change.
  void EditFrames(const std::string& name, const std::function<void(std::vector<Frame>&)>& edit) {
    std::vector<Frame> frames = FramesOf(Image(name));
    edit(frames);
    testsupport::WriteSpriteFile(Image(name), frames);
  }

  // For damage that no list of frames can express, such as a cut file or a false table entry; the
  // bytes not edited stay as they were.
  void EditBytes(const std::string& name, const std::function<void(Bytes&)>& edit) {
    Bytes bytes = testsupport::ReadBytes(Image(name));
    edit(bytes);
    testsupport::WriteBytes(Image(name), bytes);
  }

  // Without codes the whole folder is checked. GameFiles is made anew for each call, so nothing it
  // holds carries over when a test edits the folder and checks again.
  BreedCheckReport Check(const std::vector<std::string>& codes = {}) {
    gamefolder::GameFiles files;
    return CheckBreeds(files, m_game.string(), codes);
  }

  testsupport::TempFolder m_temp;
  fs::path m_game;
};

// ---- What the sample game holds ---------------------------------------------------------------

TEST_F(BreedCheckTest, TheSampleGameChecksClean) {
  const BreedCheckReport report = Check();
  EXPECT_FALSE(report.message);
  EXPECT_EQ(report.codes.size(), 48u);
  // Each problem is reported as its own failure, so a broken sample game shows all its faults in
  // one run.
  for (const BreedProblem& problem : report.problems) {
    ADD_FAILURE() << problem.checkName() << " " << problem.file << ": " << problem.message;
  }
}

// ---- One planted mistake per row ----------------------------------------------------------------

struct Place {
  std::optional<int> line;
  std::optional<int> pose;
  std::optional<int> frame;
  std::optional<FramePoint> point;
};

struct PlantedCase {
  // Becomes part of the test's name, so it must be unique and made of letters and digits only.
  const char* what;
  std::function<void(BreedCheckTest&)> plant;
  BreedCheckKind check;
  int part;
  std::string file;  // relative to the game folder
  Place place;
};

class PlantedMistakeTest : public BreedCheckTest,
                           public ::testing::WithParamInterface<PlantedCase> {};

using T = BreedCheckTest;

// Writes the low byte first. A value of -1 becomes FF FF, which reads back as -1 from a signed
// 16-bit field.
void SetU16(Bytes& bytes, std::size_t at, int value) {
  bytes.at(at) = static_cast<std::uint8_t>(value & 0xFF);
  bytes.at(at + 1) = static_cast<std::uint8_t>((value >> 8) & 0xFF);
}

// Byte positions follow the sprite file's layout. Cutting at 2 + 8 * 7 + 3 leaves entries 0 to 6
// whole and three bytes of entry 7, so frame 7 is the first one damaged. The negative width goes
// to 2 + 8 * 4 + 4, the width field of frame 4. Dropping the file's last byte cuts short only the
// last frame, number 9.
const PlantedCase kPlanted[] = {
    {"AttachmentFileOfThreeLines",
     [](T& t) {
       auto& p = t;
       std::vector<std::string> lines = p.Lines("A032.att");
       lines.resize(3);
       p.WriteLines("A032.att", lines);
     },
     BreedCheckKind::kAttLines,
     1,
     "Body Data/A032.att",
     {4, 3, {}, {}}},
    {"LineOfThreeNumbers",
     [](T& t) { t.SetLine("D032.att", 4, "2 0 2"); },
     BreedCheckKind::kAttValues,
     4,
     "Body Data/D032.att",
     {5, 4, {}, {}}},
    {"BodyLineOfFivePoints",
     [](T& t) { t.SetLine("B032.att", 0, "10 0 4 16 16 16 0 4 20 4"); },
     BreedCheckKind::kAttValues,
     2,
     "Body Data/B032.att",
     {1, 0, {}, {}}},
    {"WordThatIsNoNumber",
     [](T& t) { t.SetLine("F032.att", 1, "2 O 3 9"); },
     BreedCheckKind::kAttValues,
     6,
     "Body Data/F032.att",
     {2, 1, {}, {}}},
    {"JointOutsideItsFrame",
     [](T& t) { t.SetLine("C032.att", 2, "500 -3 2 6"); },
     BreedCheckKind::kPointOutsideFrame,
     3,
     "Body Data/C032.att",
     {3, 2, 2, FramePoint{500, -3}}},
    {"HeadEndPointOutsideTheFramesOfItsSharedLine",
     [](T& t) {
       auto& p = t;
       std::string line = p.Lines("A032.att").at(8);
       p.SetLine("A032.att", 8, line.substr(0, line.find(' ', line.find(' ') + 1)) + " 0 400");
     },
     BreedCheckKind::kPointOutsideFrame,
     1,
     "Body Data/A032.att",
     {9, 8, 8, FramePoint{0, 400}}},
    {"HeadFileOfTwentyFiveFrames",
     [](T& t) { t.EditFrames("A032.spr", [](auto& frames) { frames.pop_back(); }); },
     BreedCheckKind::kFrameCount,
     1,
     "Images/A032.spr",
     {{}, 25, 25, {}}},
    {"TruncatedFile",
     [](T& t) { t.EditBytes("G032.spr", [](Bytes& b) { b.resize(b.size() - 1); }); },
     BreedCheckKind::kFrameDamaged,
     7,
     "Images/G032.spr",
     {{}, 9, 9, {}}},
    {"FileCutInItsFrameTable",
     [](T& t) { t.EditBytes("B032.spr", [](Bytes& b) { b.resize(2 + 8 * 7 + 3); }); },
     BreedCheckKind::kFrameDamaged,
     2,
     "Images/B032.spr",
     {{}, 7, 7, {}}},
    {"NegativeWidth",
     [](T& t) { t.EditBytes("I032.spr", [](Bytes& b) { SetU16(b, 2 + 8 * 4 + 4, -1); }); },
     BreedCheckKind::kFrameDamaged,
     9,
     "Images/I032.spr",
     {{}, 4, 4, {}}},
    {"FramesOutOfOrder",
     [](T& t) {
       t.EditBytes("L032.spr", [](Bytes& b) {
         // Frame 3's entry points at frame 2's pixels: both frames show frame 2's picture.
         for (std::size_t i = 0; i < 4; ++i) b.at(2 + 8 * 3 + i) = b.at(2 + 8 * 2 + i);
       });
     },
     BreedCheckKind::kFrameLayout,
     12,
     "Images/L032.spr",
     {{}, 3, 3, {}}},
    {"WidthNotAMultipleOfFour",
     [](T& t) {
       // The sample's widths are multiples of four, so one more column is enough to break the
       // rule.
       t.EditFrames("J032.spr", [](auto& frames) { frames.at(5) = Widened(frames.at(5), 1); });
     },
     BreedCheckKind::kFrameWidth,
     10,
     "Images/J032.spr",
     {{}, 5, 5, {}}},
    {"ClosedEyesOfAnotherSize",
     [](T& t) {
       // Frame 16 is the closed-eyed twin of frame 3. Four columns keep its width a multiple of
       // four, so that only the difference in size is wrong.
       t.EditFrames("A032.spr", [](auto& frames) { frames.at(16) = Widened(frames.at(16), 4); });
     },
     BreedCheckKind::kEyesClosedSize,
     1,
     "Images/A032.spr",
     {{}, 16, 16, {}}},
    {"ReservedColour",
     [](T& t) {
       t.EditFrames("K032.spr", [](auto& frames) {
         Frame& frame = frames.at(7);
         // Index 2 * width + 1 is row 2, column 1, which the report gives as x 1, y 2.
         frame.pixels.at(static_cast<std::size_t>(2 * frame.width + 1)) = 250;
       });
     },
     BreedCheckKind::kReservedColour,
     11,
     "Images/K032.spr",
     {{}, 7, 7, FramePoint{1, 2}}},
    {"AttachmentFileWithoutSpriteFile",
     [](T& t) { fs::remove(t.Image("E032.spr")); },
     BreedCheckKind::kMissingFile,
     5,
     "Body Data/E032.att",
     {}},
    {"SpriteFileWithoutAttachmentFile",
     [](T& t) { fs::remove(t.Data("H032.att")); },
     BreedCheckKind::kMissingFile,
     8,
     "Images/H032.spr",
     {}},
};

// Each row plants one mistake in breed 032: the check finds it, names the file and the place,
// and finds nothing in any other file.
TEST_P(PlantedMistakeTest, IsFoundWithItsFileAndPlace) {
  const PlantedCase& c = GetParam();
  c.plant(*this);
  const BreedCheckReport report = Check();
  const auto found = std::find_if(report.problems.begin(), report.problems.end(), [&](auto& p) {
    // Of a kind found in several frames, the row's own.
    return p.check == c.check && (!c.place.frame || p.frame == c.place.frame);
  });
  ASSERT_NE(found, report.problems.end()) << "no " << InfoOf(c.check).name;
  EXPECT_EQ(found->code, "032");
  EXPECT_EQ(found->part, c.part);
  EXPECT_EQ(found->file, c.file);
  EXPECT_EQ(found->line, c.place.line);
  EXPECT_EQ(found->pose, c.place.pose);
  EXPECT_EQ(found->frame, c.place.frame);
  EXPECT_EQ(found->point, c.place.point);
  EXPECT_FALSE(found->message.empty());
  // One mistake may cause further problems, but they must all name the same file.
  for (const BreedProblem& problem : report.problems) {
    EXPECT_EQ(problem.file, c.file) << problem.checkName() << ": " << problem.message;
  }
}

INSTANTIATE_TEST_SUITE_P(Mistakes, PlantedMistakeTest, ::testing::ValuesIn(kPlanted),
                         testsupport::CaseName());

// ---- Codes, folders and messages
// -----------------------------------------------------------------

TEST_F(BreedCheckTest, CodesAskedForAreCheckedAloneAndACodeWithoutFilesIsSaidSo) {
  // A mistake in a breed that is not asked for, which must stay out of the report.
  SetLine("D002.att", 0, "1");
  const BreedCheckReport report = Check({"032", "039"});
  EXPECT_EQ(report.codes, (std::vector<std::string>{"032", "039"}));
  ASSERT_EQ(report.problems.size(), 1u);
  EXPECT_EQ(report.problems[0].check, BreedCheckKind::kNoFiles);
  EXPECT_EQ(report.problems[0].code, "039");
  // Part 0 stands for the breed as a whole, as no single part is at fault.
  EXPECT_EQ(report.problems[0].part, 0);
}

TEST_F(BreedCheckTest, FolderThatCannotBeCheckedSaysWhy) {
  // The folders go one after another without being put back. Images is still missing when the
  // body-data message is expected, so that folder has to be looked for first, and the game folder
  // itself before both.
  fs::remove_all(m_game / "Images");
  EXPECT_EQ(Check().message->text,
            "The game folder has no Images folder, so it holds no sprite files to check.");
  fs::remove_all(m_game / "Body Data");
  EXPECT_EQ(Check().message->text,
            "The game folder has no body-data folder (Body Data, Bodyda~1 or Bodydata), so it "
            "holds no attachment files to check.");
  fs::remove_all(m_game);
  EXPECT_TRUE(
      Check().message->text.starts_with("The Creatures path you have entered is incorrect."));
}

TEST_F(BreedCheckTest, MessagesSayWhatIsWrongWithTheNumbers) {
  SetLine("D032.att", 4, "2 0 2");
  SetLine("C032.att", 2, "500 -3 2 6");
  EditBytes("G032.spr", [](Bytes& b) { b.resize(b.size() - 1); });
  const BreedCheckReport report = Check({"032"});
  std::vector<std::string> messages;
  for (const BreedProblem& problem : report.problems) messages.push_back(problem.message);
  // Looks for a message by its start, wherever it stands in the report, so the test depends
  // neither on the order of problems nor on the numbers that follow "pixels (".
  const auto has = [&](const std::string& start) {
    return std::any_of(messages.begin(), messages.end(),
                       [&](const std::string& m) { return m.starts_with(start); });
  };
  EXPECT_TRUE(
      has("the line holds 3 numbers, not 4: the Left foot is not joined; a Left leg line "
          "holds two points (x y): its own joint, then where the Left foot joins."));
  EXPECT_TRUE(
      has("the point 500, -3 the Left hip's own joint lies outside frame 2 of "
          "Images/C032.spr"));
  EXPECT_TRUE(has("the frame's pixels ("));
}

// A line without fault gives no text. Otherwise the count of numbers decides what is lost: three
// numbers on a leg line hold one whole point, its own joint, so only the foot is lost, while one
// number holds none and the leg itself goes.
TEST(AttachLineFault, SaysWhatACreateLosesByIt) {
  struct Case {
    int part;
    std::string_view line;
    std::optional<std::string> fault;
  };
  // The words are stricter than NextPair's: "+8" is refused, and the range is that of a signed
  // 16-bit number, so -32768 passes and 32768 does not. A tab does not separate words, so "2\t0 2
  // 1" counts as three, and a wrong count is reported before a bad word.
  const Case cases[] = {
      {4, "2 0 2 8", std::nullopt},
      {4, "2 0 2", "holds 3 numbers, not 4: the Left foot is not joined"},
      {4, "2", "holds 1 number, not 4: the Left leg is not joined"},
      {5, "2 0", "holds 2 numbers, not 4"},
      {5, "2 0 1 1 7", "holds 5 numbers, not 4"},
      {2, "", "holds 0 numbers, not 12: nothing is joined to the Body"},
      {2, "1 2 3 4 5",
       "holds 5 numbers, not 12: the Right hip, Left shoulder and Right shoulder are not joined"},
      {1, "2 0 2 +8", "holds '+8', which is not a whole number from -32768 to 32767"},
      {1, "2 0 2 32768", "holds '32768', which is not a whole number from -32768 to 32767"},
      {1, "2 0 2 -32768", std::nullopt},
      {1, "2\t0 2 1", "holds 3 numbers, not 4"},
  };
  for (const Case& c : cases) EXPECT_EQ(AttachLineFault(c.part, c.line), c.fault) << c.line;
}

}  // namespace
}  // namespace limbrig::create
