// limbrig-render --list: the inventory of the sample game against what its generator wrote, and
// of copies of it with files removed, renamed to other letter case or reached through Wine.

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "tests/cli/render_runner.h"
#include "tests/support/game_folder_writer.h"

namespace limbrig::clitest {
namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;

// What the generator writes: Norns and Grendels of both sexes, ages 0 to 3, breeds 0 to 2, and
// three creatures whose genomes give these breeds per region.
std::vector<std::string> GeneratedCodes() {
  std::vector<std::string> codes;
  for (const char sex : {'0', '1', '4', '5'}) {
    for (const char age : {'0', '1', '2', '3'}) {
      for (const char breed : {'0', '1', '2'}) codes.push_back({sex, age, breed});
    }
  }
  return codes;
}

struct GeneratedCreature {
  std::string moniker;
  std::map<std::string, int> breeds;
};
const std::vector<GeneratedCreature> kGeneratedCreatures = {
    {"ABCD", {{"head", 1}, {"body", 0}, {"arms", 1}, {"legs", 2}}},
    {"GR3N", {{"head", 0}, {"body", 2}, {"arms", 0}, {"legs", 1}}},
    {"KT5W", {{"head", 2}, {"body", 1}, {"arms", 2}, {"legs", 0}}},
};

Json ListJson(const std::string& game, const RunOptions& options = {}) {
  const RunResult run = RunRender({"--list", game, "--json"}, options);
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(run.err, "");
  return Json::parse(run.out);
}

std::vector<std::string> CodesOf(const Json& list) {
  std::vector<std::string> codes;
  for (const Json& breed : list["breeds"]) codes.push_back(breed["code"]);
  return codes;
}

const Json& BreedOf(const Json& list, const std::string& code) {
  for (const Json& breed : list["breeds"]) {
    if (breed["code"] == code) return breed;
  }
  static const Json kNone;
  ADD_FAILURE() << "no breed " << code;
  return kNone;
}

TEST(ListCli, TheSampleGameHoldsWhatItsGeneratorWrote) {
  const Json list = ListJson(SampleGame().string());
  EXPECT_EQ(list["gameFolder"], SampleGame().string());
  // The body-data folder as the game names it and the folder that name resolved to.
  EXPECT_EQ(list["bodyDataDir"], "\\Bodyda~1");
  EXPECT_EQ(list["bodyDataFolder"], (SampleGame() / "Body Data").string());
  EXPECT_EQ(CodesOf(list), GeneratedCodes());
  for (const Json& breed : list["breeds"]) {
    SCOPED_TRACE(breed["code"].get<std::string>());
    EXPECT_EQ(breed["completeness"], "complete");
    EXPECT_EQ(breed["ownParts"], 12);
    ASSERT_EQ(breed["parts"].size(), 12u);
    for (const Json& part : breed["parts"]) {
      EXPECT_EQ(part["attachment"],
                (Json{{"own", true}, {"code", breed["code"]}, {"damaged", false}}));
      EXPECT_EQ(part["sprite"], (Json{{"own", true}, {"code", breed["code"]}, {"damaged", false}}));
    }
  }
  const Json& grendel = BreedOf(list, "512");
  EXPECT_EQ(grendel["speciesName"], "Grendel");
  EXPECT_EQ(grendel["sex"], "female");
  EXPECT_EQ(grendel["ageName"], "Child");
  EXPECT_EQ(grendel["breed"], 2);

  ASSERT_EQ(list["creatures"].size(), kGeneratedCreatures.size());
  for (std::size_t i = 0; i < kGeneratedCreatures.size(); ++i) {
    const Json& creature = list["creatures"][i];
    const GeneratedCreature& expected = kGeneratedCreatures[i];
    EXPECT_EQ(creature["moniker"], expected.moniker);
    EXPECT_EQ(creature["sprites"],
              (SampleGame() / "Images" / (expected.moniker + ".spr")).string());
    EXPECT_EQ(creature["genome"],
              (SampleGame() / "Genetics" / (expected.moniker + ".gen")).string());
    // A breed is a number wherever it stands: in a breed code's entry and a creature's regions.
    EXPECT_EQ(creature["breeds"], Json(expected.breeds));
    EXPECT_TRUE(creature["breeds"]["head"].is_number_integer());
  }
  EXPECT_TRUE(grendel["breed"].is_number_integer());
}

class ListCliCopy : public ::testing::Test {
 protected:
  ListCliCopy() : m_game(m_temp.path() / "Creatures") {
    fs::copy(SampleGame(), m_game, fs::copy_options::recursive);
  }

  void Remove(const std::string& name) const { ASSERT_TRUE(fs::remove(m_game / name)) << name; }
  void Rename(const std::string& from, const std::string& to) const {
    fs::rename(m_game / from, m_game / to);
  }

  testsupport::TempFolder m_temp;
  fs::path m_game;
};

TEST_F(ListCliCopy, RemovedFilesAreTakenFromTheFallbackOrLeaveTheirPartsUndrawn) {
  Remove("Images/D032.spr");     // the left leg of 032 takes the younger 022's
  Remove("Body Data/A032.att");  // and the head's line too
  Remove("Body Data/A022.att");  // ... which goes on to 012's
  for (const char* code : {"400", "410", "420", "430"}) {
    Remove(std::string("Body Data/I") + code + ".att");  // breed 0 females: no left shoulder
  }
  Remove("Images/GR3N.spr");
  Remove("Genetics/KT5W.gen");

  const Json list = ListJson(m_game.string());
  const Json& adult = BreedOf(list, "032");
  EXPECT_EQ(adult["completeness"], "complete with fallback");
  EXPECT_EQ(adult["ownParts"], 10);
  EXPECT_EQ(adult["drawnParts"], 12);
  EXPECT_EQ(adult["parts"][3]["sprite"],
            (Json{{"own", false}, {"code", "022"}, {"damaged", false}}));
  EXPECT_EQ(adult["parts"][0]["attachment"],
            (Json{{"own", false}, {"code", "012"}, {"damaged", false}}));

  const Json& female = BreedOf(list, "430");
  EXPECT_EQ(female["completeness"], "incomplete");
  EXPECT_EQ(female["drawnParts"], 10);  // neither the left shoulder nor the arm on it
  EXPECT_EQ(female["parts"][8]["attachment"],
            (Json{{"own", false}, {"code", nullptr}, {"damaged", false}}));
  EXPECT_EQ(female["parts"][9]["drawn"], false);

  EXPECT_EQ(list["creatures"][1]["moniker"], "GR3N");
  EXPECT_EQ(list["creatures"][1]["sprites"], nullptr);
  EXPECT_EQ(list["creatures"][2]["genome"], nullptr);
  EXPECT_EQ(list["creatures"][2]["breeds"], nullptr);

  // The text shows the same, every part without files of its own or not drawn on a line of
  // its own.
  const RunResult text = RunRender({"--list", m_game.string()});
  for (const char* lines : {
           "  032  Norn male Adult, breed 2: complete with fallback, 10 of 12 parts with files of "
           "their own, 12 drawn\n"
           "       Head: attachment A012.att (fallback), sprite A032.spr\n"
           "       Left leg: attachment D032.att, sprite D022.spr (fallback)\n"
           "  100  ",
           "  430  Norn female Adult, breed 0: incomplete, 11 of 12 parts with files of their "
           "own, 10 drawn\n"
           "       Left shoulder: attachment none, sprite I430.spr; not drawn\n"
           "       Left arm: attachment J430.att, sprite J430.spr; not drawn\n"
           "  431  ",
           "\nCreatures: 3\n"
           "  ABCD  sprites ABCD.spr, genome ABCD.gen, breeds head 1, body 0, arms 1, legs 2\n"
           "  GR3N  sprites none, genome GR3N.gen, breeds head 0, body 2, arms 0, legs 1\n"
           "  KT5W  sprites KT5W.spr, genome none\n",
       }) {
    EXPECT_NE(text.out.find(lines), std::string::npos) << lines << "\nnot in\n" << text.out;
  }
}

TEST_F(ListCliCopy, FilesAndFoldersInOtherLetterCaseAreListedAsTheyAre) {
  Rename("Images/B031.spr", "Images/b031.SPR");
  Rename("Body Data/B031.att", "Body Data/b031.Att");
  Rename("Images/ABCD.spr", "Images/abcd.spr");
  Rename("Genetics", "GENETICS");
  Rename("Images", "images");
  const Json list = ListJson(m_game.string());
  EXPECT_EQ(CodesOf(list), GeneratedCodes());
  EXPECT_EQ(BreedOf(list, "031")["completeness"], "complete");
  EXPECT_EQ(list["creatures"][0]["moniker"], "abcd");
  EXPECT_EQ(list["creatures"][0]["sprites"], (m_game / "images" / "abcd.spr").string());
  EXPECT_EQ(list["creatures"][0]["genome"], (m_game / "GENETICS" / "ABCD.gen").string());
}

TEST_F(ListCliCopy, AGameUnderAWinePrefixIsListedThroughItsDriveLetter) {
  const fs::path prefix = m_temp.path() / "prefix";
  fs::create_directories(prefix / "drive_c" / "Program Files");
  fs::rename(m_game, prefix / "drive_c" / "Program Files" / "Creatures");
  fs::create_directories(prefix / "dosdevices");
  fs::create_directory_symlink("../drive_c", prefix / "dosdevices" / "c:");
  RunOptions options;
  options.environment = {{"WINEPREFIX", prefix.string()}};
  const Json list = ListJson("C:\\Progra~1\\Creatu~1", options);
  EXPECT_EQ(CodesOf(list), GeneratedCodes());
  EXPECT_EQ(list["creatures"].size(), 3u);
  EXPECT_EQ(list["gameFolder"], "C:\\Progra~1\\Creatu~1");
}

TEST(ListCli, TheWordsMayComeInAnyOrder) {
  const std::string game = SampleGame().string();
  const std::string json = RunRender({"--list", game, "--json"}).out;
  const std::string text = RunRender({"--list", game}).out;
  ASSERT_EQ(json.front(), '{');
  ASSERT_EQ(text.rfind("Game folder: ", 0), 0u) << text;
  struct Case {
    std::vector<std::string> args;
    const std::string& out;
  };
  const Case cases[] = {
      {{"--json", "--list", game}, json},
      {{"--list", "--json", game}, json},
      {{"--list=" + game, "--json"}, json},
      {{"--list=" + game}, text},
  };
  for (const Case& c : cases) {
    const RunResult run = RunRender(c.args);
    SCOPED_TRACE(c.args.front() + " " + c.args.back());
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.out, c.out);
  }
}

TEST(ListCli, MisuseAndAWrongFolderAreReported) {
  struct Case {
    std::vector<std::string> args;
    int exitCode;
    std::string firstErrorLine;
  };
  const Case cases[] = {
      {{"--list"}, 2, "limbrig-render: option --list needs a GAME_FOLDER"},
      {{"--json", "--list"}, 2, "limbrig-render: option --list needs a GAME_FOLDER"},
      {{"--list", "G", "2"},
       2,
       "limbrig-render: --list takes a GAME_FOLDER and --json only, not '2'"},
      {{"--list", "--json"}, 2, "limbrig-render: option --list needs a GAME_FOLDER"},
      {{"--list="}, 2, "limbrig-render: option --list needs a GAME_FOLDER"},
      {{"--scale", "2", "--list", "G"},
       2,
       "limbrig-render: --list takes a GAME_FOLDER and --json only, not '--scale'"},
      {{"--list=/no/such/folder"},
       1,
       "Creatures not found.: The Creatures path you have entered is incorrect."},
      {{"--json", "G", "2", "x.png"},
       2,
       "limbrig-render: option --json goes with --explain (or --list or --check)"},
  };
  for (const Case& c : cases) {
    const RunResult run = RunRender(c.args);
    SCOPED_TRACE(c.args.front());
    EXPECT_EQ(run.exitCode, c.exitCode);
    EXPECT_EQ(run.err.substr(0, run.err.find('\n')), c.firstErrorLine);
    EXPECT_EQ(run.out, "");
  }
  // The wrong folder's second line names the path as typed.
  EXPECT_EQ(RunRender({"--list", "/no/such/folder"}).err,
            "Creatures not found.: The Creatures path you have entered is incorrect.\nNothing was "
            "found at /no/such/folder.\n");
}

// A game folder of `count` creatures of the standard breed, their monikers in list order.
void WriteCreatures(const testsupport::GameFolderBuilder& game, int count) {
  game.WriteStandardBreed("032");
  const testsupport::Bytes genome = testsupport::GenomeBytes({{0, 1}, {1, 2}, {2, 3}, {3, 4}});
  for (int i = 0; i < count; ++i) {
    const auto at = [](int place) { return static_cast<char>('A' + place % 26); };
    const std::string moniker = {at(i / 17576), at(i / 676), at(i / 26), at(i)};
    testsupport::WriteBytes(game.CreatureSpritePath(moniker), {});
    testsupport::WriteBytes(game.GenomePath(moniker), genome);
  }
}

// The list is written as the creatures are read, so its memory does not grow with them as a
// list built whole before the first byte would (by 54 MB of text and 110 MB of JSON for these
// 20,000 creatures under AddressSanitizer; 92 and 254 MB for 100,000 in a release build). What
// a run takes beyond a list of 200 creatures is measured: the program's own size, and what the
// sanitizers keep, vary with the machine and its load.
TEST(ListCli, ManyCreaturesAreListedInBoundedMemory) {
  constexpr int kCreatures = 20000;
  const testsupport::TempFolder temp;
  const testsupport::GameFolderBuilder few(temp.path() / "Few");
  const testsupport::GameFolderBuilder game(temp.path() / "Game");
  WriteCreatures(few, 200);
  WriteCreatures(game, kCreatures);
  RunOptions measured;
  measured.measureMemory = true;
  // Under AddressSanitizer freed blocks would otherwise wait in quarantine and count.
  measured.environment = {{"ASAN_OPTIONS", "quarantine_size_mb=0"}};
  constexpr long kGrowthBoundKiB = 8 * 1024;

  const RunResult fewText = RunRender({"--list", few.GamePath()}, measured);
  const RunResult text = RunRender({"--list", game.GamePath()}, measured);
  ASSERT_EQ(text.exitCode, 0) << text.err;
  EXPECT_NE(text.out.find("\nCreatures: 20000\n  AAAA  sprites AAAA.spr, genome AAAA.gen, "
                          "breeds head 1, body 2, arms 4, legs 3\n  AAAB  "),
            std::string::npos);
  EXPECT_LT(text.peakMemoryKiB - fewText.peakMemoryKiB, kGrowthBoundKiB)
      << text.peakMemoryKiB << " KiB for " << kCreatures << ", " << fewText.peakMemoryKiB
      << " KiB for 200";

  const RunResult fewJson = RunRender({"--list", few.GamePath(), "--json"}, measured);
  const RunResult json = RunRender({"--list", game.GamePath(), "--json"}, measured);
  ASSERT_EQ(json.exitCode, 0) << json.err;
  const Json list = Json::parse(json.out);
  ASSERT_EQ(list["creatures"].size(), std::size_t{kCreatures});
  EXPECT_EQ(list["creatures"][1]["moniker"], "AAAB");
  EXPECT_EQ(list["creatures"][kCreatures - 1]["breeds"]["arms"], 4);
  EXPECT_LT(json.peakMemoryKiB - fewJson.peakMemoryKiB, kGrowthBoundKiB)
      << json.peakMemoryKiB << " KiB for " << kCreatures << ", " << fewJson.peakMemoryKiB
      << " KiB for 200";
}

}  // namespace
}  // namespace limbrig::clitest
