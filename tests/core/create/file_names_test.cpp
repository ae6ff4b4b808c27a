/*
 * Checks how the game's file names are built and how a file is chosen when the exact one is
 * absent. CheckGamePath stores the body-data folder in the model when it accepts a path, and
 * GameFolderWarnings is then given that value to say what is missing. CandidateSearch wraps
 * FindBreedFile with a name function that notes the codes asked about, so the order of the search
 * can be checked as well as its result.
 */
#include "create/file_names.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/core/message_print.h"
#include "tests/support/game_folder_writer.h"

namespace limbrig::create {
namespace {

namespace fs = std::filesystem;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using testsupport::TempFolder;
using testsupport::WriteText;

TEST(FileNames, AreTheGamePathFollowedByBackslashPieces) {
  const std::string P = "C:\\Progra~1\\Creatu~1";
  // The letter comes from the part number, 1 being A, 4 D and 12 L. The body-data folder is passed
  // with its leading backslash, because nothing is put between it and the game path.
  EXPECT_EQ(AttachFileName(P, "\\Bodyda~1", 4, "032"),
            "C:\\Progra~1\\Creatu~1\\Bodyda~1\\D032.att");
  EXPECT_EQ(AttachFileName(P, "\\Bodydata", 2, "565"),
            "C:\\Progra~1\\Creatu~1\\Bodydata\\B565.att");
  EXPECT_EQ(PartSpriteFileName(P, 4, "032"), "C:\\Progra~1\\Creatu~1\\Images\\D032.spr");
  EXPECT_EQ(PartSpriteFileName(P, 2, "300"), "C:\\Progra~1\\Creatu~1\\Images\\B300.spr");
  EXPECT_EQ(PartSpriteFileName(P, 12, "032"), "C:\\Progra~1\\Creatu~1\\Images\\L032.spr");
  EXPECT_EQ(CreatureSpriteFileName(P, "ab1Z"), "C:\\Progra~1\\Creatu~1\\Images\\ab1Z.spr");
  EXPECT_EQ(GenomeFileName(P, "ab1Z"), "C:\\Progra~1\\Creatu~1\\Genetics\\ab1Z.gen");
}

TEST(FileNames, GamePathIsUsedExactlyAsTyped) {
  // The backslash after Creatures is not merged with the one the next piece starts with, so two
  // appear; the spaces in the line below stay as well.
  EXPECT_EQ(PartSpriteFileName("C:\\Creatures\\", 1, "032"), "C:\\Creatures\\\\Images\\A032.spr");
  EXPECT_EQ(GenomeFileName(" D:\\x ", "ABCD"), " D:\\x \\Genetics\\ABCD.gen");
}

class CheckGamePathTest : public testing::Test {
 protected:
  // The folder is not created here, so each test decides whether the path is missing, a folder or
  // a plain file.
  fs::path Root() const { return m_temp.path() / "Creatures"; }
  std::optional<base::Message> Check(const std::string& path) {
    return CheckGamePath(m_model, m_files, path);
  }

  TempFolder m_temp;
  gamefolder::GameFiles m_files;
  figure::FigureModel m_model;
};

// The classic message, then a line with the path as typed and, for a drive letter, where under
// the Wine prefix it was looked for.
TEST_F(CheckGamePathTest, MissingPathGivesTheMessageWithThePathAndChangesNothing) {
  // A value set beforehand shows that a refused path leaves the model alone; an accepted one
  // writes this field.
  m_model.BodyDataDir = "\\Bodydata";
  const auto message = Check(Root().string());
  ASSERT_TRUE(message);
  EXPECT_EQ(message->text,
            "The Creatures path you have entered is incorrect.\nNothing was found at " +
                Root().string() + ".");
  EXPECT_EQ(message->title, "Creatures not found.");
  EXPECT_EQ(message->kind, base::MessageKind::kStop);
  EXPECT_EQ(m_model.BodyDataDir, "\\Bodydata");
  EXPECT_EQ(Check("")->text,
            "The Creatures path you have entered is incorrect.\nThe path is empty.");
#ifndef _WIN32
  m_files.SetDosDevices(m_temp.path() / "dosdevices");
  fs::create_directories(m_temp.path() / "dosdevices" / "c:");
  // The message keeps the path as typed, but the place looked for has the drive turned into the c:
  // folder and no trailing separator. Progra~1 matches nothing on disk, so it stays as it stands.
  const auto onDrive = Check("C:\\Progra~1\\No Game\\");
  ASSERT_TRUE(onDrive);
  EXPECT_EQ(onDrive->text,
            "The Creatures path you have entered is incorrect.\nNothing was found at "
            "C:\\Progra~1\\No Game\\ (looked for under the Wine prefix as " +
                (m_temp.path() / "dosdevices" / "c:" / "Progra~1" / "No Game").string() + ").");
#endif
}

TEST_F(CheckGamePathTest, ChoosesTheBodyDataFolder) {
  struct Case {
    std::vector<const char*> folders;
    const char* bodyDataDir;
  };
  const Case cases[] = {
      {{"Body Data"}, "\\Bodyda~1"},
      {{"Bodydata"}, "\\Bodyda~1"},  // its short name is Bodyda~1 as well
      {{"BODYDATA"}, "\\Bodyda~1"},
      {{}, "\\Bodydata"},
      {{"Body Data", "Bodydata"}, "\\Bodyda~1"},
      {{"Images"}, "\\Bodydata"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.bodyDataDir);
    fs::remove_all(Root());
    fs::create_directories(Root());
    for (const char* folder : c.folders) fs::create_directories(Root() / folder);
    // Overwritten in each case, so a Check that stored nothing would leave "unset" and fail
    // instead of passing on the previous case's value.
    m_model.BodyDataDir = "unset";
    EXPECT_FALSE(Check(Root().string()));
    EXPECT_EQ(m_model.BodyDataDir, c.bodyDataDir);
  }
}

// A game folder that a Create accepts but from which no part can be found: warnings name what
// is missing, so that "(No image)" is not the whole story.
TEST_F(CheckGamePathTest, GameFolderWarningsNameWhatIsMissing) {
  const std::string folder = "the game folder " + Root().string();
  struct Case {
    std::vector<const char*> folders;
    std::vector<std::string> warnings;
  };
  // With both folders gone there is one joint warning, not two. A Genetics folder makes no
  // difference, and the last case shows that letter case does not count.
  const Case cases[] = {
      {{},
       {folder + " holds neither a body-data folder (Body Data or Bodydata) nor an Images "
                 "folder, so no part can be found"}},
      {{"Images", "Genetics"},
       {folder + " holds no body-data folder (Body Data or Bodydata), so no attachment file "
                 "can be found"}},
      {{"Body Data"}, {folder + " holds no Images folder, so no sprite file can be found"}},
      {{"bodydata", "IMAGES"}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.folders.size());
    fs::remove_all(Root());
    fs::create_directories(Root());
    for (const char* name : c.folders) fs::create_directories(Root() / name);
    // Has to run before GameFolderWarnings, because it puts the folder name passed below into
    // BodyDataDir.
    ASSERT_FALSE(Check(Root().string()));
    EXPECT_EQ(GameFolderWarnings(m_files, Root().string(), m_model.BodyDataDir), c.warnings);
  }
  fs::remove_all(Root());
  WriteText(Root(), "a file, not a folder");
  ASSERT_FALSE(Check(Root().string()));
  EXPECT_THAT(GameFolderWarnings(m_files, Root().string(), m_model.BodyDataDir),
              ElementsAre(folder + " is a file, not a folder, so no part can be found"));
}

TEST_F(CheckGamePathTest, AcceptsAnythingOfThatNameInAnyCase) {
  WriteText(Root(), "a file, not a folder");
  EXPECT_FALSE(Check(Root().string()));
  // Found even where the file system tells upper from lower case, because the lookup ignores it.
  EXPECT_FALSE(Check((m_temp.path() / "CREATURES").string()));
  EXPECT_EQ(m_model.BodyDataDir, "\\Bodydata");
}

// Records every code the search asks about, in the order first asked.
class CandidateSearch {
 public:
  std::optional<BreedFile> Run(const std::string& requested, gamefolder::GameFiles& files,
                               const fs::path& folder) {
    m_tried.clear();
    // FindBreedFile calls this to name a candidate, which reveals its order. A code asked about
    // again is noted once, so building a name twice does not change the list.
    auto nameOf = [&](std::string_view code) {
      if (std::find(m_tried.begin(), m_tried.end(), code) == m_tried.end()) {
        m_tried.emplace_back(code);
      }
      return (folder / ("D" + std::string(code) + ".att")).string();
    };
    return FindBreedFile(nameOf, requested, files);
  }
  const std::vector<std::string>& Tried() const { return m_tried; }

 private:
  std::vector<std::string> m_tried;
};

struct OrderCase {
  const char* requested;
  std::vector<std::string> order;
};

class SearchOrderTest : public testing::TestWithParam<OrderCase> {};

TEST_P(SearchOrderTest, TriesEveryYoungerAgeThenTheNextLowerBreedAndEndsAfterX00) {
  TempFolder temp;
  gamefolder::GameFiles files;
  CandidateSearch search;
  EXPECT_FALSE(search.Run(GetParam().requested, files, temp.path()));
  EXPECT_THAT(search.Tried(), ElementsAreArray(GetParam().order));
}

// The first digit stays. The age, the middle digit, counts down to 0, then the breed drops by one
// and the age starts again from the requested one: 002 is followed by 031. That gives (age + 1) x
// (breed + 1) codes: 4 x 3 = 12 for 032 and 7 x 2 = 14 for 061.
INSTANTIATE_TEST_SUITE_P(
    Codes, SearchOrderTest,
    testing::Values(OrderCase{"032",
                              {"032", "022", "012", "002", "031", "021", "011", "001", "030", "020",
                               "010", "000"}},
                    OrderCase{"061",
                              {"061", "051", "041", "031", "021", "011", "001", "060", "050", "040",
                               "030", "020", "010", "000"}},
                    OrderCase{"002", {"002", "001", "000"}}, OrderCase{"000", {"000"}},
                    // Female and non-Norn codes keep their first character and end at X00 too.
                    OrderCase{"412", {"412", "402", "411", "401", "410", "400"}},
                    OrderCase{"521", {"521", "511", "501", "520", "510", "500"}},
                    OrderCase{"700", {"700"}},
                    OrderCase{"160", {"160", "150", "140", "130", "120", "110", "100"}}));

TEST(FindBreedFile, ReturnsTheFirstCandidateWithAnOrdinaryFile) {
  TempFolder temp;
  gamefolder::GameFiles files;
  CandidateSearch search;
  // Both files would do, but 031 is fifth in the order and 010 eleventh, so breed 1 at the full
  // age wins over breed 0. The files are empty: only their presence counts.
  WriteText(temp.path() / "D010.att", "");
  WriteText(temp.path() / "D031.att", "");
  fs::create_directories(temp.path() / "D032.att");  // a folder does not count
  const auto found = search.Run("032", files, temp.path());
  ASSERT_TRUE(found);
  EXPECT_EQ(found->code, "031");
  EXPECT_EQ(found->path, temp.path() / "D031.att");
  EXPECT_THAT(search.Tried(), ElementsAre("032", "022", "012", "002", "031"));
}

TEST(FindBreedFile, FindsTheLowestCandidateAndFilesInAnotherCase) {
  TempFolder temp;
  gamefolder::GameFiles files;
  CandidateSearch search;
  WriteText(temp.path() / "d400.ATT", "");
  const auto found = search.Run("432", files, temp.path());
  ASSERT_TRUE(found);
  // 400 is the last of the 4 x 3 = 12 candidates for 432. The code is the one asked for, but the
  // path has the spelling on disk.
  EXPECT_EQ(found->code, "400");
  EXPECT_EQ(found->path, temp.path() / "d400.ATT");
}

TEST(FindBreedFile, RequestedCodeItselfComesFirst) {
  TempFolder temp;
  gamefolder::GameFiles files;
  CandidateSearch search;
  WriteText(temp.path() / "D000.att", "");
  WriteText(temp.path() / "D565.att", "");
  const auto found = search.Run("565", files, temp.path());
  ASSERT_TRUE(found);
  EXPECT_EQ(found->code, "565");
  EXPECT_THAT(search.Tried(), ElementsAre("565"));
}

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

}  // namespace
}  // namespace limbrig::create
