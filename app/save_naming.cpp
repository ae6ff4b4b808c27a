#include "app/save_naming.h"

#include <QFileInfo>

#include "export/image_files.h"

namespace limbrig::app {

namespace {

QString ExtensionOf(SaveFilter filter) {
  switch (filter) {
    case SaveFilter::kBmp:
      return QStringLiteral("bmp");
    case SaveFilter::kSpr:
      return QStringLiteral("spr");
    case SaveFilter::kPng:
      return QStringLiteral("png");
  }
  return {};
}

}  // namespace

std::optional<SaveTarget> SaveTargetOf(const SaveChoice& choice) {
  SaveTarget target{choice.path, SaveImageFormat::kBmp};
  const QString title = QFileInfo(choice.path).fileName();
  if (choice.filter && !title.isEmpty() && !title.contains(QLatin1Char('.'))) {
    target.path += QLatin1Char('.') + ExtensionOf(*choice.filter);
  }
  const QString named = QFileInfo(target.path).fileName();
  if (const auto classic = exporter::SaveFormatOfTitle(named.toStdString())) {
    target.format =
        *classic == exporter::SaveFormat::kBmp ? SaveImageFormat::kBmp : SaveImageFormat::kSpr;
    return target;
  }
  const qsizetype dot = named.indexOf(QLatin1Char('.'));
  if (choice.filter && dot >= 0 && named.mid(dot + 1).compare(u"png", Qt::CaseInsensitive) == 0) {
    target.format = SaveImageFormat::kPng;
    return target;
  }
  return std::nullopt;
}

}  // namespace limbrig::app
