#pragma once

#include <QString>
#include <optional>

#include "export/picture_formats.h"
#include "pictures/picture_export.h"

namespace limbrig::app {

// What File > Export… writes.
enum class ExportKind {
  kPicture,        // the current picture, as PNG
  kPoseSheet,      // every pose side by side, as PNG
  kHeadSheet,      // every head pose side by side, as PNG
  kPoseAnimation,  // every pose in turn, as an animated GIF
  kHeadAnimation,  // every head pose in turn, as an animated GIF
};

struct ExportOptions {
  ExportKind kind = ExportKind::kPicture;
  int scale = 1;    // every pixel as a scale x scale block
  int columns = 0;  // cells per row of a sheet; 0: one row
  // How long an animation shows each frame.
  int frameMilliseconds = pictures::kDefaultFrameMilliseconds;
  QString path;  // the file to write
};

// Whether the kind is written as an animated GIF.
bool IsAnimation(ExportKind kind);

// The format the kind is written in: PNG for pictures and sheets, GIF for animations.
exporter::PictureFormat ExportFormat(ExportKind kind);

// The extension of the kind's format: "png" for pictures and sheets, "gif" for animations.
QString ExportExtension(ExportKind kind);

// The path to write: `path` with the kind's extension added when its name has none. Nothing
// when the name has another extension.
std::optional<QString> ExportPathOf(const ExportOptions& options);

// A creature or breed picked from the game folder's inventory: the controls a Create reads.
// For a creature only the moniker is set: sex, species and age stay as the user chose them.
struct CreatureChoice {
  QString breedOrMoniker;  // the moniker, the breed digit, or an exported creature's path
  bool isMoniker = false;
  bool female = false;
  int species = 0;
  int age = 3;  // the age number
};

}  // namespace limbrig::app
