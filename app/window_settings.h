#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <optional>

class QSettings;

namespace limbrig::app {

// What the window remembers between runs. A value that was never stored reads as unset, and
// the window keeps its start-up choice for it.
struct WindowSettings {
  struct Zoom {
    QByteArray geometry;  // the zoom window's place and size
    int scale = 0;
    bool open = false;  // it was open when the main window closed
  };

  std::optional<QString> gamePath;
  std::optional<bool> female;
  std::optional<int> species;  // the position in the species list
  std::optional<int> age;      // the age number
  std::optional<bool> updateImage;
  QString saveFolder;    // where the last save went; empty: none yet
  QString exportFolder;  // where the last export went
  QStringList recentFolders;
  std::optional<Zoom> zoom;  // stored once a zoom window has been opened
  // The joint editor's place, size and zoom, stored once it has been opened. It does not open
  // by itself at the next start: it edits a figure, which only a Create draws.
  struct JointEditor {
    QByteArray geometry;
    int scale = 0;
  };
  std::optional<JointEditor> jointEditor;
};

WindowSettings ReadWindowSettings(const QSettings& settings);

// Writes every value that is set, and the file at once.
void WriteWindowSettings(const WindowSettings& values, QSettings& settings);

}  // namespace limbrig::app
