/*
 * Keeps the user waiting for a BackgroundCreate without blocking the event loop: a timer asks
 * whether it is done, and an application-wide event filter drops input outside the progress
 * dialog. The constructor starts all this and Stop takes it back, once, however the wait ends.
 * Cancelled only reports the user's wish; neither the Create nor the wait is stopped here, so that
 * is left to whoever receives it.
 */
#include "app/create_wait.h"

#include <QApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QProgressDialog>
#include <QWidget>
#include <string>

namespace limbrig::app {

namespace {

// Ended can trail the end of the Create by about this long, since only a tick notices it.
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

QString PartNameOf(int part) {
  return QString::fromUtf8(std::string(figure::PartName(part)).c_str());
}

}  // namespace

// The part is read only in the placing and reading stages; the other two concern the whole figure.
QString CreateStepText(const create::CreateStep& step) {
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

CreateWait::CreateWait(const BackgroundCreate& create, QWidget* window,
                       std::chrono::milliseconds dialogAfter)
    : QObject(window), m_create(create), m_window(window), m_dialogAfter(dialogAfter) {
  m_since.start();
  qApp->installEventFilter(this);
  QGuiApplication::setOverrideCursor(Qt::BusyCursor);
  connect(&m_looks, &QTimer::timeout, this, &CreateWait::Look);
  // The first look comes one interval from now, not inside the constructor, so the caller has time
  // to connect to Ended even if the Create is already done.
  m_looks.start(kLookEveryMs);
}

CreateWait::~CreateWait() { Stop(); }

// The m_stopped flag lets the owner call this and the destructor call it again, while the cursor
// is restored just once.
void CreateWait::Stop() {
  if (m_stopped) return;
  m_stopped = true;
  m_looks.stop();
  qApp->removeEventFilter(this);
  QGuiApplication::restoreOverrideCursor();
  if (m_dialog) {
    // Disconnecting before hiding keeps the dialog's last signals from arriving as a Cancelled
    // after the wait is over.
    m_dialog->disconnect(this);
    m_dialog->hide();
    m_dialog->deleteLater();
  }
}

void CreateWait::Look() {
  if (m_create.Done()) {
    Stop();
    emit Ended();
    return;
  }
  // The delay is checked on ticks only: with dialogAfter at 100 ms and ticks near 40, 80 and 120
  // ms, the dialog opens at about 120. A Create that ends sooner never shows one.
  if (!m_dialog && m_since.elapsed() >= m_dialogAfter.count()) ShowDialog();
  if (!m_dialog) return;
  const create::CreateStep step = m_create.Now();
  m_dialog->setValue(step.number);
  m_dialog->setLabelText(CreateStepText(step));
}

void CreateWait::ShowDialog() {
  // The window owns the dialog and may destroy it first; m_dialog is a QPointer and then becomes
  // null by itself.
  m_dialog = new QProgressDialog(m_window);
  m_dialog->setObjectName(QStringLiteral("DlgCreateProgress"));
  m_dialog->setWindowTitle(QObject::tr("Create"));
  m_dialog->setWindowModality(Qt::ApplicationModal);
  m_dialog->setRange(0, create::CreateProgress::kSteps);
  // Closing is left to Stop, so the dialog does not vanish when the last step fills the bar while
  // the Create is still finishing.
  m_dialog->setAutoClose(false);
  m_dialog->setAutoReset(false);
  m_dialog->setMinimumDuration(0);
  m_dialog->setMinimumWidth(m_dialog->fontMetrics().horizontalAdvance(QLatin1Char('x')) * 48);
  // Cancel, Escape and closing the dialog all give up waiting.
  connect(m_dialog, &QProgressDialog::canceled, this, &CreateWait::Cancelled);
  // The label is filled in before the dialog is shown, so it does not open blank.
  m_dialog->setLabelText(CreateStepText(m_create.Now()));
  m_dialog->show();
}

bool CreateWait::InDialog(const QObject* object) const {
  // A shortcut or action belongs to the widget it hangs on (the dialog's Escape to the dialog).
  while (object != nullptr && !object->isWidgetType()) object = object->parent();
  const auto* widget = static_cast<const QWidget*>(object);
  // With no dialog open the answer is no for every object, so even the program's own window gets
  // no input during the delay.
  return m_dialog && widget != nullptr && (widget == m_dialog || m_dialog->isAncestorOf(widget));
}

// Returning true drops the event. A key press sent to a native window object passes here, as that
// is no widget, and is held when it reaches the widget; a Shortcut event goes to a QShortcut or an
// action, so it is held without being sent to a widget.
bool CreateWait::eventFilter(QObject* watched, QEvent* event) {
  // Input reaches a window through its widgets, and a menu's keys through their shortcuts and
  // actions; the platform's own windows pass it on to them.
  const bool held = IsUserInput(event->type()) && !InDialog(watched) &&
                    (watched->isWidgetType() || event->type() == QEvent::Shortcut);
  if (held) return true;
  return QObject::eventFilter(watched, event);
}

}  // namespace limbrig::app
