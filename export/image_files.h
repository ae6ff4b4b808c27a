#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "export/palette.h"

namespace limbrig::exporter {

using Bytes = std::vector<std::uint8_t>;

// The 14-byte bitmap file header, as it is written to the file.
struct BmpFileHeader {
  std::uint32_t bfSize = 0;
  std::uint32_t bfReserved = 0;
  std::uint32_t bfOffBits = 0;
};

// The 40-byte bitmap information header and the 256-entry colour table that follows it.
struct BmpInfo {
  std::uint32_t biSize = 0;
  std::int32_t biWidth = 0;
  std::int32_t biHeight = 0;
  std::uint16_t biPlanes = 0;
  std::uint16_t biBitCount = 0;
  std::uint32_t biCompression = 0;
  std::uint32_t biSizeImage = 0;
  std::int32_t biXPelsPerMeter = 0;
  std::int32_t biYPelsPerMeter = 0;
  std::uint32_t biClrUsed = 0;
  std::uint32_t biClrImportant = 0;
  PaletteQuadTable colors{};
};

struct BitmapHeaders {
  BmpFileHeader file;
  BmpInfo info;
};

inline constexpr std::uint32_t kBmpPixelOffset = 1078;

// The headers' constant fields, with the palette as colour table; the size fields stay 0.
BitmapHeaders InitBitmapHeaders(const PaletteQuadTable& paletteQuads);

// The rows of `pixels` (each `width` bytes, width > 0) in reverse order; a shorter last piece
// comes first.
Bytes ReverseRows(std::span<const std::uint8_t> pixels, std::size_t width);

// A bitmap file: headers with the canvas size filled in, the colour table, rows bottom-up.
Bytes EncodeBmp(BitmapHeaders& headers, std::int32_t width, std::int32_t height,
                std::span<const std::uint8_t> pixels);

// A one-frame sprite file: count 1, offset 10, width, height, rows top-down.
Bytes EncodeSpr(std::int32_t width, std::int32_t height, std::span<const std::uint8_t> pixels);

// A sprite file of several frames, all width x height, in the game's layout: the frame count,
// one entry (data offset, width, height) per frame, then the frames' pixels one after the
// other in frame order, rows top-down. Empty when there are no frames, more than a 16-bit count
// holds, or a frame is short of pixels.
Bytes EncodeSprFrames(std::int32_t width, std::int32_t height,
                      std::span<const std::span<const std::uint8_t>> frames);

// An 8-bit indexed PNG with the palette, index 0 fully transparent. Empty on failure.
Bytes EncodePng(const PaletteColorTable& colors, std::int32_t width, std::int32_t height,
                std::span<const std::uint8_t> pixels);

}  // namespace limbrig::exporter
