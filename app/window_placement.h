#pragma once

#include <QPoint>

class QWidget;

namespace limbrig::app {

// Opens `window` at `wanted` beside `main` as far as the screen of `main` allows: narrowed or
// shortened to the room there is, down to the smallest size its controls take, then moved as
// little as needed to lie on the screen, so that a window opened beside one near the screen's
// edge is seen whole.
void PlaceBeside(const QWidget& main, QWidget& window, QPoint wanted);

}  // namespace limbrig::app
