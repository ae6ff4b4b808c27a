/*
 * Tests the Create command, from its separate input checks up to whole runs against game folders
 * written to disk. The first groups call CheckPoses, CheckBreedOrMoniker, FoldBodyAdjustment and
 * SizeLabel directly; the fixture-based ones call RunCreate, which checks the input, folds the
 * body adjustment, loads the files and composes the picture, in that order. Trouble comes back in
 * the CreateResult as a message, as warnings or as a label without a size. The last group runs
 * RunCreate in a child process on huge sparse files to bound its memory.
 */
#include "create/create.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "tests/core/case_name.h"
#include "tests/core/child_process.h"
#include "tests/core/message_print.h"
#include "tests/support/game_folder_writer.h"

namespace limbrig::create {
namespace {

namespace fs = std::filesystem;
using base::Message;
using base::MessageKind;
using figure::FigureModel;
using figure::kBody;
using figure::kHead;
using figure::kLeftHip;
using figure::kLeftLeg;
using figure::kLeftShoulder;
using figure::kRightHip;
using figure::kRightShoulder;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::SizeIs;

// The expected messages are spelled out here instead of being taken from the code under test, so a
// change of text, title or kind there fails these tests until both sides agree.
const Message kHeadPose = {"Head pose number is invalid.", "Pose Invalid", MessageKind::kStop};
const Message kLength = {
    "The breed number must be exactly 1 character long; if you use a creature's moniker, it "
    "must be 4 characters long.",
    "Incorrect breed/moniker", MessageKind::kStop};
const Message kBreed = {"You must specify a number from 0 to 9 to use for the breed.",
                        "Incorrect breed", MessageKind::kStop};
const Message kMoniker = {"A genetic moniker consists of alphanumeric characters (0-9, A-Z) only.",
                          "Incorrect moniker", MessageKind::kStop};

Message PoseMessage(const char* partName) {
  return {std::string(partName) + " pose number is invalid.", "Pose Invalid", MessageKind::kStop};
}

// ---- Pose checks -----------------------------------------------------------------------------

TEST(CheckPoses, HeadPosesRunFrom0To25) {
  FigureModel model;
  for (int pose : {0, 12, 13, 25}) {
    model.PartPose[kHead] = static_cast<std::int16_t>(pose);
    EXPECT_FALSE(CheckPoses(model)) << pose;
  }
  // Just outside each end of the range, then the two extremes of the 16-bit pose field.
  for (int pose : {-1, 26, 32767, -32768}) {
    model.PartPose[kHead] = static_cast<std::int16_t>(pose);
    EXPECT_EQ(CheckPoses(model), kHeadPose) << pose;
  }
}

TEST(CheckPoses, OtherPosesRunFrom0To9AndTheMessageNamesThePart) {
  // Starts at 2 because part 1, the head, has its own wider range and its own message.
  for (int part = 2; part <= figure::kPartCount; ++part) {
    SCOPED_TRACE(part);
    FigureModel model;
    model.PartPose[part] = 9;
    EXPECT_FALSE(CheckPoses(model));
    model.PartPose[part] = 0;
    EXPECT_FALSE(CheckPoses(model));
    // 25 is still a valid head pose, so it shows that the head's limit is not applied to the other
    // parts.
    for (int pose : {10, -1, 25}) {
      model.PartPose[part] = static_cast<std::int16_t>(pose);
      EXPECT_EQ(CheckPoses(model), PoseMessage(std::string(figure::PartName(part)).c_str()));
    }
  }
  FigureModel model;
  // The loop above takes its expected names from PartName, so it would pass whatever PartName
  // returned; these two cases fix the wording itself.
  model.PartPose[figure::kRightArm] = 10;
  EXPECT_EQ(CheckPoses(model)->text, "Right arm pose number is invalid.");
  model.PartPose[figure::kLeftFoot] = 10;
  EXPECT_EQ(CheckPoses(model)->text, "Left foot pose number is invalid.");
}

TEST(CheckPoses, OnlyTheFirstInvalidPartIsReportedHeadFirst) {
  FigureModel model;
  model.PartPose[figure::kRightArm] = 10;
  // The left hip is set after the right arm but is the one reported: the order of the parts
  // decides, not the order in which the poses were changed. The head then takes precedence over
  // both.
  model.PartPose[figure::kLeftHip] = -3;
  EXPECT_EQ(CheckPoses(model), PoseMessage("Left hip"));
  model.PartPose[kHead] = 26;
  EXPECT_EQ(CheckPoses(model), kHeadPose);
}

// ---- Breed or moniker ------------------------------------------------------------------------

struct TextCase {
  const char* what;
  std::string text;
  std::optional<Message> message;
  std::string prepared;  // when it passes
};

class CheckBreedOrMonikerTest : public testing::TestWithParam<TextCase> {};

TEST_P(CheckBreedOrMonikerTest, ChecksTheTypedText) {
  CreateRequest request;
  request.breedOrMoniker = GetParam().text;
  // A marker that no case expects as a prepared string. It must survive a failed check, which
  // shows that CheckBreedOrMoniker writes its output only when the text passes.
  std::string prepared = "untouched";
  EXPECT_EQ(CheckBreedOrMoniker(request, prepared), GetParam().message);
  EXPECT_EQ(prepared, GetParam().message ? "untouched" : GetParam().prepared);
}

// The length picks the rule: one character is a breed, four are a moniker even when all are
// digits, as 0000 shows, and other lengths fail first. A breed digit is prepared with the prefix
// from the request, so 7 becomes 037 with the default settings, while a moniker keeps its case.
// The Control case passes the length 4 explicitly, since the text would otherwise end at its NUL.
// Some literals are split so that a following digit or letter is not read as part of the escape
// before it.
INSTANTIATE_TEST_SUITE_P(
    Texts, CheckBreedOrMonikerTest,
    testing::Values(TextCase{"Empty", "", kLength, ""}, TextCase{"Two", "12", kLength, ""},
                    TextCase{"Three", "123", kLength, ""}, TextCase{"Five", "12345", kLength, ""},
                    TextCase{"Letter", "x", kBreed, ""}, TextCase{"Blank", " ", kBreed, ""},
                    TextCase{"Digit7", "7", std::nullopt, "037"},
                    TextCase{"Digit0", "0", std::nullopt, "030"},
                    TextCase{"Moniker", "ab1Z", std::nullopt, "ab1Z"},
                    TextCase{"DigitsMoniker", "0000", std::nullopt, "0000"},
                    TextCase{"Dash", "ab-1", kMoniker, ""}, TextCase{"Space", "A B1", kMoniker, ""},
                    TextCase{"Control",
                             std::string("AB\0"
                                         "1",
                                         4),
                             kMoniker, ""},
                    // Typed text counts in characters, not in the bytes that hold them.
                    TextCase{"OneAccentedLetter", "\xC3\xA9", kBreed, ""},
                    TextCase{"FourWithAnUmlaut",
                             "\xC3\xA4"
                             "bc1",
                             kMoniker, ""},
                    TextCase{"MultiplicationSign", "\xC3\x97", kBreed, ""}),
    testsupport::CaseName());

// ---- Folding the body adjustment -------------------------------------------------------------

TEST(FoldBodyAdjustment, MovesTheBodysAdjustmentIntoThePartsOnTheBody) {
  FigureModel model;
  model.PartXadj[kBody] = 5;
  model.PartYadj[kBody] = -3;
  model.PartXadj[kLeftLeg] = 2;
  model.PartYadj[kLeftLeg] = 2;
  model.PartXadj[kRightShoulder] = 1;
  model.PartYadj[kRightShoulder] = 1;
  EXPECT_TRUE(FoldBodyAdjustment(model));
  EXPECT_EQ(model.PartXadj[kBody], 0);
  EXPECT_EQ(model.PartYadj[kBody], 0);
  // Parts fixed to the body take the body's adjustment with its sign reversed: 0 - 5 = -5 across
  // and 0 - (-3) = 3 down.
  for (int part : {kHead, kLeftHip, kRightHip, kLeftShoulder}) {
    EXPECT_EQ(model.PartXadj[part], -5) << part;
    EXPECT_EQ(model.PartYadj[part], 3) << part;
  }
  // An adjustment already present is kept and combined: 1 - 5 = -4 and 1 - (-3) = 4.
  EXPECT_EQ(model.PartXadj[kRightShoulder], -4);
  EXPECT_EQ(model.PartYadj[kRightShoulder], 4);
  // The leg is not fixed directly to the body, so its own adjustment stays as it was.
  EXPECT_EQ(model.PartXadj[kLeftLeg], 2);
  EXPECT_EQ(model.PartYadj[kLeftLeg], 2);
  for (int part : {5, 7, 8, 10, 12}) {
    EXPECT_EQ(model.PartXadj[part], 0) << part;
  }
}

TEST(FoldBodyAdjustment, ZeroBodyAdjustmentChangesNothing) {
  FigureModel model;
  model.PartXadj[kHead] = 4;
  EXPECT_FALSE(FoldBodyAdjustment(model));
  EXPECT_EQ(model.PartXadj[kHead], 4);
  model.PartYadj[kBody] = 1;  // one of the two is enough
  EXPECT_TRUE(FoldBodyAdjustment(model));
  // Each axis is folded by itself: 4 - 0 stays 4 across, while 0 - 1 gives -1 down.
  EXPECT_EQ(model.PartXadj[kHead], 4);
  EXPECT_EQ(model.PartYadj[kHead], -1);
}

TEST(FoldBodyAdjustment, SaturatesAtTheEndsOfTheSixteenBitRange) {
  constexpr int kMin = std::numeric_limits<std::int16_t>::min();
  constexpr int kMax = std::numeric_limits<std::int16_t>::max();
  struct Case {
    int part;
    int body;
    int folded;
  };
  // The folded value is part minus body, clamped to the 16-bit range. 32767 - (-1) would be 32768
  // and stays at 32767; 0 - (-32768) would also be 32768 and is clamped the same way. -1 - 32767
  // is exactly -32768 and needs no clamping, and 100 - 30 = 70 is the ordinary case.
  const Case cases[] = {
      {kMax, -1, kMax},   {kMin, 1, kMin},  {0, kMin, kMax}, {kMax, kMin, kMax},
      {kMin, kMax, kMin}, {-1, kMax, kMin}, {100, 30, 70},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.part << " - " << c.body);
    FigureModel model;
    model.PartXadj[kBody] = static_cast<std::int16_t>(c.body);
    model.PartYadj[kBody] = static_cast<std::int16_t>(c.body);
    // One axis is checked on the head and the other on the right hip, so clamping is covered both
    // across and down.
    model.PartXadj[kHead] = static_cast<std::int16_t>(c.part);
    model.PartYadj[kRightHip] = static_cast<std::int16_t>(c.part);
    EXPECT_TRUE(FoldBodyAdjustment(model));
    EXPECT_EQ(model.PartXadj[kHead], c.folded);
    EXPECT_EQ(model.PartYadj[kRightHip], c.folded);
  }
}

// ---- Size label ------------------------------------------------------------------------------

TEST(SizeLabel, WidthTimesHeightWithTheMultiplicationSignInUtf8) {
  // The literal is split after \x97 because a hex escape takes in all hex digits that follow, and
  // the 1 of 121 would become part of it.
  EXPECT_EQ(SizeLabel(96, 121),
            "Image: 96\xC3\x97"
            "121");
  // 40000 does not fit a signed 16-bit number, so the label must not narrow the size on its way to
  // text.
  EXPECT_EQ(SizeLabel(40000, 4),
            "Image: 40000\xC3\x97"
            "4");
  // One side of zero is enough for there to be no picture, whatever the other side is.
  EXPECT_EQ(SizeLabel(0, 0), "(No image)");
  EXPECT_EQ(SizeLabel(0, 7), "(No image)");
  EXPECT_EQ(SizeLabel(8, 0), "(No image)");
}

// ---- The whole command -----------------------------------------------------------------------

class RunCreateTest : public testing::Test {
 protected:
  // Writes a complete breed 032, which is what the default request loads, so each test starts from
  // a folder that works and spoils only what it is about.
  RunCreateTest() : m_game(m_temp.path() / "Creatures") {
    m_game.WriteStandardBreed("032");
    m_request.gamePath = m_game.GamePath();
  }
  CreateResult Create() { return RunCreate(m_model, m_files, m_request); }

  // Must stay declared before m_game, which takes its folder from it. The model, the files and the
  // request below persist between Create() calls in one test, so a second call sees what the first
  // one left.
  testsupport::TempFolder m_temp;
  testsupport::GameFolderBuilder m_game;
  gamefolder::GameFiles m_files;
  FigureModel m_model;
  CreateRequest m_request;
};

TEST_F(RunCreateTest, DefaultSettingsComposeTheStandardBreed) {
  const CreateResult result = Create();
  EXPECT_TRUE(result.checksPassed);
  EXPECT_FALSE(result.refillPartValues);
  EXPECT_FALSE(result.message);
  EXPECT_THAT(result.warnings, IsEmpty());
  // The figure spans x = -2 to 22 and y = -10 to 33.
  EXPECT_EQ(m_model.PicWidth, 24);
  EXPECT_EQ(m_model.PicHeight, 43);
  EXPECT_EQ(result.sizeLabel,
            "Image: 24\xC3\x97"
            "43");
  // The canvas origin is the figure's top left corner, (-2, -10) relative to the body. That puts
  // the body at (2, 10), and the head, which stands at (4, -10) from the body, at (6, 0).
  EXPECT_EQ(m_model.PartX[kHead], 6);
  EXPECT_EQ(m_model.PartY[kHead], 0);
  // Pixels are stored row by row, 24 to a row. Index 6 is the head's corner in row 0, and 10 * 24
  // + 2 = 242 is the body's corner in row 10; the differing values show which part was drawn
  // there.
  EXPECT_EQ(m_model.PicData[6], 101);
  EXPECT_EQ(m_model.PicData[10 * 24 + 2], 102);
}

// One input that must be refused. The pose cases also carry a bad text, so getting the pose
// message proves that poses are checked before the text.
struct FailedCheck {
  const char* what;
  int part;  // 0: no pose changed
  int pose;
  const char* text;
  Message message;
};

class RunCreateCheckTest : public RunCreateTest, public testing::WithParamInterface<FailedCheck> {};

TEST_P(RunCreateCheckTest, FailedCheckShowsItsMessageAndChangesNothing) {
  // A successful run comes first so that there is a canvas and a set of positions for the refused
  // run to leave alone.
  ASSERT_TRUE(Create().checksPassed);
  const auto canvas = m_model.PicData;
  const auto positions = m_model.PartX;
  m_model.PartXadj[kBody] = 5;  // would be folded if the command got that far
  // With the folder gone, a run that went on to loading would return the loader's message instead
  // of the expected one.
  fs::remove_all(m_game.Root());
  if (GetParam().part != 0)
    m_model.PartPose[GetParam().part] = static_cast<std::int16_t>(GetParam().pose);
  m_request.breedOrMoniker = GetParam().text;

  const CreateResult result = Create();
  EXPECT_FALSE(result.checksPassed);
  EXPECT_FALSE(result.refillPartValues);
  EXPECT_EQ(result.message, GetParam().message);
  EXPECT_EQ(result.sizeLabel, "");
  EXPECT_EQ(m_model.PicWidth, 24);
  EXPECT_EQ(m_model.PicData, canvas);
  EXPECT_EQ(m_model.PartX, positions);
  EXPECT_EQ(m_model.PartXadj[kBody], 5);
  EXPECT_EQ(m_model.PartXadj[kHead], 0);
}

// Checks run head pose, other poses, then the text; the game folder (gone here) comes last.
INSTANTIATE_TEST_SUITE_P(Checks, RunCreateCheckTest,
                         testing::Values(FailedCheck{"HeadPoseBeforeBadText", kHead, 26, "xy",
                                                     kHeadPose},
                                         FailedCheck{"PartPoseBeforeBadText", figure::kRightArm, 10,
                                                     "x", PoseMessage("Right arm")},
                                         FailedCheck{"Length", 0, 0, "12", kLength},
                                         FailedCheck{"Breed", 0, 0, "x", kBreed},
                                         FailedCheck{"Moniker", 0, 0, "ab-1", kMoniker}),
                         testsupport::CaseName());

TEST_F(RunCreateTest, WrongGameFolderShowsTheLoadersMessageAndStillLabelsThePicture) {
  m_request.gamePath = m_game.GamePath() + "x";
  const CreateResult result = Create();
  // checksPassed speaks only for the input checks. A load that fails afterwards leaves it true and
  // reports through the message.
  EXPECT_TRUE(result.checksPassed);
  ASSERT_TRUE(result.message);
  EXPECT_EQ(result.message->text,
            "The Creatures path you have entered is incorrect.\nNothing was found at " +
                m_request.gamePath + ".");
  EXPECT_EQ(result.message->title, "Creatures not found.");
  EXPECT_EQ(result.sizeLabel, "(No image)");
}

TEST_F(RunCreateTest, BodyAdjustmentIsFoldedBeforeLoadingAndAsksForARefill) {
  m_model.PartXadj[kBody] = 5;
  m_model.PartYadj[kBody] = -3;
  const CreateResult result = Create();
  EXPECT_TRUE(result.refillPartValues);
  EXPECT_EQ(m_model.PartXadj[kBody], 0);
  EXPECT_EQ(m_model.PartXadj[kHead], -5);
  EXPECT_EQ(m_model.PartYadj[kHead], 3);
  // The head now lies 5 left of and 3 below its standard place, (-1, -7) before the shift; the
  // left shoulder's (-7, 7) is the new left edge.
  EXPECT_EQ(m_model.PartX[kHead] - m_model.PartX[kBody], -1);
  EXPECT_EQ(m_model.PartY[kHead] - m_model.PartY[kBody], -7);
  // The shoulder's standard place is -7 + 5 = -2, the left edge of the unshifted figure. It moves
  // to -7, the canvas origin follows it, and so it still lands in column 0.
  EXPECT_EQ(m_model.PartX[kLeftShoulder], 0);
  // The first run left the body adjustment at zero, so a repeated run folds nothing and the parts
  // do not drift further with each Create.
  EXPECT_FALSE(Create().refillPartValues);
}

TEST_F(RunCreateTest, FourCharactersGoToTheMonikerLoaderWithThePrefixOfTheRequest) {
  m_request.breedOrMoniker = "ab1Z";
  m_request.female = true;
  m_request.species = 1;
  m_request.age = 6;
  m_game.WriteStandardCreatureSprite("ab1Z");
  m_game.WriteGenome("ab1Z", testsupport::GenomeBytes({{0, 2}, {1, 2}, {2, 2}, {3, 2}}));
  for (int part = 1; part <= figure::kPartCount; ++part) {
    // The name 562 is made of 5 for a female of species 1, 6 for the age and 2 for the breed in
    // the genes. The lines are the standard ones, so the figure must come out at the standard 24
    // by 43.
    m_game.WriteAttach(part, "562", testsupport::StandardPart(part).lines);
  }
  fs::remove_all(m_game.BodyDataPath() / "B032.att");  // the breed's files must not be used
  const CreateResult result = Create();
  EXPECT_FALSE(result.message);
  EXPECT_EQ(result.sizeLabel,
            "Image: 24\xC3\x97"
            "43");
}

TEST_F(RunCreateTest, MonikerLoadersMessageIsPassedOn) {
  // No sprite or genome is written for this moniker, so its loader has to give up.
  m_request.breedOrMoniker = "ABCD";
  const CreateResult result = Create();
  EXPECT_TRUE(result.checksPassed);
  ASSERT_TRUE(result.message);
  EXPECT_EQ(result.message->title, "Sprites not found.");
  EXPECT_THAT(result.message->text, HasSubstr("does not have any sprites"));
  EXPECT_EQ(result.sizeLabel, "(No image)");
}

TEST_F(RunCreateTest, DamagedFilesComeBackAsWarnings) {
  testsupport::Bytes bytes = testsupport::ReadBytes(m_game.SpritePath(kHead, "032"));
  // Only one frame of one file is spoiled, which must cost a single warning that names the file
  // and must not stop the Create with a message.
  testsupport::DamageFrame(bytes, 8, testsupport::SpriteDamage::kNegativeWidth);
  testsupport::WriteBytes(m_game.SpritePath(kHead, "032"), bytes);
  const CreateResult result = Create();
  EXPECT_FALSE(result.message);
  ASSERT_THAT(result.warnings, SizeIs(1));
  EXPECT_THAT(result.warnings[0], HasSubstr("A032.spr"));
}

// A folder that exists but cannot be listed (here a link to itself, which fails for the
// superuser too) is named in a warning, once per Create, instead of a silent "(No image)".
TEST_F(RunCreateTest, AnImagesFolderThatCannotBeListedComesBackAsAWarning) {
  fs::remove_all(m_game.ImagesPath());
  // A relative link target is resolved from the folder that holds the link, so this one leads back
  // to itself and any lookup through it fails with the error text expected below.
  fs::create_directory_symlink("Images", m_game.ImagesPath());
  // The second round reuses the same m_files, so the warning must be given again and not be
  // swallowed because the folder was already tried.
  for (int create = 0; create < 2; ++create) {
    const CreateResult result = Create();
    EXPECT_FALSE(result.message);
    EXPECT_EQ(result.sizeLabel, "(No image)");
    EXPECT_THAT(result.warnings,
                testing::ElementsAre("cannot list the folder " + m_game.ImagesPath().string() +
                                     " (Too many levels of symbolic links): the files in it are "
                                     "treated as missing"));
  }
}

TEST_F(RunCreateTest, FigureTooLargeForACanvasIsRefusedWithAMessage) {
  // The two parts are pushed to opposite ends of the 16-bit range, some 65535 columns apart, which
  // no canvas may span.
  m_model.PartXadj[kHead] = 32767;
  m_model.PartXadj[kLeftShoulder] = -32768;
  const CreateResult result = Create();
  EXPECT_TRUE(result.checksPassed);
  ASSERT_TRUE(result.message);
  EXPECT_EQ(result.message->title, "Image too large");
  EXPECT_EQ(result.message->kind, MessageKind::kStop);
  EXPECT_EQ(result.sizeLabel, "(No image)");
  EXPECT_TRUE(m_model.PicData.empty());
}

// ---- Hostile file sizes ----------------------------------------------------------------------
//
// Read whole, a 4 GiB file would cost 4 GiB of memory. The files are sparse, so they cost no
// disk, and each Create runs in a child process whose peak resident memory is measured
// (getrusage), which works under AddressSanitizer too, where a limit on the address space
// cannot be used.

constexpr std::uintmax_t kHugeFileBytes = std::uintmax_t{4} << 30;
// Everything a Create may need besides the part images and the canvas its files hold.
constexpr std::uint64_t kMemoryBound = std::uint64_t{64} << 20;

// What a Create shows: its message, warnings and picture.
std::string CreateText(const FigureModel& model, const CreateResult& result) {
  // Packs everything visible into one string, so that a child process can hand it back as its
  // output and two runs can be compared at once. The pixels are appended as raw bytes, so the
  // result is not printable text.
  std::string text = result.message ? result.message->text : "no message";
  for (const std::string& warning : result.warnings) text += "\n" + warning;
  text += "\n" + result.sizeLabel + "\n";
  text.append(model.PicData.begin(), model.PicData.end());
  return text;
}

// A Create draws what it loads and nothing an earlier Create left: after a whole figure, each
// load that reaches fewer parts gives what the same Create gives on a fresh figure, which is
// what the renderer draws.
TEST_F(RunCreateTest, APartTheCreateDoesNotReachKeepsNothingOfTheFigureBefore) {
  const auto damageSprite = [&](int part) {
    testsupport::Bytes bytes = testsupport::ReadBytes(m_game.SpritePath(part, "032"));
    testsupport::DamageFrame(bytes, 8, testsupport::SpriteDamage::kNegativeWidth);
    testsupport::WriteBytes(m_game.SpritePath(part, "032"), bytes);
  };
  const std::pair<const char*, std::function<void()>> cases[] = {
      {"a damaged head sprite", [&] { damageSprite(kHead); }},
      {"no left leg attachment", [&] { fs::remove(m_game.AttachPath(kLeftLeg, "032")); }},
      {"no right hip sprite", [&] { fs::remove(m_game.SpritePath(kRightHip, "032")); }},
      {"a body line of one pair",
       [&] {
         // Ten lines of a single pair each: whichever line is used, it can place no more than one
         // part on the body.
         m_game.WriteAttach(kBody, "032", std::vector<testsupport::AttachLine>(10, {10, 0}));
       }},
      {"a wrong game folder", [&] { m_request.gamePath += "x"; }},
      {"a creature without sprites", [&] { m_request.breedOrMoniker = "ABCD"; }},
  };
  for (const auto& [what, damage] : cases) {
    SCOPED_TRACE(what);
    // Undoes the damage of the round before. The request and the model are reset as well, while
    // m_files is carried through all the rounds.
    m_game.WriteStandardBreed("032");
    m_request = CreateRequest{};
    m_request.gamePath = m_game.GamePath();
    m_model = FigureModel{};
    // The whole figure has to be drawn first, since it fills every part with data that could leak
    // into the next Create.
    ASSERT_EQ(Create().sizeLabel,
              "Image: 24\xC3\x97"
              "43");
    damage();
    const CreateResult after = Create();
    // The reference run sees the same damaged folder but starts from an empty model and empty
    // files, so any difference comes from what the earlier Create left.
    FigureModel fresh;
    gamefolder::GameFiles files;
    const CreateResult expected = RunCreate(fresh, files, m_request);
    EXPECT_EQ(CreateText(m_model, after), CreateText(fresh, expected));
    // The picture alone could hide a leftover part that happens to be covered, so the positions,
    // sizes and pixels of the parts are compared too.
    EXPECT_EQ(m_model.PartX, fresh.PartX);
    EXPECT_EQ(m_model.PartY, fresh.PartY);
    EXPECT_EQ(m_model.PartWidth, fresh.PartWidth);
    EXPECT_EQ(m_model.PartHeight, fresh.PartHeight);
    EXPECT_EQ(m_model.PartPixels, fresh.PartPixels);
  }
}

// Compares a Create on small files with the same Create after one file has grown to 4 GiB, and
// limits how far the second may raise the peak memory of its process.
class HugeFileTest : public RunCreateTest {
 protected:
  // Uses its own model and files instead of the fixture's, so the run in the child starts from the
  // same state as the run that gave the expected text.
  std::string CreateWithAFreshFigure() const {
    FigureModel model;
    gamefolder::GameFiles files;
    const CreateResult result = RunCreate(model, files, m_request);
    return CreateText(model, result);
  }

  // The Create gives what it gave on the small files, after `makeHuge` has made them huge,
  // within the memory bound.
  // `warning`, where given, is the one warning the huge file adds.
  void ExpectTheSameCreateInBoundedMemory(const std::function<void()>& makeHuge,
                                          const std::string& warning = {}) const {
    // Must run before makeHuge, as the small files are the reference.
    std::string expected = CreateWithAFreshFigure();
    // The first line break ends the message line, and CreateText puts the warnings right after it.
    // This relies on the message being a single line and on the new warning coming ahead of any
    // others.
    if (!warning.empty()) expected.insert(expected.find('\n'), "\n" + warning);
    makeHuge();
    const std::optional<testsupport::ChildRun> run =
        testsupport::RunInChild([this] { return CreateWithAFreshFigure(); });
    ASSERT_TRUE(run);
    // Compared with == inside EXPECT_TRUE so that a failure prints at most 500 characters and not
    // the whole picture as raw bytes.
    EXPECT_TRUE(run->output == expected) << run->output.substr(0, 500);
    EXPECT_LT(run->peakGrowthBytes, kMemoryBound);
  }
};

TEST_F(HugeFileTest, AttachmentFileWithAHugeTailIsReadOnlyToItsLine) {
  // Growing the file appends zero bytes after its lines, so the line the body needs still lies at
  // the start. No warning is expected, as the read ends at that line and does not reach the size
  // limit.
  ExpectTheSameCreateInBoundedMemory(
      [&] { fs::resize_file(m_game.AttachPath(kBody, "032"), kHugeFileBytes); });
}

// No line end in 4 GiB: the head's line is looked for in the first MiB only, and the file is
// named in a warning.
TEST_F(HugeFileTest, AttachmentFileIsReadOnlyToItsFirstMiB) {
  const fs::path head = m_game.AttachPath(kHead, "032");
  // The reference is an empty file, since a head line that is never found must have the same
  // effect as one that does not exist.
  testsupport::WriteText(head, "");
  ExpectTheSameCreateInBoundedMemory(
      [&] { fs::resize_file(head, kHugeFileBytes); },
      "attachment file " + head.string() +
          " is longer than 1 MiB, more than such a file holds: only its first 1 MiB is read");
}

// The genes lie past the first 16 MiB, which is all of a genome that is searched: every region
// takes breed 0, as with a genome without them, and the file is named in a warning.
TEST_F(HugeFileTest, GenomeIsSearchedOnlyInItsFirst16MiB) {
  m_request.breedOrMoniker = "ABCD";
  m_game.WriteStandardCreatureSprite("ABCD");
  // Without genes the regions take breed 0, so the attachment files carry the name 030. The breed
  // 2 files of the fixture remain in place, and finding the genes after all would lead to those
  // and to a different picture.
  for (int part = 1; part <= figure::kPartCount; ++part) m_game.WriteAttach(part, "030", {{0, 0}});
  m_game.WriteGenome("ABCD", {});
  const fs::path genome = m_game.GenomePath("ABCD");
  ExpectTheSameCreateInBoundedMemory(
      [&] {
        const testsupport::Bytes genes = testsupport::GenomeBytes({{0, 2}, {1, 2}, {2, 2}, {3, 2}});
        testsupport::WriteText(genome, "");
        // Leaves exactly the room the genes need, so that appending them brings the file to 4 GiB
        // with the genes as its last bytes.
        fs::resize_file(genome, kHugeFileBytes - genes.size());
        std::ofstream(genome, std::ios::binary | std::ios::app)
            .write(reinterpret_cast<const char*>(genes.data()),
                   static_cast<std::streamsize>(genes.size()));
        // A failed ASSERT returns from this lambda only; the helper that called it carries on.
        ASSERT_EQ(fs::file_size(genome), kHugeFileBytes);
      },
      "genome file " + genome.string() +
          " is longer than 16 MiB, more than such a file holds: only its first 16 MiB is read");
}

// Every part's sprite file claims the largest canvas for all its 300 frames, at one offset of a
// sparse file that holds that many bytes: each frame alone could be drawn, all twelve together
// would hold twelve such canvases. They are refused before any pixel is allocated.
TEST_F(HugeFileTest, PartsThatTogetherHoldMoreThanTheLargestCanvasAreRefusedBeforeTheirPixels) {
  constexpr int kFrames = 300;
  // The pixels start right after the table: a 2-byte frame count and 300 entries of 8 bytes make
  // 2402.
  constexpr std::uint32_t kOffset = 2 + 8 * kFrames;
  constexpr std::uint16_t kSide = 8192;  // 8192 x 8192: the largest canvas
  // The count is stored low byte first: 300 is 0x012C, so the bytes are 0x2C and 0x01.
  testsupport::Bytes table = {kFrames & 0xFF, kFrames >> 8};
  for (int frame = 0; frame < kFrames; ++frame) {
    // Each entry is a 4-byte offset, low byte first, followed by two 2-byte sides. All the entries
    // share one offset, so one block of bytes backs all 300 frames.
    for (const int shift : {0, 8, 16, 24}) table.push_back(std::uint8_t(kOffset >> shift));
    for (int side = 0; side < 2; ++side) table.insert(table.end(), {kSide & 0xFF, kSide >> 8});
  }
  for (int part = 1; part <= figure::kPartCount; ++part) {
    const fs::path sprite = m_game.SpritePath(part, "032");
    testsupport::WriteBytes(sprite, table);
    // Long enough for the full 8192 * 8192 = 67108864 bytes after the table, so no frame can be
    // turned down for running past the end of its file.
    fs::resize_file(sprite, kOffset + std::uintmax_t{kSide} * kSide);
  }
  const std::optional<testsupport::ChildRun> run =
      testsupport::RunInChild([this] { return CreateWithAFreshFigure(); });
  ASSERT_TRUE(run);
  EXPECT_EQ(run->output, TooLargeMessage().text + "\n(No image)\n");
  // The bound of 64 MiB equals the bytes of a single such frame, so holding even one part's pixels
  // would already break it; twelve would take 768 MiB.
  EXPECT_LT(run->peakGrowthBytes, kMemoryBound);
}

}  // namespace
}  // namespace limbrig::create
