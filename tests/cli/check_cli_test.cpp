// limbrig-render --check: the sample game checks clean; copies of it with planted mistakes give
// one line (or one JSON object) per problem and exit with 4; folders that cannot be checked and
// misused words exit with 1 and 2.

#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

#include "tests/cli/render_runner.h"
#include "tests/support/game_folder_writer.h"

namespace limbrig::clitest {
namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;

// Runs --check and --list through RunRender and compares exit codes and printed text with fixed
// expectations. Two tests need only the sample game itself; the others share a fixture that copies
// the game to a temporary folder and spoils two files of code 032, one attachment line and the
// tail of one sprite file. GoogleTest builds the fixture anew for each test, so a test may delete
// folders from its copy without touching the sample or its neighbours. The line, pose and frame
// numbers expected further down all follow from those two edits.
TEST(CheckCli, TheSampleGameChecksClean) {
  const RunResult run = RunRender({"--check", SampleGame().string()});
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(run.out, "Checked 48 breeds: no problems found.\n");
  EXPECT_EQ(run.err, "");
}

// Both planted mistakes belong to code 032, one in a D file (part 4) and one in a G file (part 7).
// Changing either edit changes the messages, counts and JSON values in the tests below.
class CheckCliCopy : public ::testing::Test {
 protected:
  // m_game is built from m_temp's path, which works because m_temp is declared first and members
  // are initialised in declaration order.
  CheckCliCopy() : m_game(m_temp.path() / "Creatures") {
    fs::copy(SampleGame(), m_game, fs::copy_options::recursive);
    // The left leg's fifth line loses a number; the right leg's file is cut short.
    const fs::path leg = m_game / "Body Data" / "D032.att";
    const Bytes bytes = testsupport::ReadBytes(leg);
    std::string text(bytes.begin(), bytes.end());
    std::size_t start = 0;
    for (int line = 0; line < 4; ++line) start = text.find("\r\n", start) + 2;
    // Only the text before the CRLF is replaced. The line keeps its ending and the later lines
    // keep their numbers, leaving three numbers where a leg line needs four.
    text.replace(start, text.find("\r\n", start) - start, "2 0 2");
    testsupport::WriteText(leg, text);
    const fs::path rightLeg = m_game / "Images" / "G032.spr";
    Bytes sprite = testsupport::ReadBytes(rightLeg);
    // One missing byte is enough: the pixels of the frame at the end of the file, frame 9, then
    // run past the end, while the earlier frames stay whole.
    sprite.pop_back();
    testsupport::WriteBytes(rightLeg, sprite);
  }

  testsupport::TempFolder m_temp;
  fs::path m_game;
};

TEST_F(CheckCliCopy, GivesOneLinePerProblemAndExitsWithFour) {
  const RunResult run = RunRender({"--check", m_game.string(), "032"});
  EXPECT_EQ(run.exitCode, 4) << run.err;
  // Read from the copy after the constructor has cut it, so it is the shortened size that the
  // message must quote.
  const std::string size = std::to_string(fs::file_size(m_game / "Images" / "G032.spr"));
  // Splits at each newline and drops it, so the text "a\nb\n" gives two entries and no empty third
  // one.
  const std::vector<std::string> lines = [&] {
    std::vector<std::string> split;
    for (std::size_t at = 0; at < run.out.size();) {
      const std::size_t end = run.out.find('\n', at);
      split.push_back(run.out.substr(at, end - at));
      at = end + 1;
    }
    return split;
  }();
  ASSERT_EQ(lines.size(), 3u) << run.out;
  EXPECT_EQ(lines[0],
            "error att-values 032 Left leg Body Data/D032.att line 5, pose 4: the line holds 3 "
            "numbers, not 4: the Left foot is not joined; a Left leg line holds two points (x y): "
            "its own joint, then where the Left foot joins.");
  // The start and the end of this message are compared separately, which leaves the pixel range
  // between the brackets unpinned.
  EXPECT_TRUE(lines[1].starts_with(
      "error frame-damaged 032 Right leg Images/G032.spr pose 9, frame 9: the frame's pixels ("))
      << lines[1];
  EXPECT_TRUE(lines[1].ends_with(") run past the end of the file (" + size +
                                 " bytes), which is cut short; a Create treats the Right leg as "
                                 "missing in pose 9."))
      << lines[1];
  EXPECT_EQ(lines[2], "Checked 1 breed: 2 errors, 0 warnings.");

  // Every breed but 032 is clean.
  const RunResult all = RunRender({"--check", m_game.string()});
  // With no codes given the whole game is checked, and the totals must stay at the same two
  // errors.
  EXPECT_EQ(all.exitCode, 4);
  EXPECT_TRUE(all.out.ends_with("Checked 48 breeds: 2 errors, 0 warnings.\n")) << all.out;
}

// Code 039 adds a third problem of another kind, a warning for a breed without files, so the test
// sees a problem that has no part or file at all.
TEST_F(CheckCliCopy, JsonHasEveryFieldAndNullWhereOneDoesNotApply) {
  const RunResult run = RunRender({"--check", m_game.string(), "032", "039", "--json"});
  EXPECT_EQ(run.exitCode, 4) << run.err;
  const Json document = Json::parse(run.out);
  EXPECT_EQ(document["gameFolder"], m_game.string());
  // The extra parentheses keep the commas inside the braces from splitting the macro's arguments.
  EXPECT_EQ(document["codes"], (Json{"032", "039"}));
  const Json& problems = document["problems"];
  ASSERT_EQ(problems.size(), 3u) << run.out;
  const std::set<std::string> fields = {"check", "severity", "code",  "part",   "file",
                                        "line",  "pose",     "frame", "message"};
  for (const Json& problem : problems) {
    std::set<std::string> keys;
    // Comparing whole key sets fails on a missing field as well as on an extra one, so a value
    // that does not apply must be written as null and not left out.
    for (const auto& [key, value] : problem.items()) keys.insert(key);
    EXPECT_EQ(keys, fields);
  }
  EXPECT_EQ(problems[0]["check"], "att-values");
  EXPECT_EQ(problems[0]["severity"], "error");
  // Part numbers count from 1 here, so the left leg is 4, while the parts array of --list holds it
  // at index 3.
  EXPECT_EQ(problems[0]["part"], 4);
  EXPECT_EQ(problems[0]["file"], "Body Data/D032.att");
  EXPECT_EQ(problems[0]["line"], 5);
  EXPECT_EQ(problems[0]["pose"], 4);
  EXPECT_EQ(problems[0]["frame"], nullptr);
  EXPECT_EQ(problems[1]["check"], "frame-damaged");
  EXPECT_EQ(problems[1]["line"], nullptr);
  EXPECT_EQ(problems[1]["frame"], 9);
  EXPECT_EQ(problems[2]["check"], "no-files");
  EXPECT_EQ(problems[2]["severity"], "warning");
  EXPECT_EQ(problems[2]["code"], "039");
  EXPECT_EQ(problems[2]["part"], nullptr);
  EXPECT_EQ(problems[2]["file"], nullptr);
}

// Damage does not make --list fail: it exits with 0 and marks the files instead.
TEST_F(CheckCliCopy, InventoryCallsABreedWithADamagedFileDamaged) {
  const RunResult run = RunRender({"--list", m_game.string()});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_NE(run.out.find("  032  Norn male Adult, breed 2: damaged, 12 of 12 parts with files of "
                         "their own, 12 drawn\n"
                         "       Left leg: attachment D032.att (damaged), sprite D032.spr\n"
                         "       Right leg: attachment G032.att, sprite G032.spr (damaged)\n"),
            std::string::npos)
      << run.out;
  EXPECT_NE(run.out.find("  022  Norn male Adolescent, breed 2: complete\n"), std::string::npos);
  const Json list = Json::parse(RunRender({"--list", "--json", m_game.string()}).out);
  for (const Json& breed : list["breeds"]) {
    if (breed["code"] != "032") continue;
    EXPECT_EQ(breed["completeness"], "damaged");
    // Index 3 is the left leg and index 6 the right leg. The flag belongs to one file, so the
    // right leg's attachment stays undamaged beside its cut sprite.
    EXPECT_EQ(breed["parts"][3]["attachment"]["damaged"], true);
    EXPECT_EQ(breed["parts"][6]["sprite"]["damaged"], true);
    EXPECT_EQ(breed["parts"][6]["attachment"]["damaged"], false);
  }
}

// Problems with the folder itself go to standard error and leave standard output empty, unlike
// problems found in the files.
TEST_F(CheckCliCopy, FolderThatCannotBeCheckedExitsWithOne) {
  fs::remove_all(m_game / "Images");
  RunResult run = RunRender({"--check", m_game.string()});
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(run.err,
            "No images.: The game folder has no Images folder, so it holds no sprite files to "
            "check.\n");
  run = RunRender({"--check", (m_game / "Gone").string()});
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_EQ(run.err,
            "Creatures not found.: The Creatures path you have entered is incorrect.\n"
            "Nothing was found at " +
                (m_game / "Gone").string() + ".\n");
}

// Each case pairs the arguments with a piece of the expected message. The search is for a
// substring, so a case can pin just the start of a message, as the one for '03a' does.
TEST(CheckCli, MisusedWordsAreUsageErrors) {
  const std::string game = SampleGame().string();
  const std::vector<std::pair<std::vector<std::string>, std::string>> cases = {
      {{"--check"}, "option --check needs a GAME_FOLDER"},
      {{"--check", game, "32"},
       "bad breed code '32': a code is three digits (sex and species, age, breed) such as 032"},
      {{"--check", game, "03a"}, "bad breed code '03a'"},
      {{"--check", game, "--scale", "2"}, "--check takes a GAME_FOLDER, breed codes and --json"},
      {{"--check", game, "--check", game}, "option --check is given twice"},
  };
  for (const auto& [args, message] : cases) {
    const RunResult run = RunRender(args);
    EXPECT_EQ(run.exitCode, 2) << args.back();
    EXPECT_NE(run.err.find(message), std::string::npos) << run.err;
  }
}

}  // namespace
}  // namespace limbrig::clitest
