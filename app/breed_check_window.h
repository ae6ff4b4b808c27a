#pragma once

#include <QWidget>
#include <vector>

#include "create/breed_check.h"

class QLabel;
class QTreeWidget;
class QTreeWidgetItem;

namespace limbrig::app {

// View > Check Breed: the mistakes the breed check finds in the files the last Create drew the
// figure from, grouped by part. Choosing one asks the main window to show it: the part in the
// pose the problem shows in, with the zoom window on the point or frame concerned.
class BreedCheckWindow : public QWidget {
  Q_OBJECT

 public:
  explicit BreedCheckWindow(QWidget* parent);

  // The problems of the drawn figure's files.
  void ShowCheck(const create::DrawnBreedCheck& check);
  // No figure is drawn yet, so there are no files to check.
  void ShowNothingDrawn();

  const std::vector<create::BreedProblem>& Problems() const { return m_problems; }

 signals:
  void ProblemChosen(const create::BreedProblem& problem);
  void CheckAgainWanted();

 private:
  void Choose(QTreeWidgetItem* item);

  QLabel* m_summary = nullptr;
  QTreeWidget* m_tree = nullptr;
  std::vector<create::BreedProblem> m_problems;
};

}  // namespace limbrig::app
