// The window's keys and focus: F5 runs Create, Return presses the focused button, F10 opens
// the first menu, and the focus shows whenever the window is active.

#include <QAction>
#include <QEvent>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QShortcut>

#include "app/frm_limbrig.h"

namespace limbrig::app {

void FrmLimbrig::BuildKeys() {
  connect(new QShortcut(QKeySequence(Qt::Key_F5), this), &QShortcut::activated, this,
          &FrmLimbrig::BtnCreate_Click);
  // F10 opens the first menu, as on other desktops.
  connect(new QShortcut(QKeySequence(Qt::Key_F10), this), &QShortcut::activated, this,
          [this] { BarFile->setActiveAction(MnuFile->menuAction()); });
  // Return presses the focused button, as it does in a dialog.
  BtnCreate->setAutoDefault(true);
  BtnSave->setAutoDefault(true);
  setAttribute(Qt::WA_KeyboardFocusChange);
  setAcceptDrops(true);
  for (QLineEdit* box : centralWidget()->findChildren<QLineEdit*>()) box->installEventFilter(this);
}

bool FrmLimbrig::event(QEvent* event) {
  // The focus shows whenever the window becomes active, not only once the keyboard has moved
  // it; a click that moves the focus keeps it shown, as Qt does after a key has moved it.
  if (event->type() == QEvent::WindowActivate) setAttribute(Qt::WA_KeyboardFocusChange);
  return QMainWindow::event(event);
}

bool FrmLimbrig::eventFilter(QObject* watched, QEvent* event) {
  auto* box = qobject_cast<QLineEdit*>(watched);
  if (box != nullptr && (FilterTextBoxKey(box, event) || FilterDrop(event))) return true;
  return QMainWindow::eventFilter(watched, event);
}

bool FrmLimbrig::FilterTextBoxKey(QLineEdit* box, QEvent* event) {
  switch (event->type()) {
    case QEvent::ShortcutOverride: {
      // A text box claims Ctrl+C for its selection and Ctrl+E for moving to the line's end;
      // with nothing selected Ctrl+C copies the picture, and Ctrl+E always opens Export. The
      // box then never sees the key, and the window's shortcut runs.
      auto* key = static_cast<QKeyEvent*>(event);
      const bool copy = key->matches(QKeySequence::Copy) && !box->hasSelectedText();
      const bool exportKey = QKeySequence(key->keyCombination()) == ExportKeys();
      if (!copy && !exportKey) return false;
      event->ignore();
      return true;
    }
    case QEvent::FocusOut: {
      // A number or path longer than its box shows from its start once the box is left, so a
      // minus sign or a drive letter stays in sight. A menu or another program taking the
      // focus for a while keeps the selection and the place.
      const auto reason = static_cast<QFocusEvent*>(event)->reason();
      if (reason != Qt::PopupFocusReason && reason != Qt::ActiveWindowFocusReason) {
        box->setCursorPosition(0);
      }
      return false;
    }
    default:
      return false;
  }
}

}  // namespace limbrig::app
