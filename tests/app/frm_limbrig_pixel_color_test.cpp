/*
 * Presses on the picture box and checks the label that names the canvas pixel under the pointer.
 * Create fills the canvas in the model, a press turns a position into a caption, and a press off
 * the canvas empties the label. The tests write or produce a text in the label before a press, so
 * that a press that did nothing cannot pass as a correct one.
 */
#include "tests/app/window_fixture.h"

namespace limbrig::app::testing {
namespace {

class InspectorTest : public WindowTest {
 protected:
  // The canvas is stored row by row, one byte a pixel: with a width of 50, pixel (3,2) is at 3 + 2
  // * 50 = 103. The position must lie on the canvas, since nothing here checks it.
  std::uint8_t CanvasAt(int x, int y) const {
    return Model().PicData[static_cast<std::size_t>(x + y * Model().PicWidth)];
  }
  QString Caption(int x, int y) const {
    return QStringLiteral("(%1,%2)  Color %3").arg(x).arg(y).arg(CanvasAt(x, y));
  }
};

TEST_F(InspectorTest, BeforeTheFirstCreateEveryPressClearsTheLabel) {
  // Without a canvas the width and height are 0, so even (0,0) lies outside.
  for (const QPoint at : {QPoint(0, 0), QPoint(80, 80)}) {
    Find<QLabel>("LblPicColor")->setText("old");
    PressOnPicture(at);
    EXPECT_EQ(Text("LblPicColor"), "");
  }
}

TEST_F(InspectorTest, APressOnTheCanvasNamesThePixelAndItsIndex) {
  Click("BtnCreate");
  const int w = Model().PicWidth;
  const int h = Model().PicHeight;
  ASSERT_GT(w, 0);
  const int bodyX = Model().PartX[figure::kBody] + 10;
  const int bodyY = Model().PartY[figure::kBody] + 8;
  PressOnPicture({bodyX, bodyY});
  // The index is written out here, whereas Caption reads it from the same canvas as the window and
  // could not notice a wrongly drawn one.
  EXPECT_EQ(Text("LblPicColor"), QStringLiteral("(%1,%2)  Color 102").arg(bodyX).arg(bodyY));

  for (const QPoint at : {QPoint(0, 0), QPoint(w - 1, 0), QPoint(0, h - 1), QPoint(w - 1, h - 1)}) {
    PressOnPicture(at);
    EXPECT_EQ(Text("LblPicColor"), Caption(at.x(), at.y()));
  }
  // The canvas's top-left corner is background, which the canvas stores as index 0.
  ASSERT_EQ(CanvasAt(0, 0), 0);
  PressOnPicture({0, 0});
  EXPECT_EQ(Text("LblPicColor"), "(0,0)  Color 0");
}

TEST_F(InspectorTest, AnyButtonAndModifierReadsThePixel) {
  Click("BtnCreate");
  const QPoint at(Model().PartX[figure::kBody] + 3, Model().PartY[figure::kBody] + 2);
  const std::pair<Qt::MouseButton, Qt::KeyboardModifiers> presses[] = {
      {Qt::RightButton, Qt::NoModifier},   {Qt::MiddleButton, Qt::NoModifier},
      {Qt::LeftButton, Qt::ShiftModifier}, {Qt::LeftButton, Qt::ControlModifier},
      {Qt::RightButton, Qt::AltModifier},
  };
  for (const auto& [button, modifiers] : presses) {
    Find<QLabel>("LblPicColor")->setText("old");
    PressOnPicture(at, button, modifiers);
    EXPECT_EQ(Text("LblPicColor"), Caption(at.x(), at.y()));
  }
}

TEST_F(InspectorTest, APressOutsideTheCanvasClearsTheLabel) {
  Click("BtnCreate");
  const int w = Model().PicWidth;
  const int h = Model().PicHeight;
  // Keeps (150,150) below off the canvas in both directions.
  ASSERT_LT(w, 150);
  ASSERT_LT(h, 150);
  // The first two points are one step past the right and bottom edges. Checking only the array
  // index would miss (w,0), because index w is the valid pixel (0,1).
  for (const QPoint at :
       {QPoint(w, 0), QPoint(0, h), QPoint(150, 150), QPoint(-1, 5), QPoint(5, -2)}) {
    PressOnPicture({1, 1});
    ASSERT_NE(Text("LblPicColor"), "");
    PressOnPicture(at);
    EXPECT_EQ(Text("LblPicColor"), "") << at.x() << "," << at.y();
  }
}

TEST_F(InspectorTest, TheLabelKeepsItsTextUntilTheNextPress) {
  Click("BtnCreate");
  PressOnPicture({1, 1});
  const QString caption = Text("LblPicColor");
  SelectPart(figure::kHead);
  ReplaceText("TxtXadj", "9");
  // The new adjustment is drawn here, yet the label still describes the earlier press.
  Click("BtnCreate");
  EXPECT_EQ(Text("LblPicColor"), caption);
}

}  // namespace
}  // namespace limbrig::app::testing
