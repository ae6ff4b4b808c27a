/*
 * Writes PNG files with EncodePng and reads them back through libpng's simplified interface, which
 * expands the palette so that colours and transparency can be checked pixel by pixel. The size and
 * the palette facts are noted before the expansion, because they describe the file as stored.
 */
#include <gtest/gtest.h>
#include <png.h>

#include <array>
#include <cstdint>
#include <vector>

#include "export/image_files.h"
#include "export/palette.h"

namespace limbrig::exporter {
namespace {

// ok turns true only when both the header and the pixels were read.
struct DecodedPng {
  bool ok = false;
  png_uint_32 width = 0;
  png_uint_32 height = 0;
  bool indexed = false;
  png_uint_32 colormapEntries = 0;
  std::vector<std::uint8_t> rgba;
};

DecodedPng Decode(const Bytes& file) {
  DecodedPng decoded;
  png_image image{};
  // libpng refuses an image whose version is not set.
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&image, file.data(), file.size())) return decoded;
  decoded.width = image.width;
  decoded.height = image.height;
  // Must be read before the format is overwritten below, or the flag would be lost.
  decoded.indexed = (image.format & PNG_FORMAT_FLAG_COLORMAP) != 0;
  decoded.colormapEntries = image.colormap_entries;
  image.format = PNG_FORMAT_RGBA;
  // PNG_IMAGE_SIZE depends on the format, so RGBA has to be chosen first.
  decoded.rgba.resize(PNG_IMAGE_SIZE(image));
  decoded.ok = png_image_finish_read(&image, nullptr, decoded.rgba.data(), 0, nullptr) != 0;
  return decoded;
}

std::array<std::uint8_t, 4> PixelAt(const DecodedPng& png, std::size_t index) {
  return {png.rgba[4 * index], png.rgba[4 * index + 1], png.rgba[4 * index + 2],
          png.rgba[4 * index + 3]};
}

TEST(EncodePng, IndexedImageWithThePaletteAndIndexZeroTransparent) {
  const Bytes canvas = {0, 11, 165, 255, 1, 2, 3, 0};
  const DecodedPng png = Decode(EncodePng(PaletteColors(), 4, 2, canvas));
  ASSERT_TRUE(png.ok);
  EXPECT_EQ(png.width, 4u);
  EXPECT_EQ(png.height, 2u);
  EXPECT_TRUE(png.indexed);
  EXPECT_EQ(png.colormapEntries, 256u);
  EXPECT_EQ(PixelAt(png, 0)[3], 0) << "index 0 is transparent";
  // Palette colour 0x100808 as red, green, blue, then full opacity.
  EXPECT_EQ(PixelAt(png, 1), (std::array<std::uint8_t, 4>{0x10, 0x08, 0x08, 255}));
  EXPECT_EQ(PixelAt(png, 2), (std::array<std::uint8_t, 4>{0xD0, 0x88, 0x18, 255}));
  EXPECT_EQ(PixelAt(png, 3), (std::array<std::uint8_t, 4>{0xFC, 0xFC, 0xFC, 255}));
  EXPECT_EQ(PixelAt(png, 7)[3], 0);
}

TEST(EncodePng, EmptyCanvasBecomesOneTransparentPixel) {
  const DecodedPng png = Decode(EncodePng(PaletteColors(), 0, 0, {}));
  ASSERT_TRUE(png.ok);
  EXPECT_EQ(png.width, 1u);
  EXPECT_EQ(png.height, 1u);
  EXPECT_EQ(PixelAt(png, 0)[3], 0);
}

}  // namespace
}  // namespace limbrig::exporter
