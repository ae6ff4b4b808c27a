// Every window and dialog lies whole on the screen's available area, and the side windows open
// beside the main window where there is room. ctest runs these cases again in a virtual X
// server of 1280 × 800 at scale 2, where the screen is 640 × 400 logical pixels.

#include <QDialog>
#include <QMessageBox>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <functional>

#include "app/about.h"
#include "app/warnings_window.h"
#include "app/zoom_window.h"
#include "create/inventory.h"
#include "tests/app/conveniences_fixture.h"

namespace limbrig::app::testing {
namespace {

class ScreenFitTest : public ConvenienceTest {
 protected:
  QRect Area() const { return m_window->screen()->availableGeometry(); }

  // Where the modal dialog that `open` shows lies once it is shown; it is then closed.
  QRect ShownModalFrame(const std::function<void()>& open) {
    QRect frame;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
      QWidget* modal = QApplication::activeModalWidget();
      if (modal == nullptr || !modal->isVisible()) return;
      frame = modal->frameGeometry();
      if (auto* dialog = qobject_cast<QDialog*>(modal)) dialog->reject();
    });
    poll.start(20);
    open();
    return frame;
  }

  std::string Where(const QRect& at) const {
    const QRect area = Area();
    return QStringLiteral("%1,%2 %3x%4 on %5x%6 at ratio %7")
        .arg(at.x())
        .arg(at.y())
        .arg(at.width())
        .arg(at.height())
        .arg(area.width())
        .arg(area.height())
        .arg(m_window->devicePixelRatio())
        .toStdString();
  }
};

TEST_F(ScreenFitTest, EveryDialogLiesWholeOnTheScreen) {
  m_game.WriteStandardCreatureSprite("AB12");
  gamefolder::GameFiles files;
  const create::Inventory inventory = create::TakeInventory(files, m_game.GamePath());
  const QString folder = QString::fromStdString(m_temp.path().string());
  DialogUserDialogs real;
  QWidget* parent = m_window.get();
  const std::pair<const char*, std::function<void()>> dialogs[] = {
      {"Open Creature", [&] { real.AskCreature(parent, inventory); }},
      {"Save", [&] { real.AskSaveImage(parent, folder); }},
      {"Open Game Folder", [&] { real.AskGameFolder(parent, folder); }},
      {"Export", [&] { real.AskExport(parent, ExportOptions{}); }},
      {"About", [&] { real.ShowMessage(parent, AboutMessage("Limbrig")); }},
  };
  for (const auto& [name, open] : dialogs) {
    const QRect at = ShownModalFrame(open);
    ASSERT_FALSE(at.isEmpty()) << name;
    EXPECT_TRUE(Area().contains(at)) << name << " at " << Where(at);
  }
}

TEST_F(ScreenFitTest, TheZoomAndWarningsWindowsOpenBesideTheMainWindowWhereThereIsRoom) {
  Choose("MnuZoom");
  Choose("MnuWarnings");
  const QRect main = m_window->frameGeometry();
  const QRect area = Area();
  auto* zoom = m_window->findChild<ZoomWindow*>("ZoomWindow");
  auto* warnings = m_window->findChild<WarningsWindow*>("WarningsWindow");
  ASSERT_NE(zoom, nullptr);
  ASSERT_TRUE(QTest::qWaitForWindowExposed(zoom));
  ASSERT_TRUE(QTest::qWaitForWindowExposed(warnings));
  for (QWidget* window : {static_cast<QWidget*>(zoom), static_cast<QWidget*>(warnings)}) {
    SCOPED_TRACE(window->objectName().toStdString());
    const QRect at = window->frameGeometry();
    EXPECT_TRUE(area.contains(at)) << Where(at);
    // Room for the window's smallest size on one side of the main window, 8 pixels from it.
    const QSize smallest = window->minimumSizeHint() + (at.size() - window->size());
    const bool room = area.right() - main.right() - 8 >= smallest.width() ||
                      main.left() - area.left() - 8 >= smallest.width() ||
                      area.bottom() - main.bottom() - 8 >= smallest.height() ||
                      main.top() - area.top() - 8 >= smallest.height();
    if (room) {
      EXPECT_FALSE(at.intersects(main)) << Where(at) << " over " << Where(main);
    }
  }
}

TEST_F(ScreenFitTest, AZoomWindowRememberedPartlyOffTheScreenReopensOnIt) {
  // Where a zoom window was at scale 1 on a larger screen: its right and bottom edges now lie
  // past those of the screen.
  const QRect area = Area();
  ZoomWindow placed(nullptr, exporter::PaletteColors());
  placed.setGeometry(area.right() - 140, area.top() + 100, 480, 480);
  {
    std::unique_ptr<QSettings> settings = TempSettings();
    settings->setValue("Zoom/Geometry", placed.saveGeometry());
    settings->setValue("Zoom/Scale", 4);
    settings->setValue("Zoom/Open", true);
  }
  OpenScriptedWindow(QString::fromStdString(m_game.GamePath()), TempSettings());
  auto* zoom = m_window->findChild<ZoomWindow*>("ZoomWindow");
  ASSERT_NE(zoom, nullptr);
  ASSERT_TRUE(QTest::qWaitForWindowExposed(zoom));
  EXPECT_TRUE(area.contains(zoom->frameGeometry())) << Where(zoom->frameGeometry());
}

}  // namespace
}  // namespace limbrig::app::testing
