#pragma once

#include <QDialog>
#include <vector>

#include "app/user_dialogs.h"

class QListWidget;

namespace limbrig::app {

// "Copy to poses…": the other lines of the part's attachment file, each by the poses it serves,
// to tick the ones that take the chosen point's numbers.
class CopyToPosesDialog : public QDialog {
  Q_OBJECT

 public:
  CopyToPosesDialog(QWidget* parent, const QString& point,
                    const std::vector<PoseLineChoice>& choices);

  // The lines ticked, in the list's order.
  std::vector<int> Chosen() const;

 private:
  std::vector<PoseLineChoice> m_choices;
  QListWidget* m_list = nullptr;
};

}  // namespace limbrig::app
