// The window on exported creatures: File > Open Exported Creature…, a dropped .exp file, Create
// with the path in the Breed/Moniker box, and what the reader met under View > Warnings.

#include <QAction>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QUrl>

#include "cli/render.h"
#include "tests/app/conveniences_fixture.h"

namespace limbrig::app::testing {
namespace {

namespace fs = std::filesystem;
using testsupport::Bytes;
using testsupport::ReadBytes;

// Tests only read this folder; altered exports are written to the test's temporary folder instead.
const fs::path kSampleGame = LIMBRIG_SAMPLE_GAME;

class ExportedWindowTest : public ConvenienceTest {
 protected:
  // The base constructor has already opened a window on the generated game; this one replaces it.
  ExportedWindowTest() { OpenScriptedWindow(QString::fromStdString(kSampleGame.string())); }

  static QString Pip() { return QString::fromStdString((kSampleGame / "Pip.exp").string()); }
  static QString Bess() {
    return QString::fromStdString((kSampleGame / "Exports" / "Bess.exp").string());
  }

  // The answer is queued first because trigger() runs the whole command, dialog and drawing
  // included, before it returns.
  void Open(const QString& file) {
    m_scripted->exportedAnswers.push_back(file);
    Find<QAction>("MnuOpenExported")->trigger();
  }

  // The renderer's canvas for the same words, which the window's picture must equal.
  static figure::FigureModel Rendered(const std::vector<std::string>& options,
                                      const QString& file) {
    // Options come first, then the game folder, the export or breed, and an output name that
    // merely completes the command line, since the picture stays in the returned model.
    std::vector<std::string> words = options;
    words.insert(words.end(), {kSampleGame.string(), file.toStdString(), "unused.png"});
    const cli::ParsedRender parsed = cli::ParseRenderWords(words);
    EXPECT_TRUE(parsed.job.has_value()) << parsed.error;
    cli::RenderJob job = *parsed.job;
    gamefolder::GameFiles files;
    // A plain breed such as "2" has no export to read a look from. For an export, the look is
    // applied before the part settings are copied into the model and before RunCreate uses the
    // request. `job.chosen` goes along so that an option like --age adult can win over what the
    // export stores.
    if (create::NamesExportedCreature(file.toStdString())) {
      const create::OpenedExport opened = create::OpenExportedCreature(files, file.toStdString());
      create::ApplyLook(create::LookOf(*opened.creature), job.chosen, job.request, job.parts);
    }
    figure::FigureModel model;
    model.Settings() = job.parts;
    create::RunCreate(model, files, job.request);
    return model;
  }

  // Sizes are compared separately so that a mismatch prints its numbers, while the pixel data goes
  // through EXPECT_TRUE to keep a whole canvas out of the failure text.
  void ExpectPictureOf(const figure::FigureModel& rendered) {
    EXPECT_EQ(Model().PicWidth, rendered.PicWidth);
    EXPECT_EQ(Model().PicHeight, rendered.PicHeight);
    EXPECT_TRUE(Model().PicData == rendered.PicData);
  }
};

TEST_F(ExportedWindowTest, OpenExportedCreatureSetsTheControlsAndDrawsIt) {
  Open(Pip());
  ASSERT_EQ(m_scripted->exportedStarts.size(), 1u);
  EXPECT_EQ(m_scripted->exportedStarts[0], QString::fromStdString(kSampleGame.string()));
  // The streamed text is evaluated only on failure, so front() is not called on an empty list when
  // the check holds.
  EXPECT_TRUE(m_dialogs->messages.empty()) << MessageTexts().front();
  EXPECT_TRUE(Find<QRadioButton>("OptMale")->isChecked());
  EXPECT_EQ(Find<QComboBox>("CboSpecies")->currentText(), "Norn");
  EXPECT_EQ(Find<QComboBox>("CboAge")->currentText(), "Baby");
  EXPECT_EQ(Text("TxtFilename"), Pip());
  EXPECT_EQ(Box("TxtFilename")->toolTip(), Pip());
  EXPECT_EQ(Text("LblPicSize"), "Image: 48×49");
  // Every part in its stored pose; the body is the part shown.
  EXPECT_EQ(Model().PartPose[figure::kHead], 1);
  EXPECT_EQ(Model().PartPose[figure::kLeftHip], 3);
  // TxtPose shows the pose of the selected part alone, so the hip has to be selected first.
  SelectPart(figure::kLeftHip);
  EXPECT_EQ(Text("TxtPose"), "3");
  ExpectPictureOf(Rendered({}, Pip()));

  // The next dialog opens where that export lies.
  Open(Bess());
  // Pip.exp lies directly in the game folder, so this equals the first start folder. Only the
  // third dialog, opened after Bess.exp from Exports, can tell the two rules apart.
  EXPECT_EQ(m_scripted->exportedStarts[1], QString::fromStdString(kSampleGame.string()));
  EXPECT_TRUE(Find<QRadioButton>("OptFemale")->isChecked());
  EXPECT_EQ(Find<QComboBox>("CboSpecies")->currentText(), "Grendel");
  EXPECT_EQ(Find<QComboBox>("CboAge")->currentText(), "Adult");
  EXPECT_EQ(Model().PartPose[figure::kHead], 15);
  ExpectPictureOf(Rendered({}, Bess()));
  // A cancelled dialog changes nothing.
  m_scripted->exportedAnswers.push_back(std::nullopt);
  Find<QAction>("MnuOpenExported")->trigger();
  EXPECT_EQ(m_scripted->exportedStarts[2],
            QString::fromStdString((kSampleGame / "Exports").string()));
  EXPECT_EQ(Text("TxtFilename"), Bess());
}

TEST_F(ExportedWindowTest, CreateWithThePathInTheBoxDrawsItAgainWithTheChoicesMadeSince) {
  Open(Pip());
  // Chosen after the export set the controls to Baby, so the next Create must keep Adult rather
  // than read the age from the file again.
  Find<QComboBox>("CboAge")->setCurrentIndex(Find<QComboBox>("CboAge")->findText("Adult"));
  Click("BtnCreate");
  EXPECT_EQ(Text("LblPicSize"), "Image: 68×81");
  ExpectPictureOf(Rendered({"--age", "adult"}, Pip()));
  // Typed into the box, in another letter case.
  ReplaceText("TxtFilename", QString(Pip()).replace(".exp", ".EXP"));
  Click("BtnCreate");
  // Still the adult size; falling back to the stored Baby age would give 48×49.
  EXPECT_EQ(Text("LblPicSize"), "Image: 68×81");
  // A breed digit has no tip.
  ReplaceText("TxtFilename", "2");
  EXPECT_EQ(Box("TxtFilename")->toolTip(), "");
}

TEST_F(ExportedWindowTest, DamagedOrMissingExportSaysWhyAndKeepsThePicture) {
  Open(Pip());
  Bytes bytes = ReadBytes(Pip().toStdString());
  // One byte short is enough to make the export unreadable.
  bytes.resize(bytes.size() - 1);
  const fs::path cut = m_temp.path() / "cut.exp";
  testsupport::WriteBytes(cut, bytes);
  Open(QString::fromStdString(cut.string()));
  ASSERT_EQ(m_dialogs->messages.size(), 1u);
  EXPECT_EQ(m_dialogs->messages[0].title, "Not an exported creature");
  // rfind with position 0 can match only at the start, so this checks the beginning of the message
  // and leaves the reader's detailed reason open.
  EXPECT_EQ(m_dialogs->messages[0].text.rfind(cut.string() + " is not an exported creature: ", 0),
            0u);
  // The box and the size still belong to Pip, so the failed file replaced neither.
  EXPECT_EQ(Text("TxtFilename"), Pip());
  EXPECT_EQ(Text("LblPicSize"), "Image: 48×49");
}

TEST_F(ExportedWindowTest, ADroppedExportIsDrawn) {
  const QList<QUrl> urls = {QUrl::fromLocalFile(Bess())};
  QMimeData data;
  data.setUrls(urls);
  // The path box is tried as well as the window, because a text box could take the drop itself and
  // insert the file's address as text.
  for (QWidget* target :
       {static_cast<QWidget*>(m_window.get()), static_cast<QWidget*>(Box("TxtCreaturesPath"))}) {
    // Resets the box in each round; otherwise the second target would pass on what the first drop
    // left there.
    ReplaceText("TxtFilename", "2");
    const QPoint at = target->rect().center();
    QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &enter);
    if (target == m_window.get()) {
      EXPECT_TRUE(enter.isAccepted());
    }
    QDropEvent drop(QPointF(at), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &drop);
    EXPECT_EQ(Text("TxtFilename"), Bess()) << target->objectName().toStdString();
    EXPECT_EQ(Text("LblPicSize"), "Image: 72×74");
    // The game folder is unchanged, so the drop did not end up as text in the path box.
    EXPECT_EQ(Text("TxtCreaturesPath"), QString::fromStdString(kSampleGame.string()));
  }
}

TEST_F(ExportedWindowTest, WarningsListWhatTheReaderMet) {
  Bytes bytes = ReadBytes(Pip().toStdString());
  const std::string moniker = "CGenome";
  const auto at = std::search(bytes.begin(), bytes.end(), moniker.begin(), moniker.end());
  ASSERT_NE(at, bytes.end());
  // Skips the 7 letters of "CGenome" and 4 more bytes, then overwrites 4 bytes in place. The file
  // keeps its length and still opens, but gives one warning.
  std::copy_n("PIPX", 4, at + 7 + 4);  // the genome's moniker
  const fs::path file = m_temp.path() / "other moniker.exp";
  testsupport::WriteBytes(file, bytes);
  Open(QString::fromStdString(file.string()));
  EXPECT_TRUE(m_dialogs->messages.empty());
  EXPECT_EQ(Find<QAction>("MnuWarnings")->text(), "&Warnings (1)");
}

TEST_F(ExportedWindowTest, OpenCreatureOffersTheExportsOfTheGameFolder) {
  m_scripted->creatureAnswers.push_back(CreatureChoice{Bess(), true, false, 0, 3});
  Find<QAction>("MnuOpenCreature")->trigger();
  ASSERT_EQ(m_scripted->inventoriesShown.size(), 1u);
  // As many exports as Pip() and Bess() name, one directly in the game folder and one in Exports.
  EXPECT_EQ(m_scripted->inventoriesShown[0].exports.size(), 2u);
  EXPECT_EQ(Text("TxtFilename"), Bess());
  EXPECT_TRUE(Find<QRadioButton>("OptFemale")->isChecked());
  ExpectPictureOf(Rendered({}, Bess()));
}

TEST_F(ExportedWindowTest, BreedsPerRegionDrawRegionsFromOtherBreeds) {
  ReplaceText("TxtFilename", "2");
  // '\0' leaves a region with its own breed. The second and fourth entries are set here, which the
  // menu text below shows as head 0 and arms 1.
  m_scripted->regionAnswers.push_back(create::RegionBreedChoice{'\0', '0', '\0', '1', '\0'});
  Find<QAction>("MnuRegionBreeds")->trigger();
  EXPECT_EQ(Find<QAction>("MnuRegionBreeds")->text(), "Breeds per &Region (head 0, arms 1)…");
  ExpectPictureOf(Rendered({"--breeds", "head=0,arms=1"}, "2"));
  // The next dialog starts from that choice; a cancelled one changes nothing.
  m_scripted->regionAnswers.push_back(std::nullopt);
  Find<QAction>("MnuRegionBreeds")->trigger();
  ASSERT_EQ(m_scripted->regionStarts.size(), 2u);
  EXPECT_EQ(m_scripted->regionStarts[1], (create::RegionBreedChoice{'\0', '0', '\0', '1', '\0'}));
  // On an exported creature, a head of another breed than its genome's.
  Open(Bess());
  // The choice made for breed 2 still holds after an export is opened, so the same --breeds option
  // applies to the expected picture.
  ExpectPictureOf(Rendered({"--breeds", "head=0,arms=1"}, Bess()));
  // Every region its own again.
  m_scripted->regionAnswers.push_back(create::RegionBreedChoice{});
  // An empty choice clears every region, and the menu text loses its bracketed list.
  Find<QAction>("MnuRegionBreeds")->trigger();
  EXPECT_EQ(Find<QAction>("MnuRegionBreeds")->text(), "Breeds per &Region…");
  ExpectPictureOf(Rendered({}, Bess()));
}

}  // namespace
}  // namespace limbrig::app::testing
