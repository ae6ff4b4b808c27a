/*
 * Encodes palette-indexed pixels as a PNG in memory through libpng. EncodePng prepares the palette
 * and a table of row pointers, and WritePng passes them to libpng, whose output AppendToBytes adds
 * to the result. Everything with a destructor belongs to EncodePng, outside the stretch that a
 * libpng error jumps over.
 */
#include <png.h>

#include <csetjmp>
#include <vector>

#include "export/image_files.h"

namespace limbrig::exporter {

namespace {

// The io pointer is the vector given to png_set_write_fn.
void AppendToBytes(png_structp png, png_bytep data, png_size_t length) {
  auto* out = static_cast<Bytes*>(png_get_io_ptr(png));
  out->insert(out->end(), data, data + length);
}

// Memory needs no flushing, but with a null function libpng would use its default, which takes the
// io pointer for a FILE.
void FlushNothing(png_structp) {}

// libpng reports errors by longjmp; the writer's state lives in plain locals so nothing with a
// destructor is skipped.
bool WritePng(Bytes& out, const std::vector<png_color>& palette, png_uint_32 width,
              png_uint_32 height, const std::vector<png_bytep>& rows) {
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  if (png == nullptr) return false;
  png_infop info = png_create_info_struct(png);
  if (info == nullptr || setjmp(png_jmpbuf(png))) {
    // Reached when `info` could not be made, or when a later libpng error jumps back to setjmp
    // with a non-zero value. Neither pointer changes after setjmp, so both still hold defined
    // values here.
    png_destroy_write_struct(&png, &info);
    return false;
  }
  png_set_write_fn(png, &out, AppendToBytes, FlushNothing);
  // The header must be set first: libpng checks the palette, and then the transparency list,
  // against it.
  png_set_IHDR(png, info, width, height, 8, PNG_COLOR_TYPE_PALETTE, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_set_PLTE(png, info, palette.data(), static_cast<int>(palette.size()));
  // Only index 0 is transparent; entries past the tRNS list are opaque.
  png_byte alpha = 0;
  png_set_tRNS(png, info, &alpha, 1, nullptr);
  // Stores the pointers without copying pixels, so the rows must stay alive until png_write_png
  // returns.
  png_set_rows(png, info, const_cast<png_bytepp>(rows.data()));
  png_write_png(png, info, PNG_TRANSFORM_IDENTITY, nullptr);
  png_destroy_write_struct(&png, &info);
  return true;
}

}  // namespace

Bytes EncodePng(const PaletteColorTable& colors, std::int32_t width, std::int32_t height,
                std::span<const std::uint8_t> pixels) {
  std::vector<png_color> palette(colors.size());
  for (std::size_t i = 0; i < colors.size(); ++i) {
    palette[i].red = static_cast<png_byte>((colors[i] >> 16) & 0xFF);
    palette[i].green = static_cast<png_byte>((colors[i] >> 8) & 0xFF);
    palette[i].blue = static_cast<png_byte>(colors[i] & 0xFF);
  }

  // A PNG cannot be 0 pixels wide or high: an empty canvas becomes one transparent pixel.
  std::vector<std::uint8_t> blank(1, kTransparentIndex);
  std::span<const std::uint8_t> image = pixels;
  // The sides are tested first, as a negative one cast to size_t would become huge. The length
  // test keeps the row pointers below inside the image.
  if (width <= 0 || height <= 0 ||
      pixels.size() < static_cast<std::size_t>(width) * static_cast<std::size_t>(height)) {
    width = 1;
    height = 1;
    image = blank;
  }

  std::vector<png_bytep> rows(static_cast<std::size_t>(height));
  for (std::size_t row = 0; row < rows.size(); ++row) {
    // Rows lie end to end: at width 4, row 2 starts at byte 8. The cast only suits libpng's
    // parameter type; writing does not alter the pixels.
    rows[row] = const_cast<png_bytep>(image.data() + row * static_cast<std::size_t>(width));
  }
  Bytes out;
  if (!WritePng(out, palette, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height),
                rows)) {
    // libpng may have delivered some bytes before the error, and an empty result is how callers
    // learn of failure.
    out.clear();
  }
  return out;
}

}  // namespace limbrig::exporter
