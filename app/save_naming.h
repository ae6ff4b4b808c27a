#pragma once

#include <QString>
#include <optional>

#include "export/picture_formats.h"

namespace limbrig::app {

// The format's extension as a file's name ends in it: "png".
QString ExtensionOf(exporter::PictureFormat format);

// What the user chose in the save dialog: the full path as typed, and the file type that was
// selected when the dialog offers PNG (nothing for the bitmap and sprite dialog alone).
struct SaveChoice {
  QString path;
  std::optional<exporter::PictureFormat> filter;
};

// The file the Save command writes and in which format, or nothing when the name's extension
// is refused. The extension is everything after the first dot of the file's name, in any case.
// With a file type chosen, a name without a dot gets its extension, as desktop tools do, and
// every format the dialog offers is accepted; without one, only the classic BMP and SPR are.
struct SaveTarget {
  QString path;
  exporter::PictureFormat format = exporter::PictureFormat::kBmp;
};
std::optional<SaveTarget> SaveTargetOf(const SaveChoice& choice);

}  // namespace limbrig::app
