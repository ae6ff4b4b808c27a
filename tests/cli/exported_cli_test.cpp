// limbrig-render on the sample game's exported creatures, and --breeds, through the real
// executable.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "tests/cli/render_runner.h"
#include "tests/support/game_folder_writer.h"

namespace limbrig::clitest {
namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;
using ::testing::HasSubstr;
using testsupport::ReadBytes;
using Args = std::vector<std::string>;

// Draws the sample game's two exported creatures, Pip and Bess, and checks pictures, explanations
// and listings. The main method is comparison: an export is rendered once directly and once as a
// breed with the same age, regions and poses spelled out as options, and the decoded pixels must
// match. Picture runs the program, decodes the file at once and leaves the run in m_last, so a
// test must read m_last before its next call to Picture. The --breeds option is tested here on
// plain breeds as well, since those comparisons depend on it.
class ExportedCli : public ::testing::Test {
 protected:
  // Renders with `args` before GAME_FOLDER BREED_OR_MONIKER OUTPUT and returns the picture.
  DecodedPng Picture(Args args, const std::string& what, const std::string& output = "out.png",
                     const fs::path& game = SampleGame()) {
    // Calls that give no output name share out.png. That works because each picture is decoded
    // into memory before the next call overwrites the file.
    const fs::path file = m_temp.path() / output;
    args.insert(args.end(), {game.string(), what, file.string()});
    m_last = RunRender(args);
    // The function returns a value, so an ASSERT macro cannot be used here, and a failed run is
    // recorded without stopping the test.
    EXPECT_EQ(m_last.exitCode, 0) << m_last.err;
    return DecodePng(ReadBytes(file));
  }

  static std::string Pip() { return (SampleGame() / "Pip.exp").string(); }
  static std::string Bess() { return (SampleGame() / "Exports" / "Bess.exp").string(); }

  // Returns nothing so that it can use ASSERT_TRUE. A failed assertion leaves only this helper,
  // and the calling test goes on.
  static void ExpectSame(const DecodedPng& a, const DecodedPng& b) {
    ASSERT_TRUE(a.ok);
    ASSERT_TRUE(b.ok);
    EXPECT_EQ(a.width, b.width);
    EXPECT_EQ(a.height, b.height);
    EXPECT_TRUE(a.pixels == b.pixels);
  }

  testsupport::TempFolder m_temp;
  RunResult m_last;
};

// The stored poses of the baby, as --pose options.
const Args kPipPoses = {"--pose", "head=1", "--pose", "body=2", "--pose", "C=3", "--pose", "D=0",
                        "--pose", "E=2",    "--pose", "F=1",    "--pose", "G=2", "--pose", "H=2",
                        "--pose", "I=3",    "--pose", "J=1",    "--pose", "K=1", "--pose", "L=2"};

// Appends the stored poses after the given arguments, so the caller's options keep their indexes
// and the first pose value follows directly behind them.
Args WithPoses(Args args) {
  args.insert(args.end(), kPipPoses.begin(), kPipPoses.end());
  return args;
}

TEST_F(ExportedCli, EachSampleExportIsDrawn) {
  const DecodedPng pip = Picture({}, Pip());
  EXPECT_EQ(m_last.out, "Image: 48×49\n");
  EXPECT_EQ(pip.width, 48u);
  const DecodedPng bess = Picture({}, Bess());
  EXPECT_EQ(m_last.out, "Image: 72×74\n");
  EXPECT_EQ(bess.height, 74u);
  // The extension in any letter case, and a path relative to the working folder.
  const fs::path upper = m_temp.path() / "PIP.EXP";
  // The copy lies outside the game folder and still gives the same picture, so an export is found
  // by its own path and need not be inside the game.
  fs::copy_file(Pip(), upper);
  ExpectSame(Picture({}, upper.string()), pip);
}

// The given breed, 7, must have no effect, because --breeds names all four regions. The sex and
// species need no options, since Pip is a male Norn and the breed render draws that by default.
TEST_F(ExportedCli, BabyEqualsTheBreedRenderOfItsRegionsAndPoses) {
  const DecodedPng exported = Picture({}, Pip());
  const DecodedPng breeds =
      Picture(WithPoses({"--age", "baby", "--breeds", "head=2,body=1,arms=2,legs=0"}), "7");
  ExpectSame(exported, breeds);
}

// Only the age is replaced. The breeds and poses stored in the export must carry over to the adult
// files, which is why the breed render repeats them.
TEST_F(ExportedCli, AgeAdultShowsTheBabyGrownUp) {
  const DecodedPng adult = Picture({"--age", "adult"}, Pip());
  EXPECT_EQ(m_last.out, "Image: 68×81\n");
  const DecodedPng breeds =
      Picture(WithPoses({"--age", "adult", "--breeds", "head=2,body=1,arms=2,legs=0"}), "0");
  ExpectSame(adult, breeds);
}

TEST_F(ExportedCli, OptionsOverrideTheExportsOwnValues) {
  // --pose changes one part and keeps the stored poses of the others.
  Args args = WithPoses({"--age", "baby", "--breeds", "head=2,body=1,arms=2,legs=0"});
  // WithPoses was given four arguments, so index 4 is the first --pose and index 5 its value,
  // head=1. A change to the argument list above must move this index too.
  args[5] = "head=4";
  // Breed 0 is only a placeholder for the required word, because --breeds decides each region.
  ExpectSame(Picture({"--pose", "head=4"}, Pip()), Picture(args, "0"));
  // --female and --species take the female Grendel's files, with the baby's poses.
  ExpectSame(Picture({"--female", "--species", "grendel"}, Pip()),
             Picture(WithPoses({"--female", "--species", "grendel", "--age", "baby", "--breeds",
                                "head=2,body=1,arms=2,legs=0"}),
                     "0"));
  // --male on the female adult.
  const DecodedPng male = Picture({"--male"}, Bess());
  // When options change what an export is drawn as, the explanation adds a line with the result.
  // Only the sex was overridden, so species and age are still those of Bess.
  EXPECT_THAT(RunRender({"--male", "--explain", SampleGame().string(), Bess(),
                         (m_temp.path() / "m.png").string()})
                  .out,
              HasSubstr("  drawn as    male Grendel, adult\n"));
  EXPECT_TRUE(male.ok);
}

// An export carries attachment numbers of its own, and the explanation sets them against the
// installed file. In the head's line the first pair is 21, 29 in the export and 21, 32 in the
// file, and this pair alone is listed. The codes combine sex and species, age and breed: head
// breed 1 becomes 531.
TEST_F(ExportedCli, ExplainStartsWithTheCreatureAndShowsWhereItsNumbersDiffer) {
  const RunResult run = RunRender(
      {"--explain", SampleGame().string(), Bess(), (m_temp.path() / "bess.png").string()});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  // The program prints normalised paths, so the expected text is built from the normalised game
  // folder.
  const std::string game = SampleGame().lexically_normal().string();
  EXPECT_THAT(run.out, HasSubstr("Image: 72×74\n"
                                 "Exported creature: " +
                                 fs::path(Bess()).lexically_normal().string() +
                                 "\n"
                                 "  moniker     BES2, parents GR3N and MOSS\n"
                                 "  creature    female Grendel, adult (life stage 3)\n"
                                 "  breeds      head 1 (531), body 0 (530), arms 1 (531), legs 2 "
                                 "(532)\n"
                                 "  pose        212212212101200, eyes closed, facing right\n"
                                 "Body data: \\Bodyda~1\n"
                                 "Head, pose 15\n"
                                 "  attachment  the export's numbers, line 3: 21 29 45 26\n"
                                 "  installed   " +
                                 game + "/Body Data/A531.att, line 3: 21 32 45 26\n" +
                                 "  differs     pair 1 21, 29 against 21, 32\n"));
  // The case without a difference: the installed line is still shown in full, followed by a remark
  // in place of a list of pairs.
  EXPECT_THAT(run.out, HasSubstr("Body, pose 2\n"
                                 "  attachment  the export's numbers, line 3: 41 8 24 23 22 25 "
                                 "41 18 38 20 0 0\n"
                                 "  installed   " +
                                 game + "/Body Data/B530.att, line 3: 41 8 24 23 22 25 41 18 38 " +
                                 "20 0 0 (the same)\n"));
}

TEST_F(ExportedCli, ExplainJsonHasTheCreatureAndEachPartsDifferences) {
  const RunResult run = RunRender({"--explain", "--json", SampleGame().string(), Bess(),
                                   (m_temp.path() / "bess.png").string()});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  const Json doc = Json::parse(run.out);
  const Json& creature = doc["exportedCreature"];
  EXPECT_EQ(creature["moniker"], "BES2");
  EXPECT_EQ(creature["mother"], "GR3N");
  EXPECT_EQ(creature["sex"], "female");
  EXPECT_EQ(creature["lifeStage"], 3);
  EXPECT_EQ(creature["ageName"], "adult");
  EXPECT_EQ(creature["speciesName"], "Grendel");
  EXPECT_EQ(creature["breeds"], Json({{"head", 1}, {"body", 0}, {"arms", 1}, {"legs", 2}}));
  EXPECT_EQ(creature["pose"], "212212212101200");
  const Json& head = doc["parts"][0]["attachment"];
  EXPECT_EQ(head["source"], "export");
  EXPECT_EQ(head["text"], "21 29 45 26");
  EXPECT_EQ(head["installed"]["text"], "21 32 45 26");
  // Only the differing pair is listed, numbered from 1 and with both points. The second pair, 45
  // 26, is equal on both sides and left out.
  EXPECT_EQ(head["installed"]["differences"],
            Json::parse(R"([{"pair":1,"export":{"x":21,"y":29},"installed":{"x":21,"y":32}}])"));
  // Parts that match give an empty array and not null, so a reader can loop over the differences
  // without a special case.
  for (std::size_t part = 1; part < 12; ++part) {
    EXPECT_EQ(doc["parts"][part]["attachment"]["installed"]["differences"], Json::array()) << part;
  }
  // A breed's explanation has no creature.
  const RunResult breed = RunRender(
      {"--explain", "--json", SampleGame().string(), "2", (m_temp.path() / "two.png").string()});
  // The key is present for a breed too, with null as its value.
  EXPECT_TRUE(Json::parse(breed.out)["exportedCreature"].is_null());
}

// Touches each output kind briefly; the exact pixels of an export are compared in the tests above.
TEST_F(ExportedCli, SheetsAnimationsScaleAndFormatsWorkAsForABreed) {
  const DecodedPng one = Picture({}, Pip());
  const DecodedPng twice = Picture({"--scale", "2"}, Pip());
  EXPECT_EQ(twice.width, 2 * one.width);
  Picture({"--sheet", "ages"}, Pip(), "ages.png");
  // The ages sheet goes beyond the baby's own age: the printed text must include the adult.
  EXPECT_THAT(m_last.out, HasSubstr("age 3 (adult)"));
  const RunResult gif = RunRender(
      {"--animate", "heads", SampleGame().string(), Pip(), (m_temp.path() / "heads.gif").string()});
  EXPECT_EQ(gif.exitCode, 0) << gif.err;
  const RunResult bmp =
      RunRender({SampleGame().string(), Bess(), (m_temp.path() / "bess.bmp").string()});
  EXPECT_EQ(bmp.exitCode, 0) << bmp.err;
  // A BMP file starts with the letters BM, so the first byte shows that the extension chose the
  // format.
  EXPECT_EQ(ReadBytes(m_temp.path() / "bess.bmp").at(0), 'B');
  // A breed sheet needs a breed digit.
  const RunResult breeds = RunRender(
      {"--sheet", "breeds", SampleGame().string(), Pip(), (m_temp.path() / "breeds.png").string()});
  // The words are well formed but cannot be carried out for an export, so the code is 1 and not
  // the 2 of a usage error.
  EXPECT_EQ(breeds.exitCode, 1);
}

TEST_F(ExportedCli, DamagedExportIsRefusedAndNothingWritten) {
  testsupport::Bytes bytes = ReadBytes(Pip());
  // Half of the bytes are kept, so the name and the start of the file still look like an export
  // and the reader has to notice that the rest is absent.
  bytes.resize(bytes.size() / 2);
  const fs::path cut = m_temp.path() / "cut.exp";
  testsupport::WriteBytes(cut, bytes);
  const fs::path out = m_temp.path() / "cut.png";
  const RunResult run = RunRender({SampleGame().string(), cut.string(), out.string()});
  EXPECT_NE(run.exitCode, 0);
  EXPECT_THAT(run.err, HasSubstr("Not an exported creature: " + cut.string() +
                                 " is not an exported creature: "));
  // The refusal must come before the output file is created, so that no empty or partial picture
  // is left behind.
  EXPECT_FALSE(fs::exists(out));
}

TEST_F(ExportedCli, BatchLinesDrawExports) {
  const fs::path batch = m_temp.path() / "batch.txt";
  // Each path is in single quotes, which keeps one with spaces together as a single word. The
  // second line also shows that options are accepted in front of the paths.
  testsupport::WriteText(batch, "'" + SampleGame().string() + "' '" + Pip() + "' '" +
                                    (m_temp.path() / "a.png").string() + "'\n--age adult '" +
                                    SampleGame().string() + "' '" + Pip() + "' '" +
                                    (m_temp.path() / "b.png").string() + "'\n");
  const RunResult run = RunRender({"--batch", batch.string()});
  EXPECT_EQ(run.exitCode, 0) << run.err;
  // Text results get the number of their batch line in front. The sizes are those of the single
  // renders of Pip as a baby and as an adult.
  EXPECT_EQ(run.out, "line 1: Image: 48×49\nline 2: Image: 68×81\n");
}

TEST_F(ExportedCli, WindowsPathInAWinePrefix) {
  const fs::path prefix = m_temp.path() / "prefix";
  // Builds the part of a Wine prefix that maps drive C: the folder is named c: in lower case below
  // dosdevices.
  fs::create_directories(prefix / "dosdevices" / "c:" / "Program Files");
  // A link to the sample game is enough here and avoids copying it.
  fs::create_directory_symlink(SampleGame(),
                               prefix / "dosdevices" / "c:" / "Program Files" / "Creatures");
  const fs::path out = m_temp.path() / "wine.png";
  RunOptions options;
  options.environment = {{"WINEPREFIX", prefix.string()}};
  // Both Windows paths use short names, the first six letters and ~1, which must be matched to
  // Program Files and Creatures. The output path stays an ordinary one, so the two styles are
  // mixed in one command.
  const RunResult run = RunRender(
      {"C:\\Progra~1\\Creatu~1", "C:\\Progra~1\\Creatu~1\\Exports\\Bess.exp", out.string()},
      options);
  ASSERT_EQ(run.exitCode, 0) << run.err;
  ExpectSame(DecodePng(ReadBytes(out)), Picture({}, Bess()));
}

// Naming one digit for all four regions must equal the plain render of that digit, even though the
// command asks for breed 2. For digit 2 the option changes nothing, which must hold as well.
TEST_F(ExportedCli, BreedsTakeEachRegionFromTheBreedItNames) {
  for (const char* breed : {"0", "1", "2"}) {
    SCOPED_TRACE(breed);
    const std::string digit(breed);
    ExpectSame(Picture({"--breeds",
                        "head=" + digit + ",body=" + digit + ",legs=" + digit + ",arms=" + digit},
                       "2"),
               Picture({}, breed));
  }
  // Only the head of breed 0 on breed 2: the head's files are breed 0's, every other part's
  // breed 2's.
  const RunResult run = RunRender({"--breeds", "HEAD=0", "--explain", "--json",
                                   SampleGame().string(), "2", (m_temp.path() / "h.png").string()});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  const Json doc = Json::parse(run.out);
  EXPECT_EQ(doc["parts"][0]["sprite"]["code"], "030");
  // The head is index 0 and is checked above, so the loop covers the eleven parts that must still
  // come from breed 2.
  for (std::size_t part = 1; part < 12; ++part) {
    EXPECT_EQ(doc["parts"][part]["sprite"]["code"], "032") << part;
  }
}

TEST_F(ExportedCli, BadBreedsAreUsageErrors) {
  // The values cover a missing sign, a missing digit, two digits, an unknown region, an empty
  // entry between commas and a letter in place of a digit.
  for (const char* value : {"head", "head=", "head=10", "tail=1", "head=1,,body=2", "head=x"}) {
    const RunResult run = RunRender(
        {"--breeds", value, SampleGame().string(), "2", (m_temp.path() / "x.png").string()});
    EXPECT_EQ(run.exitCode, 2) << value;
    EXPECT_THAT(run.err, HasSubstr("for --breeds (REGION=BREED")) << value;
  }
}

TEST_F(ExportedCli, ListNamesTheExportedCreatures) {
  const RunResult text = RunRender({"--list", SampleGame().string()});
  // The match starts with a newline so that the heading must begin a line. Paths are relative to
  // the game folder, and Exports/Bess.exp comes before Pip.exp, the same order that the JSON
  // indexes below rely on.
  EXPECT_THAT(
      text.out,
      HasSubstr("\nExported creatures: 2\n"
                "  Exports/Bess.exp  BES2, female Grendel, adult, breeds head 1, body 0, "
                "arms 1, legs 2\n"
                "  Pip.exp  PIP1, male Norn, baby, breeds head 2, body 1, arms 2, legs 0\n"));
  const RunResult json = RunRender({"--list", "--json", SampleGame().string()});
  const Json exports = Json::parse(json.out)["exportedCreatures"];
  ASSERT_EQ(exports.size(), 2u);
  EXPECT_EQ(exports[1]["name"], "Pip.exp");
  EXPECT_EQ(exports[1]["moniker"], "PIP1");
  // The list gives the age name with a capital letter, whereas the JSON explanation writes it in
  // lower case, as in "adult".
  EXPECT_EQ(exports[1]["ageName"], "Baby");
  EXPECT_EQ(exports[0]["breeds"]["legs"], 2);
}

}  // namespace
}  // namespace limbrig::clitest
