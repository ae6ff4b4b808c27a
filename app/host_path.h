#pragma once

#include <QString>
#include <QUrl>
#include <filesystem>
#include <string>
#include <string_view>

namespace limbrig::app {

// The file system's own form of a path: UTF-16 on Windows, its bytes elsewhere. A path the
// window holds keeps every byte of the host's name (see PathText), so a folder whose name is
// not UTF-8 (a Latin-1 "é") is the folder the system named.
std::filesystem::path HostPath(const QString& path);

// A host path as the window shows it, with the platform's separators.
QString ShownPath(const std::filesystem::path& path);

// A host path's bytes as a window's text: UTF-8 as its characters, and each byte that is not
// part of valid UTF-8 as the lone code unit U+DC80 + the byte, which no valid text holds, so
// that HostPath gives the byte back. Such a byte shows as a replacement box.
QString PathText(std::string_view bytes);

// A path of the window's text as the core takes it: UTF-8 on Windows, the host's bytes
// elsewhere.
std::string CorePath(const QString& path);

// The path of a local file's URL from a drop, every byte of it kept.
QString LocalPathOf(const QUrl& url);

// A path that Qt's own dialogs give, whose names Qt decoded as UTF-8 and so lost the bytes that
// are not (each is U+FFFD there): each such name is looked up in its folder and, where one
// entry alone decodes to it, replaced by that entry's name, every byte kept.
QString RecoveredPath(const QString& decoded);

}  // namespace limbrig::app
