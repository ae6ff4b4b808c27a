/*
 * Lets the user edit an ExportOptions in a form; the file itself is written elsewhere. The
 * constructor fills the controls from the starting options, and from then on the controls are the
 * only store: Options() reads them afresh whenever it is called, by the other methods too.
 * Changing the kind adapts the file name and the enabled fields, and accept() checks the name and
 * asks about replacing a file before it lets the dialog close.
 */
#include "app/export_dialog.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include "app/export_run.h"
#include "figure/canvas.h"

namespace limbrig::app {

namespace {

// Only sheets are laid out in rows, so only they use the column count. A plain picture is neither
// sheet nor animation, which leaves both the columns and the frame time disabled.
bool IsSheet(ExportKind kind) {
  return kind == ExportKind::kPoseSheet || kind == ExportKind::kHeadSheet;
}

}  // namespace

ExportDialog::ExportDialog(QWidget* parent, const ExportOptions& start) : QDialog(parent) {
  setObjectName(QStringLiteral("ExportDialog"));
  setWindowTitle(tr("Export"));
  m_kind = new QComboBox;
  m_kind->setObjectName(QStringLiteral("ExportKind"));
  // Each entry carries its ExportKind as item data, which Options() reads back, so entries can be
  // reordered without changing what they mean.
  m_kind->addItem(tr("The picture (PNG)"), static_cast<int>(ExportKind::kPicture));
  m_kind->addItem(tr("Every pose, a sheet (PNG)"), static_cast<int>(ExportKind::kPoseSheet));
  m_kind->addItem(tr("Every head pose, a sheet (PNG)"), static_cast<int>(ExportKind::kHeadSheet));
  m_kind->addItem(tr("Every pose in turn (animated GIF)"),
                  static_cast<int>(ExportKind::kPoseAnimation));
  m_kind->addItem(tr("Every head pose in turn (animated GIF)"),
                  static_cast<int>(ExportKind::kHeadAnimation));
  m_kind->setCurrentIndex(m_kind->findData(static_cast<int>(start.kind)));
  // Set by hand, since NameForKind is not connected yet and does not see the index set above.
  m_namedKind = start.kind;

  m_scale = new QSpinBox;
  m_scale->setObjectName(QStringLiteral("ExportScale"));
  m_scale->setRange(figure::kMinScale, figure::kMaxScale);
  m_scale->setSuffix(QStringLiteral("×"));
  m_scale->setValue(start.scale);
  m_columns = new QSpinBox;
  m_columns->setObjectName(QStringLiteral("ExportColumns"));
  m_columns->setRange(0, 26);
  // A spin box shows this text at its minimum, here 0, which is the value that ExportOptions takes
  // as one row.
  m_columns->setSpecialValueText(tr("All in one row"));
  m_columns->setValue(start.columns);
  m_frameTime = new QSpinBox;
  m_frameTime->setObjectName(QStringLiteral("ExportFrameTime"));
  // The range has to come before the value: a new QSpinBox goes from 0 to 99 and would cut a start
  // of 500 down to 99.
  m_frameTime->setRange(pictures::kMinFrameMilliseconds, 60000);
  m_frameTime->setSingleStep(50);
  m_frameTime->setSuffix(tr(" ms"));
  m_frameTime->setValue(start.frameMilliseconds);
  m_path = new QLineEdit(QDir::toNativeSeparators(start.path));
  m_path->setObjectName(QStringLiteral("ExportPath"));
  m_path->setMinimumWidth(280);
  auto* browse = new QPushButton(tr("&Browse…"));
  browse->setObjectName(QStringLiteral("ExportBrowse"));
  auto* pathRow = new QHBoxLayout;
  pathRow->addWidget(m_path, 1);
  pathRow->addWidget(browse);

  auto* form = new QFormLayout;
  form->addRow(tr("&What"), m_kind);
  form->addRow(tr("&Scale"), m_scale);
  form->addRow(tr("&Cells per row"), m_columns);
  form->addRow(tr("Frame &time"), m_frameTime);
  auto* pathLabel = new QLabel(tr("&File"));
  // The field of this row is a layout, for which the form sets no buddy itself; this makes Alt+F
  // reach the text box.
  pathLabel->setBuddy(m_path);
  form->addRow(pathLabel, pathRow);
  // The box belongs to the dialog before Export is made its default button; a default set
  // outside the dialog is lost, and Return would press the first button instead.
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Cancel, this);
  m_export = buttons->addButton(tr("&Export"), QDialogButtonBox::AcceptRole);
  m_export->setObjectName(QStringLiteral("ExportAccept"));
  m_export->setDefault(true);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(form);
  layout->addWidget(buttons);

  // accept is virtual, so this connection runs the override below with its checks.
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  connect(browse, &QPushButton::clicked, this, &ExportDialog::Browse);
  connect(m_kind, &QComboBox::currentIndexChanged, this, &ExportDialog::NameForKind);
  connect(m_kind, &QComboBox::currentIndexChanged, this, &ExportDialog::UpdateEnabledStates);
  connect(m_path, &QLineEdit::textChanged, this, &ExportDialog::UpdateEnabledStates);
  UpdateEnabledStates();
}

// Disabled fields are read as well, so a picture's options still carry a column count and a frame
// time. The path is the text as typed, perhaps without an extension; ExportPathOf completes it.
ExportOptions ExportDialog::Options() const {
  ExportOptions options;
  options.kind = static_cast<ExportKind>(m_kind->currentData().toInt());
  options.scale = m_scale->value();
  options.columns = m_columns->value();
  options.frameMilliseconds = m_frameTime->value();
  options.path = m_path->text();
  return options;
}

// The existence check uses the completed path, not the typed one: "walk" exported as a picture
// asks about walk.png. Returning without calling QDialog::accept is what keeps the dialog open.
void ExportDialog::accept() {
  const std::optional<QString> path = ExportPathOf(Options());
  if (!path) {
    // Said here, the dialog stays open with every choice made in it.
    const base::Message refused = ExportNameRefused(Options());
    QMessageBox box(QMessageBox::Warning, windowTitle(), QString::fromStdString(refused.text),
                    QMessageBox::Ok, this);
    // The message contains the typed file name, which Qt could otherwise take for rich text.
    box.setTextFormat(Qt::PlainText);
    box.exec();
    return;
  }
  if (QFileInfo::exists(*path)) {
    // No is the default button, so a stray Return does not replace the file.
    const auto answer = QMessageBox::question(
        this, windowTitle(),
        tr("%1 already exists.\nDo you want to replace it?").arg(QDir::toNativeSeparators(*path)),
        QMessageBox::Yes | QMessageBox::No, QMessageBox::No);
    if (answer != QMessageBox::Yes) return;
  }
  QDialog::accept();
}

void ExportDialog::UpdateEnabledStates() {
  const ExportKind kind = Options().kind;
  m_columns->setEnabled(IsSheet(kind));
  m_frameTime->setEnabled(IsAnimation(kind));
  // Tests only for blank text; a wrong extension is reported by accept().
  m_export->setEnabled(!m_path->text().trimmed().isEmpty());
}

// Going from a picture to an animation turns "walk.png" into "walk.gif": the last 3 of 8
// characters are cut, leaving "walk." for the new extension. A name with any other ending is left
// alone, as is one where both kinds share an extension, such as picture and sheet.
void ExportDialog::NameForKind() {
  const ExportKind kind = Options().kind;
  const QString before = ExportExtension(m_namedKind);
  const QString after = ExportExtension(kind);
  // Updated before the early return, so that the next change is compared with this kind even if
  // the name stayed as it was.
  m_namedKind = kind;
  const QString path = m_path->text();
  if (before == after || QFileInfo(path).suffix().compare(before, Qt::CaseInsensitive) != 0) {
    return;
  }
  m_path->setText(path.left(path.size() - before.size()) + after);
}

void ExportDialog::Browse() {
  const ExportKind kind = Options().kind;
  const QString filter = (IsAnimation(kind) ? tr("Animated GIF") : tr("PNG Image")) +
                         QStringLiteral(" (*.") + ExportExtension(kind) + QLatin1Char(')');
  const QString start = m_path->text().isEmpty() ? QDir::currentPath() : m_path->text();
  const QString chosen = QFileDialog::getSaveFileName(this, tr("Export"), start, filter, nullptr,
                                                      QFileDialog::DontUseNativeDialog);
  // A cancelled file dialog returns an empty string, and the earlier path then stays.
  if (!chosen.isEmpty()) m_path->setText(QDir::toNativeSeparators(chosen));
}

}  // namespace limbrig::app
