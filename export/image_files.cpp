/*
 * Builds bitmap and sprite files in memory, byte by byte. The encoders work out sizes and offsets
 * first, reserve the space, then append little-endian fields and pixels through a ByteWriter bound
 * to their result. Fields are written singly, not as whole structs, so struct padding and the
 * machine's byte order cannot reach the file. Bitmap headers are made in two steps:
 * InitBitmapHeaders sets the constant part, EncodeBmp the sizes.
 */
#include "export/image_files.h"

#include <algorithm>

#include "base/little_endian.h"

namespace limbrig::exporter {

namespace {

// Holds a reference only, so the vector must outlive it. Bytes may also be pushed to the vector
// directly in between, as EncodeBmp does.
class ByteWriter {
 public:
  explicit ByteWriter(Bytes& out) : m_out(out) {}

  // Takes 32 bits to spare callers a narrowing cast and keeps the low 16: 0x0102 is stored as 02
  // 01.
  void U16(std::uint32_t value) {
    base::AppendLittleEndian(m_out, static_cast<std::uint16_t>(value & 0xFFFF));
  }
  void U32(std::uint32_t value) { base::AppendLittleEndian(m_out, value); }
  void S32(std::int32_t value) { U32(static_cast<std::uint32_t>(value)); }
  void Append(std::span<const std::uint8_t> bytes) {
    m_out.insert(m_out.end(), bytes.begin(), bytes.end());
  }

 private:
  Bytes& m_out;
};

std::uint32_t PixelCount(std::int32_t width, std::int32_t height) {
  return static_cast<std::uint32_t>(width) * static_cast<std::uint32_t>(height);
}

}  // namespace

BitmapHeaders InitBitmapHeaders(const PaletteQuadTable& paletteQuads) {
  BitmapHeaders headers;
  headers.file.bfReserved = 0;
  // 14 bytes of file header, 40 of information header and 1024 of colour table make 1078.
  headers.file.bfOffBits = kBmpPixelOffset;
  // Counts the information header's own fields, without the colour table after them.
  headers.info.biSize = 40;
  headers.info.biPlanes = 1;
  headers.info.biBitCount = 8;
  headers.info.biCompression = 0;
  headers.info.biXPelsPerMeter = 0;
  headers.info.biYPelsPerMeter = 0;
  headers.info.biClrUsed = 256;
  headers.info.biClrImportant = 256;
  headers.info.colors = paletteQuads;
  return headers;
}

Bytes ReverseRows(std::span<const std::uint8_t> pixels, std::size_t width) {
  Bytes result;
  // Also keeps the division below from dividing by zero.
  if (width == 0) return result;
  result.reserve(pixels.size());
  // Pieces of `width` bytes from the start, joined last piece first.
  for (std::size_t piece = (pixels.size() + width - 1) / width; piece-- > 0;) {
    const std::size_t start = piece * width;
    const std::size_t end = std::min(start + width, pixels.size());
    result.insert(result.end(), pixels.begin() + static_cast<std::ptrdiff_t>(start),
                  pixels.begin() + static_cast<std::ptrdiff_t>(end));
  }
  return result;
}

// Writes the sizes into the caller's `headers`, so a shared set must be copied first. They come
// from the sides and not from `pixels`, which must therefore hold width x height bytes. A 4 x 2
// picture gives a bfSize of 1078 + 8 = 1086.
Bytes EncodeBmp(BitmapHeaders& headers, std::int32_t width, std::int32_t height,
                std::span<const std::uint8_t> pixels) {
  const std::uint32_t count = PixelCount(width, height);
  headers.file.bfSize = kBmpPixelOffset + count;
  headers.info.biWidth = width;
  headers.info.biHeight = height;
  headers.info.biSizeImage = count;

  Bytes out;
  out.reserve(kBmpPixelOffset + count);
  ByteWriter writer(out);
  // The two signature bytes are not part of BmpFileHeader; with its three 4-byte fields they make
  // up the 14.
  out.push_back('B');
  out.push_back('M');
  writer.U32(headers.file.bfSize);
  writer.U32(headers.file.bfReserved);
  writer.U32(headers.file.bfOffBits);

  const BmpInfo& info = headers.info;
  writer.U32(info.biSize);
  writer.S32(info.biWidth);
  writer.S32(info.biHeight);
  writer.U16(info.biPlanes);
  writer.U16(info.biBitCount);
  writer.U32(info.biCompression);
  writer.U32(info.biSizeImage);
  writer.S32(info.biXPelsPerMeter);
  writer.S32(info.biYPelsPerMeter);
  writer.U32(info.biClrUsed);
  writer.U32(info.biClrImportant);
  writer.Append(info.colors);

  // A bitmap stores its rows bottom row first.
  if (width > 0 && height > 0) {
    writer.Append(ReverseRows(pixels, static_cast<std::size_t>(width)));
  }
  return out;
}

Bytes EncodeSpr(std::int32_t width, std::int32_t height, std::span<const std::uint8_t> pixels) {
  Bytes out;
  out.reserve(10 + pixels.size());
  ByteWriter writer(out);
  writer.U16(1);
  // The pixels start after the 2-byte count and one 8-byte entry: offset 4, width 2, height 2.
  writer.U32(10);
  writer.U16(static_cast<std::uint32_t>(width));
  writer.U16(static_cast<std::uint32_t>(height));
  if (width > 0 && height > 0) writer.Append(pixels);
  return out;
}

Bytes EncodeSprFrames(std::int32_t width, std::int32_t height,
                      std::span<const std::span<const std::uint8_t>> frames) {
  // A negative side counts as 0 here; cast to unsigned as it is, it would become a huge size.
  const std::size_t frameBytes = PixelCount(std::max(width, 0), std::max(height, 0));
  if (frames.empty() || frames.size() > 0xFFFF) return {};
  for (const auto& frame : frames) {
    if (frame.size() < frameBytes) return {};
  }
  // Three frames of 4 x 2 put the table's end at 2 + 24 = 26 and the frames at 26, 34 and 42.
  const std::size_t tableEnd = 2 + 8 * frames.size();
  Bytes out;
  out.reserve(tableEnd + frameBytes * frames.size());
  ByteWriter writer(out);
  writer.U16(static_cast<std::uint32_t>(frames.size()));
  for (std::size_t k = 0; k < frames.size(); ++k) {
    writer.U32(static_cast<std::uint32_t>(tableEnd + k * frameBytes));
    writer.U16(static_cast<std::uint32_t>(width));
    writer.U16(static_cast<std::uint32_t>(height));
  }
  // Cuts a longer frame to size, as surplus bytes would shift later frames away from their
  // offsets. The length check above is what makes first() valid.
  for (const auto& frame : frames) writer.Append(frame.first(frameBytes));
  return out;
}

}  // namespace limbrig::exporter
