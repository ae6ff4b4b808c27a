#include "app/host_path.h"

#include <QDir>
#include <QFile>

namespace limbrig::app {

std::filesystem::path HostPath(const QString& path) {
#ifdef _WIN32
  // With backslashes, as messages about the file quote it.
  return std::filesystem::path(QDir::toNativeSeparators(path).toStdWString());
#else
  return std::filesystem::path(QFile::encodeName(path).toStdString());
#endif
}

QString ShownPath(const std::filesystem::path& path) {
#ifdef _WIN32
  return QDir::toNativeSeparators(QString::fromStdWString(path.wstring()));
#else
  return QDir::toNativeSeparators(QFile::decodeName(path.string().c_str()));
#endif
}

}  // namespace limbrig::app
