#include "app/picture_box.h"

#include <QMouseEvent>
#include <QPainter>

namespace limbrig::app {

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
  emit MouseDown(event->position() - QPointF(contentsRect().topLeft()));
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
