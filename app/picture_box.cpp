#include "app/picture_box.h"

#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>
#include <cmath>

namespace limbrig::app {

QPointF ExactPosition(const QWidget& widget, const QMouseEvent& event) {
  // On its way from the window to the widget the event's position is rounded to whole logical
  // pixels, so a press on the right half of a pixel of a scaled screen would name the next one.
  // Its position in the window keeps the fraction. An event sent straight to the widget has no
  // window position of its own (it repeats the widget position), and is exact already.
  const QPointF rounded = event.position();
  const QPointF exact = widget.mapFrom(widget.window(), event.scenePosition());
  const bool fromWindow =
      std::abs(exact.x() - rounded.x()) < 1 && std::abs(exact.y() - rounded.y()) < 1;
  return fromWindow ? exact : rounded;
}

QPointF DrawingAreaPosition(const QFrame& box, const QMouseEvent& event) {
  return ExactPosition(box, event) - QPointF(box.contentsRect().topLeft());
}

int ZoomStepOf(QWheelEvent& event) {
  if (!(event.modifiers() & Qt::ControlModifier)) {
    event.ignore();
    return 0;
  }
  event.accept();
  const int delta = event.angleDelta().y();
  return delta > 0 ? 1 : delta < 0 ? -1 : 0;
}

PictureBox::PictureBox(QWidget* parent) : QFrame(parent) {
  setFrameStyle(QFrame::Panel | QFrame::Sunken);
  setLineWidth(2);
}

QColor PictureBox::Background() const { return palette().color(QPalette::Window); }

void PictureBox::Clear() {
  m_retained.fill(Background());
  update();
}

void PictureBox::DrawImage(const QImage& image) {
  if (image.isNull()) return;
  QPainter painter(&m_retained);
  painter.drawImage(QPoint(0, 0), image);
  painter.end();
  update();
}

void PictureBox::paintEvent(QPaintEvent* event) {
  QFrame::paintEvent(event);
  QPainter painter(this);
  painter.drawPixmap(contentsRect().topLeft(), m_retained);
}

void PictureBox::mousePressEvent(QMouseEvent* event) {
  emit MouseDown(DrawingAreaPosition(*this, *event));
}

void PictureBox::resizeEvent(QResizeEvent* event) {
  QFrame::resizeEvent(event);
  const qreal ratio = devicePixelRatioF();
  const QSize area = contentsRect().size();
  if (m_retained.deviceIndependentSize().toSize() == area &&
      m_retained.devicePixelRatio() == ratio) {
    return;
  }
  // A new retained image keeps what the old one showed.
  QPixmap resized(area * ratio);
  resized.setDevicePixelRatio(ratio);
  resized.fill(Background());
  if (!m_retained.isNull()) {
    QPainter painter(&resized);
    painter.drawPixmap(0, 0, m_retained);
  }
  m_retained = resized;
}

}  // namespace limbrig::app
