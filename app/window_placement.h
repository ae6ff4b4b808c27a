#pragma once

#include <QObject>
#include <initializer_list>

class QWidget;

namespace limbrig::app {

// A side of the main window where another window may open.
enum class Side { kRight, kBelow, kLeft, kAbove };

// Opens `window` beside `main`, on the first of `sides` where its smallest size fits on the
// screen of `main`: at its usual size, narrowed or shortened to the room there is. Where no
// side has room, it opens where it covers the least of `main`. Either way it lies whole on the
// screen's available area.
void PlaceBeside(const QWidget& main, QWidget& window, std::initializer_list<Side> sides);

// Makes `window` no larger than the available area of its screen, down to the smallest size its
// controls take, and moves it as little as needed to lie on that area. `framed` is a window
// whose frame the window manager has drawn; a window not yet shown has none, and will get one
// like it.
void FitOnScreen(QWidget& window, const QWidget& framed);

// Fits every window and dialog of the program on its screen as it opens: the classic window,
// the side windows, message boxes and file dialogs alike, so none is taller or wider than the
// screen, which a large text scale or a small screen would otherwise allow.
class ScreenFitter : public QObject {
 public:
  // `main`: the window whose frame the others will get.
  explicit ScreenFitter(QWidget* main);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QWidget* m_main;
};

}  // namespace limbrig::app
