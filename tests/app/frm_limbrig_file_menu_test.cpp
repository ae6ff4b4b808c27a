// The File, View and Help menus around the classic ones: Save with PNG, Copy Picture, Export,
// Open Game Folder and the recent folders, Open Creature, About.

#include <QAction>
#include <QClipboard>
#include <QMenu>
#include <QMenuBar>

#include "app/export_run.h"
#include "app/host_path.h"
#include "cli/render.h"
#include "export/palette.h"
#include "tests/app/conveniences_fixture.h"
#include "tests/support/gif_reader.h"

namespace limbrig::app::testing {
namespace {

namespace fs = std::filesystem;
using testsupport::Bytes;
using testsupport::ReadBytes;

// Reads four bytes with the most significant first, the order PNG uses: 00 00 01 2C gives 300.
// Each shifted byte is widened to 32 unsigned bits beforehand, since a byte of 0x80 or more
// shifted by 24 would not fit a signed int. The caller must make sure that four bytes are there
// from the given offset.
std::uint32_t Big32(const Bytes& bytes, std::size_t at) {
  return std::uint32_t{bytes[at]} << 24 | std::uint32_t{bytes[at + 1]} << 16 |
         std::uint32_t{bytes[at + 2]} << 8 | bytes[at + 3];
}

// Looks for the letters in bytes 1 to 3 of the PNG signature. The size test comes first and also
// covers the width at 16 and the height at 20, so a caller that asserts this may read both with
// Big32.
bool IsPng(const Bytes& bytes) {
  return bytes.size() > 24 && bytes[1] == 'P' && bytes[2] == 'N' && bytes[3] == 'G';
}

// Gives each test an output folder inside the fixture's temporary folder, so the tests can count
// the files in it and compare them without meeting those of the game.
class FileMenuTest : public ConvenienceTest {
 protected:
  FileMenuTest() { fs::create_directories(m_out); }

  // An empty name gives the folder itself with a closing separator, which some tests use as a
  // folder or as the start of a longer path.
  QString OutPath(const std::string& name) const {
    return QString::fromStdString((m_out / name).string());
  }

  // The base class is built first, so m_temp is ready here, and this member is set before the
  // constructor body creates the folder.
  fs::path m_out = m_temp.path() / "out";
};

TEST_F(FileMenuTest, FileSitsBeforeTheClassicMenusAndViewAndHelpAfterThem) {
  QMenuBar* bar = m_window->menuBar();
  // File, View and Help live in menu bars of their own, placed in the corners of the classic bar.
  // The classic bar's own list of actions therefore does not contain them.
  auto* file = qobject_cast<QMenuBar*>(bar->cornerWidget(Qt::TopLeftCorner));
  auto* end = qobject_cast<QMenuBar*>(bar->cornerWidget(Qt::TopRightCorner));
  ASSERT_NE(file, nullptr);
  ASSERT_NE(end, nullptr);
  ASSERT_EQ(file->actions().size(), 1);
  EXPECT_EQ(file->actions()[0]->menu(), Find<QMenu>("MnuFile"));
  ASSERT_EQ(end->actions().size(), 2);
  EXPECT_EQ(end->actions()[0]->menu(), Find<QMenu>("MnuView"));
  EXPECT_EQ(end->actions()[1]->menu(), Find<QMenu>("MnuHelp"));
  // The corner bar is a child of the main bar, so both positions are in the main bar's coordinates
  // and can be compared directly.
  EXPECT_LT(file->geometry().right(), bar->actionGeometry(bar->actions()[0]).left());

  const std::pair<const char*, QKeySequence> shortcuts[] = {
      {"MnuSave", QKeySequence(QStringLiteral("Ctrl+S"))},
      {"MnuCopyPicture", QKeySequence(QStringLiteral("Ctrl+C"))},
      {"MnuQuit", QKeySequence(QStringLiteral("Ctrl+Q"))},
  };
  for (const auto& [name, keys] : shortcuts) EXPECT_EQ(Find<QAction>(name)->shortcut(), keys);
  // Until the first Create there is nothing to save, copy or export.
  for (const char* name : {"MnuSave", "MnuCopyPicture", "MnuExport"}) {
    EXPECT_FALSE(Find<QAction>(name)->isEnabled()) << name;
  }
  Click("BtnCreate");
  for (const char* name : {"MnuSave", "MnuCopyPicture", "MnuExport"}) {
    EXPECT_TRUE(Find<QAction>(name)->isEnabled()) << name;
  }
}

// One answer of the save dialog and what must come of it. A null written name stands for a
// refusal, and the format is then not read.
struct SaveCase {
  const char* typed;
  std::optional<exporter::PictureFormat> filter;
  const char* written;  // nothing: the extension message
  const char* format;   // "bmp", "spr" or "png"
};

// An extension is added only to a name without a dot, and only when the dialog reports a filter.
// "c" under the PNG filter becomes "c.png", but "g." and "my.norn.png" are refused under the same
// filter.
TEST_F(FileMenuTest, SaveAddsTheFiltersExtensionAndWritesPng) {
  Click("BtnCreate");
  const std::size_t canvas =
      static_cast<std::size_t>(Model().PicWidth) * static_cast<std::size_t>(Model().PicHeight);
  const SaveCase cases[] = {
      {"a", exporter::PictureFormat::kBmp, "a.bmp", "bmp"},
      {"b", exporter::PictureFormat::kSpr, "b.spr", "spr"},
      {"c", exporter::PictureFormat::kPng, "c.png", "png"},
      {"d.PNG", exporter::PictureFormat::kBmp, "d.PNG",
       "png"},  // the extension decides, not the filter
      {"e.bmp", exporter::PictureFormat::kPng, "e.bmp", "bmp"},
      {"f.gif", exporter::PictureFormat::kPng, nullptr, nullptr},
      {"my.norn.png", exporter::PictureFormat::kPng, nullptr, nullptr},
      {"g.", exporter::PictureFormat::kPng, nullptr, nullptr},
      // A dialog without the PNG filter keeps the classic rule.
      {"h", std::nullopt, nullptr, nullptr},
      {"i.png", std::nullopt, nullptr, nullptr},
  };
  for (const SaveCase& c : cases) {
    SCOPED_TRACE(c.typed);
    // Messages pile up in the fixture, so without this a refusal would still be listed when the
    // next case checks its own messages.
    m_dialogs->messages.clear();
    m_scripted->imageAnswers.push_back(SaveChoice{OutPath(c.typed), c.filter});
    Find<QAction>("MnuSave")->trigger();
    if (c.written == nullptr) {
      EXPECT_EQ(MessageTexts(),
                std::vector<std::string>{"You must choose .BMP or .SPR as an extension."});
      continue;
    }
    EXPECT_TRUE(m_dialogs->messages.empty());
    const Bytes file = ReadBytes(m_out / c.written);
    const std::string format = c.format;
    if (format == "bmp") {
      // An 8-bit BMP has 14 bytes of file header, 40 of picture header and 256 colours of 4 bytes,
      // together 1078. One byte for each canvas pixel follows.
      EXPECT_EQ(file.size(), 1078 + canvas);
    } else if (format == "spr") {
      EXPECT_EQ(file.size(), 10 + canvas);
    } else {
      ASSERT_TRUE(IsPng(file));
      // In a PNG the 8 signature bytes, a 4-byte length and the 4-byte chunk name come before the
      // width, which puts it at 16 and the height at 20.
      EXPECT_EQ(Big32(file, 16), static_cast<std::uint32_t>(Model().PicWidth));
      EXPECT_EQ(Big32(file, 20), static_cast<std::uint32_t>(Model().PicHeight));
    }
  }
  // Nothing else was written: the refused names left no file.
  EXPECT_EQ(std::distance(fs::directory_iterator(m_out), fs::directory_iterator()), 5);
  // The Save button asks the same dialog.
  m_scripted->imageAnswers.push_back(SaveChoice{OutPath("j"), exporter::PictureFormat::kPng});
  Click("BtnSave");
  EXPECT_TRUE(IsPng(ReadBytes(m_out / "j.png")));
}

TEST_F(FileMenuTest, CopyPicturePutsTheCanvasWithTransparencyOnTheClipboard) {
  Click("BtnCreate");
  // Emptied first, so that a picture left by an earlier copy cannot pass for this one.
  QApplication::clipboard()->clear();
  Find<QAction>("MnuCopyPicture")->trigger();
  const QImage copied = QApplication::clipboard()->image();
  ASSERT_EQ(copied.size(), QSize(Model().PicWidth, Model().PicHeight));
  EXPECT_TRUE(copied.hasAlphaChannel());
  const exporter::PaletteColorTable colors = exporter::PaletteColors();
  for (int y = 0; y < copied.height(); ++y) {
    for (int x = 0; x < copied.width(); ++x) {
      // The canvas is stored row by row without gaps: pixel (3, 2) of a canvas 100 wide is at 3 +
      // 2 * 100 = 203.
      const std::uint8_t index =
          Model().PicData[static_cast<std::size_t>(x + y * Model().PicWidth)];
      const QRgb pixel = copied.pixel(x, y);
      // Index 0 is the transparent one, so only its alpha is compared. The other indexes must be
      // fully opaque, which is why the full alpha byte is joined to the palette colour before
      // comparing.
      if (index == 0) {
        ASSERT_EQ(qAlpha(pixel), 0) << x << "," << y;
      } else {
        ASSERT_EQ(pixel, 0xFF000000u | colors[index]) << x << "," << y;
      }
    }
  }
}

TEST_F(FileMenuTest, ExportWritesScaledPicturesSheetsAndAnimations) {
  Click("BtnCreate");
  const auto w = static_cast<std::uint32_t>(Model().PicWidth);
  const auto h = static_cast<std::uint32_t>(Model().PicHeight);
  struct ExportCase {
    ExportKind kind;
    int scale;
    const char* typed;
    const char* written;
  };
  const ExportCase cases[] = {
      {ExportKind::kPicture, 3, "big", "big.png"},
      {ExportKind::kPoseSheet, 1, "poses.png", "poses.png"},
      {ExportKind::kHeadAnimation, 2, "heads", "heads.gif"},
  };
  for (const ExportCase& c : cases) {
    SCOPED_TRACE(c.typed);
    // The zero is the number of columns and the 120 the milliseconds for each frame. With zero
    // columns the pose sheet puts all its cells in one row, which the width check below relies on.
    m_scripted->exportAnswers.push_back(ExportOptions{c.kind, c.scale, 0, 120, OutPath(c.typed)});
    Find<QAction>("MnuExport")->trigger();
    EXPECT_TRUE(m_dialogs->messages.empty()) << (MessageTexts().empty() ? "" : MessageTexts()[0]);
  }
  const Bytes big = ReadBytes(m_out / "big.png");
  ASSERT_TRUE(IsPng(big));
  EXPECT_EQ(Big32(big, 16), 3 * w);
  EXPECT_EQ(Big32(big, 20), 3 * h);
  const Bytes poses = ReadBytes(m_out / "poses.png");
  ASSERT_TRUE(IsPng(poses));
  // Ten cells side by side are wider than nine canvas widths, while two rows of five would come to
  // about half of that.
  EXPECT_GT(Big32(poses, 16), 9 * w);  // ten cells in one row
  const Bytes heads = ReadBytes(m_out / "heads.gif");
  ASSERT_GT(heads.size(), 6u);
  EXPECT_EQ(std::string(heads.begin(), heads.begin() + 6), "GIF89a");
  // The next Export starts in the folder of the last one.
  ASSERT_EQ(m_scripted->exportStarts.size(), 3u);
  // The third start is the one to look at: by then two exports have gone to the output folder, so
  // the dialog must be offered a path inside it.
  EXPECT_TRUE(m_scripted->exportStarts[2].path.startsWith(OutPath("")));

  // The extension does not fit an animation. The name is refused with a message instead of being
  // changed to .gif or written as a PNG.
  m_scripted->exportAnswers.push_back(
      ExportOptions{ExportKind::kPoseAnimation, 1, 0, 100, OutPath("walk.png")});
  Find<QAction>("MnuExport")->trigger();
  ASSERT_EQ(m_dialogs->messages.size(), 1u);
  EXPECT_EQ(m_dialogs->messages[0].text, "Name the file .gif: walk.png");
  EXPECT_FALSE(fs::exists(m_out / "walk.png"));
}

TEST_F(FileMenuTest, SheetsAndAnimationsDrawWhatTheLastCreateDrewNotWhatWasTypedSince) {
  Click("BtnCreate");
  const ExportKind kinds[] = {ExportKind::kPoseSheet, ExportKind::kHeadSheet,
                              ExportKind::kPoseAnimation};
  // Exports each kind once under the prefix and the kind's number. The names carry no extension,
  // so the export adds it: .gif for an animation and .png for a sheet.
  const auto exportAll = [&](const std::string& prefix) {
    for (const ExportKind kind : kinds) {
      m_scripted->exportAnswers.push_back(
          ExportOptions{kind, 1, 0, 120, OutPath(prefix + std::to_string(static_cast<int>(kind)))});
      Find<QAction>("MnuExport")->trigger();
    }
  };
  exportAll("created-");
  // Changed without a Create: another sex, breed and game folder, and a head moved aside.
  Find<QRadioButton>("OptFemale")->setChecked(true);
  TypeInto("TxtFilename", "7");
  // With this folder typed, an export that read the box would find no game, so the empty message
  // list below also shows that the box was not used.
  ReplaceText("TxtCreaturesPath", MissingGamePath(m_temp));
  SelectPart(figure::kHead);
  TypeInto("TxtXadj", "40");
  // The head's new position is already in the model, so the exports cannot simply draw from the
  // part values there. They have to use what the last Create took.
  ASSERT_EQ(Model().PartXadj[figure::kHead], 40);
  exportAll("typed-");
  EXPECT_EQ(MessageTexts(), std::vector<std::string>{});
  for (const ExportKind kind : kinds) {
    const std::string name = std::to_string(static_cast<int>(kind));
    SCOPED_TRACE(name);
    const Bytes created =
        ReadBytes(m_out / ("created-" + name + (IsAnimation(kind) ? ".gif" : ".png")));
    // Two empty results would compare equal, so the first set is checked for content before the
    // comparison.
    EXPECT_FALSE(created.empty());
    EXPECT_TRUE(created ==
                ReadBytes(m_out / ("typed-" + name + (IsAnimation(kind) ? ".gif" : ".png"))));
  }
  // A Create takes what was typed.
  ReplaceText("TxtCreaturesPath", QString::fromStdString(m_game.GamePath()));
  // Only the game folder is put back. The sex, breed 7 and the moved head stay as typed, so this
  // Create takes other inputs than the first one and its export must differ.
  Click("BtnCreate");
  exportAll("again-");
  EXPECT_FALSE(ReadBytes(m_out / "again-1.png") == ReadBytes(m_out / "created-1.png"));
}

TEST_F(FileMenuTest, AnExportThatDrawsNothingIsWhatTheRendererWrites) {
  // A game folder without creature files: every cell of every sheet draws nothing, and the
  // window and the renderer write the same empty picture or animation.
  const testsupport::GameFolderBuilder empty(m_temp.path() / "Empty");
  OpenScriptedWindow(QString::fromStdString(empty.GamePath()));
  Click("BtnCreate");
  ASSERT_EQ(Text("LblPicSize"), "(No image)");
  struct Case {
    ExportKind kind;
    int scale;
    int columns;
    std::vector<std::string> options;  // the renderer's for the same picture
    std::string name;
  };
  // Each row describes one picture twice, as fields for the window and as words for the renderer,
  // and the two must agree. Scale 1 and zero columns are left out of the words. The window is
  // given 120 milliseconds for still pictures too, where the renderer gets no frame time, so the
  // equal files also show that it has no effect there.
  const std::vector<Case> cases = {
      {ExportKind::kPoseAnimation,
       2,
       0,
       {"--animate", "poses", "--scale", "2", "--frame-ms", "120"},
       "poses.gif"},
      {ExportKind::kHeadAnimation, 1, 0, {"--animate", "heads", "--frame-ms", "120"}, "heads.gif"},
      {ExportKind::kPoseSheet,
       3,
       4,
       {"--sheet", "poses", "--scale", "3", "--columns", "4"},
       "sheet.png"},
      {ExportKind::kPicture, 2, 0, {"--scale", "2"}, "picture.png"},
  };
  cli::Renderer renderer;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    m_scripted->exportAnswers.push_back(
        ExportOptions{c.kind, c.scale, c.columns, 120, OutPath("window-" + c.name)});
    Find<QAction>("MnuExport")->trigger();
    EXPECT_EQ(MessageTexts(), std::vector<std::string>{});

    std::vector<std::string> words = c.options;
    // The options come first, then the game folder, the breed and the output file. The two
    // programs write under different prefixes, so neither overwrites the file of the other.
    words.insert(words.end(), {empty.GamePath(), "2", (m_out / ("renderer-" + c.name)).string()});
    const cli::ParsedRender parsed = cli::ParseRenderWords(words);
    ASSERT_TRUE(parsed.job) << parsed.error;
    const cli::RenderOutcome rendered = renderer.Render(*parsed.job);
    ASSERT_TRUE(rendered.ok) << rendered.error;

    const Bytes written = ReadBytes(m_out / ("window-" + c.name));
    EXPECT_FALSE(written.empty());
    // The files are compared byte for byte, so a difference in palette, compression or timing
    // fails as much as one in the pixels.
    EXPECT_TRUE(written == ReadBytes(m_out / ("renderer-" + c.name)));
  }
  // The animation has one frame of one transparent pixel for each pose.
  const testsupport::DecodedGif poses =
      testsupport::DecodeGif(ReadBytes(m_out / "window-poses.gif"));
  ASSERT_EQ(poses.frames.size(), 10u);
  EXPECT_TRUE(poses.loopsForever);
  // Index 9 is the last of the ten poses. This animation was exported at scale 2, yet a frame that
  // draws nothing stays one pixel wide.
  EXPECT_EQ(poses.frames[9].width, 1);
  EXPECT_EQ(poses.frames[9].pixels, std::vector<std::uint8_t>{0});
  EXPECT_EQ(poses.frames[9].transparentIndex, 0);
}

TEST_F(FileMenuTest, EachMarkedLetterOpensOneMenuAndOneItemOfAMenu) {
  QStringList titles;
  for (const QMenuBar* bar :
       {m_window->menuBar(), Find<QMenuBar>("BarFile"), Find<QMenuBar>("BarEnd")}) {
    // The titles of all three bars go into one list, because Alt and a letter reach all of them: a
    // letter used in File and again in a classic menu would clash although the bars are separate.
    for (const QAction* menu : bar->actions()) titles << menu->text();
  }
  EXPECT_EQ(SharedAccessKeys(titles).join(u"; ").toStdString(), "");
  for (const QMenu* menu : m_window->findChildren<QMenu*>()) {
    QStringList items;
    for (const QAction* item : menu->actions()) items << item->text();
    // The clashes are joined into one text and compared with an empty one, so a failure prints the
    // letters concerned.
    EXPECT_EQ(SharedAccessKeys(items).join(u"; ").toStdString(), "")
        << menu->objectName().toStdString();
  }
}

// A folder named in Latin-1 ("Cr" 0xE9 "atures"): its name is no UTF-8, and Qt's own dialog
// gives it with U+FFFD in place of the byte. From the command line and from the dialog alike,
// the Create reaches that folder.
TEST_F(FileMenuTest, AGameFolderWhoseNameIsNoUtf8IsOpenedFromTheCommandLineAndTheDialog) {
  // The literal is split because a hex escape takes every hex digit that follows, and the "a" of
  // "atures" is one. Written in one piece it would be read as \xE9a, which does not fit a char.
  const std::string latin1 =
      "Cr\xE9"
      "atures";
  const testsupport::GameFolderBuilder game(m_temp.path() / latin1);
  game.WriteStandardBreed("032");
  const std::string bytes = game.GamePath();

  OpenScriptedWindow(PathText(bytes));
  ReplaceText("TxtFilename", QStringLiteral("2"));
  Click("BtnCreate");
  EXPECT_EQ(MessageTexts(), std::vector<std::string>{});
  EXPECT_GT(Model().PicWidth, 0);

  // The window starts from a folder that is wrong, so the Create below can succeed only through
  // the dialog's answer.
  OpenScriptedWindow(QStringLiteral("C:\\Nowhere"));
  m_scripted->folderAnswers.push_back(QString::fromUtf8(bytes.data(), qsizetype(bytes.size())));
  Find<QAction>("MnuOpenGameFolder")->trigger();
  // Compared as paths and not as texts: what counts is that HostPath leads from the text in the
  // box back to the bytes of the real folder name.
  EXPECT_EQ(HostPath(Text("TxtCreaturesPath")), fs::path(bytes));
  ReplaceText("TxtFilename", QStringLiteral("2"));
  Click("BtnCreate");
  EXPECT_EQ(MessageTexts(), std::vector<std::string>{});
  EXPECT_GT(Model().PicWidth, 0);
}

TEST_F(FileMenuTest, ARecentFolderShowsItsAmpersandsAsTyped) {
  const QString folder = OutPath("Tom & Jerry");
  m_scripted->folderAnswers.push_back(folder);
  Find<QAction>("MnuOpenGameFolder")->trigger();
  auto* recent = Find<QMenu>("MnuRecentFolders");
  ASSERT_EQ(recent->actions().size(), 1);
  // In an action's text a single ampersand marks the access key and a doubled one shows as itself.
  // iconText gives the text with the marks taken out, so it equals the folder only if the
  // ampersand was doubled.
  EXPECT_EQ(recent->actions()[0]->iconText(), folder);
  // The box already holds this folder from the dialog. Emptying it makes the check depend on the
  // menu entry.
  ReplaceText("TxtCreaturesPath", QString());
  recent->actions()[0]->trigger();
  EXPECT_EQ(Text("TxtCreaturesPath"), folder);
}

TEST_F(FileMenuTest, AFolderOpenedOrCreatedFromIsOfferedAgainNewestFirst) {
  const QString first = OutPath("");
  const QString game = QString::fromStdString(m_game.GamePath());
  m_scripted->folderAnswers.push_back(first);
  Find<QAction>("MnuOpenGameFolder")->trigger();
  EXPECT_EQ(Text("TxtCreaturesPath"), first);
  m_scripted->folderAnswers.push_back(std::nullopt);  // cancelled: nothing changes
  Find<QAction>("MnuOpenGameFolder")->trigger();
  EXPECT_EQ(Text("TxtCreaturesPath"), first);

  ReplaceText("TxtCreaturesPath", game);
  Click("BtnCreate");  // a Create that finds its game remembers the folder
  ReplaceText("TxtCreaturesPath", MissingGamePath(m_temp));
  Click("BtnCreate");  // one that does not, does not
  auto* recent = Find<QMenu>("MnuRecentFolders");
  // Three folders were used, but the missing one is not listed. The game folder came last among
  // the others and stands first.
  ASSERT_EQ(recent->actions().size(), 2);
  EXPECT_EQ(recent->actions()[0]->text(), game);
  EXPECT_EQ(recent->actions()[1]->text(), first);
  recent->actions()[1]->trigger();
  EXPECT_EQ(Text("TxtCreaturesPath"), first);
  // Choosing an entry moves it to the front, so the list is read again here instead of keeping the
  // action from before.
  EXPECT_EQ(recent->actions()[0]->text(), first);
}

TEST_F(FileMenuTest, OpenCreatureListsTheGameAndCreatesTheChoice) {
  m_game.WriteStandardCreatureSprite("AB12");
  // The 6 is the age itself and not a position in the list, and it must show as "Senior". The 1
  // selects "Grendel".
  m_scripted->creatureAnswers.push_back(CreatureChoice{"2", false, true, 1, 6});
  MarkSizeLabel();
  Find<QAction>("MnuOpenCreature")->trigger();
  ASSERT_EQ(m_scripted->inventoriesShown.size(), 1u);
  const create::Inventory& shown = m_scripted->inventoriesShown[0];
  ASSERT_EQ(shown.creatures.size(), 1u);
  EXPECT_EQ(shown.creatures[0].moniker, "AB12");
  ASSERT_EQ(shown.breeds.size(), 1u);
  EXPECT_EQ(shown.breeds[0].code, "032");
  // The choice sets the controls a Create reads, and one Create runs.
  EXPECT_TRUE(Find<QRadioButton>("OptFemale")->isChecked());
  EXPECT_EQ(Find<QComboBox>("CboSpecies")->currentText(), "Grendel");
  EXPECT_EQ(Find<QComboBox>("CboAge")->currentText(), "Senior");
  EXPECT_EQ(Text("TxtFilename"), "2");
  EXPECT_TRUE(SizeLabelWritten());

  // A creature keeps the sex, species and age chosen.
  m_scripted->creatureAnswers.push_back(CreatureChoice{"AB12", true, false, 0, 3});
  Find<QAction>("MnuOpenCreature")->trigger();
  EXPECT_EQ(Text("TxtFilename"), "AB12");
  EXPECT_EQ(Find<QComboBox>("CboSpecies")->currentText(), "Grendel");

  // A wrong game folder says so and opens no picker.
  m_dialogs->messages.clear();
  ReplaceText("TxtCreaturesPath", MissingGamePath(m_temp));
  Find<QAction>("MnuOpenCreature")->trigger();
  EXPECT_EQ(m_dialogs->messages.size(), 1u);
  // Still two, from the two pickers opened above, so the third attempt ended before the game was
  // listed.
  EXPECT_EQ(m_scripted->inventoriesShown.size(), 2u);
}

TEST_F(FileMenuTest, OpenSampleGameSaysSoWhenTheProgramHasNone) {
  // The test program lies where no sample game is installed beside it.
  ReplaceText("TxtCreaturesPath", "kept");
  Find<QAction>("MnuOpenSampleGame")->trigger();
  EXPECT_EQ(MessageTexts(),
            std::vector<std::string>{"The sample game that comes with Limbrig was not found."});
  EXPECT_EQ(Text("TxtCreaturesPath"), "kept");
}

TEST_F(FileMenuTest, AboutNamesTheVersionTheFileKindsAndTheLicence) {
  Find<QAction>("MnuAbout")->trigger();
  ASSERT_EQ(m_dialogs->messages.size(), 1u);
  const base::Message& about = m_dialogs->messages[0];
  EXPECT_EQ(about.title, "About Limbrig");
  EXPECT_EQ(about.kind, base::MessageKind::kPlain);
  // The title is taken from the window itself, so the About text has to carry the same name and
  // wording as the title bar.
  EXPECT_NE(about.text.find(m_window->windowTitle().toStdString()), std::string::npos);
  EXPECT_NE(about.text.find("MIT"), std::string::npos);
  // Every kind of file the window writes.
  for (const char* format : {"BMP", "SPR", "PNG", "GIF"}) {
    EXPECT_NE(about.text.find(format), std::string::npos) << format;
  }
}

}  // namespace
}  // namespace limbrig::app::testing
