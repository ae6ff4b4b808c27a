// The pixel inspector and the refilled text boxes on a scaled screen. ctest runs these cases
// again with QT_SCALE_FACTOR 1.25, 1.5, 2 and 3, where one canvas pixel covers several device
// pixels (or a fraction of one more).

#include <QTest>
#include <QWindow>
#include <cmath>
#include <set>

#include "app/zoom_window.h"
#include "tests/app/window_fixture.h"

namespace limbrig::app::testing {
namespace {

class ScaledScreenTest : public WindowTest {
 protected:
  // A press and release at device pixel `device` of the window, as the platform reports one:
  // Qt turns the device position into a logical one with its fraction.
  void PressAtDevicePixel(QPoint device) {
    QWindow* window = m_window->windowHandle();
    const QPointF local = QPointF(device) / Ratio();
    const QPointF global = window->mapToGlobal(local);
    qt_handleMouseEvent(window, local, global, Qt::LeftButton, Qt::LeftButton,
                        QEvent::MouseButtonPress, Qt::NoModifier, ++m_time);
    qt_handleMouseEvent(window, local, global, Qt::NoButton, Qt::LeftButton,
                        QEvent::MouseButtonRelease, Qt::NoModifier, ++m_time);
  }

  qreal Ratio() const { return m_window->devicePixelRatio(); }

  // The drawing area's top-left corner in the window, in logical pixels.
  QPoint Origin() const {
    auto* picture = Find<PictureBox>("Picture1");
    return picture->mapTo(m_window.get(), picture->contentsRect().topLeft());
  }

  // The device pixels whose centre-less integer position lies in canvas column (or row) `pixel`
  // of a drawing area starting at logical `origin`: from ceil(start) up to, not including, end.
  std::vector<int> DevicePixelsOf(int origin, int pixel) const {
    std::vector<int> device;
    const qreal start = (origin + pixel) * Ratio();
    const qreal end = (origin + pixel + 1) * Ratio();
    for (int d = static_cast<int>(std::ceil(start)); d < end; ++d) device.push_back(d);
    return device;
  }

  QString Caption(int x, int y) const {
    const auto at = static_cast<std::size_t>(x + y * Model().PicWidth);
    return QStringLiteral("(%1,%2)  Color %3").arg(x).arg(y).arg(Model().PicData[at]);
  }

  // The box holds `text` and shows it from its left margin: nothing of it is scrolled out on
  // the left.
  void ExpectShownFromStart(const char* box, const QString& text) const {
    QLineEdit* edit = Box(box);
    EXPECT_EQ(edit->text(), text) << box;
    EXPECT_EQ(edit->cursorPosition(), 0) << box;
    edit->repaint();
    const QRect cursor = edit->inputMethodQuery(Qt::ImCursorRectangle).toRect();
    EXPECT_LT(std::abs(cursor.left()), edit->width() / 4) << box << " at ratio " << Ratio();
  }

  int m_time = 0;
};

TEST_F(ScaledScreenTest, EveryDevicePixelOfACanvasPixelNamesThatPixel) {
  Click("BtnCreate");
  const int w = Model().PicWidth;
  const int h = Model().PicHeight;
  ASSERT_GT(w, 2);
  const QPoint origin = Origin();
  const int bodyX = Model().PartX[figure::kBody] + 10;
  const int bodyY = Model().PartY[figure::kBody] + 8;
  const QPoint pixels[] = {{0, 0}, {1, 1}, {bodyX, bodyY}, {bodyX + 1, bodyY}, {w - 1, h - 1}};
  for (const QPoint pixel : pixels) {
    for (const int dx : DevicePixelsOf(origin.x(), pixel.x())) {
      for (const int dy : DevicePixelsOf(origin.y(), pixel.y())) {
        Find<QLabel>("LblPicColor")->setText("old");
        PressAtDevicePixel({dx, dy});
        EXPECT_EQ(Text("LblPicColor"), Caption(pixel.x(), pixel.y()))
            << "device pixel " << dx << "," << dy << " at ratio " << Ratio();
      }
    }
  }
}

TEST_F(ScaledScreenTest, TheBorderAndThePixelsPastTheCanvasClearTheLabel) {
  Click("BtnCreate");
  const QPoint origin = Origin();
  const int w = Model().PicWidth;
  const int h = Model().PicHeight;
  // The inner device pixel of the frame lies just left of (or above) canvas pixel 0.
  const int innerLeft = DevicePixelsOf(origin.x(), 0).front() - 1;
  const int innerTop = DevicePixelsOf(origin.y(), 0).front() - 1;
  const int firstX = DevicePixelsOf(origin.x(), 0).front();
  const int firstY = DevicePixelsOf(origin.y(), 0).front();
  const QPoint presses[] = {
      {innerLeft, firstY},
      {firstX, innerTop},
      {innerLeft, innerTop},
      {DevicePixelsOf(origin.x(), w).front(), firstY},
      {firstX, DevicePixelsOf(origin.y(), h).front()},
  };
  for (const QPoint device : presses) {
    Find<QLabel>("LblPicColor")->setText("old");
    PressAtDevicePixel(device);
    EXPECT_EQ(Text("LblPicColor"), "")
        << "device pixel " << device.x() << "," << device.y() << " at ratio " << Ratio();
  }
}

TEST_F(ScaledScreenTest, TheZoomWindowReadsOutThePixelUnderEveryDevicePixel) {
  Click("BtnCreate");
  Choose("MnuZoom");
  auto* zoom = m_window->findChild<ZoomWindow*>("ZoomWindow");
  ASSERT_NE(zoom, nullptr);
  ASSERT_TRUE(QTest::qWaitForWindowExposed(zoom));
  auto* view = zoom->findChild<QWidget*>("ZoomView");
  auto* readout = zoom->findChild<QLabel*>("ZoomReadout");
  const QPoint pixel(Model().PartX[figure::kBody] + 10, Model().PartY[figure::kBody] + 8);
  for (const int scale : {1, 3}) {
    zoom->SetZoom(scale);
    const QPoint origin = view->mapTo(zoom, QPoint(0, 0));
    // The device pixels of the canvas pixel's square of scale x scale logical pixels.
    std::vector<int> columns, rows;
    for (int i = 0; i < scale; ++i) {
      for (const int d : DevicePixelsOf(origin.x(), pixel.x() * scale + i)) columns.push_back(d);
      for (const int d : DevicePixelsOf(origin.y(), pixel.y() * scale + i)) rows.push_back(d);
    }
    // The corners of the square; a pointer that does not move is not reported again.
    const std::set<int> cornerColumns = {columns.front(), columns.back()};
    const std::set<int> cornerRows = {rows.front(), rows.back()};
    for (const int dx : cornerColumns) {
      for (const int dy : cornerRows) {
        readout->clear();
        const QPointF local = QPointF(dx, dy) / Ratio();
        qt_handleMouseEvent(zoom->windowHandle(), local, zoom->windowHandle()->mapToGlobal(local),
                            Qt::NoButton, Qt::NoButton, QEvent::MouseMove, Qt::NoModifier,
                            ++m_time);
        EXPECT_EQ(readout->text(), Caption(pixel.x(), pixel.y()) + "  Body")
            << "zoom " << scale << ", device pixel " << dx << "," << dy << " at ratio " << Ratio();
      }
    }
  }
}

TEST_F(ScaledScreenTest, RefilledBoxesShowLongNegativeNumbersFromTheirSign) {
  const std::pair<const char*, const char*> values[] = {
      {"TxtPose", "-12345"}, {"TxtXadj", "-32768"}, {"TxtYadj", "-12345"}, {"TxtTrimColor", "-1"}};
  SelectPart(figure::kLeftArm);
  for (const auto& [box, text] : values) ReplaceText(box, text);
  SelectPart(figure::kHead);
  Find<QComboBox>("CboPart")->setFocus();
  SelectPart(figure::kLeftArm);
  QApplication::processEvents();
  for (const auto& [box, text] : values) ExpectShownFromStart(box, text);
}

TEST_F(ScaledScreenTest, ABoxThatLosesTheFocusShowsItsTextFromTheSign) {
  // Typed into the narrow adjust boxes, then left by Tab or by a click on Create: the text is
  // longer than the box, and the minus sign must not stay scrolled out on the left.
  m_window->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(m_window.get()));
  SelectPart(figure::kLeftArm);
  SetUpdate(true);
  TypeInto("TxtXadj", "-12345");
  QTest::keyClick(Box("TxtXadj"), Qt::Key_Tab);
  TypeInto("TxtYadj", "-23456");
  QTest::mouseClick(Find<QPushButton>("BtnCreate"), Qt::LeftButton);
  ASSERT_NE(QApplication::focusWidget(), Box("TxtYadj"));
  ExpectShownFromStart("TxtXadj", "-12345");
  ExpectShownFromStart("TxtYadj", "-23456");
  EXPECT_EQ(Model().PartXadj[figure::kLeftArm], -12345);
  EXPECT_EQ(Model().PartYadj[figure::kLeftArm], -23456);
}

TEST_F(ScaledScreenTest, TheBoxBeingTypedInKeepsTakingKeysAfterARefill) {
  // Typing into the body's box with the update on moves the value into its children (the body
  // shifted right is the rest shifted left) and refills the box with 0, selected, so the next
  // key replaces it.
  SelectPart(figure::kBody);
  SetUpdate(true);
  TypeInto("TxtXadj", "-5");
  EXPECT_EQ(Text("TxtXadj"), "0");
  EXPECT_EQ(Model().PartXadj[figure::kHead], 5);
  EXPECT_EQ(Box("TxtXadj")->selectedText(), "0");
  QTest::keyClicks(Box("TxtXadj"), "3");
  EXPECT_EQ(Text("TxtXadj"), "0");
  EXPECT_EQ(Model().PartXadj[figure::kHead], 2);
}

}  // namespace
}  // namespace limbrig::app::testing
