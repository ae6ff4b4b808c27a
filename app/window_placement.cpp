#include "app/window_placement.h"

#include <QApplication>
#include <QEvent>
#include <QScreen>
#include <QWidget>
#include <algorithm>
#include <array>

namespace limbrig::app {

namespace {

// The space between the main window and one opened beside it.
constexpr int kGap = 8;

// What a window manager's frame adds to a window's own width and height. Before a window is
// shown it has no frame yet, and it will get one like that of `framed`.
QSize FrameOf(const QWidget& window, const QWidget& framed) {
  const QWidget& measured =
      window.isVisible() && window.frameGeometry() != window.geometry() ? window : framed;
  return measured.frameGeometry().size() - measured.geometry().size();
}

// The screen the window lies on; one that lies on none (remembered on a screen that is gone,
// or off its edge) goes to the screen of `framed`.
const QScreen* ScreenOf(const QWidget& window, const QWidget& framed) {
  if (QScreen* at = QApplication::screenAt(QRect(window.pos(), window.size()).center())) return at;
  return framed.screen() != nullptr ? framed.screen() : QApplication::primaryScreen();
}

QSize SmallestSize(const QWidget& window) {
  return window.minimumSizeHint().expandedTo(window.minimumSize());
}

// `frame` (a window and its frame) moved as little as needed to lie on `area`; its top-left
// corner stays on the area when it is larger.
QRect OnArea(QRect frame, const QRect& area) {
  frame.moveLeft(std::max(area.left(), std::min(frame.left(), area.right() + 1 - frame.width())));
  frame.moveTop(std::max(area.top(), std::min(frame.top(), area.bottom() + 1 - frame.height())));
  return frame;
}

// Gives `window` the place and size of the frame rectangle `at`.
void Put(QWidget& window, const QRect& at, QSize frame) {
  window.resize(at.size() - frame);
  window.move(at.topLeft());
}

// The room beside `main` on `side`, within `area`.
QRect RoomOn(Side side, const QRect& main, const QRect& area) {
  switch (side) {
    case Side::kRight:
      return QRect(QPoint(main.right() + 1 + kGap, area.top()), area.bottomRight());
    case Side::kLeft:
      return QRect(area.topLeft(), QPoint(main.left() - 1 - kGap, area.bottom()));
    case Side::kBelow:
      return QRect(QPoint(area.left(), main.bottom() + 1 + kGap), area.bottomRight());
    case Side::kAbove:
      return QRect(area.topLeft(), QPoint(area.right(), main.top() - 1 - kGap));
  }
  return {};
}

// A frame of `size` against `side` of `main`, lined up with its top or left edge.
QRect Against(Side side, const QRect& main, QSize size) {
  switch (side) {
    case Side::kRight:
      return QRect(QPoint(main.right() + 1 + kGap, main.top()), size);
    case Side::kLeft:
      return QRect(QPoint(main.left() - kGap - size.width(), main.top()), size);
    case Side::kBelow:
      return QRect(QPoint(main.left(), main.bottom() + 1 + kGap), size);
    case Side::kAbove:
      return QRect(QPoint(main.left(), main.top() - kGap - size.height()), size);
  }
  return {};
}

qint64 Covered(const QRect& window, const QRect& main) {
  const QRect both = window.intersected(main);
  return both.isEmpty() ? 0 : qint64{both.width()} * both.height();
}

}  // namespace

void PlaceBeside(const QWidget& main, QWidget& window, std::initializer_list<Side> sides) {
  const QScreen* screen = ScreenOf(main, main);
  const QSize frame = FrameOf(window, main);
  const QRect beside = main.frameGeometry();
  if (screen == nullptr) {
    window.move(Against(*sides.begin(), beside, window.size() + frame).topLeft());
    return;
  }
  const QRect area = screen->availableGeometry();
  const QSize wanted = window.size() + frame;
  const QSize smallest = SmallestSize(window) + frame;
  for (const Side side : sides) {
    const QRect room = RoomOn(side, beside, area);
    if (room.width() < smallest.width() || room.height() < smallest.height()) continue;
    const QSize size = wanted.boundedTo(room.size()).expandedTo(smallest);
    Put(window, OnArea(Against(side, beside, size), room), frame);
    return;
  }
  // No side has room: the smallest window, at the place along a side, lined up with the main
  // window or moved to either end of that side, that covers the least of it.
  const QSize size = smallest.boundedTo(area.size());
  QRect best;
  qint64 bestCovered = -1;
  for (const Side side : sides) {
    const QRect lined = Against(side, beside, size);
    const bool across = side == Side::kRight || side == Side::kLeft;
    const std::array<QRect, 3> places = {
        lined,
        across ? QRect(QPoint(lined.left(), area.top()), size)
               : QRect(QPoint(area.left(), lined.top()), size),
        across ? QRect(QPoint(lined.left(), area.bottom() + 1 - size.height()), size)
               : QRect(QPoint(area.right() + 1 - size.width(), lined.top()), size)};
    for (const QRect& place : places) {
      const QRect on = OnArea(place, area);
      const qint64 covered = Covered(on, beside);
      if (bestCovered < 0 || covered < bestCovered) {
        best = on;
        bestCovered = covered;
      }
    }
  }
  Put(window, best, frame);
}

void FitOnScreen(QWidget& window, const QWidget& framed) {
  const QScreen* screen = ScreenOf(window, framed);
  if (screen == nullptr) return;
  const QRect area = screen->availableGeometry();
  const QSize frame = FrameOf(window, framed);
  const QSize now = window.size() + frame;
  const QSize size = now.boundedTo(area.size()).expandedTo(SmallestSize(window) + frame);
  // A window's position is that of its frame's top-left corner.
  const QRect on = OnArea(QRect(window.pos(), size), area);
  if (on.topLeft() != window.pos() || size != now) Put(window, on, frame);
}

ScreenFitter::ScreenFitter(QWidget* main) : QObject(main), m_main(main) {
  QApplication::instance()->installEventFilter(this);
}

bool ScreenFitter::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::Show && watched->isWidgetType()) {
    auto* window = static_cast<QWidget*>(watched);
    const Qt::WindowType type = window->windowType();
    if (window->isWindow() && (type == Qt::Window || type == Qt::Dialog)) {
      FitOnScreen(*window, *m_main);
    }
  }
  return QObject::eventFilter(watched, event);
}

}  // namespace limbrig::app
