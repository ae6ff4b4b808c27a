/*
 * Moves file paths between the window's QString, the file system's path and plain bytes. On
 * Windows it goes through wide strings and native separators. Elsewhere PathText turns bytes into
 * text, with one code unit for each byte outside valid UTF-8, and HostPath goes back to bytes
 * through PathBytes; CorePath builds on HostPath, LocalPathOf on PathText and RecoveredPath on
 * both.
 */
#include "app/host_path.h"

#include <QByteArray>
#include <QDir>
#include <optional>
#include <system_error>

#include "base/path_text.h"
#include "base/utf8.h"

namespace limbrig::app {

namespace {

constexpr char16_t kEscapedByte = 0xDC00;  // + a byte of 0x80 to 0xFF

#ifndef _WIN32
std::string PathBytes(const QString& path) {
  std::string bytes;
  qsizetype start = 0;  // of the text not yet turned into bytes
  const auto flush = [&](qsizetype end) {
    bytes += path.mid(start, end - start).toUtf8().toStdString();
  };
  for (qsizetype i = 0; i < path.size(); ++i) {
    const char16_t unit = path[i].unicode();
    if (unit < kEscapedByte + 0x80 || unit > kEscapedByte + 0xFF) continue;
    flush(i);
    bytes += static_cast<char>(unit - kEscapedByte);
    start = i + 1;
  }
  flush(path.size());
  return bytes;
}
#endif

}  // namespace

QString PathText(std::string_view bytes) {
  QString text;
  std::size_t start = 0;  // of the valid UTF-8 not yet added
  const auto flush = [&](std::size_t end) {
    text += QString::fromUtf8(bytes.data() + start, static_cast<qsizetype>(end - start));
  };
  for (std::size_t i = 0; i < bytes.size();) {
    // A length of 0 means that no valid sequence starts at i: that one byte is escaped and the
    // next is tested afresh.
    const std::size_t length = base::Utf8SequenceLength(bytes, i);
    if (length > 0) {
      i += length;
      continue;
    }
    flush(i);
    // The byte 0xE9 becomes U+DCE9. Where char is signed, leaving out the cast to unsigned char
    // would make it -23 and give 0xDBE9.
    text += QChar(static_cast<char16_t>(kEscapedByte + static_cast<unsigned char>(bytes[i])));
    start = ++i;
  }
  flush(bytes.size());
  return text;
}

std::filesystem::path HostPath(const QString& path) {
#ifdef _WIN32
  // With backslashes, as messages about the file quote it.
  return std::filesystem::path(QDir::toNativeSeparators(path).toStdWString());
#else
  return std::filesystem::path(PathBytes(path));
#endif
}

QString ShownPath(const std::filesystem::path& path) {
#ifdef _WIN32
  return QDir::toNativeSeparators(QString::fromStdWString(path.wstring()));
#else
  return QDir::toNativeSeparators(PathText(path.native()));
#endif
}

std::string CorePath(const QString& path) { return base::Utf8FromPath(HostPath(path)); }

QString LocalPathOf(const QUrl& url) {
#ifdef _WIN32
  return QDir::toNativeSeparators(url.toLocalFile());
#else
  // The encoded path keeps the bytes that are no UTF-8 as %XX escapes.
  const QByteArray bytes = QByteArray::fromPercentEncoding(url.path(QUrl::FullyEncoded).toLatin1());
  return PathText(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
#endif
}

QString RecoveredPath(const QString& decoded) {
#ifdef _WIN32
  return decoded;
#else
  if (!decoded.contains(QChar::ReplacementCharacter)) return decoded;
  namespace fs = std::filesystem;
  // The split drops the empty part before a leading slash, so the root is set here; otherwise
  // "/a/b" would come out relative.
  fs::path recovered = decoded.startsWith(QLatin1Char('/')) ? fs::path("/") : fs::path();
  for (const QString& name : decoded.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
    std::optional<fs::path> only;
    bool several = false;
    std::error_code error;
    if (name.contains(QChar::ReplacementCharacter)) {
      const fs::path folder = recovered.empty() ? fs::path(".") : recovered;
      // A folder that cannot be opened sets error and gives an empty range, so the name stays as
      // Qt decoded it.
      for (const fs::directory_entry& entry : fs::directory_iterator(folder, error)) {
        const std::string bytes = entry.path().filename().native();
        if (QString::fromUtf8(bytes.data(), static_cast<qsizetype>(bytes.size())) != name) continue;
        // Once true this stays true, since only is not emptied within the loop: names that differ
        // just in a bad byte decode alike, and then none is taken.
        several = only.has_value();
        only = entry.path().filename();
      }
    }
    recovered /= only && !several ? *only : HostPath(name);
  }
  return PathText(recovered.native());
#endif
}

}  // namespace limbrig::app
