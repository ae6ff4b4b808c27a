/*
 * Decodes a GIF held in memory with giflib and copies what tests compare into a DecodedGif that no
 * longer depends on the library. DecodeGif feeds giflib through ReadFromMemory, then walks the
 * saved images for frames, control data and loop blocks. If opening or decoding fails, the result
 * has no frames and is not marked ok.
 */
#include "tests/support/gif_reader.h"

#include <gif_lib.h>

#include <algorithm>
#include <cstring>

namespace limbrig::testsupport {
namespace {

// A read position in bytes owned by the caller; `next` never passes their end.
struct Source {
  const std::vector<std::uint8_t>* bytes;
  std::size_t next = 0;
};

// Near the end this hands over only what is left, then 0, which giflib takes as a failed read.
int ReadFromMemory(GifFileType* gif, GifByteType* into, int length) {
  auto* source = static_cast<Source*>(gif->UserData);
  const std::size_t left = source->bytes->size() - source->next;
  const std::size_t count = std::min(left, static_cast<std::size_t>(length));
  std::memcpy(into, source->bytes->data() + source->next, count);
  source->next += count;
  return static_cast<int>(count);
}

// The name and its data are neighbouring blocks, so they are tested as a pair. After the leading 1
// comes the repeat count, low byte first: 1 0 0 means forever, while 1 5 0 does not match.
bool IsLoopForever(const SavedImage& image) {
  for (int i = 0; i + 1 < image.ExtensionBlockCount; ++i) {
    const ExtensionBlock& name = image.ExtensionBlocks[i];
    const ExtensionBlock& data = image.ExtensionBlocks[i + 1];
    if (name.Function == APPLICATION_EXT_FUNC_CODE && name.ByteCount == 11 &&
        std::memcmp(name.Bytes, "NETSCAPE2.0", 11) == 0 && data.ByteCount == 3 &&
        data.Bytes[0] == 1 && data.Bytes[1] == 0 && data.Bytes[2] == 0) {
      return true;
    }
  }
  return false;
}

// Counts the name blocks whatever repeat count follows, so a duplicate shows up as 2.
int LoopBlocks(const SavedImage& image) {
  int count = 0;
  for (int i = 0; i < image.ExtensionBlockCount; ++i) {
    const ExtensionBlock& block = image.ExtensionBlocks[i];
    if (block.Function == APPLICATION_EXT_FUNC_CODE && block.ByteCount == 11 &&
        std::memcmp(block.Bytes, "NETSCAPE2.0", 11) == 0) {
      ++count;
    }
  }
  return count;
}

}  // namespace

DecodedGif DecodeGif(const std::vector<std::uint8_t>& file) {
  DecodedGif decoded;
  // Taken before decoding, so the version is there even for a file giflib rejects.
  if (file.size() >= 6) decoded.version.assign(file.begin(), file.begin() + 6);
  Source source{&file};
  int error = 0;
  // giflib keeps the pointer to `source`, which must therefore live until the file is closed.
  GifFileType* gif = DGifOpen(&source, ReadFromMemory, &error);
  if (gif == nullptr) return decoded;
  if (DGifSlurp(gif) == GIF_OK) {
    decoded.ok = true;
    decoded.width = gif->SWidth;
    decoded.height = gif->SHeight;
    decoded.backgroundIndex = gif->SBackGroundColor;
    if (gif->SColorMap != nullptr) {
      for (int i = 0; i < gif->SColorMap->ColorCount; ++i) {
        const GifColorType& c = gif->SColorMap->Colors[i];
        // Packed as 0xRRGGBB: red 255, green 128, blue 0 becomes 0xFF8000.
        decoded.palette.push_back(std::uint32_t{c.Red} << 16 | std::uint32_t{c.Green} << 8 |
                                  c.Blue);
      }
    }
    for (int i = 0; i < gif->ImageCount; ++i) {
      const SavedImage& image = gif->SavedImages[i];
      // giflib stores extension blocks with the image that follows them, so every image is
      // searched.
      decoded.loopsForever = decoded.loopsForever || IsLoopForever(image);
      decoded.loopBlocks += LoopBlocks(image);
      GifFrame frame;
      frame.left = image.ImageDesc.Left;
      frame.top = image.ImageDesc.Top;
      frame.width = image.ImageDesc.Width;
      frame.height = image.ImageDesc.Height;
      GraphicsControlBlock control{};
      // This fails for an image without a graphics control block, and the frame's control fields
      // then keep their defaults.
      if (DGifSavedExtensionToGCB(gif, i, &control) == GIF_OK) {
        frame.hasControl = true;
        frame.disposal = control.DisposalMode;
        frame.delayCentiseconds = control.DelayTime;
        frame.transparentIndex = control.TransparentColor;
      }
      const auto count =
          static_cast<std::size_t>(frame.width) * static_cast<std::size_t>(frame.height);
      // One byte per pixel, copied because closing the file frees the raster.
      frame.pixels.assign(image.RasterBits, image.RasterBits + count);
      decoded.frames.push_back(std::move(frame));
    }
  }
  DGifCloseFile(gif, &error);
  return decoded;
}

}  // namespace limbrig::testsupport
