/*
 * Settles a save's path first and reads the format from the finished name afterwards, so an
 * extension the user typed wins over the selected file type.
 */
#include "app/save_naming.h"

#include <QFileInfo>

namespace limbrig::app {

QString ExtensionOf(exporter::PictureFormat format) {
  const std::string_view extension = exporter::FormatInfo(format).extension;
  return QString::fromLatin1(extension.data(), static_cast<qsizetype>(extension.size()));
}

std::optional<SaveTarget> SaveTargetOf(const SaveChoice& choice) {
  SaveTarget target{choice.path, exporter::PictureFormat::kBmp};
  const QString title = QFileInfo(choice.path).fileName();
  // A dotless "pet" gains the chosen type's extension, while "pet.bmp" stays as typed; an empty
  // name is left alone.
  if (choice.filter && !title.isEmpty() && !title.contains(QLatin1Char('.'))) {
    target.path += QLatin1Char('.') + ExtensionOf(*choice.filter);
  }
  const std::string named = QFileInfo(target.path).fileName().toStdString();
  const auto format =
      exporter::SaveFormatOfTitle(named, exporter::SaveFormats(choice.filter.has_value()));
  if (!format) return std::nullopt;
  target.format = *format;
  return target;
}

}  // namespace limbrig::app
