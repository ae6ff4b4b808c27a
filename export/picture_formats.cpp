/*
 * Answers questions about the picture formats from the kPictureFormats table and sends pixels to
 * the encoder of the chosen format. Names are matched to formats by extension without regard to
 * case, and lists of formats keep the table's order. EncodePicture and EncodeFrames choose by
 * switch instead, so a new format needs a table row and a case in them. Failure shows as an empty
 * optional or empty bytes.
 */
#include "export/picture_formats.h"

#include <algorithm>

#include "export/gif_file.h"
#include "export/palette.h"

namespace limbrig::exporter {

namespace {

// Changes ASCII letters only, so the result does not depend on the locale.
char Upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

bool SameLetters(std::string_view a, std::string_view b) {
  // The sizes are compared first because std::equal reads as many characters from `b` as `a` has.
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(),
                                            [](char x, char y) { return Upper(x) == Upper(y); });
}

}  // namespace

// The reference points into the constant table, so it stays valid for the whole run. A format
// without a row gets the first row.
const PictureFormatInfo& FormatInfo(PictureFormat format) {
  for (const PictureFormatInfo& info : kPictureFormats) {
    if (info.format == format) return info;
  }
  return kPictureFormats.front();
}

// The word comes without a dot: "Png" matches, ".png" does not.
std::optional<PictureFormat> FormatOfExtension(std::string_view word) {
  for (const PictureFormatInfo& info : kPictureFormats) {
    if (SameLetters(word, info.extension)) return info.format;
  }
  return std::nullopt;
}

std::vector<PictureFormat> AllFormats(std::optional<PictureFormat> first) {
  std::vector<PictureFormat> formats;
  if (first) formats.push_back(*first);
  for (const PictureFormatInfo& info : kPictureFormats) {
    // An empty `first` differs from every format, so nothing is skipped then. With kPng the result
    // is PNG, BMP, SPR, GIF.
    if (info.format != first) formats.push_back(info.format);
  }
  return formats;
}

std::vector<PictureFormat> SaveFormats(bool offeredByTheDialog) {
  std::vector<PictureFormat> formats;
  for (const PictureFormatInfo& info : kPictureFormats) {
    // With the present table, true gives BMP, SPR and PNG, and false gives BMP and SPR.
    if (offeredByTheDialog ? info.offeredBySave : info.savedByClassicSave) {
      formats.push_back(info.format);
    }
  }
  return formats;
}

std::string ExtensionChoices(std::span<const PictureFormat> formats, std::string_view dot,
                             bool upperCase) {
  std::vector<std::string> extensions;
  for (const PictureFormat format : formats) {
    std::string extension(dot);
    for (char c : FormatInfo(format).extension) extension += upperCase ? Upper(c) : c;
    extensions.push_back(std::move(extension));
  }
  return base::ListOfChoices(extensions);
}

std::optional<PictureFormat> SaveFormatOfTitle(std::string_view title,
                                               std::span<const PictureFormat> formats) {
  // Searching for the first dot makes "a.b.bmp" fail, as "b.bmp" is no extension, while "a.BMP"
  // gives kBmp. "a." leaves an empty word, which matches nothing.
  const std::size_t dot = title.find('.');
  if (dot == std::string_view::npos) return std::nullopt;
  const std::optional<PictureFormat> format = FormatOfExtension(title.substr(dot + 1));
  // A known extension is not enough: "a.gif" is refused when `formats` lacks kGif.
  if (!format || std::find(formats.begin(), formats.end(), *format) == formats.end()) {
    return std::nullopt;
  }
  return format;
}

base::Message ExtensionMessage() {
  // Built from the table, so the message names just what the classic Save accepts.
  return {
      "You must choose " + ExtensionChoices(SaveFormats(false), ".", true) + " as an extension.",
      "Limbrig", base::MessageKind::kPlain};
}

Bytes EncodePicture(PictureFormat format, std::int32_t width, std::int32_t height,
                    std::span<const std::uint8_t> pixels) {
  switch (format) {
    case PictureFormat::kBmp: {
      // The constant header fields never change; the size fields are filled per picture.
      static const BitmapHeaders kHeaders = InitBitmapHeaders(BuildPalette());
      // A copy for each call, since EncodeBmp writes the sizes into the headers it gets and the
      // static set is shared.
      BitmapHeaders headers = kHeaders;
      return EncodeBmp(headers, width, height, pixels);
    }
    case PictureFormat::kSpr:
      return EncodeSpr(width, height, pixels);
    case PictureFormat::kPng:
      return EncodePng(PaletteColors(), width, height, pixels);
    case PictureFormat::kGif:
      return EncodeGif(PaletteColors(), width, height, pixels);
  }
  return {};
}

Bytes EncodeFrames(PictureFormat format, std::int32_t width, std::int32_t height,
                   std::span<const std::span<const std::uint8_t>> frames, int frameMilliseconds) {
  switch (format) {
    case PictureFormat::kSpr:
      return EncodeSprFrames(width, height, frames);
    case PictureFormat::kGif:
      // GifDelayOf keeps the delay within the range that EncodeAnimatedGif accepts, so a frame
      // time of 0 does not make it fail.
      return EncodeAnimatedGif(PaletteColors(), width, height, frames,
                               GifDelayOf(frameMilliseconds));
    // Listed without a default label, so that a compiler can warn when a new format is not
    // handled.
    case PictureFormat::kBmp:
    case PictureFormat::kPng:
      break;
  }
  return {};
}

}  // namespace limbrig::exporter
