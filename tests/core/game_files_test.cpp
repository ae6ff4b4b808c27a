/*
 * Checks that GameFiles turns names written the game's way, with either slash, any letter case,
 * short "~N" forms or a drive letter, into paths as they are spelled on disk. The fixture builds a
 * small tree in a temporary folder, and its helpers put that folder's path before each name, so a
 * lookup walks the whole host path and not just the tail under test. Within one test the lookups
 * share one GameFiles, so an earlier miss can matter to a later answer. Tests that depend on
 * environment variables set them first and then build their own GameFiles.
 */
#include "gamedata/game_files.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <optional>
#include <string>

#include "tests/support/game_folder_writer.h"

namespace limbrig::gamedata {
namespace {

namespace fs = std::filesystem;
using testsupport::TempFolder;
using testsupport::WriteText;

// Sets (or, with nullptr, unsets) an environment variable for the life of the object.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const char* value) : m_name(name) {
    // The old value is copied before setenv runs, because the pointer from getenv may not survive
    // a change to the environment. An empty m_old means the variable was unset, which differs from
    // set to "".
    if (const char* old = getenv(name)) m_old = old;
    if (value != nullptr) {
      setenv(name, value, 1);
    } else {
      unsetenv(name);
    }
  }
  ~ScopedEnv() {
    if (m_old) {
      setenv(m_name.c_str(), m_old->c_str(), 1);
    } else {
      unsetenv(m_name.c_str());
    }
  }
  // A copy would restore the variable a second time, perhaps over a newer value.
  ScopedEnv(const ScopedEnv&) = delete;
  ScopedEnv& operator=(const ScopedEnv&) = delete;

 private:
  std::string m_name;
  std::optional<std::string> m_old;
};

class GameFilesTest : public testing::Test {
 protected:
  void SetUp() override {
    WriteText(Root() / "Images" / "B032.spr", "sprite");
    fs::create_directories(Root() / "Body Data");
    // Made before "Program Data", so creation order and sorted order differ: "Progra~1" must still
    // give the latter.
    fs::create_directories(Root() / "Program Files" / "Creatures 1");
    fs::create_directories(Root() / "Program Data");
    WriteText(Root() / "a.b c", "dots and blanks");
  }

  fs::path Root() const { return m_temp.path(); }
  // The game's own way of naming a file under the root: "\" between the pieces.
  std::string GameName(const std::string& rest) const { return Root().string() + rest; }

  // The name is appended with no separator, so it must bring its own: "~1" alone would extend the
  // root folder's own name.
  std::optional<fs::path> Find(const std::string& rest, Want want = Want::kAnything) {
    return m_files.Find(GameName(rest), want);
  }

  TempFolder m_temp;
  GameFiles m_files;
};

TEST_F(GameFilesTest, EveryPieceIsMatchedWithoutRegardToCase) {
  const fs::path expected = Root() / "Images" / "B032.spr";
  for (const char* name : {"\\Images\\B032.spr", "\\IMAGES\\b032.SPR", "\\images\\B032.Spr"}) {
    SCOPED_TRACE(name);
    EXPECT_EQ(Find(name, Want::kRegularFile), expected);
  }
}

TEST_F(GameFilesTest, BothSlashesSeparateFoldersAndDoubledSeparatorsAreHarmless) {
  const fs::path expected = Root() / "Images" / "B032.spr";
  for (const char* name :
       {"/Images/B032.spr", "\\Images/B032.spr", "\\\\Images\\B032.spr", "/images\\\\b032.spr"}) {
    SCOPED_TRACE(name);
    EXPECT_EQ(Find(name, Want::kRegularFile), expected);
  }
}

TEST_F(GameFilesTest, RegularFileWantedMeansFoldersDoNotCount) {
  EXPECT_FALSE(Find("\\Images", Want::kRegularFile));
  EXPECT_TRUE(Find("\\Images", Want::kAnything));
  EXPECT_TRUE(Find("\\Images\\B032.spr", Want::kAnything));
  EXPECT_TRUE(m_files.Exists(Root().string(), Want::kAnything));
}

TEST_F(GameFilesTest, MissingPiecesFindNothing) {
  // A file cannot serve as a folder (B032.spr\x), and a trailing dot is not dropped as Windows
  // would. "\Images\" misses here because it leads to a folder.
  for (const char* name : {"\\Images\\B033.spr", "\\Imagez\\B032.spr", "\\Images\\B032.spr\\x",
                           "\\Images\\B032.sp", "\\Images\\B032.spr.", "\\Images\\"}) {
    SCOPED_TRACE(name);
    EXPECT_FALSE(Find(name, Want::kRegularFile));
  }
}

struct ShortNameCase {
  const char* name;
  const char* found;  // nullptr: nothing
};

// Counting starts at 1, so ~0 finds nothing, and ~3 is past the two PROGRA candidates. "a.b c"
// answers to ABC because its dot and blank are left out, and "Images" has a short form though its
// name is already short.
TEST_F(GameFilesTest, ShortNamesNameTheNthMatchInSortedUpperCaseOrder) {
  // Upper-cased and sorted, the candidates for PROGRA are "PROGRAM DATA", then "PROGRAM FILES".
  const ShortNameCase cases[] = {
      {"\\Bodyda~1", "Body Data"},
      {"\\BODYDA~1", "Body Data"},
      {"\\Progra~1", "Program Data"},
      {"\\Progra~2", "Program Files"},
      {"\\PROGRA~2\\creatu~1", "Program Files/Creatures 1"},
      {"\\Progra~3", nullptr},
      {"\\Progra~0", nullptr},
      {"\\ABC~1", "a.b c"},
      {"\\Images~1", "Images"},
      {"\\Bodyda~x", nullptr},
  };
  for (const ShortNameCase& c : cases) {
    SCOPED_TRACE(c.name);
    const auto found = Find(c.name);
    if (c.found == nullptr) {
      EXPECT_FALSE(found);
    } else {
      EXPECT_EQ(found, Root() / c.found);
    }
  }
}

TEST_F(GameFilesTest, ExactNameWinsOverShortName) {
  // "Body Data" from SetUp also answers to Bodyda~1, so both lookups have a rival to beat, even
  // when only the letter case differs.
  fs::create_directories(Root() / "Bodyda~1");
  EXPECT_EQ(Find("\\Bodyda~1"), Root() / "Bodyda~1");
  EXPECT_EQ(Find("\\bodyda~1"), Root() / "Bodyda~1");
}

TEST_F(GameFilesTest, IndexFollowsTheFolderWhenFilesComeAndGo) {
  // This miss comes first on purpose: whatever m_files remembers of the folder from it must not
  // hide the file written next.
  EXPECT_FALSE(Find("\\images\\b999.spr", Want::kRegularFile));
  WriteText(Root() / "Images" / "B999.spr", "new");
  EXPECT_EQ(Find("\\images\\b999.spr", Want::kRegularFile), Root() / "Images" / "B999.spr");
  fs::remove(Root() / "Images" / "B999.spr");
  EXPECT_FALSE(Find("\\images\\b999.spr", Want::kRegularFile));
  EXPECT_FALSE(Find("\\Images\\B999.spr", Want::kRegularFile));
}

// On file systems with coarse timestamps a file added right after a lookup leaves the folder's
// time as it was; setting the time back shows the same.
TEST_F(GameFilesTest, FileAddedWithinTheSameTimestampTickIsFound) {
  const fs::path images = Root() / "Images";
  EXPECT_FALSE(Find("\\images\\b998.spr", Want::kRegularFile));
  const auto stamp = fs::last_write_time(images);
  WriteText(images / "B998.spr", "new");
  fs::last_write_time(images, stamp);
  EXPECT_EQ(Find("\\images\\b998.spr", Want::kRegularFile), images / "B998.spr");
}

TEST_F(GameFilesTest, DriveLetterResolvesUnderTheDosDevicesFolder) {
  const fs::path dosDevices = Root() / "prefix" / "dosdevices";
  fs::create_directories(Root() / "prefix" / "drive_c" / "Program Files" / "Creatures");
  fs::create_directories(dosDevices);
  // The link's target is relative to the folder holding the link, so "../drive_c" leads to
  // prefix/drive_c.
  fs::create_directory_symlink("../drive_c", dosDevices / "c:");
  m_files.SetDosDevices(dosDevices);
  for (const char* name :
       {"C:\\Progra~1\\Creatu~1", "c:\\Program Files\\Creatures", "C:/PROGRAM FILES/creatures"}) {
    SCOPED_TRACE(name);
    const auto found = m_files.Find(name, Want::kAnything);
    ASSERT_TRUE(found);
    // Compared by what they lead to, since the path found may run through the "c:" link and be
    // spelled differently.
    EXPECT_TRUE(
        fs::equivalent(*found, Root() / "prefix" / "drive_c" / "Program Files" / "Creatures"));
  }
  EXPECT_FALSE(m_files.Find("D:\\Program Files", Want::kAnything));
}

TEST_F(GameFilesTest, DriveLetterUsesWinePrefixFromTheEnvironment) {
  fs::create_directories(Root() / "wine" / "dosdevices" / "c:" / "Creatures");
  ScopedEnv prefix("WINEPREFIX", (Root() / "wine").c_str());
  // Built after the variable is set; the fixture's m_files was constructed before it.
  GameFiles files;
  const auto found = files.Find("C:\\Creatu~1", Want::kAnything);
  EXPECT_EQ(found, Root() / "wine" / "dosdevices" / "c:" / "Creatures");
}

TEST_F(GameFilesTest, DriveLetterFallsBackToTheHomeWineFolder) {
  fs::create_directories(Root() / ".wine" / "dosdevices" / "c:" / "Creatures");
  // Without this, a WINEPREFIX in the tester's own environment could decide the result instead of
  // HOME.
  ScopedEnv prefix("WINEPREFIX", nullptr);
  ScopedEnv home("HOME", Root().c_str());
  GameFiles files;
  const auto found = files.Find("C:\\Creatures", Want::kAnything);
  EXPECT_EQ(found, Root() / ".wine" / "dosdevices" / "c:" / "Creatures");
}

// The twenty nines exceed what 64 bits hold, so the number after "~" must not wrap round to a
// valid position. The empty name becomes the root itself, which is a folder and so no regular
// file.
TEST_F(GameFilesTest, OddNamesFindNothingAndDoNotCrash) {
  for (const char* name : {"", "\\", "C:", "~1", "\\~", "\\~~~1", "\\Images\\~99999999999999999999",
                           "\\..\\..\\nowhere"}) {
    SCOPED_TRACE(name);
    EXPECT_FALSE(Find(name, Want::kRegularFile));
  }
  // Bypasses the helper, so the name really is empty.
  EXPECT_FALSE(m_files.Find("", Want::kAnything));
}

TEST(GameFilesLargeFolder, FindsEveryFileOfAFolderOfThousands) {
  TempFolder temp;
  for (int i = 0; i < 3000; ++i) {
    WriteText(temp.path() / "Images" / ("X" + std::to_string(i) + ".spr"), "");
  }
  GameFiles files;
  const std::string root = temp.path().string();
  // The names differ in case from those on disk, so on a case-sensitive file system the exact
  // spelling cannot answer. The three lookups take the first file, the last, and one past the end.
  EXPECT_TRUE(files.Exists(root + "\\images\\x0.SPR", Want::kRegularFile));
  EXPECT_TRUE(files.Exists(root + "\\images\\x2999.SPR", Want::kRegularFile));
  EXPECT_FALSE(files.Exists(root + "\\images\\x3000.SPR", Want::kRegularFile));
}

}  // namespace
}  // namespace limbrig::gamedata
