#include "app/user_dialogs.h"

#include <QDir>
#include <QFileInfo>
#include <QMessageBox>

namespace limbrig::app {

void DialogUserDialogs::ShowMessage(QWidget* parent, const figure::Message& message) {
  const QMessageBox::Icon icon =
      message.kind == figure::MessageKind::kStop ? QMessageBox::Critical : QMessageBox::NoIcon;
  QMessageBox box(icon, QString::fromStdString(message.title), QString::fromStdString(message.text),
                  QMessageBox::Ok, parent);
  box.exec();
}

std::optional<QString> DialogUserDialogs::AskSaveFile(QWidget* parent, const QString& folder) {
  SaveFileDialog dialog(parent, folder);
  if (dialog.exec() != QDialog::Accepted) return std::nullopt;
  const QStringList chosen = dialog.selectedFiles();
  if (chosen.isEmpty() || chosen.first().isEmpty()) return std::nullopt;
  return chosen.first();
}

SaveFileDialog::SaveFileDialog(QWidget* parent, const QString& folder) : QFileDialog(parent) {
  setAcceptMode(QFileDialog::AcceptSave);
  setFileMode(QFileDialog::AnyFile);
  // The widget dialog, so that the folder rule below holds on every desktop.
  setOption(QFileDialog::DontUseNativeDialog);
  setNameFilters(
      {QStringLiteral("Windows Bitmap (*.BMP)"), QStringLiteral("Creatures Sprite (*.SPR)")});
  selectNameFilter(nameFilters().first());
  setDirectory(folder.isEmpty() ? QDir::currentPath() : folder);
  selectFile(QString());
}

void SaveFileDialog::accept() {
  const QStringList chosen = selectedFiles();
  if (!chosen.isEmpty()) {
    const QFileInfo file(chosen.first());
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
