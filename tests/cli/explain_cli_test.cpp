// limbrig-render --explain and --joints: which files, lines and frames each part came from, and
// the joint points drawn over the figure, through the real executable.

#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "tests/cli/render_runner.h"
#include "tests/support/game_folder_writer.h"

namespace limbrig::clitest {
namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;
using testsupport::ReadBytes;
using Args = std::vector<std::string>;

// Renders small made-up breeds and the sample game, then checks what --explain reports, as text
// and as JSON, and what --joints draws. The fixture's game has a full breed 030 but only the head
// of 032, so asking for breed 2 takes the head directly and sends every other part through the
// fallback. Tests then remove or rewrite single files to make a part stop at a chosen stage. The
// joints test works differently: it renders the same pose plain, marked and explained, and uses
// the explained coordinates to judge the pixels that differ. This value is the pixel expected at
// the centre of a shown part's own joint.
constexpr std::uint8_t kOwnJoint = 188;
// The only other pixel value that a mark may leave in the picture.
constexpr std::uint8_t kJoinPoint = 151;

class ExplainCli : public ::testing::Test {
 protected:
  // The game folder lies inside m_temp, so m_temp must stay declared before m_game: it is then
  // created first and destroyed last.
  ExplainCli() : m_game(m_temp.path() / "Game") {
    m_game.WriteStandardBreed("030");
    // Part 1, the head, is the one part that 032 has itself. Anything else rendered as breed 2
    // must be reported as a fallback from 032 to 030.
    m_game.WritePart(1, "032", testsupport::StandardPart(1));
  }

  // Takes args by value because it appends the three positional words, game folder, breed and
  // output, after the options. The output name is placed inside the temporary folder.
  RunResult Render(Args args, const std::string& game, const std::string& breed,
                   const std::string& output) const {
    args.insert(args.end(), {game, breed, (m_temp.path() / output).string()});
    return RunRender(args);
  }
  // Shorthand for the fixture's own game. Its renders all write figure.png, so a later one
  // replaces the picture of an earlier one; the tests that use it look at the printed text.
  RunResult Render(const Args& args, const std::string& breed = "2") const {
    return Render(args, m_game.GamePath(), breed, "figure.png");
  }

  // The part's block of the text explanation: from its name line to the next part's.
  static std::string BlockOf(const std::string& text, const std::string& part) {
    // The leading newline ties the match to the start of a line. Without it, a name inside another
    // part's details could match. A part that is not found gives an empty string, which then fails
    // the comparison.
    const std::size_t start = text.find("\n" + part + ", pose ");
    if (start == std::string::npos) return "";
    std::size_t end = start + 1;
    // Detail lines are indented, so the block runs on while the character after a newline is a
    // space. When the newline is the last character, text[end + 1] is the string's terminating
    // null, which also ends the loop.
    while ((end = text.find('\n', end + 1)) != std::string::npos && text[end + 1] == ' ') {
    }
    // The length end - start counts from start + 1, so the closing newline is included: with start
    // 10 and end 50 the block is characters 11 to 50.
    return text.substr(start + 1, end == std::string::npos ? std::string::npos : end - start);
  }

  std::string Data(const std::string& file) const {
    return (m_game.BodyDataPath() / file).string();
  }
  std::string Image(const std::string& file) const { return (m_game.ImagesPath() / file).string(); }

  testsupport::TempFolder m_temp;
  testsupport::GameFolderBuilder m_game;
};

TEST_F(ExplainCli, NamesTheFileAndLineTheFallbackTookAndWhereEachPartLies) {
  const RunResult run = Render({"--explain", "--pose", "head=24"});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_TRUE(run.out.starts_with("Image: 24\u00D743\nBody data: \\Bodyda~1\nHead, pose 24\n"))
      << run.out;
  // Joints are printed in picture coordinates: the part's position plus the pair in its line. The
  // head lies at 6, 0 and its line starts with 6 10, which gives 12, 10.
  EXPECT_EQ(BlockOf(run.out, "Head"),
            "Head, pose 24\n"
            "  attachment  " +
                Data("A032.att") +
                ", line 9: 6 10 6 0\n"
                "  sprite      " +
                Image("A032.spr") +
                ", frame 24\n"
                "  position    6, 0, size 12\u00D710\n"
                "  joints      own 12, 10\n");
  // The same sum holds for the body at 2, 10: its second pair, 4 16, puts the left hip at 6, 26.
  // The head's point, 10 0, comes to 12, 10, exactly the head's own joint. The sixth pair, 10 8,
  // has no entry among the joints.
  EXPECT_EQ(
      BlockOf(run.out, "Body"),
      "Body, pose 8\n"
      "  attachment  " +
          Data("B030.att") +
          " (fallback from 032), line 9: 10 0 4 16 16 16 0 4 20 4 10 8\n"
          "  sprite      " +
          Image("B030.spr") +
          " (fallback from 032), frame 8\n"
          "  position    2, 10, size 20\u00D716\n"
          "  joints      Head at 12, 10; Left hip at 6, 26; Right hip at 18, 26; Left shoulder "
          "at 2, 14; Right shoulder at 22, 14\n");
}

// Gives several parts a different obstacle in one render. The render still exits with 0, so the
// explanation is what tells the user why a part is absent.
TEST_F(ExplainCli, SaysWhereALoadStoppedForEachPart) {
  fs::remove(m_game.AttachPath(4, "030"));  // left leg: no attachment file
  m_game.WriteAttach(6, "030", std::vector<testsupport::AttachLine>(10, testsupport::AttachLine{}));
  m_game.WriteSprite(9, "030", {});          // left shoulder: no frames
  fs::remove(m_game.SpritePath(12, "030"));  // right arm: no sprite file
  const RunResult run = Render({"--explain", "--hide", "head"});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  struct Row {
    const char* part;
    std::string block;
  };
  // A part that stops also stops the part hanging from it: the foot names the leg, and the right
  // leg names the right hip. A sprite problem is found later, so those blocks still show the
  // attachment line. The hidden head was loaded and placed, and differs only by the word after its
  // size.
  const Row rows[] = {
      {"Left leg", "Left leg, pose 8\n  attachment  none found from code 032 down\n"},
      {"Left foot", "Left foot, pose 8\n  not loaded: the Left leg was not loaded\n"},
      {"Right hip", "Right hip, pose 8\n  attachment  " + Data("F030.att") +
                        " (fallback from 032), line 9: (empty)\n  not placed: the line gives no "
                        "joint\n"},
      {"Right leg", "Right leg, pose 8\n  not loaded: the Right hip was not loaded\n"},
      {"Left shoulder", "Left shoulder, pose 8\n  attachment  " + Data("I030.att") +
                            " (fallback from 032), line 9: 2 0 2 6\n  sprite      " +
                            Image("I030.spr") +
                            " (fallback from 032), frame 8: damaged, not read\n"},
      {"Right arm", "Right arm, pose 8\n  attachment  " + Data("L030.att") +
                        " (fallback from 032), line 9: 1 0 1 7\n  sprite      none found from code "
                        "032 down\n"},
      {"Head", "Head, pose 8\n  attachment  " + Data("A032.att") +
                   ", line 9: 6 10 6 0\n  sprite      " + Image("A032.spr") +
                   ", frame 8\n  position    6, 0, size 12\u00D710 (hidden)\n"
                   "  joints      own 12, 10\n"},
  };
  for (const Row& row : rows) EXPECT_EQ(BlockOf(run.out, row.part), row.block) << row.part;
  EXPECT_NE(run.err.find("damaged sprite file"), std::string::npos);
}

// A file too short for the pose's line says so, in the explanation and as a warning; an empty
// line that is there still reads "(empty)".
TEST_F(ExplainCli, SaysWhenTheFileHasNoSuchLine) {
  m_game.WriteAttach(11, "030", std::vector<testsupport::AttachLine>(3, {2, 0, 2, 6}));
  m_game.WriteAttach(6, "030", std::vector<testsupport::AttachLine>(10, testsupport::AttachLine{}));
  const RunResult run = Render({"--explain"});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(BlockOf(run.out, "Right shoulder"),
            "Right shoulder, pose 8\n  attachment  " + Data("K030.att") +
                " (fallback from 032), no line 9\n  not placed: the line gives no joint\n");
  EXPECT_NE(BlockOf(run.out, "Right hip").find(", line 9: (empty)\n"), std::string::npos);
  // The warning is built with the full file path and ends with a newline, so the match covers the
  // whole warning line.
  EXPECT_NE(run.err.find("warning: attachment file " + Data("K030.att") +
                         " has no line 9 (pose 8): the Right shoulder is not joined\n"),
            std::string::npos)
      << run.err;

  // JSON has no text for a line that is not there, and an empty one for an empty line.
  const RunResult json = Render({"--explain", "--json"});
  ASSERT_EQ(json.exitCode, 0) << json.err;
  const Json document = Json::parse(json.out);
  // The line number that was looked for is given even though the file lacks it; the null text is
  // what shows that it is absent. Index 10 is the right shoulder and index 5 the right hip.
  EXPECT_EQ(document["parts"][10]["attachment"]["line"], 9);
  EXPECT_EQ(document["parts"][10]["attachment"]["text"], nullptr);
  EXPECT_EQ(document["parts"][5]["attachment"]["text"], "");
}

TEST_F(ExplainCli, JsonGivesTheSameAsOneDocumentPerRender) {
  const RunResult run = Render({"--explain", "--json", "--adjust", "left-leg=3,1"});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  // The first newline must be the last character. Batch output relies on this, since its reader
  // takes one document from each line.
  ASSERT_EQ(run.out.find('\n'), run.out.size() - 1) << "one line";
  const Json explained = Json::parse(run.out);
  // One pixel taller than the 24×43 of the unadjusted figure, because the adjustment moves the
  // left leg down by 1.
  EXPECT_EQ(explained["size"],
            (Json{{"width", 24}, {"height", 44}, {"label", "Image: 24\u00D744"}}));
  EXPECT_EQ(explained["bodyDataDir"], "\\Bodyda~1");
  EXPECT_EQ(explained["creatureSprites"], nullptr);
  ASSERT_EQ(explained["parts"].size(), 12u);
  const Json& body = explained["parts"][1];
  EXPECT_EQ(body["attachment"], (Json{{"requestedCode", "032"},
                                      {"code", "030"},
                                      {"file", Data("B030.att")},
                                      {"fallback", true},
                                      {"line", 9},
                                      {"text", "10 0 4 16 16 16 0 4 20 4 10 8"}}));
  // The other parts hang from the body, so it has no joint of its own, only points where they
  // join.
  EXPECT_EQ(body["joint"], nullptr);
  // The part field counts from 1, while the parts array counts from 0: the head is part 1 here and
  // parts[0] in the document.
  EXPECT_EQ(body["joins"][0], (Json{{"part", 1}, {"name", "Head"}, {"x", 12}, {"y", 10}}));
  // The adjusted left leg's own joint lies 3 right of and 1 below the point the hip gives.
  const Json& hip = explained["parts"][2];
  const Json& leg = explained["parts"][3];
  // Checking differences ties the result to the adjustment itself and not to where the hip happens
  // to lie on the canvas.
  EXPECT_EQ(leg["joint"]["x"].get<int>() - hip["joins"][0]["x"].get<int>(), 3);
  EXPECT_EQ(leg["joint"]["y"].get<int>() - hip["joins"][0]["y"].get<int>(), 1);
  EXPECT_EQ(leg["sprite"]["frame"], 8);
  EXPECT_EQ(leg["box"], (Json{{"x", 7}, {"y", 33}, {"width", 4}, {"height", 8}}));

  // A batch gives one document per line.
  const fs::path batch = m_temp.path() / "batch.txt";
  // The game path is quoted for the batch reader. Each line repeats --explain --json and names its
  // own output file.
  testsupport::WriteText(batch, "--explain --json '" + m_game.GamePath() + "' 1 " +
                                    (m_temp.path() / "a.png").string() + "\n--explain --json '" +
                                    m_game.GamePath() + "' 2 " +
                                    (m_temp.path() / "b.png").string() + "\n");
  const RunResult batchRun = RunRender({"--batch", batch.string()});
  ASSERT_EQ(batchRun.exitCode, 0) << batchRun.err;
  std::istringstream lines(batchRun.out);
  std::string line;
  int documents = 0;
  // Parsing each line as it stands also shows that nothing, such as a line number, is put in front
  // of the JSON.
  while (std::getline(lines, line)) {
    EXPECT_EQ(Json::parse(line)["parts"].size(), 12u);
    ++documents;
  }
  EXPECT_EQ(documents, 2);
}

// A creature's frames come from one sprite file of its own, so the sprite entry has no breed code
// and no fallback. Attachments still come from breed files, which is why that entry does have a
// code.
TEST_F(ExplainCli, ACreatureNamesItsOwnSpriteFileAndFrames) {
  const RunResult run = Render({"--explain", "--json", "--pose", "left-arm=3"},
                               SampleGame().string(), "ABCD", "c.png");
  ASSERT_EQ(run.exitCode, 0) << run.err;
  const Json explained = Json::parse(run.out);
  // The explanation prints normalised paths, so the expected one is normalised too before they are
  // compared.
  const std::string sprites = (SampleGame() / "Images" / "ABCD.spr").lexically_normal().string();
  EXPECT_EQ(explained["creatureSprites"], sprites);
  EXPECT_EQ(explained["parts"][9]["sprite"], (Json{{"requestedCode", nullptr},
                                                   {"code", nullptr},
                                                   {"file", sprites},
                                                   {"fallback", false},
                                                   {"frame", 109},
                                                   {"read", true}}));
  // ABCD's arms are breed 1: the left arm's line comes from J031.
  EXPECT_EQ(explained["parts"][9]["attachment"]["code"], "031");
}

// Decodes the picture a render wrote.
DecodedPng Picture(const fs::path& file) {
  DecodedPng png = DecodePng(ReadBytes(file));
  // An expectation and not an assertion, because GoogleTest's ASSERT macros return without a value
  // and so do not compile in a function that returns one.
  EXPECT_TRUE(png.ok) << file;
  return png;
}

// The poses include one moved part and one hidden part, so own joints and joining points do not
// all coincide. The three renders must share these options exactly, or the explained coordinates
// would not fit the pictures.
TEST(JointsCli, MarksOnTheSampleGameChangeOnlyPixelsAroundTheJoints) {
  const testsupport::TempFolder temp;
  const Args poses = {"--pose",   "body=2",         "--pose", "left-arm=1",
                      "--adjust", "right-leg=2,-1", "--hide", "left-arm"};
  Args plain = poses;
  plain.insert(plain.end(), {SampleGame().string(), "2", (temp.path() / "plain.png").string()});
  Args marked = poses;
  marked.insert(marked.begin(), "--joints");
  marked.insert(marked.end(), {SampleGame().string(), "2", (temp.path() / "marked.png").string()});
  Args explained = poses;
  explained.insert(explained.begin(), {"--explain", "--json"});
  explained.insert(explained.end(), {SampleGame().string(), "2", (temp.path() / "x.png").string()});
  ASSERT_EQ(RunRender(plain).exitCode, 0);
  const RunResult markedRun = RunRender(marked);
  ASSERT_EQ(markedRun.exitCode, 0);
  const RunResult explainRun = RunRender(explained);
  ASSERT_EQ(explainRun.exitCode, 0);
  // The plain render runs again and rewrites plain.png with the same options before the file is
  // decoded below.
  EXPECT_EQ(markedRun.out, RunRender(plain).out) << "the size line keeps the canvas size";

  const DecodedPng before = Picture(temp.path() / "plain.png");
  const DecodedPng after = Picture(temp.path() / "marked.png");
  // Equal sizes are required before going on, because the loops use the same coordinates in both
  // pictures.
  ASSERT_EQ(before.width, after.width);
  ASSERT_EQ(before.height, after.height);
  const auto at = [&](const DecodedPng& png, int x, int y) {
    // Pixels are stored row by row, so the index is y times the width plus x. The checked at()
    // throws if a reported joint lies beyond the last pixel.
    return png.pixels.at(static_cast<std::size_t>(y) * png.width + static_cast<std::size_t>(x));
  };

  // Every own joint of a shown part is the centre of a plus; the hidden left arm has none, so
  // the centre of the square where it joins keeps the figure's pixel.
  std::vector<std::pair<int, int>> centres;
  const Json explanation = Json::parse(explainRun.out);
  for (const Json& part : explanation["parts"]) {
    // This skips the body together with its joining points. They are still covered, because the
    // parts that hang from it are not adjusted here and their own joints lie on the same points.
    // Adjusting one of those parts would require adding the body's points as well.
    if (part["joint"].is_null()) continue;
    const int x = part["joint"]["x"];
    const int y = part["joint"]["y"];
    if (part["visible"]) {
      EXPECT_EQ(at(after, x, y), kOwnJoint) << part["name"];
      centres.emplace_back(x, y);
    } else {
      EXPECT_EQ(at(after, x, y), at(before, x, y)) << part["name"];
    }
    // Joining points are collected for hidden parts too, and a point whose attached part is hidden
    // still counts as a place where a mark may be.
    for (const Json& join : part["joins"]) centres.emplace_back(join["x"], join["y"]);
  }
  // Whatever changed lies within 2 pixels of a point, in one of the two mark colours.
  int changed = 0;
  for (int y = 0; y < static_cast<int>(after.height); ++y) {
    for (int x = 0; x < static_cast<int>(after.width); ++x) {
      if (at(after, x, y) == at(before, x, y)) continue;
      ++changed;
      EXPECT_TRUE(at(after, x, y) == kOwnJoint || at(after, x, y) == kJoinPoint) << x << ", " << y;
      // The distance is taken on each axis separately, giving a 5 by 5 square: a point at 12, 10
      // allows x from 10 to 14 and y from 8 to 12.
      const bool nearAPoint = std::any_of(centres.begin(), centres.end(), [&](const auto& c) {
        return std::abs(c.first - x) <= 2 && std::abs(c.second - y) <= 2;
      });
      EXPECT_TRUE(nearAPoint) << x << ", " << y;
    }
  }
  // Without this the loop would also pass if --joints drew nothing at all.
  EXPECT_GT(changed, 100);
}

}  // namespace
}  // namespace limbrig::clitest
