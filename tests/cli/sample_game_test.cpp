// The sample game the build generates: laid out like an installation, every pose and age
// renders without a warning, and its outline is the colour that trimming removes.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "tests/cli/render_runner.h"
#include "tests/support/game_folder_writer.h"

namespace limbrig::clitest {
namespace {

namespace fs = std::filesystem;
using testsupport::ReadBytes;

constexpr std::uint8_t kOutline = 12;
const std::vector<std::string> kMonikers{"ABCD", "KT5W", "GR3N"};

// Gives 4 x 4 x 3 = 48 codes, "000" to "532", each a sex, an age and a breed digit. A part letter
// in front makes a file name, such as A032.
std::vector<std::string> BreedCodes() {
  std::vector<std::string> codes;
  for (const char sex : {'0', '1', '4', '5'}) {
    for (const char age : {'0', '1', '2', '3'}) {
      for (const char breed : {'0', '1', '2'}) codes.push_back({sex, age, breed});
    }
  }
  return codes;
}

struct SpriteEntry {
  std::uint32_t offset;
  int width;
  int height;
};

// The table is a 2-byte frame count, then 8 bytes per frame: a 4-byte offset, a width and a
// height. Frame 1 thus has its offset at 10, its width at 14 and its height at 16. The sizes are
// read as signed, and a table cut short throws from the number readers.
std::vector<SpriteEntry> EntriesOf(const Bytes& spr) {
  std::vector<SpriteEntry> entries;
  for (std::size_t k = 0; k < U16At(spr, 0); ++k) {
    entries.push_back({U32At(spr, 2 + 8 * k), static_cast<std::int16_t>(U16At(spr, 6 + 8 * k)),
                       static_cast<std::int16_t>(U16At(spr, 8 + 8 * k))});
  }
  return entries;
}

// Checks a sprite file's frame table against its length; returns the frames.
std::vector<SpriteEntry> CheckedEntries(const fs::path& file, std::size_t frames) {
  const Bytes spr = ReadBytes(file);
  const std::vector<SpriteEntry> entries = EntriesOf(spr);
  EXPECT_EQ(entries.size(), frames) << file;
  // Frames must follow the table and each other without gaps, one byte per pixel. Ten frames put
  // the first at 2 + 80 = 82; if it is 32 by 40, the second starts at 1362. The last end must be
  // the file's length.
  std::size_t end = 2 + 8 * entries.size();
  for (const SpriteEntry& e : entries) {
    EXPECT_EQ(e.offset, end) << file;
    EXPECT_EQ(e.width % 4, 0) << file << " frame width " << e.width;
    EXPECT_GT(e.height, 0) << file;
    end += static_cast<std::size_t>(e.width * e.height);
  }
  EXPECT_EQ(spr.size(), end) << file;
  return entries;
}

std::vector<std::string> Lines(const fs::path& file) {
  const Bytes bytes = ReadBytes(file);
  const std::string text(bytes.begin(), bytes.end());
  std::vector<std::string> lines;
  for (std::size_t start = 0; start < text.size();) {
    const std::size_t end = text.find("\r\n", start);
    if (end == std::string::npos) {
      // ADD_FAILURE is used because the ASSERT macros return without a value and cannot stand in a
      // function that returns one. The lines read so far are still returned.
      ADD_FAILURE() << file << " ends without CR LF";
      break;
    }
    lines.push_back(text.substr(start, end - start));
    start = end + 2;
  }
  return lines;
}

// Reading stops at the first word that is not a number, so stray text shows up as a wrong count in
// the caller.
std::vector<int> Numbers(const std::string& line) {
  std::istringstream in(line);
  std::vector<int> numbers;
  for (int n = 0; in >> n;) numbers.push_back(n);
  return numbers;
}

TEST(SampleGame, TheRendererNamesTheGameOfItsBuildTree) {
  const RunResult run = RunRender({"--sample-game"});
  EXPECT_EQ(run.exitCode, 0) << run.err;
  ASSERT_FALSE(run.out.empty());
  EXPECT_EQ(run.out.back(), '\n');
  const fs::path printed = run.out.substr(0, run.out.size() - 1);
  EXPECT_TRUE(printed.is_absolute()) << printed;
  // Compares the folders themselves, not their spelling, so a path through a symbolic link also
  // passes.
  EXPECT_TRUE(fs::equivalent(printed, SampleGame())) << printed;
}

TEST(SampleGame, IsLaidOutLikeAnInstallation) {
  const fs::path game = SampleGame();
  for (const std::string& code : BreedCodes()) {
    for (int part = 1; part <= 12; ++part) {
      const std::string name = std::string(1, static_cast<char>('A' + part - 1)) + code;
      const std::vector<std::string> lines = Lines(game / "Body Data" / (name + ".att"));
      ASSERT_EQ(lines.size(), 10u) << name;
      // Lines of part 2 hold six pairs of numbers, those of the other parts two.
      const std::size_t values = part == 2 ? 12 : 4;
      for (const std::string& line : lines) {
        EXPECT_TRUE(line.ends_with(" ")) << name << ": [" << line << "]";
        EXPECT_EQ(line.find("  "), std::string::npos) << name << ": [" << line << "]";
        EXPECT_EQ(Numbers(line).size(), values) << name << ": [" << line << "]";
        if (part == 2) {
          EXPECT_TRUE(line.ends_with(" 0 0 ")) << name << ": the tail point";
        }
      }
      // Part 1 has a frame for each of the head poses 0 to 25, the other parts one for each of the
      // poses 0 to 9.
      CheckedEntries(game / "Images" / (name + ".spr"), part == 1 ? 26 : 10);
    }
  }
  for (const std::string& moniker : kMonikers) {
    // 136 is the 26 frames of part 1 plus 10 for each of the 11 other parts.
    CheckedEntries(game / "Images" / (moniker + ".spr"), 136);
  }
}

TEST(SampleGame, AdultFramesHaveTheSizesOfARealInstallation) {
  const fs::path images = SampleGame() / "Images";
  const std::vector<SpriteEntry> head = EntriesOf(ReadBytes(images / "A032.spr"));
  for (const int side : {0, 1, 2, 3, 4, 5, 6, 7}) {
    // Frame 8 must be 8 to 12 pixels wider than each of frames 0 to 7. A missing frame makes at()
    // throw, which fails the test.
    const int wider = head.at(8).width - head.at(static_cast<std::size_t>(side)).width;
    EXPECT_GE(wider, 8) << "head pose " << side;
    EXPECT_LE(wider, 12) << "head pose " << side;
  }
  for (const auto& [file, low, high] :
       std::vector<std::tuple<std::string, int, int>>{{"A032.spr", 32, 52}, {"B032.spr", 28, 48}}) {
    // Both sides of every frame must lie within the bounds, so the shorter is held against the low
    // one and the longer against the high one.
    for (const SpriteEntry& e : EntriesOf(ReadBytes(images / file))) {
      EXPECT_GE(std::min(e.width, e.height), low) << file;
      EXPECT_LE(std::max(e.width, e.height), high) << file;
    }
  }
  for (const char letter : std::string("CDEFGHIJKL")) {
    for (const SpriteEntry& e : EntriesOf(ReadBytes(images / (letter + std::string("032.spr"))))) {
      // Only the longer side is bounded for these parts, so a thin frame of 8 by 20 passes.
      EXPECT_GE(std::max(e.width, e.height), 12) << letter;
      EXPECT_LE(std::max(e.width, e.height), 24) << letter;
    }
  }
}

// In file order: head, body, legs, arms, tail; numbered 1 to 5 so that reading by sequence
// number would swap the arms and the legs.
TEST(SampleGame, GenomesHoldAppearanceGenesAfterAHeader) {
  for (const std::string& moniker : kMonikers) {
    const Bytes genome = ReadBytes(SampleGame() / "Genetics" / (moniker + ".gen"));
    const Bytes key{'g', 'e', 'n', 'e', 2, 2};
    std::vector<std::pair<int, int>> sequenceAndPart;
    // The search resumes one byte after each match, so it needs no gene lengths and finds every
    // occurrence of the key in file order.
    for (auto at = std::search(genome.begin(), genome.end(), key.begin(), key.end());
         at != genome.end(); at = std::search(at + 1, genome.end(), key.begin(), key.end())) {
      ASSERT_LE(at + 12, genome.end());
      sequenceAndPart.emplace_back(at[6], at[10]);
    }
    EXPECT_EQ(sequenceAndPart,
              (std::vector<std::pair<int, int>>{{1, 0}, {2, 1}, {3, 2}, {4, 3}, {5, 4}}))
        << moniker;
    // Without a header the file would begin directly with the 'g' of a gene marker.
    EXPECT_NE(genome.front(), 'g') << moniker << " has a header";
    EXPECT_EQ(Bytes(genome.end() - 4, genome.end()), (Bytes{'g', 'e', 'n', 'd'}));
  }
}

// The multiplication sign takes two bytes in UTF-8, hence the 2. From "40×52" this returns "52";
// std::stoi in the caller ignores text that follows the digits.
std::string Height(const std::string& sizeLine) {
  return sizeLine.substr(sizeLine.find("\u00D7") + 2);
}

// All pictures are made by one renderer process from a batch file: 2 x 2 x 4 x 3 x 10 = 480 lines
// for the poses, 16 for the further head poses, 3 for the monikers and 2 for the fallbacks, 501 in
// all. They share one output name, since only the printed text is checked.
TEST(SampleGame, EveryPoseOfEveryCreatureRendersWithoutWarnings) {
  const testsupport::TempFolder temp;
  std::string batch;
  int lines = 0;
  const std::string game = "'" + SampleGame().string() + "'";
  for (const char* sex : {"", "--female "}) {
    for (const char* species : {"norn", "grendel"}) {
      for (const char* age : {"baby", "child", "adolescent", "adult"}) {
        for (int breed = 0; breed <= 2; ++breed) {
          for (int pose = 0; pose <= 9; ++pose) {
            batch += std::string(sex) + "--species " + species + " --age " + age;
            for (int part = 1; part <= 12; ++part) {
              batch += " --pose " + std::to_string(part) + "=" + std::to_string(pose);
            }
            batch += " " + game + " " + std::to_string(breed) + " out.spr\n";
            ++lines;
          }
        }
      }
    }
  }
  // Only the head has poses above 9, so these are tried apart from the loop that gives all twelve
  // parts the same pose.
  for (int head = 10; head <= 25; ++head) {
    batch += "--pose head=" + std::to_string(head) + " " + game + " 1 out.spr\n";
    ++lines;
  }
  for (const std::string& moniker : kMonikers) {
    batch += game + " " + moniker + " out.spr\n";
    ++lines;
  }
  // Seniors and breeds above 2 fall back on the files that are there.
  batch += "--age senior --female --species grendel " + game + " 9 out.spr\n";
  batch += "--age 6 " + game + " ABCD out.spr\n";
  lines += 2;
  testsupport::WriteText(temp.path() / "all.txt", batch);
  RunOptions options;
  options.workingFolder = temp.path();
  const RunResult run = RunRender({"--batch", "all.txt"}, options);
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_EQ(run.err, "");
  // Each batch line must print exactly one line, so a job that is skipped or prints more changes
  // the count.
  EXPECT_EQ(std::count(run.out.begin(), run.out.end(), '\n'), lines);
  EXPECT_EQ(run.out.find("(No image)"), std::string::npos);
}

TEST(SampleGame, ABabyIsClearlySmallerThanAnAdult) {
  const testsupport::TempFolder temp;
  std::vector<int> heights;
  for (const char* age : {"baby", "child", "adolescent", "adult"}) {
    const RunResult run =
        RunRender({"--age", age, SampleGame().string(), "0", (temp.path() / "a.spr").string()});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    heights.push_back(std::stoi(Height(run.out)));
  }
  EXPECT_TRUE(std::is_sorted(heights.begin(), heights.end()));
  // The baby must be under 70 percent of the adult's height, in whole numbers: 40 against 60
  // passes as 400 < 420, while 42 against 60 fails. The sorted check alone would accept equal
  // heights.
  EXPECT_LT(heights.front() * 10, heights.back() * 7) << heights.front() << " " << heights.back();
}

TEST(SampleGame, TrimmingTheOutlineColourRemovesEveryOutlinePixel) {
  const testsupport::TempFolder temp;
  std::vector<std::string> args;
  for (int part = 1; part <= 12; ++part) {
    args.insert(args.end(), {"--trim", std::to_string(part) + "=" + std::to_string(kOutline)});
  }
  args.insert(args.end(), {"--pose", "body=1", "--pose", "head=2"});
  // The untrimmed run shows that the outline colour is really there, without which a count of zero
  // after trimming would prove nothing. It gets none of the options above, poses included. Both
  // runs write the same file, so each picture is decoded before the next run.
  for (const bool trimmed : {false, true}) {
    std::vector<std::string> run = trimmed ? args : std::vector<std::string>{};
    run.insert(run.end(), {SampleGame().string(), "2", (temp.path() / "trim.png").string()});
    ASSERT_EQ(RunRender(run).exitCode, 0);
    const DecodedPng png = DecodePng(ReadBytes(temp.path() / "trim.png"));
    ASSERT_TRUE(png.ok);
    // Counts bytes as pixels, which relies on the picture having 8 bits per pixel.
    const auto outline = std::count(png.pixels.begin(), png.pixels.end(), kOutline);
    const auto transparent = std::count(png.pixels.begin(), png.pixels.end(), 0);
    if (trimmed) {
      EXPECT_EQ(outline, 0);
      // An empty picture would have no outline either, so more than a tenth of the pixels must
      // still be drawn.
      EXPECT_LT(transparent, static_cast<long>(png.pixels.size()) * 9 / 10);
    } else {
      EXPECT_GT(outline, 200);
    }
  }
}

}  // namespace
}  // namespace limbrig::clitest
