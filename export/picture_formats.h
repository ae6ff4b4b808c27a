#pragma once

// The kinds of picture file Limbrig writes, each with what it can hold and who writes it, in one
// table that the renderer, the window's Save and Export, and the help text all read.

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "base/message.h"
#include "export/image_files.h"

namespace limbrig::exporter {

enum class PictureFormat { kBmp, kSpr, kPng, kGif };

struct PictureFormatInfo {
  PictureFormat format;
  std::string_view name;       // how messages name it: "BMP"
  std::string_view extension;  // a file name's extension and the word --format takes: "bmp"
  std::string_view fileKind;   // a file dialog's name for it: "Windows Bitmap"
  std::string_view about;      // what the file is, for the help text
  // It holds several frames of one size: a sprite file, as the game keeps a part's poses, or
  // an animation.
  bool severalFrames;
  bool animates;            // its frames are shown in turn, an animation
  bool savedByClassicSave;  // the Save command writes it, chosen by the name's extension alone
  bool offeredBySave;       // the Save dialog offers it as a file type
};

// In the order the Save dialog lists its file types.
inline constexpr std::array<PictureFormatInfo, 4> kPictureFormats{{
    {PictureFormat::kBmp, "BMP", "bmp", "Windows Bitmap",
     "a Windows bitmap, byte for byte what the window's Save writes", false, false, true, true},
    {PictureFormat::kSpr, "SPR", "spr", "Creatures Sprite",
     "a one-image sprite file in the game's own layout", true, false, true, true},
    {PictureFormat::kPng, "PNG", "png", "PNG Image",
     "an 8-bit indexed PNG with the game palette; palette index 0 is transparent", false, false,
     false, true},
    {PictureFormat::kGif, "GIF", "gif", "GIF Image",
     "a GIF with the game palette as its colour table; palette index 0 is transparent", true, true,
     false, false},
}};

const PictureFormatInfo& FormatInfo(PictureFormat format);

// The format whose extension is `word`, in any letter case.
std::optional<PictureFormat> FormatOfExtension(std::string_view word);

// Every format in table order, `first` (when given) moved to the front.
std::vector<PictureFormat> AllFormats(std::optional<PictureFormat> first = std::nullopt);

// The formats the Save command writes: by their extension alone, or those its dialog offers.
std::vector<PictureFormat> SaveFormats(bool offeredByTheDialog);

// The extensions of `formats` as a message lists choices, each after `dot`: "png, bmp, spr or
// gif", ".BMP or .SPR" when upper-cased.
std::string ExtensionChoices(std::span<const PictureFormat> formats, std::string_view dot = "",
                             bool upperCase = false);

// The Save command's format from a file's name: everything after its first dot, in any letter
// case, must be the extension of one of `formats`.
std::optional<PictureFormat> SaveFormatOfTitle(std::string_view title,
                                               std::span<const PictureFormat> formats);

// The message for a name whose extension the classic Save does not write.
base::Message ExtensionMessage();

// One picture of width x height as `format`'s file: a bitmap with the classic headers and the
// game palette, a one-frame sprite file, a PNG or a GIF. A canvas with nothing to show keeps
// its sizes in a bitmap's or sprite file's header and is one transparent pixel in a PNG or GIF,
// which have no room for nothing. Empty when the encoder fails.
Bytes EncodePicture(PictureFormat format, std::int32_t width, std::int32_t height,
                    std::span<const std::uint8_t> pixels);

// Frames of one size as a format that holds several: a sprite file, or an animated GIF showing
// each for `frameMilliseconds`. Empty for a format of one frame, or when the encoder fails.
Bytes EncodeFrames(PictureFormat format, std::int32_t width, std::int32_t height,
                   std::span<const std::span<const std::uint8_t>> frames, int frameMilliseconds);

}  // namespace limbrig::exporter
