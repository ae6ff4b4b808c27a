// What the window does as a desktop program: keys, dropped folders, the settings it remembers,
// the warnings it shows without interrupting, and the dark palette.

#include <QClipboard>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QStyle>
#include <QTest>
#include <QUrl>

#include "app/warnings_window.h"
#include "app/zoom_window.h"
#include "tests/app/conveniences_fixture.h"

namespace limbrig::app::testing {
namespace {

namespace fs = std::filesystem;

using DesktopTest = ConvenienceTest;

TEST_F(DesktopTest, KeysRunCreatePressButtonsAndReachTheMenus) {
  m_window->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(m_window.get()));
  EXPECT_TRUE(m_window->testAttribute(Qt::WA_KeyboardFocusChange));  // the focus shows

  MarkSizeLabel();
  QTest::keyClick(m_window.get(), Qt::Key_F5);
  EXPECT_TRUE(SizeLabelWritten());

  for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Enter}) {
    MarkSizeLabel();
    Find<QPushButton>("BtnCreate")->setFocus();
    QTest::keyClick(Find<QPushButton>("BtnCreate"), key);
    EXPECT_TRUE(SizeLabelWritten()) << key;
  }
  m_scripted->imageAnswers.push_back(std::nullopt);
  Find<QPushButton>("BtnSave")->setFocus();
  QTest::keyClick(Find<QPushButton>("BtnSave"), Qt::Key_Return);
  EXPECT_TRUE(m_scripted->imageAnswers.empty());  // the save dialog was asked

  // Alt and the File menu's letter open it from its own corner of the menu bar.
  QTest::keyClick(m_window.get(), Qt::Key_F, Qt::AltModifier);
  EXPECT_TRUE(Find<QMenu>("MnuFile")->isVisible());
  Find<QMenu>("MnuFile")->close();

  Find<QComboBox>("CboPart")->setFocus();
  QTest::keyClick(m_window.get(), Qt::Key_F10);
  auto* bar = m_window->findChild<QMenuBar*>("BarFile");
  ASSERT_NE(bar, nullptr);
  EXPECT_EQ(bar->activeAction(), Find<QMenu>("MnuFile")->menuAction());
  Find<QMenu>("MnuFile")->close();
}

TEST_F(DesktopTest, CtrlCAndCtrlEReachThePictureFromATextBox) {
  m_window->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(m_window.get()));
  Click("BtnCreate");
  const QSize picture(Model().PicWidth, Model().PicHeight);
  // Typed a breed, pressed F5, then Ctrl+C: the box has the focus and nothing selected.
  TypeInto("TxtFilename", "2");
  QTest::keyClick(m_window.get(), Qt::Key_F5);
  QApplication::clipboard()->clear();
  QTest::keyClick(Box("TxtFilename"), Qt::Key_C, Qt::ControlModifier);
  EXPECT_EQ(QApplication::clipboard()->image().size(), picture);
  EXPECT_EQ(Box("TxtFilename")->text(), "2");

  // With text selected the box copies its text, as a text box does.
  TypeInto("TxtCreaturesPath", "C:\\Games");
  Box("TxtCreaturesPath")->setSelection(3, 5);
  QTest::keyClick(Box("TxtCreaturesPath"), Qt::Key_C, Qt::ControlModifier);
  EXPECT_EQ(QApplication::clipboard()->text(), "Games");
  EXPECT_TRUE(QApplication::clipboard()->image().isNull());

  // Ctrl+E opens Export from a box, with a selection or without.
  for (const bool selected : {true, false}) {
    m_scripted->exportAnswers.push_back(std::nullopt);
    Box("TxtXadj")->setFocus();
    if (selected)
      Box("TxtXadj")->selectAll();
    else
      Box("TxtXadj")->deselect();
    QTest::keyClick(Box("TxtXadj"), Qt::Key_E, Qt::ControlModifier);
    EXPECT_TRUE(m_scripted->exportAnswers.empty()) << "selected " << selected;
    m_scripted->exportAnswers.clear();
  }
  EXPECT_EQ(m_scripted->exportStarts.size(), 2u);
}

TEST_F(DesktopTest, ADroppedFolderFillsGamePath) {
  const fs::path folder = m_temp.path() / "dropped game";
  fs::create_directories(folder);
  testsupport::WriteText(m_temp.path() / "a file.txt", "x");
  struct DropCase {
    QList<QUrl> urls;
    bool accepted;
  };
  const DropCase cases[] = {
      {{QUrl::fromLocalFile(QString::fromStdString(folder.string()))}, true},
      {{QUrl::fromLocalFile(QString::fromStdString((m_temp.path() / "a file.txt").string()))},
       false},
      {{QUrl(QStringLiteral("https://example.org/game"))}, false},
      {{QUrl::fromLocalFile(QString::fromStdString(folder.string())),
        QUrl::fromLocalFile(QString::fromStdString(m_temp.path().string()))},
       false},
  };
  // On the window itself, and on a text box, which would otherwise take the folder as text.
  for (QWidget* target :
       {static_cast<QWidget*>(m_window.get()), static_cast<QWidget*>(Box("TxtFilename"))}) {
    for (const DropCase& c : cases) {
      ReplaceText("TxtCreaturesPath", "before");
      ReplaceText("TxtFilename", "2");
      QMimeData data;
      data.setUrls(c.urls);
      data.setText(c.urls.first().toString());
      const QPoint at = target->rect().center();
      QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
      QApplication::sendEvent(target, &enter);
      const std::string trace =
          target->objectName().toStdString() + " " + c.urls.first().toString().toStdString();
      // A text box still takes what is not a folder as text.
      if (target == m_window.get()) {
        EXPECT_EQ(enter.isAccepted(), c.accepted) << trace;
      }
      if (!c.accepted) continue;  // a refused drag is never dropped
      QDropEvent drop(QPointF(at), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
      QApplication::sendEvent(target, &drop);
      EXPECT_EQ(Text("TxtCreaturesPath"), QString::fromStdString(folder.string())) << trace;
      EXPECT_EQ(Text("TxtFilename"), "2") << trace;
    }
  }
}

TEST_F(DesktopTest, ChoicesAreRememberedAndTheCommandLineFolderWins) {
  OpenScriptedWindow(QString::fromStdString(m_game.GamePath()), TempSettings());
  Find<QRadioButton>("OptFemale")->setChecked(true);
  Find<QComboBox>("CboSpecies")->setCurrentIndex(1);
  Find<QComboBox>("CboAge")->setCurrentIndex(4);
  SetUpdate(true);
  Click("BtnCreate");
  const fs::path saves = m_temp.path() / "saves";
  fs::create_directories(saves);
  m_scripted->imageAnswers.push_back(SaveChoice{QString::fromStdString((saves / "x.png").string()),
                                                exporter::PictureFormat::kPng});
  Find<QAction>("MnuSave")->trigger();
  Find<QAction>("MnuZoom")->trigger();
  auto* zoom = m_window->findChild<ZoomWindow*>("ZoomWindow");
  ASSERT_NE(zoom, nullptr);
  zoom->SetZoom(6);
  zoom->move(40, 50);
  m_window->close();

  const std::unique_ptr<QSettings> written = TempSettings();
  EXPECT_EQ(written->value("GamePath").toString(), QString::fromStdString(m_game.GamePath()));
  EXPECT_TRUE(written->value("Female").toBool());
  EXPECT_EQ(written->value("Species").toInt(), 1);
  EXPECT_EQ(written->value("Age").toInt(), 6);
  EXPECT_TRUE(written->value("UpdateImage").toBool());
  EXPECT_TRUE(fs::equivalent(written->value("SaveFolder").toString().toStdString(), saves));
  EXPECT_EQ(written->value("RecentGameFolders").toStringList(),
            QStringList{QString::fromStdString(m_game.GamePath())});
  EXPECT_EQ(written->value("Zoom/Scale").toInt(), 6);

  // Without a folder on the command line the remembered one comes back, with the rest.
  OpenScriptedWindow(QStringLiteral("C:\\Progra~1\\Creatu~1"), TempSettings(), false);
  EXPECT_EQ(Text("TxtCreaturesPath"), QString::fromStdString(m_game.GamePath()));
  EXPECT_TRUE(Find<QRadioButton>("OptFemale")->isChecked());
  EXPECT_EQ(Find<QComboBox>("CboSpecies")->currentText(), "Grendel");
  EXPECT_EQ(Find<QComboBox>("CboAge")->currentText(), "Senior");
  EXPECT_TRUE(Find<QCheckBox>("ChkUpdate")->isChecked());
  EXPECT_EQ(Find<QMenu>("MnuRecentFolders")->actions().size(), 1);
  auto* reopened = m_window->findChild<ZoomWindow*>("ZoomWindow");
  ASSERT_NE(reopened, nullptr);  // it was open when the window closed
  EXPECT_EQ(reopened->Zoom(), 6);
  m_scripted->imageAnswers.push_back(std::nullopt);
  Click("BtnCreate");
  Find<QAction>("MnuSave")->trigger();
  ASSERT_FALSE(m_scripted->saveFolders.empty());
  EXPECT_TRUE(fs::equivalent(m_scripted->saveFolders.back().toStdString(), saves));

  // A folder given on the command line wins.
  const QString given = MissingGamePath(m_temp);
  OpenScriptedWindow(given, TempSettings(), true);
  EXPECT_EQ(Text("TxtCreaturesPath"), given);
  EXPECT_TRUE(Find<QRadioButton>("OptFemale")->isChecked());
}

TEST_F(DesktopTest, ADamagedFileIsListedUnderWarningsWithoutABox) {
  // The left foot's sprite file holds too few bytes for its frame.
  testsupport::WriteBytes(m_game.SpritePath(figure::kLeftFoot, "032"), testsupport::Bytes{1, 0});
  Find<QAction>("MnuZoom")->trigger();
  Click("BtnCreate");
  EXPECT_TRUE(m_dialogs->messages.empty());
  auto* list = m_window->findChild<QListWidget*>("WarningsList");
  ASSERT_NE(list, nullptr);
  ASSERT_EQ(list->count(), 1);
  EXPECT_TRUE(list->item(0)->text().contains("Left foot")) << list->item(0)->text().toStdString();
  EXPECT_EQ(Find<QAction>("MnuWarnings")->text(), "&Warnings (1)");
  auto* status = m_window->findChild<QLabel*>("ZoomStatus");
  ASSERT_NE(status, nullptr);
  EXPECT_EQ(status->text(), list->item(0)->text());
  Find<QAction>("MnuWarnings")->trigger();
  EXPECT_TRUE(m_window->findChild<WarningsWindow*>("WarningsWindow")->isVisible());

  // The next Create without damage clears them.
  m_game.WriteStandardBreed("032");
  Click("BtnCreate");
  EXPECT_EQ(list->count(), 0);
  EXPECT_EQ(Find<QAction>("MnuWarnings")->text(), "&Warnings");
  EXPECT_EQ(status->text(), "");
}

TEST_F(DesktopTest, OnADarkDesktopTheNewWindowsAreDarkAndTheClassicPartIsNot) {
  const QPalette light = QApplication::palette();
  QPalette dark(QColor(0x20, 0x20, 0x24), QColor(0x2B, 0x2B, 0x2E));
  QApplication::setPalette(dark);
  OpenScriptedWindow(QString::fromStdString(m_game.GamePath()));
  Find<QAction>("MnuZoom")->trigger();
  auto* zoom = m_window->findChild<ZoomWindow*>("ZoomWindow");
  ASSERT_NE(zoom, nullptr);
  EXPECT_LT(zoom->palette().color(QPalette::Window).lightness(), 128);
  EXPECT_LT(m_window->findChild<WarningsWindow*>("WarningsWindow")
                ->palette()
                .color(QPalette::Window)
                .lightness(),
            128);
  EXPECT_GE(m_window->centralWidget()->palette().color(QPalette::Window).lightness(), 128);
  // What the client area paints below the buttons, where no control lies.
  const QImage client = m_window->centralWidget()->grab().toImage();
  EXPECT_GE(QColor(client.pixel(client.width() / 100, client.height() - 2)).lightness(), 128);
  EXPECT_GE(Box("TxtPose")->palette().color(QPalette::Base).lightness(), 128);
  m_window.reset();
  QApplication::setPalette(light);
}

}  // namespace
}  // namespace limbrig::app::testing
