/*
 * Shows one tickable row per choice and turns the ticked rows back into the choices' line values.
 * Row position is the only link between the list widget and m_choices, so sorting, filtering or
 * adding rows in just one of them would return the wrong lines. The dialog changes nothing itself;
 * its caller reads Chosen after the dialog was accepted.
 */
#include "app/joint_editor_dialogs.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace limbrig::app {

CopyToPosesDialog::CopyToPosesDialog(QWidget* parent, const QString& point,
                                     const std::vector<PoseLineChoice>& choices)
    : QDialog(parent), m_choices(choices) {
  setObjectName(QStringLiteral("CopyToPosesDialog"));
  setWindowTitle(tr("Copy to Poses"));
  auto* label = new QLabel(tr("Copy the numbers of %1 to these poses:").arg(point));
  label->setTextFormat(Qt::PlainText);
  m_list = new QListWidget;
  m_list->setObjectName(QStringLiteral("CopyToPosesList"));
  for (const PoseLineChoice& choice : m_choices) {
    auto* item = new QListWidgetItem(choice.text, m_list);
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable | Qt::ItemIsSelectable);
    item->setCheckState(Qt::Unchecked);
  }
  label->setBuddy(m_list);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
  // ActionRole neither accepts nor rejects, so ticking everything leaves the dialog open for
  // single rows to be unticked again.
  QPushButton* all = buttons->addButton(tr("Tick &All"), QDialogButtonBox::ActionRole);
  connect(all, &QPushButton::clicked, this, [this] {
    for (int row = 0; row < m_list->count(); ++row) m_list->item(row)->setCheckState(Qt::Checked);
  });
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  // Space ticks the current entry, as in any list of check boxes; Return copies.
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(label);
  layout->addWidget(m_list);
  layout->addWidget(buttons);
}

std::vector<int> CopyToPosesDialog::Chosen() const {
  std::vector<int> lines;
  for (int row = 0; row < m_list->count(); ++row) {
    if (m_list->item(row)->checkState() == Qt::Checked) {
      // With rows 0 and 2 ticked the result is m_choices[0].line and m_choices[2].line; with none
      // ticked it is empty.
      lines.push_back(m_choices[static_cast<std::size_t>(row)].line);
    }
  }
  return lines;
}

}  // namespace limbrig::app
