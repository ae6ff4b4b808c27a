/*
 * Puts the application's questions to the user in modal dialogs and hands back plain values. The
 * UserDialogs defaults show nothing and answer as if the user had backed out, so an implementation
 * overrides just the questions it really asks. The DialogUserDialogs versions run a dialog and
 * read its answer only after it was accepted; an empty optional means it was cancelled. Both save
 * questions go through SaveFileDialog, which checks the folder before it lets the base class
 * finish.
 */
#include "app/user_dialogs.h"

#include <QDir>
#include <QFileInfo>
#include <QMessageBox>

#include "app/creature_picker.h"
#include "app/export_dialog.h"
#include "app/joint_editor_dialogs.h"
#include "app/region_breeds_dialog.h"

namespace limbrig::app {

void DialogUserDialogs::ShowMessage(QWidget* parent, const base::Message& message) {
  // Only kStop gets the critical icon; other kinds are shown without one.
  const QMessageBox::Icon icon =
      message.kind == base::MessageKind::kStop ? QMessageBox::Critical : QMessageBox::NoIcon;
  QMessageBox box(icon, QString::fromStdString(message.title), QString::fromStdString(message.text),
                  QMessageBox::Ok, parent);
  // Messages quote file names, which may hold what the box would take for markup.
  box.setTextFormat(Qt::PlainText);
  box.exec();
}

// Builds on AskSaveFile, so an implementation that answers only that question still serves this
// one. The empty filter matters later: SaveTargetOf then adds no extension and accepts only the
// formats offered without PNG.
std::optional<SaveChoice> UserDialogs::AskSaveImage(QWidget* parent, const QString& folder) {
  const std::optional<QString> path = AskSaveFile(parent, folder);
  if (!path) return std::nullopt;
  return SaveChoice{*path, std::nullopt};
}

std::optional<QString> UserDialogs::AskGameFolder(QWidget* /*parent*/, const QString& /*start*/) {
  return std::nullopt;
}

std::optional<QString> UserDialogs::AskExportedCreature(QWidget* /*parent*/,
                                                        const QString& /*start*/) {
  return std::nullopt;
}

std::optional<create::RegionBreedChoice> UserDialogs::AskRegionBreeds(
    QWidget* /*parent*/, const create::RegionBreedChoice& /*start*/) {
  return std::nullopt;
}

std::optional<ExportOptions> UserDialogs::AskExport(QWidget* /*parent*/,
                                                    const ExportOptions& /*start*/) {
  return std::nullopt;
}

std::optional<CreatureChoice> UserDialogs::AskCreature(QWidget* /*parent*/,
                                                       const create::Inventory& /*inventory*/) {
  return std::nullopt;
}

// Cancel is the one answer that neither saves nor throws away the changes, so an implementation
// without this question loses nothing.
UnsavedAnswer UserDialogs::AskUnsavedJoints(QWidget* /*parent*/, const QString& /*question*/) {
  return UnsavedAnswer::kCancel;
}

// Without anyone to ask, the answer is no, so files are not written over on a default.
bool UserDialogs::AskWriteChangedFiles(QWidget* /*parent*/, const QString& /*question*/) {
  return false;
}

std::optional<std::vector<int>> UserDialogs::AskCopyToPoses(
    QWidget* /*parent*/, const QString& /*point*/, const std::vector<PoseLineChoice>& /*choices*/) {
  return std::nullopt;
}

UnsavedAnswer DialogUserDialogs::AskUnsavedJoints(QWidget* parent, const QString& question) {
  QMessageBox box(QMessageBox::Warning, QObject::tr("Unsaved joint changes"), question,
                  QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel, parent);
  box.setTextFormat(Qt::PlainText);
  box.setDefaultButton(QMessageBox::Save);
  switch (box.exec()) {
    case QMessageBox::Save:
      return UnsavedAnswer::kSave;
    case QMessageBox::Discard:
      return UnsavedAnswer::kDiscard;
    // Cancel, Escape and closing the box all end here, so dismissing the question never counts as
    // discarding.
    default:
      return UnsavedAnswer::kCancel;
  }
}

bool DialogUserDialogs::AskWriteChangedFiles(QWidget* parent, const QString& question) {
  QMessageBox box(QMessageBox::Warning, QObject::tr("Changed on disk"), question,
                  QMessageBox::Yes | QMessageBox::No, parent);
  box.setTextFormat(Qt::PlainText);
  // Return presses the default button, so a hasty key press declines the write instead of
  // confirming it.
  box.setDefaultButton(QMessageBox::No);
  return box.exec() == QMessageBox::Yes;
}

// An accepted dialog with nothing ticked returns an empty vector, which is not the same as the
// nullopt of a cancelled one.
std::optional<std::vector<int>> DialogUserDialogs::AskCopyToPoses(
    QWidget* parent, const QString& point, const std::vector<PoseLineChoice>& choices) {
  CopyToPosesDialog dialog(parent, point, choices);
  if (dialog.exec() != QDialog::Accepted) return std::nullopt;
  return dialog.Chosen();
}

std::optional<SaveChoice> DialogUserDialogs::AskSaveImage(QWidget* parent, const QString& folder) {
  SaveFileDialog dialog(parent, folder, SaveFileDialog::Filters::kWithPng);
  if (dialog.exec() != QDialog::Accepted) return std::nullopt;
  const QStringList chosen = dialog.selectedFiles();
  if (chosen.isEmpty() || chosen.first().isEmpty()) return std::nullopt;
  // The selected type travels with the path because SaveTargetOf needs it to complete a name
  // without a dot and to allow every offered format.
  return SaveChoice{chosen.first(), dialog.SelectedFilter()};
}

std::optional<QString> DialogUserDialogs::AskGameFolder(QWidget* parent, const QString& start) {
  const QString folder = QFileDialog::getExistingDirectory(
      parent, QObject::tr("Open Game Folder"), start,
      QFileDialog::ShowDirsOnly | QFileDialog::DontUseNativeDialog);
  // Qt returns an empty string when the user cancels. A real path comes with forward slashes and
  // is converted to the platform's separators for display.
  if (folder.isEmpty()) return std::nullopt;
  return QDir::toNativeSeparators(folder);
}

std::optional<QString> DialogUserDialogs::AskExportedCreature(QWidget* parent,
                                                              const QString& start) {
  const QString file = QFileDialog::getOpenFileName(
      parent, QObject::tr("Open Exported Creature"), start,
      QObject::tr("Exported creatures (*.exp *.EXP *.Exp);;All files (*)"), nullptr,
      QFileDialog::DontUseNativeDialog);
  if (file.isEmpty()) return std::nullopt;
  return QDir::toNativeSeparators(file);
}

std::optional<create::RegionBreedChoice> DialogUserDialogs::AskRegionBreeds(
    QWidget* parent, const create::RegionBreedChoice& start) {
  RegionBreedsDialog dialog(parent, start);
  if (dialog.exec() != QDialog::Accepted) return std::nullopt;
  return dialog.Chosen();
}

std::optional<ExportOptions> DialogUserDialogs::AskExport(QWidget* parent,
                                                          const ExportOptions& start) {
  ExportDialog dialog(parent, start);
  if (dialog.exec() != QDialog::Accepted) return std::nullopt;
  return dialog.Options();
}

std::optional<CreatureChoice> DialogUserDialogs::AskCreature(QWidget* parent,
                                                             const create::Inventory& inventory) {
  CreaturePicker picker(parent, inventory);
  if (picker.exec() != QDialog::Accepted) return std::nullopt;
  return picker.Chosen();
}

// The dialog without PNG: only the path is returned, and the selected file type is dropped, so the
// format has to follow from the name.
std::optional<QString> DialogUserDialogs::AskSaveFile(QWidget* parent, const QString& folder) {
  SaveFileDialog dialog(parent, folder);
  if (dialog.exec() != QDialog::Accepted) return std::nullopt;
  const QStringList chosen = dialog.selectedFiles();
  if (chosen.isEmpty() || chosen.first().isEmpty()) return std::nullopt;
  return chosen.first();
}

// The name filters are built from m_formats in the same order, and SelectedFilter relies on that
// to turn a filter's position back into a format. Adding or reordering filters without m_formats
// would make it report the wrong type.
SaveFileDialog::SaveFileDialog(QWidget* parent, const QString& folder, Filters filters)
    : QFileDialog(parent), m_formats(exporter::SaveFormats(filters == Filters::kWithPng)) {
  setAcceptMode(QFileDialog::AcceptSave);
  setFileMode(QFileDialog::AnyFile);
  // The widget dialog, so that the folder rule below holds on every desktop.
  setOption(QFileDialog::DontUseNativeDialog);
  QStringList names;
  for (const exporter::PictureFormat format : m_formats) {
    const std::string_view kind = exporter::FormatInfo(format).fileKind;
    names << QString::fromLatin1(kind.data(), static_cast<qsizetype>(kind.size())) +
                 QStringLiteral(" (*.") + ExtensionOf(format).toUpper() + QLatin1Char(')');
  }
  setNameFilters(names);
  selectNameFilter(nameFilters().first());
  // An empty folder means there is no place to start from, so the process's current directory is
  // used.
  setDirectory(folder.isEmpty() ? QDir::currentPath() : folder);
  if (filters == Filters::kWithPng) {
    // A name typed without an extension gets the chosen file type's, before the dialog asks
    // whether to replace a file of that name.
    setDefaultSuffix(ExtensionOf(SelectedFilter()));
    // The suffix is fixed when it is set, so it has to be set again whenever the user picks
    // another type; otherwise a dotless name would get the extension of the earlier one.
    connect(this, &QFileDialog::filterSelected, this,
            [this] { setDefaultSuffix(ExtensionOf(SelectedFilter())); });
  }
  selectFile(QString());
}

// The second filter, at position 1, gives m_formats[1]. Position 0, and the -1 of a filter text
// that is not found, both give the first format, so m_formats must not be empty.
exporter::PictureFormat SaveFileDialog::SelectedFilter() const {
  const auto position = nameFilters().indexOf(selectedNameFilter());
  return position > 0 && position < static_cast<qsizetype>(m_formats.size())
             ? m_formats[static_cast<std::size_t>(position)]
             : m_formats.front();
}

// Runs when the user confirms. Returning without calling QFileDialog::accept keeps the dialog open
// after the warning, so the name can be corrected.
void SaveFileDialog::accept() {
  const QStringList chosen = selectedFiles();
  if (!chosen.isEmpty()) {
    const QFileInfo file(chosen.first());
    // A name that is itself a directory is passed on, since the base class opens it instead of
    // saving to it. For "missing/pet.bmp" the parent "missing" is tested, and the warning names
    // that folder.
    if (!file.isDir() && !file.absoluteDir().exists()) {
      QMessageBox::warning(this, windowTitle(),
                           tr("%1\nThe folder does not exist.\nCheck the folder name.")
                               .arg(QDir::toNativeSeparators(file.absolutePath())));
      return;
    }
  }
  QFileDialog::accept();
}

}  // namespace limbrig::app
