/*
 * Lists the problems of a breed check in a tree, grouped under a bold heading for each part, below
 * a summary line. ShowCheck keeps its own copy of the problems and stores in each row the index
 * into that copy, which Choose uses to find the problem again and emit ProblemChosen. The list and
 * the tree must therefore be replaced together, as both Show methods do, with the tree's signals
 * blocked so that rebuilding it does not count as a choice. The window does not run the check
 * itself: the button only emits CheckAgainWanted.
 */
#include "app/breed_check_window.h"

#include <QDialogButtonBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QShortcut>
#include <QStyle>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "figure/model.h"

namespace limbrig::app {

namespace {

// Under this role, column 0 of a problem's row holds its index in m_problems. Part headings carry
// no such value.
constexpr int kProblemRole = Qt::UserRole;

// The length is passed along because a string_view need not end in a null.
QString Text(std::string_view text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// "line 5, pose 4", "frame 9": where in its file the problem lies.
QString PlaceOf(const create::BreedProblem& problem) {
  // Only the details the problem has are listed, so one with just a frame and a point gives "frame
  // 9, (12, 7)" and one with none gives an empty cell.
  QStringList place;
  if (problem.line) place << QObject::tr("line %1").arg(*problem.line);
  if (problem.pose) place << QObject::tr("pose %1").arg(*problem.pose);
  if (problem.frame) place << QObject::tr("frame %1").arg(*problem.frame);
  if (problem.point)
    place << QStringLiteral("(%1, %2)").arg(problem.point->x).arg(problem.point->y);
  return place.join(QStringLiteral(", "));
}

// The message as a sentence of its own.
QString Sentence(const std::string& message) {
  QString text = QString::fromStdString(message);
  // An empty string has no first character to write to.
  if (!text.isEmpty()) text[0] = text[0].toUpper();
  return text;
}

}  // namespace

// Qt::Window makes this a separate window even though it has a parent, which still owns it.
BreedCheckWindow::BreedCheckWindow(QWidget* parent) : QWidget(parent, Qt::Window) {
  setObjectName(QStringLiteral("BreedCheckWindow"));
  setWindowTitle(tr("Check Breed"));
  m_summary = new QLabel;
  m_summary->setObjectName(QStringLiteral("BreedCheckSummary"));
  m_summary->setWordWrap(true);
  // Plain text keeps a "<" in a breed code from being taken for markup.
  m_summary->setTextFormat(Qt::PlainText);
  m_tree = new QTreeWidget;
  m_tree->setObjectName(QStringLiteral("BreedCheckTree"));
  m_tree->setHeaderLabels({tr("Problem"), tr("File"), tr("Where"), tr("What is wrong")});
  m_tree->setRootIsDecorated(true);
  m_tree->setUniformRowHeights(true);
  m_tree->setWordWrap(false);
  m_tree->header()->setStretchLastSection(true);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close);
  QPushButton* again = buttons->addButton(tr("Check &Again"), QDialogButtonBox::ActionRole);
  again->setObjectName(QStringLiteral("BreedCheckAgain"));
  again->setToolTip(tr("Read the files again, after they were changed outside Limbrig."));
  connect(again, &QPushButton::clicked, this, &BreedCheckWindow::CheckAgainWanted);
  connect(buttons, &QDialogButtonBox::rejected, this, &QWidget::close);
  // Escape closes it, as it closes a dialog.
  connect(new QShortcut(QKeySequence(Qt::Key_Escape), this), &QShortcut::activated, this,
          &QWidget::close);
  // A click or the arrow keys choose a problem; Enter or a double click choose it again.
  connect(m_tree, &QTreeWidget::currentItemChanged, this,
          [this](QTreeWidgetItem* item) { Choose(item); });
  // The current item does not change when the same row is chosen again, so the repeat has to come
  // from this signal.
  connect(m_tree, &QTreeWidget::itemActivated, this,
          [this](QTreeWidgetItem* item) { Choose(item); });
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(m_summary);
  layout->addWidget(m_tree, 1);
  layout->addWidget(buttons);
  resize(860, 340);
  ShowNothingDrawn();
}

void BreedCheckWindow::ShowNothingDrawn() {
  const QSignalBlocker quiet(m_tree);
  m_problems.clear();
  m_tree->clear();
  m_summary->setText(tr("Create a figure first: the check reads the files it is drawn from."));
}

void BreedCheckWindow::ShowCheck(const create::DrawnBreedCheck& check) {
  const QSignalBlocker quiet(m_tree);
  m_problems = check.problems;
  m_tree->clear();
  const QIcon errorIcon = style()->standardIcon(QStyle::SP_MessageBoxCritical);
  const QIcon warningIcon = style()->standardIcon(QStyle::SP_MessageBoxWarning);
  // Slot 0 takes the problems of the breed as a whole and slots 1 to kPartCount those of each
  // part, so a problem's part must lie in that range.
  std::vector<QTreeWidgetItem*> parts(figure::kPartCount + 1, nullptr);
  int errors = 0;
  for (std::size_t i = 0; i < m_problems.size(); ++i) {
    const create::BreedProblem& problem = m_problems[i];
    const auto slot = static_cast<std::size_t>(problem.part);
    // A heading is made when its first problem turns up, so parts without problems get no row. It
    // has no owner until it is added to the tree below.
    if (parts[slot] == nullptr) {
      parts[slot] = new QTreeWidgetItem({problem.part == 0 ? tr("Breed %1").arg(Text(problem.code))
                                                           : Text(figure::PartName(problem.part))});
      QFont bold = parts[slot]->font(0);
      bold.setBold(true);
      parts[slot]->setFont(0, bold);
      parts[slot]->setFirstColumnSpanned(false);
    }
    const bool error = problem.severity() == create::Severity::kError;
    errors += error ? 1 : 0;
    auto* item = new QTreeWidgetItem(
        parts[slot], {Text(problem.checkName()), QString::fromStdString(problem.file),
                      PlaceOf(problem), Sentence(problem.message)});
    item->setIcon(0, error ? errorIcon : warningIcon);
    item->setToolTip(3, Sentence(problem.message));
    item->setToolTip(0, Text(create::SeverityName(problem.severity())));
    item->setData(0, kProblemRole, static_cast<qulonglong>(i));
  }
  // Headings follow the order of the part numbers, whatever order the problems came in, and the
  // breed's own heading goes last.
  for (std::size_t part = 1; part < parts.size(); ++part) {
    if (parts[part] != nullptr) m_tree->addTopLevelItem(parts[part]);
  }
  if (parts[0] != nullptr) m_tree->addTopLevelItem(parts[0]);
  for (int i = 0; i < m_tree->topLevelItemCount(); ++i) {
    QTreeWidgetItem* part = m_tree->topLevelItem(i);
    // The count can only be added now that all the children are in: a part with three problems
    // gets " (3)" after its name.
    part->setText(0, part->text(0) + QStringLiteral(" (%1)").arg(part->childCount()));
  }
  // Expanding comes before the columns are sized, since rows in a collapsed branch do not count
  // towards a column's width. The fourth column is left out because it stretches to fill the rest.
  m_tree->expandAll();
  for (int column = 0; column < 3; ++column) m_tree->resizeColumnToContents(column);

  QStringList codes;
  for (const std::string& code : check.codes) codes << Text(code);
  const QString breeds = codes.size() == 1 ? tr("breed %1").arg(codes.front())
                                           : tr("breeds %1").arg(codes.join(QStringLiteral(", ")));
  // Whatever is not an error counts as a warning: 5 problems with 2 errors leave 3 warnings.
  const int warnings = static_cast<int>(m_problems.size()) - errors;
  if (m_problems.empty()) {
    m_summary->setText(tr("No problems in the files the figure is drawn from (%1).").arg(breeds));
  } else {
    const QString errorText = errors == 1 ? tr("1 error") : tr("%1 errors").arg(errors);
    const QString warningText = warnings == 1 ? tr("1 warning") : tr("%1 warnings").arg(warnings);
    // One call of arg with all three texts replaces the markers in a single pass, so a "%2" inside
    // a breed code would stay as it is.
    m_summary->setText(tr("The files the figure is drawn from (%1): %2, %3. Choose one to see "
                          "it in the picture.")
                           .arg(breeds, errorText, warningText));
  }
}

void BreedCheckWindow::Choose(QTreeWidgetItem* item) {
  // A part heading has no parent and no stored index; read anyway, its index would come out as 0
  // and choose the first problem.
  if (item == nullptr || item->parent() == nullptr) return;
  const auto index = static_cast<std::size_t>(item->data(0, kProblemRole).toULongLong());
  if (index < m_problems.size()) emit ProblemChosen(m_problems[index]);
}

}  // namespace limbrig::app
