#pragma once

#include <QString>
#include <filesystem>

namespace limbrig::app {

// The file system's own form of a path: UTF-16 on Windows, the local 8-bit encoding elsewhere.
std::filesystem::path HostPath(const QString& path);

// A host path as the window shows it, with the platform's separators.
QString ShownPath(const std::filesystem::path& path);

}  // namespace limbrig::app
