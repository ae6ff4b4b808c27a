/*
 * Draws small indexed images into an exposed PictureBox and reads the result back from a grab of
 * its contents rectangle. The fixture samples the empty box's colour before a case draws anything,
 * so that untouched pixels can be told from painted ones. The mouse case sends widget coordinates
 * and expects the signal to count from the corner of the contents rectangle.
 */
#include "app/picture_box.h"

#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QTest>

namespace limbrig::app {
namespace {

constexpr QRgb kRed = 0xFFFF0000;
constexpr QRgb kBlue = 0xFF0000FF;

// An indexed image from rows of palette indices; index 0 transparent, 1 red, 2 blue.
QImage Indexed(const std::vector<std::vector<uchar>>& rows) {
  // The first row sets the width, so there must be at least one row and no row may be shorter than
  // the first.
  QImage image(static_cast<int>(rows[0].size()), static_cast<int>(rows.size()),
               QImage::Format_Indexed8);
  image.setColorTable({qRgba(0, 0, 0, 0), kRed, kBlue});
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) {
      image.setPixel(x, y, rows[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)]);
    }
  }
  return image;
}

class PictureBoxTest : public ::testing::Test {
 protected:
  PictureBoxTest() {
    m_box.setGeometry(0, 0, 14, 14);  // a 10 x 10 drawing area inside the border
    m_box.show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&m_box));
    m_background = Shown().pixel(0, 0);
  }

  QImage Shown() {
    // RGB32 pixels read back with alpha 0xFF, so they compare equal to kRed, kBlue and the sampled
    // background.
    return m_box.grab(m_box.contentsRect()).toImage().convertToFormat(QImage::Format_RGB32);
  }

  PictureBox m_box;
  QRgb m_background = 0;
};

TEST_F(PictureBoxTest, IndexZeroLeavesWhatTheBoxShowed) {
  ASSERT_EQ(Shown().size(), QSize(10, 10));
  m_box.DrawImage(Indexed({{1, 1}, {1, 1}}));
  m_box.DrawImage(Indexed({{0, 2}, {2, 0}}));
  const QImage shown = Shown();
  // red  blue
  // blue red
  EXPECT_EQ(shown.pixel(0, 0), kRed);
  // The second image's zeros at (0, 0) and (1, 1) keep the first image's red, while its twos turn
  // (1, 0) and (0, 1) blue.
  EXPECT_EQ(shown.pixel(1, 0), kBlue);
  EXPECT_EQ(shown.pixel(0, 1), kBlue);
  EXPECT_EQ(shown.pixel(1, 1), kRed);
  EXPECT_EQ(shown.pixel(2, 0), m_background);
  EXPECT_EQ(shown.pixel(0, 2), m_background);

  m_box.Clear();
  EXPECT_EQ(Shown().pixel(0, 0), m_background);
}

TEST_F(PictureBoxTest, AnImageLargerThanTheBoxIsCut) {
  m_box.DrawImage(Indexed(std::vector<std::vector<uchar>>(40, std::vector<uchar>(40, 2))));
  const QImage shown = Shown();
  ASSERT_EQ(shown.size(), QSize(10, 10));
  for (int y = 0; y < 10; ++y) {
    for (int x = 0; x < 10; ++x) EXPECT_EQ(shown.pixel(x, y), kBlue);
  }
}

TEST_F(PictureBoxTest, KeepsItsPictureWhenHiddenAndShownAgain) {
  m_box.DrawImage(Indexed({{2, 0, 1}}));
  const QImage before = Shown();
  m_box.hide();
  QApplication::processEvents();
  m_box.show();
  EXPECT_TRUE(QTest::qWaitForWindowExposed(&m_box));
  EXPECT_EQ(Shown(), before);
}

TEST_F(PictureBoxTest, ReportsPressesInDrawingAreaCoordinates) {
  QSignalSpy presses(&m_box, &PictureBox::MouseDown);
  const QPoint origin = m_box.contentsRect().topLeft();
  QTest::mousePress(&m_box, Qt::LeftButton, {}, origin + QPoint(3, 4));
  QTest::mouseRelease(&m_box, Qt::LeftButton, {}, origin + QPoint(3, 4));
  QTest::mouseClick(&m_box, Qt::RightButton, {}, origin);
  QTest::mouseDClick(&m_box, Qt::LeftButton, {}, origin + QPoint(1, 1));
  // A simulated double click sends several mouse events, so the count has a lower bound and its
  // position is read from the last entry.
  ASSERT_GE(presses.size(), 3);
  EXPECT_EQ(presses[0][0].toPointF(), QPointF(3, 4));
  EXPECT_EQ(presses[1][0].toPointF(), QPointF(0, 0));
  EXPECT_EQ(presses.last()[0].toPointF(), QPointF(1, 1));
}

}  // namespace
}  // namespace limbrig::app
