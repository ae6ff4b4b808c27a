#include "app/window_placement.h"

#include <QScreen>
#include <QWidget>
#include <algorithm>

namespace limbrig::app {

void PlaceBeside(const QWidget& main, QWidget& window, QPoint wanted) {
  const QScreen* screen = main.screen();
  if (screen == nullptr) {
    window.move(wanted);
    return;
  }
  const QRect area = screen->availableGeometry();
  // Before it is shown a window has no frame yet; it will get one as wide as the main one's.
  const QSize frame = main.frameGeometry().size() - main.geometry().size();
  const QSize room = QSize(area.right() + 1 - wanted.x(), area.bottom() + 1 - wanted.y()) - frame;
  window.resize(window.size().boundedTo(room).expandedTo(window.minimumSizeHint()));
  const QSize size = window.size() + frame;
  const int right = std::max(area.left(), area.right() + 1 - size.width());
  const int bottom = std::max(area.top(), area.bottom() + 1 - size.height());
  window.move(std::clamp(wanted.x(), area.left(), right),
              std::clamp(wanted.y(), area.top(), bottom));
}

}  // namespace limbrig::app
