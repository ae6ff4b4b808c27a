// Trimming and painting one part image of any size, position, pixels and trim colour onto a
// small canvas that already holds a picture.
//
// Input: byte 0 the canvas width and byte 1 its height (modulo 65), then x, y, width and height
// (32-bit little-endian), the trim colour (16-bit little-endian), and the image's pixels, which
// may be fewer or more than width x height.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "figure/compose.h"
#include "figure/model.h"
#include "fuzz/fuzz_check.h"

namespace {

using limbrig::figure::FigureModel;
using limbrig::figure::Pixels;

constexpr std::size_t kSettingsSize = 20;
// Images up to this many pixels are checked against a plain painting of the trimmed image.
constexpr std::int64_t kLargestChecked = std::int64_t{1} << 16;

std::int32_t S32At(const std::uint8_t* at) {
  return static_cast<std::int32_t>(std::uint32_t{at[0]} | std::uint32_t{at[1]} << 8 |
                                   std::uint32_t{at[2]} << 16 | std::uint32_t{at[3]} << 24);
}

struct Settings {
  std::int32_t canvasWidth;
  std::int32_t canvasHeight;
  std::int32_t x, y, width, height;
  int trimColor;
};

Settings SettingsOf(const std::uint8_t* data) {
  return {data[0] % 65,
          data[1] % 65,
          S32At(data + 2),
          S32At(data + 6),
          S32At(data + 10),
          S32At(data + 14),
          static_cast<std::int16_t>(static_cast<std::uint16_t>(data[18] | data[19] << 8))};
}

// Trimming clears some bytes of the trim colour, and nothing else.
void CheckTrim(std::span<const std::uint8_t> image, const Settings& s) {
  Pixels trimmed(image.begin(), image.end());
  limbrig::figure::TrimEdges(trimmed, s.width, s.height, s.trimColor);
  const bool trimmable = s.trimColor > 0 && s.trimColor <= 255;
  for (std::size_t i = 0; i < image.size(); ++i) {
    const bool cleared = trimmable && image[i] == s.trimColor && trimmed[i] == 0;
    LIMBRIG_FUZZ_CHECK(trimmed[i] == image[i] || cleared);
  }
}

// The canvas after painting: every opaque byte of the trimmed image that lands on the canvas,
// the bytes that the string lacks counting as transparent.
Pixels Painted(const FigureModel& before, std::span<const std::uint8_t> image, const Settings& s) {
  const auto w = static_cast<std::int64_t>(s.width);
  const auto h = static_cast<std::int64_t>(s.height);
  Pixels trimmed(static_cast<std::size_t>(w * h), 0);
  std::copy_n(image.begin(), std::min(image.size(), trimmed.size()), trimmed.begin());
  limbrig::figure::TrimEdges(trimmed, s.width, s.height, s.trimColor);

  Pixels canvas = before.PicData;
  for (std::int64_t row = 0; row < h; ++row) {
    for (std::int64_t column = 0; column < w; ++column) {
      const std::uint8_t pixel = trimmed[static_cast<std::size_t>(row * w + column)];
      const std::int64_t cx = s.x + column;
      const std::int64_t cy = s.y + row;
      if (pixel == 0 || cx < 0 || cy < 0 || cx >= s.canvasWidth || cy >= s.canvasHeight) continue;
      canvas[static_cast<std::size_t>(cy * s.canvasWidth + cx)] = pixel;
    }
  }
  return canvas;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < kSettingsSize) return 0;
  const Settings s = SettingsOf(data);
  const std::span<const std::uint8_t> image(data + kSettingsSize, size - kSettingsSize);
  CheckTrim(image, s);

  // An earlier part's picture, with no transparent byte, so that every change shows.
  FigureModel model;
  model.PicWidth = s.canvasWidth;
  model.PicHeight = s.canvasHeight;
  model.PicData.resize(static_cast<std::size_t>(s.canvasWidth * s.canvasHeight));
  for (std::size_t i = 0; i < model.PicData.size(); ++i) {
    model.PicData[i] = static_cast<std::uint8_t>(1 + i % 251);
  }
  const FigureModel before = model;

  limbrig::figure::PlacePart(model, s.x, s.y, s.width, s.height, image, s.trimColor);
  LIMBRIG_FUZZ_CHECK(model.PicData.size() == before.PicData.size());
  const bool checkable =
      s.width > 0 && s.height > 0 && std::int64_t{s.width} * s.height <= kLargestChecked;
  if (s.width <= 0 || s.height <= 0) LIMBRIG_FUZZ_CHECK(model.PicData == before.PicData);
  if (checkable) LIMBRIG_FUZZ_CHECK(model.PicData == Painted(before, image, s));
  return 0;
}
