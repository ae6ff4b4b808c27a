#pragma once

// Pixel grids written the way they look, for assertions on part images and canvases:
//   EXPECT_THAT(Picture(pixels, 4), ElementsAre("....",
//                                               ".77.",
//                                               "...."));
// Index 0 shows as ".", 1 to 9 as their digits, 10 to 35 as "a" to "z", anything else as "#".

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace limbrig::testsupport {

inline char PictureChar(std::uint8_t value) {
  if (value == 0) return '.';
  if (value < 10) return static_cast<char>('0' + value);
  if (value < 36) return static_cast<char>('a' + (value - 10));
  return '#';
}

// The rows of `pixels`, `width` bytes each, one character per pixel.
inline std::vector<std::string> Picture(std::span<const std::uint8_t> pixels, std::size_t width) {
  std::vector<std::string> rows;
  for (std::size_t start = 0; width > 0 && start < pixels.size(); start += width) {
    std::string row;
    for (std::size_t i = start; i < start + width && i < pixels.size(); ++i) {
      row += PictureChar(pixels[i]);
    }
    rows.push_back(row);
  }
  return rows;
}

// The bytes of a grid written with the characters Picture uses.
inline std::vector<std::uint8_t> PixelsOf(const std::vector<std::string>& rows) {
  std::vector<std::uint8_t> pixels;
  for (const std::string& row : rows) {
    for (char c : row) {
      if (c == '.') {
        pixels.push_back(0);
      } else if (c >= '1' && c <= '9') {
        pixels.push_back(static_cast<std::uint8_t>(c - '0'));
      } else {
        pixels.push_back(static_cast<std::uint8_t>(c - 'a' + 10));
      }
    }
  }
  return pixels;
}

}  // namespace limbrig::testsupport
