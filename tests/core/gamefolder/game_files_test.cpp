#include "gamefolder/game_files.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <chrono>
#include <filesystem>
#include <optional>
#include <string>

#include "tests/core/child_process.h"
#include "tests/support/game_folder_writer.h"

namespace limbrig::gamefolder {
namespace {

namespace fs = std::filesystem;
using testsupport::TempFolder;
using testsupport::WriteText;

// Sets (or, with nullptr, unsets) an environment variable for the life of the object.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const char* value) : m_name(name) {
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
  ScopedEnv(const ScopedEnv&) = delete;
  ScopedEnv& operator=(const ScopedEnv&) = delete;

 private:
  std::string m_name;
  std::optional<std::string> m_old;
};

std::string Upper(std::string text) {
  for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return text;
}

class GameFilesTest : public testing::Test {
 protected:
  void SetUp() override {
    WriteText(Root() / "Images" / "B032.spr", "sprite");
    fs::create_directories(Root() / "Body Data");
    fs::create_directories(Root() / "Program Files" / "Creatures 1");
    fs::create_directories(Root() / "Program Data");
    WriteText(Root() / "a.b c", "dots and blanks");
  }

  fs::path Root() const { return m_temp.path(); }
  // The game's own way of naming a file under the root: "\" between the pieces.
  std::string GameName(const std::string& rest) const { return Root().string() + rest; }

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
  fs::create_directories(Root() / "Bodyda~1");
  EXPECT_EQ(Find("\\Bodyda~1"), Root() / "Bodyda~1");
  EXPECT_EQ(Find("\\bodyda~1"), Root() / "Bodyda~1");
}

TEST_F(GameFilesTest, IndexFollowsTheFolderWhenFilesComeAndGo) {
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
  fs::create_directory_symlink("../drive_c", dosDevices / "c:");
  m_files.SetDosDevices(dosDevices);
  for (const char* name :
       {"C:\\Progra~1\\Creatu~1", "c:\\Program Files\\Creatures", "C:/PROGRAM FILES/creatures"}) {
    SCOPED_TRACE(name);
    const auto found = m_files.Find(name, Want::kAnything);
    ASSERT_TRUE(found);
    EXPECT_TRUE(
        fs::equivalent(*found, Root() / "prefix" / "drive_c" / "Program Files" / "Creatures"));
  }
  EXPECT_FALSE(m_files.Find("D:\\Program Files", Want::kAnything));
}

TEST_F(GameFilesTest, DriveLetterUsesWinePrefixFromTheEnvironment) {
  fs::create_directories(Root() / "wine" / "dosdevices" / "c:" / "Creatures");
  ScopedEnv prefix("WINEPREFIX", (Root() / "wine").c_str());
  GameFiles files;
  const auto found = files.Find("C:\\Creatu~1", Want::kAnything);
  EXPECT_EQ(found, Root() / "wine" / "dosdevices" / "c:" / "Creatures");
}

TEST_F(GameFilesTest, DriveLetterFallsBackToTheHomeWineFolder) {
  fs::create_directories(Root() / ".wine" / "dosdevices" / "c:" / "Creatures");
  ScopedEnv prefix("WINEPREFIX", nullptr);
  ScopedEnv home("HOME", Root().c_str());
  GameFiles files;
  const auto found = files.Find("C:\\Creatures", Want::kAnything);
  EXPECT_EQ(found, Root() / ".wine" / "dosdevices" / "c:" / "Creatures");
}

TEST_F(GameFilesTest, OddNamesFindNothingAndDoNotCrash) {
  for (const char* name : {"", "\\", "C:", "~1", "\\~", "\\~~~1", "\\Images\\~99999999999999999999",
                           "\\..\\..\\nowhere"}) {
    SCOPED_TRACE(name);
    EXPECT_FALSE(Find(name, Want::kRegularFile));
  }
  EXPECT_FALSE(m_files.Find("", Want::kAnything));
  // The system would read these only up to the NUL byte, as names of files that exist.
  for (const std::string& name :
       {std::string("\\Images\\B032.spr\0.x", 19), std::string("\\Images\0x\\B032.spr", 18)}) {
    GameFiles fresh;  // no folder listed yet, so each piece is first tried as it is written
    EXPECT_FALSE(fresh.Find(GameName(name), Want::kAnything)) << name.size();
  }
}

struct KindCase {
  const char* what;
  const char* name;  // under the root, as the game names it
  bool anything;     // found with Want::kAnything
  bool regular;      // found with Want::kRegularFile
};

// The kind of what a name finally leads to counts, whether the name is written as on disk (a
// stat) or in other letter case (the folder's listing).
TEST_F(GameFilesTest, WhatANameLeadsToDecidesWhetherItIsAnOrdinaryFile) {
  fs::create_directories(Root() / "Images" / "Folder.spr");
  ASSERT_EQ(mkfifo((Root() / "Images" / "Pipe.spr").c_str(), 0600), 0);
  fs::create_symlink("B032.spr", Root() / "Images" / "Link.spr");
  fs::create_symlink("Nowhere.spr", Root() / "Images" / "Dangling.spr");
  fs::create_directory_symlink("Folder.spr", Root() / "Images" / "FolderLink.spr");
  const KindCase cases[] = {
      {"ordinary file", "\\Images\\B032.spr", true, true},
      {"folder", "\\Images\\Folder.spr", true, false},
      {"named pipe", "\\Images\\Pipe.spr", true, false},
      {"link to a file", "\\Images\\Link.spr", true, true},
      {"dangling link", "\\Images\\Dangling.spr", false, false},
      {"link to a folder", "\\Images\\FolderLink.spr", true, false},
  };
  for (const KindCase& c : cases) {
    for (const bool otherCase : {false, true}) {
      const std::string name = otherCase ? Upper(c.name) : c.name;
      SCOPED_TRACE(std::string(c.what) + ": " + name);
      GameFiles files;  // no index yet, so a name as on disk is taken by a stat
      EXPECT_EQ(files.Exists(GameName(name), Want::kAnything), c.anything);
      EXPECT_EQ(files.Exists(GameName(name), Want::kRegularFile), c.regular);
      EXPECT_EQ(m_files.Exists(GameName(name), Want::kRegularFile), c.regular);
    }
  }
}

TEST_F(GameFilesTest, APassSeesAFileAddedSinceThePassBefore) {
  const fs::path images = Root() / "Images";
  const auto past = fs::file_time_type::clock::now() - std::chrono::minutes(1);
  fs::last_write_time(images, past);
  {
    GameFiles::Pass pass(m_files);
    EXPECT_FALSE(Find("\\images\\b997.spr", Want::kRegularFile));
    EXPECT_TRUE(Find("\\images\\b032.spr", Want::kRegularFile));
  }
  WriteText(images / "B997.spr", "new");
  GameFiles::Pass pass(m_files);
  EXPECT_EQ(Find("\\images\\b997.spr", Want::kRegularFile), images / "B997.spr");
  EXPECT_EQ(Find("\\IMAGES\\B032.SPR", Want::kRegularFile), images / "B032.spr");
}

// Names that differ only in letter case: the exact spelling wins; otherwise the folder's first.
TEST_F(GameFilesTest, ExactSpellingWinsAmongNamesThatDifferOnlyInCase) {
  for (const char* name : {"x.att", "X.att", "x.ATT"}) WriteText(Root() / "Case" / name, name);
  for (const char* name : {"x.att", "X.att", "x.ATT"}) {
    SCOPED_TRACE(name);
    GameFiles files;
    EXPECT_FALSE(files.Exists(GameName("\\case\\nothing"), Want::kAnything));  // lists the folder
    EXPECT_EQ(files.Find(GameName(std::string("\\case\\") + name), Want::kRegularFile),
              Root() / "Case" / name);
  }
  EXPECT_TRUE(Find("\\Case\\X.ATT", Want::kRegularFile));
}

TEST_F(GameFilesTest, AFolderThatCannotBeListedIsWarnedOfOncePerPass) {
  // A link to itself: it exists, but every look inside fails, even for the superuser.
  fs::create_directory_symlink("Loop", Root() / "Loop");
  for (int pass = 0; pass < 2; ++pass) {
    GameFiles::Pass scope(m_files);
    EXPECT_FALSE(Find("\\Loop\\B032.spr", Want::kRegularFile));
    EXPECT_FALSE(Find("\\loop\\b031.spr", Want::kRegularFile));
    EXPECT_FALSE(Find("\\Loop\\Bodyda~1", Want::kAnything));
    const std::vector<std::string> warnings = m_files.TakeWarnings();
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_EQ(warnings[0], "cannot list the folder " + (Root() / "Loop").string() +
                               " (Too many levels of symbolic links): the files in it are "
                               "treated as missing");
  }
  // Folders that are not there, or are files, are ordinary misses.
  EXPECT_FALSE(Find("\\Nowhere\\B032.spr", Want::kRegularFile));
  EXPECT_FALSE(Find("\\Images\\B032.spr\\x", Want::kRegularFile));
  EXPECT_THAT(m_files.TakeWarnings(), testing::IsEmpty());
}

// Root lists every folder whatever its permission bits, so the lookups run in a child process
// that, for root, has become the user "nobody"; where root cannot become another user (a
// container without that right), the test is skipped.
TEST_F(GameFilesTest, AFolderWithoutReadPermissionIsWarnedOf) {
  if (!testsupport::RunInChild([] { return std::string(); },
                               testsupport::ChildUser::kWherePermissionsHold)) {
    GTEST_SKIP() << "no child process can run without root's rights here";
  }
  const fs::perms everyoneExec =
      fs::perms::owner_exec | fs::perms::group_exec | fs::perms::others_exec;
  fs::permissions(
      Root(), fs::perms::owner_all | fs::perms::group_read | fs::perms::others_read | everyoneExec);
  const fs::path images = Root() / "Images";
  fs::permissions(images, everyoneExec);  // its files may be opened, not listed
  const std::optional<testsupport::ChildRun> run = testsupport::RunInChild(
      [&] {
        std::string out;
        for (const char* name : {"\\Images\\B032.spr", "\\images\\b032.spr"}) {
          out += std::string(name) + (Find(name, Want::kRegularFile) ? " found\n" : " missing\n");
          for (const std::string& warning : m_files.TakeWarnings()) out += warning + "\n";
        }
        return out;
      },
      testsupport::ChildUser::kWherePermissionsHold);
  fs::permissions(images, fs::perms::owner_all);
  ASSERT_TRUE(run);
  EXPECT_EQ(run->output,
            "\\Images\\B032.spr found\n"
            "\\images\\b032.spr missing\n"
            "cannot list the folder " +
                images.string() + " (Permission denied): the files in it are treated as missing\n");
}

// Names typed or read from a batch may be of any length: one that no host path could match is
// refused at once, and a long one that still leads somewhere is followed without recursion.
TEST_F(GameFilesTest, NamesOfAnyLengthAreHandledWithinBounds) {
  std::string dots;
  for (int i = 0; i < 900; ++i) dots += "\\.";
  EXPECT_EQ(Find(dots + "\\Images\\b032.spr", Want::kRegularFile), Root() / "Images" / "B032.spr");
  std::string ups;
  for (int i = 0; i < 300; ++i) ups += "\\Images\\..";
  EXPECT_TRUE(Find(ups + "\\Images\\B032.spr", Want::kRegularFile));
  for (const std::string& name : {std::string(1 << 20, '\\'), std::string(1 << 20, 'x'),
                                  dots + dots + "\\Images\\B032.spr"}) {
    EXPECT_FALSE(m_files.Find(GameName(name), Want::kAnything));
  }
}

TEST(GameFilesLargeFolder, FindsEveryFileOfAFolderOfThousands) {
  TempFolder temp;
  for (int i = 0; i < 3000; ++i) {
    // Appended, not "X" + number: GCC 12 misreads the inlined insert of the latter as overlapping.
    WriteText(temp.path() / "Images" / std::string("X").append(std::to_string(i)).append(".spr"),
              "");
  }
  GameFiles files;
  const std::string root = temp.path().string();
  EXPECT_TRUE(files.Exists(root + "\\images\\x0.SPR", Want::kRegularFile));
  EXPECT_TRUE(files.Exists(root + "\\images\\x2999.SPR", Want::kRegularFile));
  EXPECT_FALSE(files.Exists(root + "\\images\\x3000.SPR", Want::kRegularFile));
  EXPECT_EQ(files.Find(root + "\\images\\x29~1", Want::kAnything),
            temp.path() / "Images" / "X29.spr");
  EXPECT_EQ(files.Find(root + "\\images\\x29~2", Want::kAnything),
            temp.path() / "Images" / "X290.spr");
  EXPECT_EQ(files.Find(root + "\\images\\x29~12", Want::kAnything),
            temp.path() / "Images" / "X2909.spr");
}

}  // namespace
}  // namespace limbrig::gamefolder
