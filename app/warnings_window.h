#pragma once

#include <QWidget>
#include <string>
#include <vector>

class QLabel;
class QListWidget;

namespace limbrig::app {

// View > Warnings: the damaged or unreadable game files the last Create met, one a line. It
// never interrupts: the user opens it when the menu or the zoom window's status says there are
// some.
class WarningsWindow : public QWidget {
  Q_OBJECT

 public:
  explicit WarningsWindow(QWidget* parent);

  void ShowWarnings(const std::vector<std::string>& warnings);

 private:
  QLabel* m_summary = nullptr;
  QListWidget* m_list = nullptr;
};

}  // namespace limbrig::app
