#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QPointer>
#include <QTimer>
#include <chrono>

#include "app/background_work.h"

class QProgressDialog;
class QWidget;

namespace limbrig::app {

// Waits for a Create or an Export gone to the background. Meanwhile the program's windows take
// no clicks, keys or drops, and the mouse shows that the program is busy, so nothing changes
// the figure under the work; they still repaint, move and close. Once the work has taken a
// while, a progress dialog (object name "DlgWorkProgress") names its step and offers Cancel.
class BackgroundWait : public QObject {
  Q_OBJECT

 public:
  // The dialog, titled `title`, opens `dialogAfter` after the wait begins, over `window`. With
  // an `uncountedLabel` it shows that text over a busy bar instead of the work's steps.
  BackgroundWait(const BackgroundWork& work, QWidget* window, QString title,
                 std::chrono::milliseconds dialogAfter, QString uncountedLabel = {});
  ~BackgroundWait() override;

  // Ends the wait at once: the input comes back, the pointer is the usual one, the dialog
  // closes. The wait itself may be deleted later (it may be in the middle of a signal).
  void Stop();

 signals:
  void Ended();      // the work has ended: what it made can be taken
  void Cancelled();  // the user chose Cancel (or closed the dialog)

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void Look();
  void ShowDialog();
  void ShowStep();
  bool InDialog(const QObject* object) const;

  const BackgroundWork& m_work;
  QWidget* m_window;
  QString m_title;
  QString m_uncountedLabel;
  std::chrono::milliseconds m_dialogAfter;
  QElapsedTimer m_since;
  QTimer m_looks;  // how often the wait looks at the work
  QPointer<QProgressDialog> m_dialog;
  bool m_stopped = false;
};

// The progress dialog's words for a step: "Placing the Left hip…", after "Cell 3 of 26" on a
// line of its own in a sheet or an animation.
QString StepText(const create::CreateStep& step);

}  // namespace limbrig::app
