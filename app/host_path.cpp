#include "app/host_path.h"

#include <QByteArray>
#include <QDir>
#include <optional>
#include <system_error>

#include "base/path_text.h"

namespace limbrig::app {

namespace {

constexpr char16_t kEscapedByte = 0xDC00;  // + a byte of 0x80 to 0xFF

// The length of the valid UTF-8 sequence at `at`, or 0.
std::size_t Utf8Length(std::string_view text, std::size_t at) {
  const auto lead = static_cast<unsigned char>(text[at]);
  std::size_t length = 0;
  char32_t point = 0;
  if (lead < 0x80) return 1;
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
    point = lead & 0x1F;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    point = lead & 0x0F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    point = lead & 0x07;
  } else {
    return 0;
  }
  if (text.size() - at < length) return 0;
  for (std::size_t i = 1; i < length; ++i) {
    const auto next = static_cast<unsigned char>(text[at + i]);
    if ((next & 0xC0) != 0x80) return 0;
    point = (point << 6) | (next & 0x3F);
  }
  const char32_t smallest = length == 3 ? 0x800 : length == 4 ? 0x10000 : 0x80;
  if (point < smallest || (point >= 0xD800 && point <= 0xDFFF)) return 0;
  return point <= 0x10FFFF ? length : 0;
}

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
    const std::size_t length = Utf8Length(bytes, i);
    if (length > 0) {
      i += length;
      continue;
    }
    flush(i);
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
  fs::path recovered = decoded.startsWith(QLatin1Char('/')) ? fs::path("/") : fs::path();
  for (const QString& name : decoded.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
    std::optional<fs::path> only;
    bool several = false;
    std::error_code error;
    if (name.contains(QChar::ReplacementCharacter)) {
      const fs::path folder = recovered.empty() ? fs::path(".") : recovered;
      for (const fs::directory_entry& entry : fs::directory_iterator(folder, error)) {
        const std::string bytes = entry.path().filename().native();
        if (QString::fromUtf8(bytes.data(), static_cast<qsizetype>(bytes.size())) != name) continue;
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
