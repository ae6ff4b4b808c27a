/*
 * Polls background work from a timer while an event filter on the whole application swallows user
 * input meant for anything but the progress dialog. Each tick of Look either ends the wait and
 * emits Ended, or opens the dialog once its delay has passed and brings its text up to date. Stop
 * undoes what the constructor set up, and Look, the owner and the destructor can all call it. The
 * work is held by reference, so it must stay alive while the timer runs.
 */
#include "app/background_wait.h"

#include <QApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QProgressDialog>
#include <QWidget>
#include <algorithm>
#include <string>
#include <utility>

namespace limbrig::app {

namespace {

constexpr int kLookEveryMs = 40;

// Input that would start something or change the figure.
bool IsUserInput(QEvent::Type type) {
  switch (type) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::Wheel:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
    case QEvent::Shortcut:
    case QEvent::InputMethod:
    case QEvent::ContextMenu:
    case QEvent::DragEnter:
    case QEvent::DragMove:
    case QEvent::Drop:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::TabletPress:
    case QEvent::TabletRelease:
      return true;
    default:
      return false;
  }
}

// The std::string copy supplies the terminating null that this overload of fromUtf8 looks for.
QString PartNameOf(int part) {
  return QString::fromUtf8(std::string(figure::PartName(part)).c_str());
}

QString CreateStageText(const create::CreateStep& step) {
  switch (step.stage) {
    case create::CreateStage::kStarting:
      return QObject::tr("Reading the game folder…");
    case create::CreateStage::kPlacing:
      return QObject::tr("Placing the %1…").arg(PartNameOf(step.part));
    case create::CreateStage::kReading:
      return QObject::tr("Reading the pixels of the %1…").arg(PartNameOf(step.part));
    case create::CreateStage::kComposing:
      return QObject::tr("Drawing the figure…");
  }
  return {};
}

// The progress bar's end and place: every step of every cell.
int StepsOf(const create::CreateStep& step) {
  // Work that is not split into cells reports 0 of them. It counts as one here, because a range of
  // 0 to 0 would turn the bar into a busy indicator.
  return create::CreateProgress::kSteps * std::max(step.cells, 1);
}

// Cells count from 0, so the finished ones come first: were kSteps 10, step 4 of cell 2 would
// stand at 10 * 2 + 4 = 24.
int StepsBefore(const create::CreateStep& step) {
  return create::CreateProgress::kSteps * step.cell + step.number;
}

}  // namespace

QString StepText(const create::CreateStep& step) {
  if (step.cells == 0) return CreateStageText(step);
  return QObject::tr("Cell %1 of %2").arg(step.cell + 1).arg(step.cells) + QLatin1Char('\n') +
         CreateStageText(step);
}

BackgroundWait::BackgroundWait(const BackgroundWork& work, QWidget* window, QString title,
                               std::chrono::milliseconds dialogAfter, QString uncountedLabel)
    : QObject(window),
      m_work(work),
      m_window(window),
      m_title(std::move(title)),
      m_uncountedLabel(std::move(uncountedLabel)),
      m_dialogAfter(dialogAfter) {
  m_since.start();
  // A filter on the application object sees an event before the object it is sent to does, so one
  // filter covers all the windows.
  qApp->installEventFilter(this);
  QGuiApplication::setOverrideCursor(Qt::BusyCursor);
  connect(&m_looks, &QTimer::timeout, this, &BackgroundWait::Look);
  m_looks.start(kLookEveryMs);
}

BackgroundWait::~BackgroundWait() { Stop(); }

void BackgroundWait::Stop() {
  // Override cursors form a stack, so a second pass would take off a cursor that some other code
  // had set.
  if (m_stopped) return;
  m_stopped = true;
  m_looks.stop();
  qApp->removeEventFilter(this);
  QGuiApplication::restoreOverrideCursor();
  if (m_dialog) {
    // Cut off first, so that nothing the dialog emits while it goes away comes out as Cancelled.
    // It is deleted later because Stop may be running inside one of the dialog's own signals.
    m_dialog->disconnect(this);
    m_dialog->hide();
    m_dialog->deleteLater();
  }
}

void BackgroundWait::Look() {
  if (m_work.Done()) {
    // Stopping comes before the signal, so whoever handles Ended already has input and pointer
    // back, and no further tick can emit it again.
    Stop();
    emit Ended();
    return;
  }
  if (!m_dialog && m_since.elapsed() >= m_dialogAfter.count()) ShowDialog();
  if (m_dialog) ShowStep();
}

void BackgroundWait::ShowStep() {
  if (!m_uncountedLabel.isEmpty()) {
    m_dialog->setRange(0, 0);  // a bar that only shows the work is busy
    m_dialog->setLabelText(m_uncountedLabel);
    return;
  }
  const create::CreateStep step = m_work.Now();
  m_dialog->setRange(0, StepsOf(step));
  m_dialog->setValue(StepsBefore(step));
  m_dialog->setLabelText(StepText(step));
}

void BackgroundWait::ShowDialog() {
  m_dialog = new QProgressDialog(m_window);
  m_dialog->setObjectName(QStringLiteral("DlgWorkProgress"));
  m_dialog->setWindowTitle(m_title);
  m_dialog->setWindowModality(Qt::ApplicationModal);
  // Left on, these two would let the dialog reset and hide itself when the bar reaches its end;
  // here it stays until Stop closes it.
  m_dialog->setAutoClose(false);
  m_dialog->setAutoReset(false);
  m_dialog->setMinimumDuration(0);
  m_dialog->setMinimumWidth(m_dialog->fontMetrics().horizontalAdvance(QLatin1Char('x')) * 48);
  // Cancel, Escape and closing the dialog all give up waiting.
  connect(m_dialog, &QProgressDialog::canceled, this, &BackgroundWait::Cancelled);
  ShowStep();
  m_dialog->show();
}

// Before the dialog exists this is false for every object, so all the input the filter recognises
// is held back. The climb through the parents ends at a widget or at null, which is what makes the
// cast below valid.
bool BackgroundWait::InDialog(const QObject* object) const {
  // A shortcut or action belongs to the widget it hangs on (the dialog's Escape to the dialog).
  while (object != nullptr && !object->isWidgetType()) object = object->parent();
  const auto* widget = static_cast<const QWidget*>(object);
  return m_dialog && widget != nullptr && (widget == m_dialog || m_dialog->isAncestorOf(widget));
}

bool BackgroundWait::eventFilter(QObject* watched, QEvent* event) {
  // Input reaches a window through its widgets, and a menu's keys through their shortcuts and
  // actions; the platform's own windows pass it on to them.
  const bool held = IsUserInput(event->type()) && !InDialog(watched) &&
                    (watched->isWidgetType() || event->type() == QEvent::Shortcut);
  if (held) return true;
  return QObject::eventFilter(watched, event);
}

}  // namespace limbrig::app
