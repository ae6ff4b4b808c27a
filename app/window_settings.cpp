/*
 * Copies WindowSettings to and from QSettings under one set of keys that both directions share.
 * The optional values keep "never stored" apart from a stored zero or false: a missing key reads
 * as unset, and an unset value is not written. The folders and the recent list have no such state,
 * so a missing key reads as empty and they are written every time.
 */
#include "app/window_settings.h"

#include <QSettings>

namespace limbrig::app {

namespace {

// A changed key no longer finds what earlier runs stored under the old one. The slash in the later
// keys puts them in a settings group.
constexpr char kGamePathKey[] = "GamePath";
constexpr char kFemaleKey[] = "Female";
constexpr char kSpeciesKey[] = "Species";
constexpr char kAgeKey[] = "Age";
constexpr char kUpdateKey[] = "UpdateImage";
constexpr char kSaveFolderKey[] = "SaveFolder";
constexpr char kExportFolderKey[] = "ExportFolder";
constexpr char kRecentKey[] = "RecentGameFolders";
constexpr char kZoomGeometryKey[] = "Zoom/Geometry";
constexpr char kZoomScaleKey[] = "Zoom/Scale";
constexpr char kZoomOpenKey[] = "Zoom/Open";
constexpr char kJointGeometryKey[] = "JointEditor/Geometry";
constexpr char kJointScaleKey[] = "JointEditor/Scale";

// The key is looked up first because value() on a missing key would convert to 0, false or an
// empty string, which looks like a stored value. A stored value that cannot be converted still
// yields that default, not nullopt.
template <typename Value>
std::optional<Value> Stored(const QSettings& settings, const char* key) {
  if (!settings.contains(QLatin1String(key))) return std::nullopt;
  return settings.value(QLatin1String(key)).value<Value>();
}

// An unset value leaves its key alone, so whatever was stored before stays.
template <typename Value>
void Write(QSettings& settings, const char* key, const std::optional<Value>& value) {
  if (value) settings.setValue(QLatin1String(key), *value);
}

}  // namespace

WindowSettings ReadWindowSettings(const QSettings& settings) {
  WindowSettings values;
  values.gamePath = Stored<QString>(settings, kGamePathKey);
  values.female = Stored<bool>(settings, kFemaleKey);
  values.species = Stored<int>(settings, kSpeciesKey);
  values.age = Stored<int>(settings, kAgeKey);
  values.updateImage = Stored<bool>(settings, kUpdateKey);
  values.saveFolder = settings.value(QLatin1String(kSaveFolderKey)).toString();
  values.exportFolder = settings.value(QLatin1String(kExportFolderKey)).toString();
  values.recentFolders = settings.value(QLatin1String(kRecentKey)).toStringList();
  // Either key is enough to count as stored; the absent ones then read as empty bytes, 0 or false.
  // The scale is passed on without a range check.
  if (settings.contains(QLatin1String(kZoomGeometryKey)) ||
      settings.contains(QLatin1String(kZoomScaleKey))) {
    values.zoom =
        WindowSettings::Zoom{settings.value(QLatin1String(kZoomGeometryKey)).toByteArray(),
                             settings.value(QLatin1String(kZoomScaleKey)).toInt(),
                             settings.value(QLatin1String(kZoomOpenKey)).toBool()};
  }
  if (settings.contains(QLatin1String(kJointGeometryKey)) ||
      settings.contains(QLatin1String(kJointScaleKey))) {
    values.jointEditor =
        WindowSettings::JointEditor{settings.value(QLatin1String(kJointGeometryKey)).toByteArray(),
                                    settings.value(QLatin1String(kJointScaleKey)).toInt()};
  }
  return values;
}

void WriteWindowSettings(const WindowSettings& values, QSettings& settings) {
  Write(settings, kGamePathKey, values.gamePath);
  Write(settings, kFemaleKey, values.female);
  Write(settings, kSpeciesKey, values.species);
  Write(settings, kAgeKey, values.age);
  Write(settings, kUpdateKey, values.updateImage);
  // Written even when empty, so an emptied folder or list replaces the stored one.
  settings.setValue(QLatin1String(kSaveFolderKey), values.saveFolder);
  settings.setValue(QLatin1String(kExportFolderKey), values.exportFolder);
  settings.setValue(QLatin1String(kRecentKey), values.recentFolders);
  if (values.zoom) {
    settings.setValue(QLatin1String(kZoomGeometryKey), values.zoom->geometry);
    settings.setValue(QLatin1String(kZoomScaleKey), values.zoom->scale);
    settings.setValue(QLatin1String(kZoomOpenKey), values.zoom->open);
  }
  if (values.jointEditor) {
    settings.setValue(QLatin1String(kJointGeometryKey), values.jointEditor->geometry);
    settings.setValue(QLatin1String(kJointScaleKey), values.jointEditor->scale);
  }
  // Without this the changes would wait for the event loop or the destructor of the settings
  // object.
  settings.sync();
}

}  // namespace limbrig::app
