/*
 * Builds small game folders on disk, takes an inventory of them and checks which breeds and
 * creatures it lists, where each body part's files come from and which messages or warnings it
 * gives. The fixture holds a temporary folder, a builder that writes game files below it and the
 * file access object handed to the inventory. A typical test first writes or damages files, then
 * takes the inventory, then compares the result. The order matters, because a result is a value
 * that does not follow later changes on disk.
 */
#include "create/inventory.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>
#include <string>
#include <vector>

#include "tests/core/child_process.h"
#include "tests/core/message_print.h"
#include "tests/support/game_folder_writer.h"

namespace limbrig::create {
namespace {

namespace fs = std::filesystem;
using figure::kBody;
using figure::kHead;
using figure::kLeftArm;
using figure::kLeftFoot;
using figure::kLeftLeg;
using figure::kPartCount;
using figure::kRightArm;
using ::testing::ElementsAre;

// Keeps the order and any duplicates of the inventory, so an ElementsAre on the result checks the
// sorting, a doubled entry and an unwanted entry at once.
std::vector<std::string> CodesOf(const Inventory& inventory) {
  std::vector<std::string> codes;
  for (const InventoryBreed& breed : inventory.breeds) codes.push_back(breed.code);
  return codes;
}

// Works as CodesOf does, and keeps the letter case the inventory chose for a moniker found in two
// spellings.
std::vector<std::string> MonikersOf(const Inventory& inventory) {
  std::vector<std::string> monikers;
  for (const InventoryCreature& creature : inventory.creatures) {
    monikers.push_back(creature.moniker);
  }
  return monikers;
}

class InventoryTest : public testing::Test {
 protected:
  InventoryTest() : m_game(m_temp.path() / "Creatures") {}

  // Reads the folder afresh on each call, so a test must finish writing its files before it calls
  // this.
  Inventory Take() { return TakeInventory(m_files, m_game.GamePath()); }

  // Must stay declared before m_game: members are initialised in this order, and the constructor
  // builds m_game from m_temp.path().
  testsupport::TempFolder m_temp;
  testsupport::GameFolderBuilder m_game;
  gamefolder::GameFiles m_files;
};

TEST_F(InventoryTest, ABreedWithEveryFileOfItsOwnIsComplete) {
  m_game.WriteStandardBreed("032");
  m_game.WriteStandardBreed("731");
  const Inventory inventory = Take();
  EXPECT_FALSE(inventory.message);
  EXPECT_EQ(inventory.bodyDataDir, "\\Bodyda~1");
  ASSERT_THAT(CodesOf(inventory), ElementsAre("032", "731"));
  // The codes are sorted, so index 1 is "731". Its first digit carries two facts: 7 means female
  // and species 3. The next digit, 3, is the age and the last, 1, is the breed.
  const InventoryBreed& female = inventory.breeds[1];
  EXPECT_TRUE(female.female);
  EXPECT_EQ(female.species, 3);
  EXPECT_EQ(female.age, 3);
  EXPECT_EQ(female.breed, 1);
  for (const InventoryBreed& breed : inventory.breeds) {
    EXPECT_EQ(breed.completeness(), Completeness::kComplete) << breed.code;
    EXPECT_EQ(breed.OwnParts(), kPartCount);
    // The foot stands at the end of a chain of parts; its attachment must name the breed's own
    // code and not the other breed's.
    EXPECT_EQ(breed.parts[kLeftFoot].attach.used, breed.code);
  }
  EXPECT_TRUE(inventory.creatures.empty());
}

// "030" is the full set that others can fall back on. "032" gets both head files, "022" a head
// attachment file without a sprite, and "012" a left arm. One file is enough to put a code on the
// list, so four codes appear.
TEST_F(InventoryTest, PartsWithoutFilesOfTheirOwnNameTheCodeTheFallbackTakes) {
  m_game.WriteStandardBreed("030");
  m_game.WriteSprite(kHead, "032", testsupport::StandardPart(kHead).frames);
  m_game.WriteAttach(kHead, "022", testsupport::StandardPart(kHead).lines);
  m_game.WriteAttach(kHead, "032", testsupport::StandardPart(kHead).lines);
  m_game.WritePart(kLeftArm, "012", testsupport::StandardPart(kLeftArm));

  const Inventory inventory = Take();
  ASSERT_THAT(CodesOf(inventory), ElementsAre("012", "022", "030", "032"));
  // Index 3 is "032". Its head is its own, so OwnParts is 1, while DrawnParts still reaches
  // kPartCount because the other parts are found under lower codes.
  const InventoryBreed& breed = inventory.breeds[3];
  EXPECT_EQ(breed.completeness(), Completeness::kCompleteWithFallback);
  EXPECT_EQ(breed.OwnParts(), 1);
  EXPECT_EQ(breed.DrawnParts(), kPartCount);

  // One row for each part looked at: whether "032" has the file itself, and the code whose file is
  // used in the end. The attachment and the sprite are looked up separately, so they have separate
  // columns.
  struct Row {
    int part;
    bool ownAttach, ownSprite;
    const char* attachUsed;
    const char* spriteUsed;
  };
  const Row rows[] = {
      {kHead, true, true, "032", "032"},
      {kBody, false, false, "030", "030"},
      // A younger age of the same breed comes before a lower breed.
      {kLeftArm, false, false, "012", "012"},
      {kRightArm, false, false, "030", "030"},
  };
  for (const Row& row : rows) {
    const InventoryPart& part = breed.parts[row.part];
    // Names the part in a failure message, since the checks below are the same for each row.
    SCOPED_TRACE(figure::PartName(row.part));
    EXPECT_EQ(part.attach.own, row.ownAttach);
    EXPECT_EQ(part.sprite.own, row.ownSprite);
    EXPECT_EQ(part.attach.used, row.attachUsed);
    EXPECT_EQ(part.sprite.used, row.spriteUsed);
    EXPECT_TRUE(part.drawn);
  }

  // "022" has only a head attachment file: nothing else, not even its head, is drawn.
  const InventoryBreed& headOnly = inventory.breeds[1];
  EXPECT_EQ(headOnly.completeness(), Completeness::kIncomplete);
  EXPECT_EQ(headOnly.DrawnParts(), 0);
  EXPECT_EQ(headOnly.parts[kHead].attach.used, "022");
  EXPECT_FALSE(headOnly.parts[kHead].sprite.used);
}

// With one breed in the folder there is nothing to fall back on. Of 12 parts two lose a file,
// which leaves 10 own parts. The left foot keeps its files but hangs on the missing leg, so 9 are
// drawn.
TEST_F(InventoryTest, APartWithNoFileAnywhereEndsItsChain) {
  m_game.WriteStandardBreed("032");
  fs::remove(m_game.AttachPath(kLeftLeg, "032"));
  fs::remove(m_game.SpritePath(kRightArm, "032"));
  // Copies the breed, because the inventory returned by Take() is a temporary that is gone after
  // this statement; a reference into it would dangle.
  const InventoryBreed breed = Take().breeds.at(0);
  EXPECT_EQ(breed.completeness(), Completeness::kIncomplete);
  EXPECT_EQ(breed.OwnParts(), 10);
  EXPECT_EQ(breed.DrawnParts(), 9);  // the left leg, its foot and the right arm are missing
  EXPECT_FALSE(breed.parts[kLeftLeg].attach.used);
  // Losing the attachment file does not affect the sprite's entry: the two files of a part are
  // reported independently.
  EXPECT_TRUE(breed.parts[kLeftLeg].sprite.own);
  EXPECT_FALSE(breed.parts[kLeftFoot].drawn);
  // Own() tells about files and drawn about the figure, so a part can be its own and still not be
  // drawn.
  EXPECT_TRUE(breed.parts[kLeftFoot].Own());
  EXPECT_FALSE(breed.parts[kRightArm].drawn);
}

TEST_F(InventoryTest, FilesInOtherLetterCaseAndFoldersOfOtherNamesAreFound) {
  m_game.WriteStandardBreed("032");
  // Rename every part file to small letters and the folders to capitals.
  for (const fs::path& folder : {m_game.BodyDataPath(), m_game.ImagesPath()}) {
    for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
      std::string name = entry.path().filename().string();
      // The cast to unsigned char is needed because std::tolower has undefined behaviour for a
      // negative char.
      for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
      // Should the iterator come upon a renamed entry again, the second rename is from a name to
      // itself and changes nothing.
      fs::rename(entry.path(), folder / name);
    }
  }
  // The folders are renamed after their files, since ImagesPath() and BodyDataPath() still give
  // the old names and would lead nowhere afterwards.
  fs::rename(m_game.ImagesPath(), m_game.Root() / "IMAGES");
  fs::rename(m_game.BodyDataPath(), m_game.Root() / "BODYDATA");
  const Inventory inventory = Take();
  EXPECT_EQ(inventory.bodyDataDir, "\\Bodyda~1");  // the short name of BODYDATA
  ASSERT_THAT(CodesOf(inventory), ElementsAre("032"));
  EXPECT_EQ(inventory.breeds[0].completeness(), Completeness::kComplete);
}

TEST_F(InventoryTest, TheSameGameTypedThroughAShortNameOrAWineDriveGivesTheSameList) {
  // A second game, with a space and a long name in its path so that both folders have short names.
  // The fixture's m_game is not used here.
  testsupport::GameFolderBuilder game(m_temp.path() / "drive_c" / "Program Files" / "Creatures");
  game.WriteStandardBreed("032");
  game.WriteStandardCreatureSprite("ABCD");
  const fs::path dosDevices = m_temp.path() / "prefix" / "dosdevices";
  fs::create_directories(dosDevices);
  // The link's target is relative to the folder the link is in: from prefix/dosdevices two steps
  // up is the temporary folder, where drive_c lies. This makes "c:" lead to the same game as the
  // host path.
  fs::create_directory_symlink("../../drive_c", dosDevices / "c:");
  m_files.SetDosDevices(dosDevices);

  const std::string host = (m_temp.path() / "drive_c").string();
  // The four spellings are a host path, a host path continued with backslashes and short names, a
  // drive path with short names, and a drive path in small letters. "Progra~1" is the first six
  // letters of "Program Files" with a number.
  for (const std::string& path :
       {host + "/Program Files/Creatures", host + "\\Progra~1\\Creatu~1",
        std::string("C:\\Progra~1\\Creatu~1"), std::string("c:\\program files\\creatures")}) {
    SCOPED_TRACE(path);
    const Inventory inventory = TakeInventory(m_files, path);
    EXPECT_FALSE(inventory.message);
    EXPECT_THAT(CodesOf(inventory), ElementsAre("032"));
    EXPECT_THAT(MonikersOf(inventory), ElementsAre("ABCD"));
  }
}

// "042" is a full breed and "062" has one head attachment file. "062" is listed, and its body
// comes from "042", which is not listed itself: the filter on codes applies to the list and not to
// the search for files.
TEST_F(InventoryTest, OnlyCodesACreateCanFormAreListedButOthersServeTheFallback) {
  m_game.WriteStandardBreed("042");  // age 4 is no age of the lists
  m_game.WriteAttach(kHead, "062", testsupport::StandardPart(kHead).lines);
  m_game.WriteAttach(kHead, "812", testsupport::StandardPart(kHead).lines);  // no such sex
  const Inventory inventory = Take();
  ASSERT_THAT(CodesOf(inventory), ElementsAre("062"));
  EXPECT_EQ(inventory.breeds[0].age, 6);
  EXPECT_EQ(inventory.breeds[0].parts[kBody].attach.used, "042");
  EXPECT_EQ(inventory.breeds[0].completeness(), Completeness::kCompleteWithFallback);
}

TEST_F(InventoryTest, CreaturesAreListedByMonikerWithTheirFilesAndRegionBreeds) {
  using testsupport::GenomeBytes;
  m_game.WriteStandardBreed("032");
  m_game.WriteStandardCreatureSprite("ABCD");
  // The genome is named in small letters and the sprite in capitals, yet they make one creature,
  // listed under "ABCD". The pairs are a region and its breed.
  m_game.WriteGenome("abcd", GenomeBytes({{0, 3}, {1, 1}, {2, 5}, {3, 7}}));
  m_game.WriteStandardCreatureSprite("Xy12");         // hatched, never imported
  m_game.WriteGenome("ZZ99", GenomeBytes({{1, 2}}));  // imported, never hatched
  // Neither name is a moniker: "TOOLONG" has more than four characters, and "A-BC" has four but
  // one is a hyphen.
  testsupport::WriteText(m_game.ImagesPath() / "TOOLONG.spr", "");
  testsupport::WriteText(m_game.GeneticsPath() / "A-BC.gen", "");

  const Inventory inventory = Take();
  ASSERT_THAT(MonikersOf(inventory), ElementsAre("ABCD", "Xy12", "ZZ99"));
  const InventoryCreature& abcd = inventory.creatures[0];
  EXPECT_EQ(abcd.sprites, m_game.CreatureSpritePath("ABCD"));
  EXPECT_EQ(abcd.genome, m_game.GenomePath("abcd"));
  // Entry 0 is unused. The genome numbers the legs 2 and the arms 3, while the list has arms
  // before legs, so the pairs {2, 5} and {3, 7} come out as '7', '5'.
  EXPECT_THAT(abcd.regionBreeds, ElementsAre('\0', '3', '1', '7', '5'));  // head, body, arms, legs
  EXPECT_FALSE(inventory.creatures[1].genome);
  // Without a genome the region breeds stay '\0', which differs from the '0' of a genome that is
  // silent about a region.
  EXPECT_EQ(inventory.creatures[1].regionBreeds[1], '\0');
  EXPECT_FALSE(inventory.creatures[2].sprites);
  // This genome names a breed for region 1, the body, and the other regions read as '0'.
  EXPECT_THAT(inventory.creatures[2].regionBreeds, ElementsAre('\0', '0', '2', '0', '0'));
}

// The window runs in the user's locale, where a Latin-1 "\xC9" is a letter; a Create takes
// only ASCII letters and digits in a moniker, and so does the inventory.
TEST_F(InventoryTest, MonikersFollowTheCreateRuleWhateverTheLocale) {
  const fs::path locales = m_temp.path() / "locales";
  fs::create_directories(locales);
  const std::string command = "localedef -i en_US -f ISO-8859-1 '" +
                              (locales / "en_US.ISO-8859-1").string() + "' >/dev/null 2>&1";
  if (std::system(command.c_str()) != 0) GTEST_SKIP() << "localedef cannot make a Latin-1 locale";
  // LOCPATH must be set before setlocale, which looks there for the locale just made.
  ASSERT_EQ(setenv("LOCPATH", locales.c_str(), 1), 0);
  // Copied into a string because a later setlocale call may overwrite the text the returned
  // pointer leads to.
  const std::string before = std::setlocale(LC_ALL, nullptr);
  if (std::setlocale(LC_ALL, "en_US.ISO-8859-1") == nullptr) GTEST_SKIP() << "no Latin-1 locale";

  m_game.WriteStandardBreed("032");
  m_game.WriteStandardCreatureSprite("ABCD");
  // The literal is split after "\xC9" because B, C and D are hexadecimal digits and would
  // otherwise be read as part of the escape.
  m_game.WriteStandardCreatureSprite(
      "\xC9"
      "BCD");
  m_game.WriteGenome(
      "\xC9"
      "BCD",
      testsupport::GenomeBytes({}));
  // "\xE9" is the small letter of "\xC9" in Latin-1, so the two genomes cover both letter cases.
  m_game.WriteGenome(
      "\xE9"
      "bcd",
      testsupport::GenomeBytes({}));
  const Inventory inventory = Take();
  // The old locale comes back before the check, so a failing check cannot leave it changed for
  // later tests.
  std::setlocale(LC_ALL, before.c_str());
  unsetenv("LOCPATH");
  EXPECT_THAT(MonikersOf(inventory), ElementsAre("ABCD"));
}

// A body sprite for code "032" is stored as B032, which has the form of a moniker. The genome of
// that name makes it a creature, whose sprite is then the breed's body file; the breed's other
// part sprites stay off the list.
TEST_F(InventoryTest, APartSpriteFileIsNoCreatureUnlessItHasAGenome) {
  m_game.WriteStandardBreed("032");
  m_game.WriteGenome("B032", testsupport::GenomeBytes({}));
  const Inventory inventory = Take();
  ASSERT_THAT(MonikersOf(inventory), ElementsAre("B032"));
  EXPECT_EQ(inventory.creatures[0].sprites, m_game.SpritePath(kBody, "032"));
}

TEST_F(InventoryTest, AWrongGameFolderGivesTheCreateMessageAndNothingElse) {
  const Inventory inventory = TakeInventory(m_files, (m_temp.path() / "nowhere").string());
  // An ASSERT, because the next lines dereference the message.
  ASSERT_TRUE(inventory.message);
  EXPECT_EQ(inventory.message->text,
            "The Creatures path you have entered is incorrect.\nNothing was found at " +
                (m_temp.path() / "nowhere").string() + ".");
  EXPECT_EQ(inventory.message->title, "Creatures not found.");
  EXPECT_TRUE(inventory.breeds.empty());
  EXPECT_TRUE(inventory.creatures.empty());
}

// The folder itself exists, so there is no message: missing subfolders mean empty lists. The
// folder name is then the plain "\\Bodydata" and not a short name found on disk.
TEST_F(InventoryTest, AGameFolderWithoutItsSubfoldersIsEmpty) {
  fs::create_directories(m_temp.path() / "Empty");
  const Inventory inventory = TakeInventory(m_files, (m_temp.path() / "Empty").string());
  EXPECT_FALSE(inventory.message);
  EXPECT_EQ(inventory.bodyDataDir, "\\Bodydata");
  EXPECT_TRUE(inventory.breeds.empty());
  EXPECT_TRUE(inventory.creatures.empty());
}

// Root lists every folder whatever its permission bits, so the inventory is taken in a child
// process that, for root, has become the user "nobody"; where root cannot become another user,
// the test is skipped.
TEST_F(InventoryTest, AFolderThatCannotBeListedIsWarnedOf) {
  // A trial run with nothing to do, which tells whether such a child can be had before any
  // permission is changed.
  if (!testsupport::RunInChild([] { return std::string(); },
                               testsupport::ChildUser::kWherePermissionsHold)) {
    GTEST_SKIP() << "no child process can run without root's rights here";
  }
  m_game.WriteStandardBreed("032");
  const fs::perms everyoneExec =
      fs::perms::owner_exec | fs::perms::group_exec | fs::perms::others_exec;
  // The child may be another user, so the temporary folder has to let others read it and pass
  // through it.
  fs::permissions(m_temp.path(), fs::perms::owner_all | fs::perms::group_read |
                                     fs::perms::others_read | everyoneExec);
  // Execute without read lets a file be opened by its name but forbids listing the folder.
  fs::permissions(m_game.ImagesPath(), everyoneExec);
  const std::optional<testsupport::ChildRun> run = testsupport::RunInChild(
      [&] {
        // The inventory stays in the child, so what the test wants to know is put into the text
        // the child hands back.
        const Inventory inventory = Take();
        std::string out;
        for (const std::string& warning : inventory.warnings) out += warning + "\n";
        // The breed is still listed through its attachment files, so at(0) finds it; its sprites,
        // though on disk, count as missing.
        const bool headSprite = inventory.breeds.at(0).parts[kHead].sprite.used.has_value();
        return out + (headSprite ? "head sprite used\n" : "no head sprite\n");
      },
      testsupport::ChildUser::kWherePermissionsHold);
  // Given back before the ASSERT below, which could leave the test early with the folder still
  // locked.
  fs::permissions(m_game.ImagesPath(), fs::perms::owner_all);
  ASSERT_TRUE(run);
  EXPECT_EQ(run->output, "cannot list the folder " + m_game.ImagesPath().string() +
                             " (Permission denied): the files in it are treated as missing\n"
                             "no head sprite\n");
}

TEST(InventoryNames, CompletenessReadsAsTheWindowShowsIt) {
  EXPECT_EQ(CompletenessName(Completeness::kCompleteWithFallback), "complete with fallback");
}

}  // namespace
}  // namespace limbrig::create
