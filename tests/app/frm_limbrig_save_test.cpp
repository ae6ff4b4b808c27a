/*
 * Saves the drawn canvas through the Save button and reads the resulting files back byte by byte.
 * The fixture first runs Create and then queues an answer for each save dialog; the window picks
 * the format from the chosen name and reports trouble through the recorded messages. Further tests
 * cover refused names, files that cannot be replaced, file modes and the folder in which the next
 * dialog opens. The last two examine the dialog class itself, without a window.
 */
#include <sys/wait.h>
#include <unistd.h>

#include <QDir>
#include <QMessageBox>
#include <QTimer>
#include <cstdio>

#include "export/palette.h"
#include "tests/app/window_fixture.h"
#include "tests/support/failing_mode_changes.h"

namespace limbrig::app::testing {
namespace {

namespace fs = std::filesystem;
using testsupport::Bytes;
using testsupport::ReadBytes;

// Asks the file system instead of comparing text, so another spelling of the path, or a link to
// the folder, still matches.
bool SameFolder(const QString& folder, const fs::path& expected) {
  return fs::equivalent(fs::path(folder.toStdString()), expected);
}

class SaveTest : public WindowTest {
 protected:
  // Both steps must come before a test body: saves go into this folder, and the Save button is
  // disabled until a Create has run.
  SaveTest() {
    fs::create_directories(m_out);
    Click("BtnCreate");
  }

  QString OutPath(const std::string& name) const {
    return QString::fromStdString((m_out / name).string());
  }

  // Saves under `name` in the output folder, answering the dialog with it.
  void SaveAs(const std::string& name) {
    // The answer has to be queued before the click, because the dialog is asked for while the
    // click is being handled.
    m_dialogs->saveAnswers.push_back(OutPath(name));
    Click("BtnSave");
  }

  // Reads four bytes with the lowest first: 36 04 00 00 in hex gives 0x36 + 0x04 * 256 = 1078. The
  // caller makes sure that at + 3 is inside the data, which is why the tests assert the file size
  // first.
  std::uint32_t Little32(const Bytes& bytes, std::size_t at) const {
    std::uint32_t value = 0;
    for (std::size_t i = 0; i < 4; ++i) value |= std::uint32_t{bytes[at + i]} << (8 * i);
    return value;
  }

  // One byte a pixel, so this is also the size of the pixel data in both formats.
  std::size_t CanvasBytes() const {
    return static_cast<std::size_t>(Model().PicWidth) * static_cast<std::size_t>(Model().PicHeight);
  }

  // Initialised before the constructor body runs, which already needs it, and placed inside the
  // fixture's temporary folder.
  fs::path m_out = m_temp.path() / "out";
};

TEST_F(SaveTest, WritesABitmapWithThePaletteAndRowsBottomUp) {
  SaveAs("norn.bmp");
  EXPECT_TRUE(m_dialogs->messages.empty());
  const Bytes file = ReadBytes(m_out / "norn.bmp");
  const auto w = static_cast<std::size_t>(Model().PicWidth);
  const auto h = static_cast<std::size_t>(Model().PicHeight);
  // 1078 is the 14-byte file header, the 40-byte info header and 256 palette entries of 4 bytes.
  // It is asserted because the reads below would otherwise run past a short file.
  ASSERT_EQ(file.size(), 1078 + CanvasBytes());
  EXPECT_EQ(file[0], 'B');
  EXPECT_EQ(file[1], 'M');
  EXPECT_EQ(Little32(file, 2), file.size());
  // The pixel data starts directly after the palette.
  EXPECT_EQ(Little32(file, 10), 1078u);
  EXPECT_EQ(Little32(file, 18), w);
  EXPECT_EQ(Little32(file, 22), h);
  const exporter::PaletteQuadTable palette = exporter::BuildPalette();
  EXPECT_TRUE(std::equal(palette.begin(), palette.end(), file.begin() + 54));
  for (std::size_t row = 0; row < h; ++row) {
    // The last canvas row comes first in the file: with h = 3, row 0 is at 1078 + 2 * w and row 2
    // at 1078. The step is exactly w bytes, with no filler between rows.
    const auto fileRow = file.begin() + static_cast<std::ptrdiff_t>(1078 + (h - 1 - row) * w);
    EXPECT_TRUE(std::equal(fileRow, fileRow + static_cast<std::ptrdiff_t>(w),
                           Model().PicData.begin() + static_cast<std::ptrdiff_t>(row * w)))
        << "canvas row " << row;
  }
}

TEST_F(SaveTest, WritesASpriteFileWithOneFrame) {
  SaveAs("norn.SPR");
  EXPECT_TRUE(m_dialogs->messages.empty());
  const Bytes file = ReadBytes(m_out / "norn.SPR");
  // The 10 bytes are a frame count of 2, an offset of 4, and a width and a height of 2 each.
  ASSERT_EQ(file.size(), 10 + CanvasBytes());
  EXPECT_EQ(file[0] | file[1] << 8, 1);
  // The offset of the only frame's pixels, counted from the start of the file, so it equals the
  // header's length.
  EXPECT_EQ(Little32(file, 2), 10u);
  EXPECT_EQ(file[6] | file[7] << 8, Model().PicWidth);
  EXPECT_EQ(file[8] | file[9] << 8, Model().PicHeight);
  // Unlike the bitmap, the sprite keeps the canvas's row order, so one comparison covers all rows.
  EXPECT_TRUE(std::equal(Model().PicData.begin(), Model().PicData.end(), file.begin() + 10));
}

// A figure whose only drawn part is 0 pixels wide and 13 high: its files carry the canvas's own
// sizes, through the encoding that Export and the renderer share.
TEST_F(SaveTest, AnEmptyCanvasKeepsItsOwnSizesInTheFiles) {
  testsupport::GameFolderBuilder thin(m_temp.path() / "Thin");
  thin.WritePart(figure::kBody, "032",
                 {testsupport::StandardPart(figure::kBody).lines,
                  std::vector<testsupport::Frame>(10, testsupport::Frame{0, 13, {}})});
  // Replaces the fixture's window, so the Create done in the constructor no longer counts and is
  // repeated.
  OpenWindow(QString::fromStdString(thin.GamePath()));
  Click("BtnCreate");
  ASSERT_EQ(Model().PicWidth, 0);
  ASSERT_EQ(Model().PicHeight, 13);
  SaveAs("thin.bmp");
  SaveAs("thin.spr");
  EXPECT_TRUE(m_dialogs->messages.empty());
  const Bytes bmp = ReadBytes(m_out / "thin.bmp");
  // With no pixels only the headers and the palette remain, and the height is still written as 13
  // instead of being dropped to 0.
  ASSERT_EQ(bmp.size(), 1078u);
  EXPECT_EQ(Little32(bmp, 18), 0u);
  EXPECT_EQ(Little32(bmp, 22), 13u);
  // In order: one frame, pixels at offset 10, width 0, height 13, and no pixel bytes after that.
  EXPECT_EQ(ReadBytes(m_out / "thin.spr"), (Bytes{1, 0, 10, 0, 0, 0, 0, 0, 13, 0}));
}

TEST_F(SaveTest, TheExtensionDecidesTheFormatInAnyCase) {
  for (const std::string name : {"a.Bmp", "b.bmp", "c.BMP"}) {
    SaveAs(name);
    // The size alone tells the formats apart: 1078 bytes precede the pixels in a bitmap, 10 in a
    // sprite.
    EXPECT_EQ(ReadBytes(m_out / name).size(), 1078 + CanvasBytes()) << name;
  }
  SaveAs("d.sPr");
  EXPECT_EQ(ReadBytes(m_out / "d.sPr").size(), 10 + CanvasBytes());
  EXPECT_TRUE(m_dialogs->messages.empty());
}

TEST_F(SaveTest, RefusesOtherExtensionsWithAPlainMessageAndWritesNothing) {
  // Two of these names end in .bmp and are refused all the same, because they hold a second dot;
  // the ending alone does not make a name acceptable.
  for (const std::string name :
       {"norn", "norn.", "norn.bmpx", "norn.b.bmp", "my.norn.bmp", "x.png"}) {
    // Messages pile up across saves, so they are cleared to let the count below speak for this
    // name alone.
    m_dialogs->messages.clear();
    SaveAs(name);
    ASSERT_EQ(m_dialogs->messages.size(), 1u) << name;
    EXPECT_EQ(m_dialogs->messages[0],
              (base::Message{"You must choose .BMP or .SPR as an extension.", "Limbrig",
                             base::MessageKind::kPlain}))
        << name;
  }
  EXPECT_TRUE(fs::is_empty(m_out));
}

TEST_F(SaveTest, ACancelledDialogShowsAndWritesNothing) {
  m_dialogs->saveAnswers.push_back(std::nullopt);
  Click("BtnSave");
  // An empty name counts as a cancel, just like no answer at all, and does not bring up the
  // message about extensions.
  m_dialogs->saveAnswers.push_back(QString());
  Click("BtnSave");
  EXPECT_TRUE(m_dialogs->messages.empty());
  EXPECT_TRUE(fs::is_empty(m_out));
}

TEST_F(SaveTest, ReplacesAnExistingLongerFileWhole) {
  // Longer than the sprite that replaces it, so a save that only wrote over the beginning would
  // leave a tail and a wrong size.
  testsupport::WriteBytes(m_out / "norn.spr", Bytes(100000, 0xAB));
  SaveAs("norn.spr");
  EXPECT_EQ(ReadBytes(m_out / "norn.spr").size(), 10 + CanvasBytes());
  // A single entry in the folder shows that the save left no helper file beside the result.
  EXPECT_EQ(std::distance(fs::directory_iterator(m_out), fs::directory_iterator()), 1);
}

TEST_F(SaveTest, AFailedWriteNamesTheFileAndKeepsWhatWasThere) {
  // A folder of that name cannot be replaced by a file.
  fs::create_directories(m_out / "norn.bmp" / "inside");
  SaveAs("norn.bmp");
  // A folder that does not exist.
  SaveAs("missing/norn.spr");
  ASSERT_EQ(m_dialogs->messages.size(), 2u);
  for (const base::Message& message : m_dialogs->messages) {
    EXPECT_EQ(message.kind, base::MessageKind::kStop);
    EXPECT_EQ(message.title, "Save failed");
  }
  EXPECT_NE(m_dialogs->messages[0].text.find((m_out / "norn.bmp").string()), std::string::npos)
      << m_dialogs->messages[0].text;
  EXPECT_NE(m_dialogs->messages[1].text.find("norn.spr"), std::string::npos)
      << m_dialogs->messages[1].text;
  EXPECT_TRUE(fs::is_directory(m_out / "norn.bmp" / "inside"));
  // The save does not create a missing folder on its own.
  EXPECT_FALSE(fs::exists(m_out / "missing"));
}

TEST_F(SaveTest, AReadOnlyFileIsRefusedAndALinkIsSavedThrough) {
  testsupport::WriteBytes(m_out / "locked.bmp", Bytes{1, 2, 3});
  fs::permissions(m_out / "locked.bmp", fs::perms::owner_read | fs::perms::group_read);
  testsupport::WriteBytes(m_out / "real.spr", Bytes{4, 5});
  fs::permissions(m_out / "real.spr", fs::perms::owner_read | fs::perms::owner_write);
  // The target is relative and is resolved from the link's own folder, so it means the real.spr
  // beside it.
  fs::create_symlink("real.spr", m_out / "link.spr");

  SaveAs("locked.bmp");
  SaveAs("link.spr");

  // Only the locked file brings a message; the save through the link succeeds silently.
  ASSERT_EQ(m_dialogs->messages.size(), 1u);
  EXPECT_EQ(
      m_dialogs->messages[0],
      (base::Message{"Cannot write " + (m_out / "locked.bmp").string() + ": the file is read-only",
                     "Save failed", base::MessageKind::kStop}));
  EXPECT_EQ(ReadBytes(m_out / "locked.bmp"), (Bytes{1, 2, 3}));
  // The new content went to the target: the link is still a link, and real.spr keeps its mode
  // 0600.
  EXPECT_TRUE(fs::is_symlink(m_out / "link.spr"));
  EXPECT_EQ(ReadBytes(m_out / "real.spr").size(), 10 + CanvasBytes());
  EXPECT_EQ(fs::status(m_out / "real.spr").permissions(),
            fs::perms::owner_read | fs::perms::owner_write);
}

// Whether this system can make permission changes fail, tried in a child that does nothing else.
bool ModeChangesCanFail() {
  const pid_t child = fork();
  // The child leaves with _exit so that it does not run the test program's exit handlers or flush
  // output buffers copied from the parent. Its exit code carries the answer back.
  if (child == 0) _exit(testsupport::MakeModeChangesFail() ? 0 : 1);
  int status = 0;
  return waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

TEST_F(SaveTest, AModeThatCannotBeKeptIsShownAfterTheSave) {
  if (!ModeChangesCanFail()) GTEST_SKIP() << "the system cannot make chmod fail";
  // The failing permission changes cannot be undone, so the save runs in a process of its own:
  // the test program started again for this test alone, with a window of its own.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // Runs in the separate process, where a failed expectation would not reach the parent test. The
  // verdict therefore travels as the exit code, and the messages go to stderr to explain a
  // failure.
  const auto saveAndCheck = [&] {
    const fs::path file = m_out / "shared.bmp";
    testsupport::WriteBytes(file, Bytes{1, 2, 3});
    // This is mode 0644, the one the expected warning names. It must be set before
    // MakeModeChangesFail, after which changing a mode no longer works.
    fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
                              fs::perms::others_read);
    testsupport::MakeModeChangesFail();
    SaveAs("shared.bmp");
    const base::Message expected{
        file.string() +
            " was saved, but the mode 0644 of the file it replaced could not be kept: "
            "Operation not permitted. The new file has mode 0600.",
        "Saved with a warning", base::MessageKind::kPlain};
    for (const base::Message& message : m_dialogs->messages) {
      std::fprintf(stderr, "shown: %s: %s\n", message.title.c_str(), message.text.c_str());
    }
    const bool shown = m_dialogs->messages.size() == 1 && m_dialogs->messages[0] == expected;
    // More than the three old bytes means that the new content is in place; the mode is the 0600
    // named in the warning, not the old 0644.
    const bool kept =
        ReadBytes(file).size() > 3 &&
        fs::status(file).permissions() == (fs::perms::owner_read | fs::perms::owner_write);
    // _exit does not flush the C streams, so this is done by hand.
    std::fflush(stderr);
    _exit(shown && kept ? 0 : 1);
  };
  EXPECT_EXIT(saveAndCheck(), ::testing::ExitedWithCode(0), "");
}

TEST_F(SaveTest, TheNextDialogOpensWhereTheLastSaveWent) {
  const QString workingFolder = QDir::currentPath();
  fs::create_directories(m_out / "second");
  SaveAs("first.bmp");
  // Refused because of its extension, yet the next dialog still opens in this folder: the choice
  // in the dialog is remembered, not the success of the save.
  SaveAs("second/refused.txt");
  // The third dialog is cancelled, as it is opened only to record its starting folder.
  m_dialogs->saveAnswers.push_back(std::nullopt);
  Click("BtnSave");
  ASSERT_EQ(m_dialogs->saveFolders.size(), 3u);
  EXPECT_EQ(m_dialogs->saveFolders[0], workingFolder);
  EXPECT_TRUE(SameFolder(m_dialogs->saveFolders[1], m_out));
  EXPECT_TRUE(SameFolder(m_dialogs->saveFolders[2], m_out / "second"));
  // The program's working folder stays, so a relative game path keeps its meaning.
  EXPECT_EQ(QDir::currentPath(), workingFolder);
}

TEST(SaveFileDialogTest, OffersBothFormatsAnEmptyNameAndTheOverwriteQuestion) {
  testsupport::TempFolder temp;
  const QString folder = QString::fromStdString(temp.path().string());
  SaveFileDialog dialog(nullptr, folder);
  EXPECT_EQ(dialog.acceptMode(), QFileDialog::AcceptSave);
  EXPECT_EQ(dialog.nameFilters(),
            (QStringList{"Windows Bitmap (*.BMP)", "Creatures Sprite (*.SPR)"}));
  EXPECT_EQ(dialog.selectedNameFilter(), "Windows Bitmap (*.BMP)");
  EXPECT_FALSE(dialog.testOption(QFileDialog::DontConfirmOverwrite));
  // Without a default suffix the dialog adds nothing, so a name without an extension reaches the
  // window as typed and is refused there.
  EXPECT_TRUE(dialog.defaultSuffix().isEmpty());
  EXPECT_TRUE(SameFolder(dialog.directory().absolutePath(), temp.path()));
  // With no name entered, Qt's dialog returns its current folder as the selection.
  EXPECT_EQ(dialog.selectedFiles(), QStringList{folder});  // the name box is empty
}

TEST(SaveFileDialogTest, AcceptsOnlyExistingFoldersAndAsksBeforeReplacing) {
  testsupport::TempFolder temp;
  const QString folder = QString::fromStdString(temp.path().string());
  testsupport::WriteBytes(temp.path() / "old.bmp", Bytes(4, 1));

  const std::pair<QString, const char*> refused[] = {
      {folder + "/no such folder/norn.bmp", "does not exist"},
      {folder + "/old.bmp", "already exists"},
  };
  for (const auto& [path, question] : refused) {
    SaveFileDialog dialog(nullptr, folder);
    dialog.show();
    dialog.selectFile(path);
    QString asked;
    // Set up before accept(), which opens a message box and does not return until it is closed.
    // The timer fires inside that box's event loop, reads the text and closes it.
    QTimer::singleShot(0, [&asked] {
      if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
        asked = box->text();
        box->done(QMessageBox::No);
      }
    });
    dialog.accept();
    // Answering No must leave the dialog unaccepted. Had no box appeared, asked would be empty and
    // the next check would fail.
    EXPECT_NE(dialog.result(), QDialog::Accepted) << path.toStdString();
    EXPECT_TRUE(asked.contains(question)) << asked.toStdString();
  }
}

}  // namespace
}  // namespace limbrig::app::testing
