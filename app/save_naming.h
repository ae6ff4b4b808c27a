#pragma once

#include <QString>
#include <optional>

namespace limbrig::app {

// The formats the window's Save writes.
enum class SaveImageFormat { kBmp, kSpr, kPng };

// The filters of the save dialog, in the order it lists them.
enum class SaveFilter { kBmp = 0, kSpr = 1, kPng = 2 };

// What the user chose in the save dialog: the full path as typed, and the filter entry that
// was selected when the dialog offers PNG (nothing for the bitmap and sprite dialog alone).
struct SaveChoice {
  QString path;
  std::optional<SaveFilter> filter;
};

// The file the Save command writes and in which format, or nothing when the name's extension
// is refused. The extension is everything after the first dot of the file's name, in any case.
// With a filter chosen, a name without a dot gets the filter's extension, as desktop tools do,
// and PNG is accepted too; without one, only BMP and SPR are.
struct SaveTarget {
  QString path;
  SaveImageFormat format = SaveImageFormat::kBmp;
};
std::optional<SaveTarget> SaveTargetOf(const SaveChoice& choice);

}  // namespace limbrig::app
