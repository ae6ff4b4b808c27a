/*
 * Presses Create in a real window and checks the messages, labels, Save button and picture that
 * result. A run first checks the poses and the breed text; a failed check shows one message and
 * leaves everything else alone. Once the checks pass, the body's adjustment is folded into other
 * parts, the files are loaded, and a loading message may still appear before the picture and size
 * label are updated. The picture tests compare the box pixel by pixel with the model's canvas, so
 * they rely on the model and the window belonging to the same run.
 */
#include <QTest>

#include "tests/app/window_fixture.h"

namespace limbrig::app::testing {
namespace {

using CreateTest = WindowTest;

// Sets up the window for one Create and names the message it must show, if any.
struct CreateCase {
  const char* name;
  // Runs after the case's window is open, so it can type into the controls and also add files to
  // the game folder.
  std::function<void(WindowTest&)> setUp;
  std::optional<base::Message> message;
  // Says whether the checks before loading pass, not whether a picture appears. A wrong game
  // folder has both a message and true here, because its message comes from the loader.
  bool checksPass;
};

class CreateMessageTest : public WindowTest {
 protected:
  // Each case gets a new window, so poses and texts do not leak into the next. The game folder is
  // shared, however, and files written by one case stay for those after it.
  void Expect(const CreateCase& c) {
    SCOPED_TRACE(c.name);
    OpenWindow(QString::fromStdString(m_game.GamePath()));
    c.setUp(*this);
    m_dialogs->messages.clear();
    // Puts a marker text in the label, so a Create that writes the label can be told from one that
    // stops earlier.
    MarkSizeLabel();
    Click("BtnCreate");
    if (c.message) {
      // A failed ASSERT leaves only this function, so the remaining cases still run.
      ASSERT_EQ(m_dialogs->messages.size(), 1u);
      EXPECT_EQ(m_dialogs->messages[0], *c.message);
    } else {
      EXPECT_TRUE(m_dialogs->messages.empty()) << m_dialogs->messages[0].text;
    }
    EXPECT_EQ(SizeLabelWritten(), c.checksPass);
    // In a new window Save becomes enabled only when a run gets past the checks.
    EXPECT_EQ(Find<QPushButton>("BtnSave")->isEnabled(), c.checksPass);
  }
};

void SetPose(WindowTest& test, int part, const char* pose) {
  // The pose box edits the selected part, so selection comes first. The part stays selected
  // afterwards.
  test.SelectPart(part);
  test.ReplaceText("TxtPose", pose);
}

// The wrong game folder's message: the classic text, then the path as typed.
base::Message PathMessage(const testsupport::TempFolder& temp) {
  return StopMessage("The Creatures path you have entered is incorrect.\nNothing was found at " +
                         MissingGamePath(temp).toStdString() + ".",
                     "Creatures not found.");
}
const base::Message kLengthMessage = StopMessage(
    "The breed number must be exactly 1 character long; if you use a creature's "
    "moniker, it must be 4 characters long.",
    "Incorrect breed/moniker");
// Any single character counts as a breed, so "x" and "é" get this message rather than the one
// about length.
const base::Message kBreedMessage =
    StopMessage("You must specify a number from 0 to 9 to use for the breed.", "Incorrect breed");
const base::Message kMonikerMessage = StopMessage(
    "A genetic moniker consists of alphanumeric characters (0-9, A-Z) only.", "Incorrect moniker");

TEST_F(CreateMessageTest, ShowsEachCheckAndLoaderMessage) {
  // The order matters for the last three cases: ab1Z must have no sprites in the first, sprites
  // but no genome in the second, and both in the third, and files once written are not removed.
  // The head poses test the limit from both sides: 25 passes, 26 and -1 do not.
  const CreateCase cases[] = {
      {"default settings", [](WindowTest&) {}, std::nullopt, true},
      {"head pose 25", [](WindowTest& t) { SetPose(t, 1, "25"); }, std::nullopt, true},
      {"head pose 26", [](WindowTest& t) { SetPose(t, 1, "26"); },
       StopMessage("Head pose number is invalid.", "Pose Invalid"), false},
      {"head pose -1", [](WindowTest& t) { SetPose(t, 1, "-1"); },
       StopMessage("Head pose number is invalid.", "Pose Invalid"), false},
      {"right arm pose 10", [](WindowTest& t) { SetPose(t, 12, "10"); },
       StopMessage("Right arm pose number is invalid.", "Pose Invalid"), false},
      {"left foot and right arm invalid: the first part counts",
       [](WindowTest& t) {
         // Part 12 is set before part 5, yet the message names the left foot (5), so parts are
         // checked by number and not in the order they were edited.
         SetPose(t, 12, "10");
         SetPose(t, 5, "-2");
       },
       StopMessage("Left foot pose number is invalid.", "Pose Invalid"), false},
      {"head pose and breed text both wrong: the pose counts",
       [](WindowTest& t) {
         SetPose(t, 1, "26");
         t.ReplaceText("TxtFilename", "12");
       },
       StopMessage("Head pose number is invalid.", "Pose Invalid"), false},
      {"empty breed", [](WindowTest& t) { t.ReplaceText("TxtFilename", ""); }, kLengthMessage,
       false},
      {"two characters", [](WindowTest& t) { t.ReplaceText("TxtFilename", "12"); }, kLengthMessage,
       false},
      {"five characters", [](WindowTest& t) { t.ReplaceText("TxtFilename", "12345"); },
       kLengthMessage, false},
      {"a letter", [](WindowTest& t) { t.ReplaceText("TxtFilename", "x"); }, kBreedMessage, false},
      {"one character beyond ASCII", [](WindowTest& t) { t.ReplaceText("TxtFilename", "\u00e9"); },
       kBreedMessage, false},
      {"moniker with a dash", [](WindowTest& t) { t.ReplaceText("TxtFilename", "ab-1"); },
       kMonikerMessage, false},
      {"moniker with a blank", [](WindowTest& t) { t.ReplaceText("TxtFilename", "A B1"); },
       kMonikerMessage, false},
      {"moniker beyond ASCII", [](WindowTest& t) { t.ReplaceText("TxtFilename", "ab\u00e91"); },
       kMonikerMessage, false},
      {"wrong game folder",
       [](WindowTest& t) { t.ReplaceText("TxtCreaturesPath", MissingGamePath(t.m_temp)); },
       PathMessage(m_temp), true},
      {"moniker without sprites", [](WindowTest& t) { t.ReplaceText("TxtFilename", "ab1Z"); },
       StopMessage("The Norn with the moniker you specified does not have any sprites. If you "
                   "have not yet hatched this Norn, please hatch it and try again.",
                   "Sprites not found."),
       true},
      {"moniker without genome",
       [](WindowTest& t) {
         // Sprites alone take the run past the sprite check, so the missing genome is what it
         // reports.
         t.m_game.WriteStandardCreatureSprite("ab1Z");
         t.ReplaceText("TxtFilename", "ab1Z");
       },
       StopMessage("The Norn with the moniker you specified does not have any genetic code. If "
                   "you have not yet imported this Norn, please import it and try again.",
                   "Sprites not found."),
       true},
      {"a whole creature",
       [](WindowTest& t) {
         t.m_game.WriteStandardCreatureSprite("ab1Z");
         t.m_game.WriteGenome("ab1Z", testsupport::GenomeBytes({}));
         t.ReplaceText("TxtFilename", "ab1Z");
       },
       std::nullopt, true},
  };
  for (const CreateCase& c : cases) Expect(c);
}

TEST_F(CreateTest, AFailedCheckLeavesPictureAndLabelsAsTheyWere) {
  Click("BtnCreate");
  const QImage before = GrabPicture();
  const QString size = Text("LblPicSize");
  // A copy, so the later comparison sees the canvas as it was before the second Create.
  const figure::FigureModel model = Model();
  SelectPart(figure::kHead);
  // The pose just past the limit makes the checks fail; the two adjustments are there to show
  // whether anything was folded despite that.
  ReplaceText("TxtPose", "26");
  ReplaceText("TxtXadj", "7");
  SelectPart(figure::kBody);
  ReplaceText("TxtXadj", "5");
  Click("BtnCreate");
  ASSERT_EQ(m_dialogs->messages.size(), 1u);
  EXPECT_EQ(GrabPicture(), before);
  EXPECT_EQ(Text("LblPicSize"), size);
  EXPECT_EQ(Model().PicData, model.PicData);
  // Nothing was folded: the body keeps its adjustment.
  EXPECT_EQ(Model().PartXadj[figure::kBody], 5);
  EXPECT_EQ(Text("TxtXadj"), "5");
}

TEST_F(CreateTest, FoldsTheBodyAdjustmentRefillsThenShowsTheMessageThenThePicture) {
  // A missing folder passes the checks and fails only in loading, so the message appears in the
  // middle of the run, after the fold.
  ReplaceText("TxtCreaturesPath", MissingGamePath(m_temp));
  ReplaceText("TxtXadj", "5");
  ReplaceText("TxtYadj", "-3");
  SelectPart(figure::kLeftLeg);
  ReplaceText("TxtXadj", "2");
  ReplaceText("TxtYadj", "2");
  SelectPart(figure::kBody);

  QString xadjAtMessage;
  QString sizeAtMessage;
  // Starts as true so that the false expected below can come only from the callback having run.
  bool saveEnabledAtMessage = true;
  // Called while Create is showing its message, which is the one moment when the half-finished
  // state of the window can be read.
  m_dialogs->onMessage = [&](const base::Message&) {
    xadjAtMessage = Text("TxtXadj");
    sizeAtMessage = Text("LblPicSize");
    saveEnabledAtMessage = Find<QPushButton>("BtnSave")->isEnabled();
  };
  MarkSizeLabel();
  Click("BtnCreate");

  ASSERT_EQ(MessageTexts(), std::vector<std::string>{PathMessage(m_temp).text});
  EXPECT_EQ(xadjAtMessage, "0");  // refilled before the message
  EXPECT_EQ(sizeAtMessage, "(size label not written)");
  // Save is off while the run is under way and on again once it ends, even with no picture.
  EXPECT_FALSE(saveEnabledAtMessage);
  EXPECT_EQ(Text("LblPicSize"), "(No image)");
  EXPECT_TRUE(Find<QPushButton>("BtnSave")->isEnabled());

  EXPECT_EQ(Text("TxtYadj"), "0");
  // The body's (5, -3) returns to 0 and is taken off the parts attached to it: 0 - 5 = -5 and 0 -
  // (-3) = 3. The head, hips and shoulders thus keep their place relative to the body.
  EXPECT_EQ(Model().PartXadj[figure::kHead], -5);
  EXPECT_EQ(Model().PartYadj[figure::kHead], 3);
  for (int part :
       {figure::kLeftHip, figure::kRightHip, figure::kLeftShoulder, figure::kRightShoulder}) {
    EXPECT_EQ(Model().PartXadj[part], -5);
    EXPECT_EQ(Model().PartYadj[part], 3);
  }
  // The leg is not attached to the body directly, so its own (2, 2) stays.
  EXPECT_EQ(Model().PartXadj[figure::kLeftLeg], 2);
  EXPECT_EQ(Model().PartYadj[figure::kLeftLeg], 2);
}

TEST_F(CreateTest, SaveStaysEnabledAfterARunWithoutAPicture) {
  OpenWindow(MissingGamePath(m_temp));
  Click("BtnCreate");
  EXPECT_EQ(Text("LblPicSize"), "(No image)");
  EXPECT_TRUE(Find<QPushButton>("BtnSave")->isEnabled());
  // This check fails, but unlike in a new window Save is already on, and a failed check does not
  // turn it off.
  ReplaceText("TxtFilename", "x");
  Click("BtnCreate");
  EXPECT_TRUE(Find<QPushButton>("BtnSave")->isEnabled());
}

TEST_F(CreateTest, TheSizeLabelGivesTheCanvasSize) {
  Click("BtnCreate");
  ASSERT_GT(Model().PicWidth, 0);
  // Canvas widths are multiples of 4; heights need not be.
  EXPECT_EQ(Model().PicWidth % 4, 0);
  EXPECT_EQ(Text("LblPicSize"),
            QStringLiteral("Image: %1\u00D7%2").arg(Model().PicWidth).arg(Model().PicHeight));
}

// The colour the box shows for a canvas pixel: its palette colour, or the cleared box for 0.
QRgb ExpectedPixel(const figure::FigureModel& model, const exporter::PaletteColorTable& colors,
                   QRgb background, int x, int y) {
  // The box may be larger than the canvas, and the part beyond the canvas keeps the background.
  if (x >= model.PicWidth || y >= model.PicHeight) return background;
  // The canvas is stored row by row, PicWidth bytes to a row, so with a width of 48 pixel (3, 2)
  // is at 3 + 2 * 48 = 99.
  const std::uint8_t index =
      model.PicData[static_cast<std::size_t>(x) + static_cast<std::size_t>(y * model.PicWidth)];
  // Palette entries are given full alpha to match what QImage::pixel returns for an opaque pixel.
  return index == 0 ? background : (0xFF000000u | colors[index]);
}

void ExpectPictureShowsCanvas(const QImage& shown, const figure::FigureModel& model,
                              const exporter::PaletteColorTable& colors, QRgb background) {
  int wrong = 0;
  // Loops over the picture rather than the canvas, so whatever the box cuts off is not compared.
  for (int y = 0; y < shown.height(); ++y) {
    for (int x = 0; x < shown.width(); ++x) {
      const QRgb expected = ExpectedPixel(model, colors, background, x, y);
      // `wrong` grows only for differing pixels, and each of them is counted although only the
      // first five are printed.
      if (shown.pixel(x, y) != expected && ++wrong <= 5) {
        ADD_FAILURE() << "pixel (" << x << "," << y << ") is " << std::hex << shown.pixel(x, y)
                      << ", expected " << expected;
      }
    }
  }
  EXPECT_EQ(wrong, 0);
}

TEST_F(CreateTest, PictureShowsTheCanvasInThePalettesColours) {
  EXPECT_TRUE(AllPixelsAre(GrabPicture(), m_background));

  Click("BtnCreate");
  const QImage shown = GrabPicture();
  EXPECT_EQ(shown.size(), QSize(157, 157));  // inside the box's border
  ExpectPictureShowsCanvas(shown, Model(), exporter::PaletteColors(), m_background);

  // The standard parts are solid blocks of colour 100 + part number.
  const std::uint32_t bodyColour = exporter::PaletteColors()[102];
  // A point inside the body's block, checked against the palette directly. Comparing box and
  // canvas alone would not notice a canvas that was itself drawn wrongly.
  const int bodyX = Model().PartX[figure::kBody] + 10;
  const int bodyY = Model().PartY[figure::kBody] + 8;
  EXPECT_EQ(shown.pixel(bodyX, bodyY), 0xFF000000u | bodyColour);
}

TEST_F(CreateTest, ANewCreateClearsTheOldFigureFirst) {
  SelectPart(figure::kHead);
  // Pushes the head far out to get a wide canvas. The next Create draws a narrower one, and
  // anything left of the old figure outside it would differ from the background.
  ReplaceText("TxtXadj", "100");
  Click("BtnCreate");
  ReplaceText("TxtXadj", "0");
  Click("BtnCreate");
  const QImage shown = GrabPicture();
  ExpectPictureShowsCanvas(shown, Model(), exporter::PaletteColors(), m_background);
}

TEST_F(CreateTest, ACanvasLargerThanTheBoxIsCutAtItsEdges) {
  SelectPart(figure::kRightArm);
  // Moves one arm far enough to make the canvas exceed the 157 pixel box in both directions, which
  // the two ASSERTs confirm before the cut is judged.
  ReplaceText("TxtXadj", "300");
  ReplaceText("TxtYadj", "250");
  Click("BtnCreate");
  ASSERT_GT(Model().PicWidth, 157);
  ASSERT_GT(Model().PicHeight, 157);
  const QImage shown = GrabPicture();
  EXPECT_EQ(shown.size(), QSize(157, 157));
  ExpectPictureShowsCanvas(shown, Model(), exporter::PaletteColors(), m_background);
}

#ifdef LIMBRIG_SAMPLE_GAME
TEST_F(CreateTest, DrawsTheSampleGamesBreedAndCreatures) {
  for (const char* breedOrMoniker : {"2", "ABCD", "GR3N", "KT5W"}) {
    SCOPED_TRACE(breedOrMoniker);
    // A new window for each name, so neither the earlier figure nor its messages can affect the
    // next check.
    OpenWindow(QStringLiteral(LIMBRIG_SAMPLE_GAME));
    ReplaceText("TxtFilename", breedOrMoniker);
    Click("BtnCreate");
    EXPECT_EQ(MessageTexts(), std::vector<std::string>{});
    ASSERT_GT(Model().PicWidth, 0);
    ExpectPictureShowsCanvas(GrabPicture(), Model(), exporter::PaletteColors(), m_background);
  }
}
#endif

}  // namespace
}  // namespace limbrig::app::testing
