#pragma once

#include <QFrame>
#include <QImage>
#include <QPixmap>
#include <QPointF>

class QMouseEvent;
class QWheelEvent;

namespace limbrig::app {

// Where a mouse event lies in `widget`, in logical pixels with their fractions.
QPointF ExactPosition(const QWidget& widget, const QMouseEvent& event);

// Where a mouse event lies in the drawing area of `box` (inside its frame), in logical pixels
// with their fractions, so that flooring names the pixel under the pointer at any scale factor.
QPointF DrawingAreaPosition(const QFrame& box, const QMouseEvent& event);

// Ctrl and the wheel zoom a picture: +1 a step in, -1 a step out, 0 for none. A wheel without
// Ctrl is left to the scroll area around the picture, which scrolls.
int ZoomStepOf(QWheelEvent& event);

// The picture box of the window: a sunken frame around a drawing area that keeps what is drawn
// into it, so the figure survives being covered and uncovered. Positions are logical pixels with
// (0, 0) at the top-left of the drawing area.
class PictureBox : public QFrame {
  Q_OBJECT

 public:
  explicit PictureBox(QWidget* parent = nullptr);

  // Fills the drawing area with the background colour.
  void Clear();

  // Draws `image` with its top-left pixel at the top-left of the drawing area, one image pixel
  // per logical pixel; transparent pixels leave what the box showed, and whatever lies beyond
  // the box is cut.
  void DrawImage(const QImage& image);

 signals:
  // Any mouse button pressed over the box, at the position in drawing-area coordinates.
  void MouseDown(QPointF position);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  QColor Background() const;

  QPixmap m_retained;
};

}  // namespace limbrig::app
