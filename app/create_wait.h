#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QPointer>
#include <QTimer>
#include <chrono>

#include "app/background_create.h"

class QProgressDialog;
class QWidget;

namespace limbrig::app {

// Waits for a Create gone to the background. Meanwhile the program's windows take no clicks,
// keys or drops, and the mouse shows that the program is busy, so nothing changes the figure
// under the Create; they still repaint, move and close. Once the Create has taken a while, a
// progress dialog (object name "DlgCreateProgress") names its step and offers Cancel.
class CreateWait : public QObject {
  Q_OBJECT

 public:
  // The dialog opens `dialogAfter` after the wait begins, over `window`.
  CreateWait(const BackgroundCreate& create, QWidget* window,
             std::chrono::milliseconds dialogAfter);
  ~CreateWait() override;

  // Ends the wait at once: the input comes back, the pointer is the usual one, the dialog
  // closes. The wait itself may be deleted later (it may be in the middle of a signal).
  void Stop();

 signals:
  void Ended();      // the Create has ended: its outcome can be taken
  void Cancelled();  // the user chose Cancel (or closed the dialog)

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void Look();
  void ShowDialog();
  bool InDialog(const QObject* object) const;

  const BackgroundCreate& m_create;
  QWidget* m_window;
  std::chrono::milliseconds m_dialogAfter;
  QElapsedTimer m_since;
  QTimer m_looks;  // how often the wait looks at the Create
  QPointer<QProgressDialog> m_dialog;
  bool m_stopped = false;
};

// The progress dialog's words for a step: "Placing the Left thigh…".
QString CreateStepText(const create::CreateStep& step);

}  // namespace limbrig::app
