/*
 * Fills a separate window with a list of warning texts and a summary line that counts them; the
 * constructor builds the controls once, and each later call replaces the list and the summary
 * together.
 */
#include "app/warnings_window.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QShortcut>
#include <QVBoxLayout>

namespace limbrig::app {

WarningsWindow::WarningsWindow(QWidget* parent) : QWidget(parent, Qt::Window) {
  setObjectName(QStringLiteral("WarningsWindow"));
  setWindowTitle(tr("Warnings"));
  m_summary = new QLabel;
  m_summary->setObjectName(QStringLiteral("WarningsSummary"));
  m_summary->setWordWrap(true);
  m_list = new QListWidget;
  m_list->setObjectName(QStringLiteral("WarningsList"));
  m_list->setWordWrap(true);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close);
  // The Close button has the reject role, so the box reports a click as rejected().
  connect(buttons, &QDialogButtonBox::rejected, this, &QWidget::close);
  // Escape closes it, as it closes a dialog.
  connect(new QShortcut(QKeySequence(Qt::Key_Escape), this), &QShortcut::activated, this,
          &QWidget::close);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(m_summary);
  layout->addWidget(m_list, 1);
  layout->addWidget(buttons);
  resize(520, 260);
  // An empty list gives the summary its first text. This has to come after m_summary and m_list
  // are created, because the call uses both.
  ShowWarnings({});
}

void WarningsWindow::ShowWarnings(const std::vector<std::string>& warnings) {
  m_list->clear();
  for (const std::string& warning : warnings) m_list->addItem(QString::fromStdString(warning));
  if (warnings.empty()) {
    m_summary->setText(tr("The last Create met no damaged or unreadable game files."));
  } else if (warnings.size() == 1) {
    m_summary->setText(tr("The last Create met one damaged or unreadable game file:"));
  } else {
    m_summary->setText(
        tr("The last Create met %1 damaged or unreadable game files:").arg(warnings.size()));
  }
}

}  // namespace limbrig::app
