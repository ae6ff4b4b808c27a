/*
 * Draws exported creatures from a sample game folder and checks the picture, where the parts lie
 * and which source placed them. Draw opens the export, puts its look into the request and
 * settings, and only then runs the Create on a fresh model. DrawAsBreeds draws the same look as a
 * plain breed figure from the installed files, as a reference for ExpectSamePicture. A part keeps
 * the joint numbers stored in the export while its region's age and breed are the export's own;
 * otherwise the installed file places it.
 */
#include "create/exported_load.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "create/create.h"
#include "figure/kinds.h"
#include "tests/support/game_folder_writer.h"

namespace limbrig::base {
// Shows a message's text and title when an assertion on it fails.
inline void PrintTo(const Message& message, std::ostream* out) {
  *out << '"' << message.text << "\" titled \"" << message.title << '"';
}
}  // namespace limbrig::base

namespace limbrig::create {
namespace {

namespace fs = std::filesystem;
using figure::FigureModel;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

const fs::path kSampleGame = LIMBRIG_SAMPLE_GAME;
const std::string kPip = (kSampleGame / "Pip.exp").string();
const std::string kBess = (kSampleGame / "Exports" / "Bess.exp").string();

// A function that returns a value cannot hold an ASSERT, so a failed open is reported and an empty
// creature returned. The message is dereferenced only when the expectation fails, which is when it
// exists.
formats::ExportedCreature Open(const std::string& name) {
  gamefolder::GameFiles files;
  OpenedExport opened = OpenExportedCreature(files, name);
  EXPECT_FALSE(opened.message) << opened.message->text;
  return opened.creature.value_or(formats::ExportedCreature{});
}

struct Drawn {
  FigureModel model;
  CreateResult result;
};

// A Create of `what` as the renderer and the window run it: an export's own sex, species, age
// and poses put in first, unless `chosen` keeps those of `request` and `settings`.
Drawn Draw(const std::string& what, CreateRequest request = {}, figure::PartSettings settings = {},
           const LookChoices& chosen = {}, const fs::path& game = kSampleGame) {
  gamefolder::GameFiles files;
  request.breedOrMoniker = what;
  request.gamePath = game.string();
  if (NamesExportedCreature(what)) {
    // A file that cannot be opened is passed over here; RunCreate is given the same name and
    // reports the failure in its result, which the test of bad files checks.
    const OpenedExport opened = OpenExportedCreature(files, what);
    if (opened.creature) ApplyLook(LookOf(*opened.creature), chosen, request, settings);
  }
  Drawn drawn;
  // The settings go in after ApplyLook has changed them and before RunCreate draws; set any
  // earlier, the model would hold a copy without the export's poses.
  drawn.model.Settings() = settings;
  drawn.result = RunCreate(drawn.model, files, request);
  return drawn;
}

// The breed-number figure with the export's own per-part settings: its poses, sex, species,
// age and each region's breed.
Drawn DrawAsBreeds(const formats::ExportedCreature& creature, RegionBreedChoice breeds,
                   const fs::path& game = kSampleGame) {
  // Draw skips ApplyLook for "0", which is no export name, so the look is filled in here. Slots 1
  // to 4 of the breeds are head, body, arms and legs, and slot 0 is unused: {'\0', '2', '1', '2',
  // '0'} asks for head 2, body 1, arms 2 and legs 0.
  const ExportedLook look = LookOf(creature);
  CreateRequest request;
  request.female = look.female;
  request.species = look.species;
  request.age = look.age;
  request.regionBreeds = breeds;
  figure::PartSettings settings;
  settings.PartPose = look.poses;
  return Draw("0", request, settings, {}, game);
}

void ExpectSamePicture(const FigureModel& a, const FigureModel& b) {
  EXPECT_EQ(a.PicWidth, b.PicWidth);
  EXPECT_EQ(a.PicHeight, b.PicHeight);
  EXPECT_TRUE(a.PicData == b.PicData);
  for (int part = 1; part <= figure::kPartCount; ++part) {
    EXPECT_EQ(a.PartX[part], b.PartX[part]) << figure::PartName(part);
    EXPECT_EQ(a.PartY[part], b.PartY[part]) << figure::PartName(part);
  }
}

TEST(NamesExportedCreature, LongerThanItsExtensionInAnyLetterCase) {
  for (const char* text :
       {"a.exp", "Pip.EXP", "x.ExP", "C:\\Games\\Pip.exp", "é.exp", "five.exp"}) {
    EXPECT_TRUE(NamesExportedCreature(text)) << text;
  }
  // A bare extension has no name before it, and nothing is trimmed: the space after "a.exp " makes
  // the text end in something else.
  for (const char* text : {".exp", ".EXP", "exp", "2", "ABCD", "a.exp ", "a.ex", "a.exp.png", ""}) {
    EXPECT_FALSE(NamesExportedCreature(text)) << text;
  }
}

TEST(LookOf, TheExportsOwnSexSpeciesAgeAndPoses) {
  const ExportedLook pip = LookOf(Open(kPip));
  EXPECT_FALSE(pip.female);
  EXPECT_EQ(pip.species, 0);
  EXPECT_EQ(pip.age, 0);
  const std::vector<int> pipPoses = {1, 2, 3, 0, 2, 1, 2, 2, 3, 1, 1, 2};
  for (int part = 1; part <= figure::kPartCount; ++part) {
    EXPECT_EQ(pip.poses[part], pipPoses[static_cast<std::size_t>(part - 1)]) << part;
  }
  const ExportedLook bess = LookOf(Open(kBess));
  EXPECT_TRUE(bess.female);
  EXPECT_EQ(bess.species, 1);
  EXPECT_EQ(bess.age, 3);
  EXPECT_EQ(bess.poses[figure::kHead], 15);
}

// Life stage and age are different scales: stage 3 gives age 3, as the adult tests below rely on,
// but stage 4 skips to age 6.
TEST(LookOf, SeniorLifeStageIsAgeSix) {
  formats::ExportedCreature creature;
  creature.genus = 1;
  creature.lifeStage = 4;
  EXPECT_EQ(LookOf(creature).age, 6);
}

TEST(ApplyLook, ChoicesOfTheUserStay) {
  const ExportedLook look = LookOf(Open(kBess));
  CreateRequest request;
  // The export's age is 3, so the 0 survives only because chosen.age is set. The flags work field
  // by field: the head pose has none set and comes from the export.
  request.age = 0;
  figure::PartSettings settings;
  settings.PartPose[figure::kLeftArm] = 5;
  LookChoices chosen;
  chosen.age = true;
  chosen.pose[figure::kLeftArm] = true;
  ApplyLook(look, chosen, request, settings);
  EXPECT_TRUE(request.female);
  EXPECT_EQ(request.species, 1);
  EXPECT_EQ(request.age, 0);
  EXPECT_EQ(settings.PartPose[figure::kHead], 15);
  EXPECT_EQ(settings.PartPose[figure::kLeftArm], 5);
}

// The export places its parts by its stored joint numbers, the reference by the installed files.
// The pictures agree because both hold the same numbers for this baby, as the last loop confirms.
TEST(RunCreateOfAnExport, BabyEqualsTheBreedFigureOfItsRegionsAndPoses) {
  const Drawn exported = Draw(kPip);
  ASSERT_FALSE(exported.result.message) << exported.result.message->text;
  EXPECT_THAT(exported.result.warnings, IsEmpty());
  EXPECT_EQ(exported.result.sizeLabel, "Image: 48×49");
  // Head 2, body 1, arms 2, legs 0, as its genome says.
  const Drawn breeds = DrawAsBreeds(Open(kPip), {'\0', '2', '1', '2', '0'});
  ExpectSamePicture(exported.model, breeds.model);
  const LoadRecord& record = exported.result.record;
  ASSERT_TRUE(record.exported.has_value());
  EXPECT_EQ(record.exported->creature.moniker, "PIP1");
  EXPECT_TRUE(record.exported->creature.genome.empty());
  // The digits are sex and species together, then age, then breed: "002" is a male of species 0,
  // age 0, breed 2. Slot 0 stays empty.
  EXPECT_EQ(record.regionCodes, (formats::RegionCodes{"", "002", "001", "002", "000"}));
  for (int part = 1; part <= figure::kPartCount; ++part) {
    EXPECT_TRUE(record.parts[part].jointsFromExport) << part;
    EXPECT_EQ(record.parts[part].lineText, record.parts[part].installedLineText) << part;
  }
}

TEST(RunCreateOfAnExport, EveryPartLiesWhereTheGameLastPlacedIt) {
  for (const std::string& name : {kPip, kBess}) {
    SCOPED_TRACE(name);
    const formats::ExportedCreature creature = Open(name);
    const Drawn drawn = Draw(name);
    // The body is stored apart from the limbs, and a limb's index is not its part number, so the
    // limbs are searched. A part that no limb maps to gives the zero point.
    const auto stored = [&](int part) {
      if (part == figure::kBody) return creature.body.position;
      for (int limb = 0; limb < formats::kExportedLimbs; ++limb) {
        if (PartOfExportedLimb(limb) == part) {
          return creature.limbs[static_cast<std::size_t>(limb)].part.position;
        }
      }
      return formats::Point{};
    };
    const formats::Point body = stored(figure::kBody);
    for (int part = 1; part <= figure::kPartCount; ++part) {
      const formats::Point at = stored(part);
      // Both sides are taken relative to the body, because the picture and the stored positions
      // need not share an origin. For the body itself both differences are 0.
      EXPECT_EQ(drawn.model.PartX[part] - drawn.model.PartX[figure::kBody], at.x - body.x)
          << figure::PartName(part);
      EXPECT_EQ(drawn.model.PartY[part] - drawn.model.PartY[figure::kBody], at.y - body.y)
          << figure::PartName(part);
    }
  }
}

// The sample game with the Body Data folder of its own, so a test can change a file of it.
class GameCopy {
 public:
  GameCopy() {
    fs::create_directories(game());
    // Body Data is copied for real, since a test writes into it. Images is only linked: a file
    // written there would land in the shared sample game.
    fs::copy(kSampleGame / "Body Data", game() / "Body Data", fs::copy_options::recursive);
    fs::create_directory_symlink(kSampleGame / "Images", game() / "Images");
  }
  fs::path game() const { return m_temp.path() / "game"; }

 private:
  testsupport::TempFolder m_temp;
};

TEST(RunCreateOfAnExport, AdultEqualsTheBreedFigureWhoseFilesHoldItsNumbers) {
  const formats::ExportedCreature bess = Open(kBess);
  const Drawn exported = Draw(kBess);
  ASSERT_FALSE(exported.result.message) << exported.result.message->text;
  // The installed head file of the adult female Grendel of breed 1 sets the head higher.
  const RegionBreedChoice regions = {'\0', '1', '0', '1', '2'};
  const Drawn installed = DrawAsBreeds(bess, regions);
  const auto headOverBody = [](const FigureModel& model) {
    return model.PartY[figure::kHead] - model.PartY[figure::kBody];
  };
  // The head's joint is at row 32 in the installed file and at row 29 in the export. That row is
  // laid on the body's joint, so the installed head starts 32 - 29 = 3 pixels further up, and rows
  // count downwards.
  EXPECT_EQ(headOverBody(installed.model) + 3, headOverBody(exported.model));

  GameCopy copy;
  const ExportedAttachLines lines = AttachLinesOf(bess);
  std::string text;
  for (const std::string& line : lines[figure::kHead]) text += line + "\r\n";
  // A is the letter of part 1, and 531 is a female of species 1, age 3, breed 1. Only this file
  // changes, so a match also shows that the other installed files already place their parts as the
  // export does.
  testsupport::WriteText(copy.game() / "Body Data" / "A531.att", text);
  const Drawn withItsNumbers = DrawAsBreeds(bess, regions, copy.game());
  ExpectSamePicture(exported.model, withItsNumbers.model);

  const PartRecord& head = exported.result.record.parts[figure::kHead];
  EXPECT_TRUE(head.jointsFromExport);
  EXPECT_EQ(head.line, 2);  // pose 15 uses the line of its open-eyed twin, pose 2
  EXPECT_EQ(head.lineText, "21 29 45 26");
  EXPECT_EQ(head.installedLineText, "21 32 45 26");
  EXPECT_EQ(LineDifferences(head.lineText, head.installedLineText),
            (std::vector<PairDifference>{{1, formats::Point{21, 29}, formats::Point{21, 32}}}));
}

// The stored joint numbers belong to the export's own age, so with another age chosen no part may
// use them and the installed adult files place the figure.
TEST(RunCreateOfAnExport, BabyShownAsAnAdultTakesTheInstalledAdultFiles) {
  CreateRequest request;
  request.age = 3;
  LookChoices chosen;
  chosen.age = true;
  const Drawn adult = Draw(kPip, request, {}, chosen);
  ASSERT_FALSE(adult.result.message);
  formats::ExportedCreature pip = Open(kPip);
  pip.lifeStage = 3;
  const Drawn breeds = DrawAsBreeds(pip, {'\0', '2', '1', '2', '0'});
  ExpectSamePicture(adult.model, breeds.model);
  EXPECT_EQ(adult.result.record.regionCodes,
            (formats::RegionCodes{"", "032", "031", "032", "030"}));
  for (int part = 1; part <= figure::kPartCount; ++part) {
    EXPECT_FALSE(adult.result.record.parts[part].jointsFromExport) << part;
  }
  // Larger than the baby in every way.
  const Drawn baby = Draw(kPip);
  EXPECT_GT(adult.model.PicWidth, baby.model.PicWidth);
  EXPECT_GT(adult.model.PicHeight, baby.model.PicHeight);
}

TEST(RunCreateOfAnExport, RegionOfAnotherBreedIsPlacedByItsInstalledFile) {
  CreateRequest request;
  request.regionBreeds[1] = '0';  // the head of breed 0 in place of the genome's 1
  const Drawn drawn = Draw(kBess, request);
  const LoadRecord& record = drawn.result.record;
  EXPECT_EQ(record.regionCodes[1], "530");
  // The choice between stored and installed joints is made region by region: the head's breed no
  // longer matches the genome, while body and arms still do and keep the export's numbers.
  EXPECT_FALSE(record.parts[figure::kHead].jointsFromExport);
  EXPECT_EQ(record.parts[figure::kHead].sprite.code, "530");
  EXPECT_TRUE(record.parts[figure::kBody].jointsFromExport);
  EXPECT_TRUE(record.parts[figure::kRightArm].jointsFromExport);
}

TEST(RunCreateOfAnExport, BadFilesAreRefusedWithTheirMessageAndNothingDrawn) {
  testsupport::TempFolder temp;
  const fs::path truncated = temp.path() / "cut.exp";
  testsupport::Bytes bytes = testsupport::ReadBytes(kPip);
  // The bytes kept are 0 to 99. A 2-byte value that starts at byte 99 has 1 byte left, the numbers
  // the expected message gives.
  bytes.resize(100);
  testsupport::WriteBytes(truncated, bytes);
  fs::create_directory(temp.path() / "folder.exp");
  const fs::path huge = temp.path() / "sparse.EXP";
  testsupport::WriteBytes(huge, {});
  // The size is 2^32, which would read as 0 if cut to 32 bits. The cast makes the shift a 64-bit
  // one, and the empty file is written first because resize_file needs an existing file.
  fs::resize_file(huge, std::uint64_t{1} << 32);

  struct Case {
    fs::path file;
    base::Message message;
  };
  const std::vector<Case> cases = {
      {truncated,
       {truncated.string() +
            " is not an exported creature: it ends inside the gallery's frame 2 (byte 99 needs "
            "2 bytes, 1 left)",
        "Not an exported creature", base::MessageKind::kStop}},
      {temp.path() / "folder.exp",
       {(temp.path() / "folder.exp").string() +
            " is not an exported creature: it is not an ordinary file",
        "Not an exported creature", base::MessageKind::kStop}},
      {huge,
       {huge.string() +
            " is not an exported creature: it is 4294967296 bytes long, more than the 1048576 "
            "bytes an export can take",
        "Not an exported creature", base::MessageKind::kStop}},
      {temp.path() / "missing.exp",
       {"There is no exported creature " + (temp.path() / "missing.exp").string() + ".",
        "Exported creature not found", base::MessageKind::kStop}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file.string());
    const Drawn drawn = Draw(c.file.string());
    EXPECT_TRUE(drawn.result.checksPassed);
    EXPECT_EQ(drawn.result.message, c.message);
    EXPECT_EQ(drawn.model.PicWidth, 0);
    EXPECT_EQ(drawn.model.PartWidth[figure::kBody], 0);
  }
}

TEST(RunCreateOfAnExport, TheGameFolderIsTestedFirst) {
  const Drawn drawn = Draw("/no/such/file.exp", {}, {}, {}, "/no/such/game");
  ASSERT_TRUE(drawn.result.message.has_value());
  EXPECT_EQ(drawn.result.message->title, "Creatures not found.");
}

TEST(RunCreateOfAnExport, WindowsPathOfAnExportInAWinePrefix) {
  testsupport::TempFolder temp;
  const fs::path c = temp.path() / "dosdevices" / "c:";
  fs::create_directories(c / "Program Files");
  fs::create_directory_symlink(kSampleGame, c / "Program Files" / "Creatures");
  // Draw is not used here because its GameFiles is given no dosdevices folder. SetDosDevices has
  // to come before the opening, or drive C would not lead to the temporary prefix.
  gamefolder::GameFiles files;
  files.SetDosDevices(temp.path() / "dosdevices");
  CreateRequest request;
  // The short names stand for Program Files and Creatures: the first six letters, then ~1. The
  // export's path below also differs from the disk in letter case.
  request.gamePath = "C:\\Progra~1\\Creatu~1";
  request.breedOrMoniker = "c:\\PROGRA~1\\creatu~1\\exports\\BESS.EXP";
  const OpenedExport opened = OpenExportedCreature(files, request.breedOrMoniker);
  ASSERT_TRUE(opened.creature.has_value());
  figure::PartSettings settings;
  ApplyLook(LookOf(*opened.creature), {}, request, settings);
  FigureModel model;
  model.Settings() = settings;
  const CreateResult result = RunCreate(model, files, request);
  ASSERT_FALSE(result.message);
  ExpectSamePicture(model, Draw(kBess).model);
}

TEST(RunCreateOfBreeds, EachRegionFromTheBreedItNames) {
  // Every region of breed 1 on a breed 2 is breed 1.
  CreateRequest all;
  all.regionBreeds = {'\0', '1', '1', '1', '1'};
  ExpectSamePicture(Draw("2", all).model, Draw("1").model);

  CreateRequest head;
  head.regionBreeds[1] = '0';
  const Drawn drawn = Draw("2", head);
  const LoadRecord& record = drawn.result.record;
  EXPECT_EQ(record.parts[figure::kHead].attach.code, "030");
  EXPECT_EQ(record.parts[figure::kHead].sprite.code, "030");
  for (int part = 2; part <= figure::kPartCount; ++part) {
    EXPECT_EQ(record.parts[part].sprite.code, "032") << part;
  }
  // The head is breed 0's head, where breed 2's body puts it.
  const Drawn zero = Draw("0");
  EXPECT_TRUE(drawn.model.PartPixels[figure::kHead] == zero.model.PartPixels[figure::kHead]);
}

}  // namespace
}  // namespace limbrig::create
