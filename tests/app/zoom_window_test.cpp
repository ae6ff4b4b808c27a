// The zoom window: the picture at 1x to 8x, the readout while hovering, the overlay of joints
// and part boxes, and how it follows the main window's Creates.

#include "app/zoom_window.h"

#include <QScreen>
#include <QScrollArea>
#include <QSpinBox>
#include <QTest>
#include <QWheelEvent>

#include "app/warnings_window.h"
#include "create/joints.h"
#include "figure/compose.h"
#include "tests/app/conveniences_fixture.h"

namespace limbrig::app::testing {
namespace {

// Drives the zoom window through the main window's own menu entries and buttons and compares what
// it shows with the model. A Create fills the model's picture, the view takes the picture's size
// times the zoom, and a pointer position over the view is turned back into a picture pixel for the
// readout. Tests that need a picture must click BtnCreate; one opens the zoom window before that
// to see the empty view. The overlay tests look at grabbed images of the view.
class ZoomWindowTest : public ConvenienceTest {
 protected:
  // The zoom window is looked up as a child of the main window after the menu entry has run. The
  // wait for exposure comes before any test sends pointer events or reads its position. EXPECT is
  // used here because ASSERT can leave only functions that return void.
  ZoomWindow* OpenZoom() {
    Find<QAction>("MnuZoom")->trigger();
    auto* zoom = m_window->findChild<ZoomWindow*>("ZoomWindow");
    EXPECT_NE(zoom, nullptr);
    EXPECT_TRUE(QTest::qWaitForWindowExposed(zoom));
    return zoom;
  }

  QWidget* View(ZoomWindow* zoom) const { return zoom->findChild<QWidget*>("ZoomView"); }

  // The pointer moved over the view to `at`, as the platform reports it to the zoom window.
  void HoverAt(ZoomWindow* zoom, QPointF at) {
    // `at` counts from the view's top left corner, and mapTo adds where that corner lies inside
    // the zoom window.
    const QPointF local = QPointF(View(zoom)->mapTo(zoom, QPoint(0, 0))) + at;
    // The event enters at the window, not at the view, so Qt itself has to find the widget under
    // the pointer. Each event gets a later timestamp than the one before.
    qt_handleMouseEvent(zoom->windowHandle(), local, zoom->windowHandle()->mapToGlobal(local),
                        Qt::NoButton, Qt::NoButton, QEvent::MouseMove, Qt::NoModifier, ++m_time);
  }

  QString Readout(ZoomWindow* zoom) const {
    return zoom->findChild<QLabel*>("ZoomReadout")->text();
  }

  // Builds the readout text from the model alone, so the window's own calculation is checked
  // against a second one. PicData holds the picture row by row: in a picture 24 wide, pixel (3,2)
  // is entry 3 + 2 * 24 = 51. Where PartAt gives 0 no name is added and the text ends with the
  // colour number.
  QString Expected(int x, int y) const {
    const auto at = static_cast<std::size_t>(x + y * Model().PicWidth);
    QString text = QStringLiteral("(%1,%2)  Color %3").arg(x).arg(y).arg(Model().PicData[at]);
    if (const int part = figure::PartAt(Model(), x, y)) {
      text += QStringLiteral("  ") + QString::fromUtf8(figure::PartName(part).data());
    }
    return text;
  }

  int m_time = 0;
};

TEST_F(ZoomWindowTest, TheReadoutNamesPixelAndPartAtEveryZoom) {
  Click("BtnCreate");
  ZoomWindow* zoom = OpenZoom();
  const QPoint body(Model().PartX[figure::kBody] + 10, Model().PartY[figure::kBody] + 8);
  const QPoint head(Model().PartX[figure::kHead] + Model().PartWidth[figure::kHead] / 2,
                    Model().PartY[figure::kHead] + Model().PartHeight[figure::kHead] / 2);
  for (const int scale : {1, 3, 8}) {
    SCOPED_TRACE(scale);
    zoom->SetZoom(scale);
    // The size must be right before hovering, since the positions below assume squares of exactly
    // `scale` logical pixels.
    ASSERT_EQ(View(zoom)->size(), QSize(Model().PicWidth, Model().PicHeight) * scale);
    for (const QPoint pixel : {QPoint(0, 0), body, head}) {
      // The first and the last logical pixel of the canvas pixel's square.
      for (const int inside : {0, scale - 1}) {
        // At zoom 3, column 10 covers logical columns 30 to 32, so offsets 0 and 2 touch both ends
        // and a rounding error would show the neighbouring pixel. At zoom 1 both offsets are 0.
        HoverAt(zoom, pixel * scale + QPoint(inside, inside));
        EXPECT_EQ(Readout(zoom), Expected(pixel.x(), pixel.y())) << inside;
      }
    }
  }
  // The last hover was over the head. Naming it outright makes sure a part was found, which a
  // match with Expected alone would not show.
  EXPECT_TRUE(Readout(zoom).endsWith("  Head"));
}

TEST_F(ZoomWindowTest, FollowsEveryCreateAndZoomsWithCtrlAndTheWheelOrKeys) {
  ZoomWindow* zoom = OpenZoom();
  EXPECT_EQ(View(zoom)->size(), QSize(0, 0));  // no picture before the first Create
  Click("BtnCreate");
  const QSize first(Model().PicWidth, Model().PicHeight);
  EXPECT_EQ(View(zoom)->size(), first * zoom->Zoom());
  SelectPart(figure::kLeftArm);
  ReplaceText("TxtXadj", "-30");
  Click("BtnCreate");
  // Moving the arm has to change the picture's size; with equal sizes the next check would also
  // pass for a view that had not followed the second Create.
  ASSERT_NE(QSize(Model().PicWidth, Model().PicHeight), first);
  EXPECT_EQ(View(zoom)->size(), QSize(Model().PicWidth, Model().PicHeight) * zoom->Zoom());

  zoom->SetZoom(4);
  // Sends one wheel event straight to the view. A delta of 120 is one notch of an ordinary wheel.
  const auto wheel = [&](int delta, Qt::KeyboardModifiers modifiers) {
    QWheelEvent event(QPointF(5, 5), View(zoom)->mapToGlobal(QPointF(5, 5)), QPoint(),
                      QPoint(0, delta), Qt::NoButton, modifiers, Qt::NoScrollPhase, false);
    QApplication::sendEvent(View(zoom), &event);
  };
  wheel(120, Qt::ControlModifier);
  EXPECT_EQ(zoom->Zoom(), 5);
  wheel(-120, Qt::ControlModifier);
  wheel(-120, Qt::ControlModifier);
  EXPECT_EQ(zoom->Zoom(), 3);
  wheel(120, Qt::NoModifier);  // the wheel alone scrolls
  EXPECT_EQ(zoom->Zoom(), 3);

  // Shortcuts go to the active window, so the keys wait until the zoom window is active.
  zoom->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(zoom));
  QTest::keyClick(zoom, Qt::Key_Plus, Qt::ControlModifier);
  EXPECT_EQ(zoom->Zoom(), 4);
  QTest::keyClick(zoom, Qt::Key_Minus, Qt::ControlModifier);
  QTest::keyClick(zoom, Qt::Key_Minus, Qt::ControlModifier);
  EXPECT_EQ(zoom->Zoom(), 2);
  // Starting at 2, three steps down would reach -1; the zoom has to stop at its minimum instead.
  for (int i = 0; i < 3; ++i) QTest::keyClick(zoom, Qt::Key_Minus, Qt::ControlModifier);
  EXPECT_EQ(zoom->Zoom(), ZoomWindow::kMinZoom);
  zoom->SetZoom(99);
  EXPECT_EQ(zoom->Zoom(), ZoomWindow::kMaxZoom);
}

TEST_F(ZoomWindowTest, TheZoomAndWarningsWindowsOpenOnTheScreenBesideAWindowAtItsEdge) {
  const QRect area = m_window->screen()->availableGeometry();
  // The main window in the screen's bottom right corner: no room beside it or below it.
  const QSize size = m_window->frameGeometry().size();
  // QRect::right() is the last column inside the area, hence the + 1: in an area of columns 0 to
  // 999, a window 200 wide goes to 800 and ends at 999.
  m_window->move(area.right() + 1 - size.width(), area.bottom() + 1 - size.height());
  // The window system may carry out the move later, so the position is polled. The zoom window
  // must not open before it holds, because its place is checked against this one.
  QTRY_COMPARE(m_window->frameGeometry().bottomRight(), area.bottomRight());
  ZoomWindow* zoom = OpenZoom();
  Find<QAction>("MnuWarnings")->trigger();
  auto* warnings = m_window->findChild<WarningsWindow*>("WarningsWindow");
  ASSERT_TRUE(QTest::qWaitForWindowExposed(warnings));
  for (const QWidget* window : {static_cast<QWidget*>(zoom), static_cast<QWidget*>(warnings)}) {
    const QRect at = window->frameGeometry();
    EXPECT_TRUE(area.contains(at)) << window->objectName().toStdString() << " at " << at.x() << ","
                                   << at.y() << " " << at.width() << "x" << at.height();
  }
}

TEST_F(ZoomWindowTest, TheZoomWindowNarrowsToTheRoomBesideTheMainWindow) {
  const QRect area = m_window->screen()->availableGeometry();
  // A throwaway zoom window without a parent tells the smallest width.
  const int narrowest = ZoomWindow(nullptr, exporter::PaletteColors()).minimumSizeHint().width();
  // Room for a zoom window of its smallest width beside the main window, not for one of its
  // usual width.
  const QSize size = m_window->frameGeometry().size();
  // Leaves narrowest + 48 columns free to the right of the main window: with a smallest width of
  // 200, that is 248.
  m_window->move(area.right() + 1 - size.width() - 8 - narrowest - 40, area.top());
  QTRY_COMPARE(m_window->frameGeometry().top(), area.top());
  ZoomWindow* zoom = OpenZoom();
  const QRect at = zoom->frameGeometry();
  EXPECT_TRUE(area.contains(at)) << at.x() << "," << at.y() << " " << at.width() << "x"
                                 << at.height();
  // Taken with the check above, this leaves narrowing as the way to fit: a window at its usual
  // width would leave the screen or cover the main window.
  EXPECT_FALSE(at.intersects(m_window->frameGeometry()));
}

TEST_F(ZoomWindowTest, TheOverlayMarksJointsAndPartBoxesOverThePicture) {
  Click("BtnCreate");
  ZoomWindow* zoom = OpenZoom();
  zoom->SetZoom(4);
  // Both images are taken at the same zoom, so the overlay is what differs between them. RGB32
  // gives both the same pixel format for comparing.
  const QImage plain = View(zoom)->grab().toImage().convertToFormat(QImage::Format_RGB32);
  zoom->findChild<QCheckBox*>("ZoomOverlay")->setChecked(true);
  const QImage marked = View(zoom)->grab().toImage().convertToFormat(QImage::Format_RGB32);
  ASSERT_EQ(plain.size(), marked.size());

  // The head's own joint: the centre of its pixel turns the own-joint colour.
  const exporter::PaletteColorTable colors = exporter::PaletteColors();
  // Pixels of an RGB32 image read back with a full alpha byte, so the palette colour gets one too.
  const QRgb ownColour = 0xFF000000u | colors[create::kOwnJointColor];
  bool found = false;
  for (int y = 0; y < marked.height() && !found; ++y) {
    for (int x = 0; x < marked.width() && !found; ++x) {
      // The colour must be new at this spot; a picture that already contains it would otherwise
      // pass without any overlay.
      found = marked.pixel(x, y) == ownColour && plain.pixel(x, y) != ownColour;
    }
  }
  EXPECT_TRUE(found);
  // The body's box outlines its top-left corner.
  const QPoint corner(Model().PartX[figure::kBody] * 4, Model().PartY[figure::kBody] * 4);
  // The grabbed image is in device pixels: at a ratio of 2, the logical corner (40,40) is found at
  // (80,80).
  const QPoint device = (QPointF(corner) * View(zoom)->devicePixelRatioF()).toPoint();
  EXPECT_NE(marked.pixel(device), plain.pixel(device));
}

TEST_F(ZoomWindowTest, TheOverlaysExplanationNamesTheColoursItDraws) {
  Click("BtnCreate");
  ZoomWindow* zoom = OpenZoom();
  auto* overlay = zoom->findChild<QCheckBox*>("ZoomOverlay");
  overlay->setChecked(true);
  const QImage marked = View(zoom)->grab().toImage().convertToFormat(QImage::Format_RGB32);
  const exporter::PaletteColorTable colors = exporter::PaletteColors();
  // Ties each colour index to the words the tooltip uses for it, so a changed mark colour needs
  // new words here and in the tooltip.
  const std::pair<std::uint8_t, const char*> marks[] = {
      {create::kOwnJointColor, "green plus"},
      {create::kJoinPointColor, "pink square"},
  };
  for (const auto& [index, named] : marks) {
    EXPECT_TRUE(overlay->toolTip().contains(QLatin1String(named))) << named;
    bool drawn = false;
    for (int y = 0; y < marked.height() && !drawn; ++y) {
      for (int x = 0; x < marked.width() && !drawn; ++x) {
        // One pixel of the exact colour is enough; where it lies is not checked.
        drawn = marked.pixel(x, y) == (0xFF000000u | colors[index]);
      }
    }
    EXPECT_TRUE(drawn) << named;
  }
}

}  // namespace
}  // namespace limbrig::app::testing
