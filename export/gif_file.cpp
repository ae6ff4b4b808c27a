/*
 * Turns palette-indexed pixels into GIF bytes in memory through giflib. Both encoders check their
 * input first, then build the colour map and drive one GifWriter in a fixed order: Screen,
 * LoopForever for an animation, the frames, Close. giflib hands its output to AppendToBytes, which
 * adds it to the encoder's own vector. A step that fails makes the encoder return an empty vector,
 * so a caller never gets half a file.
 */
#include "export/gif_file.h"

#include <gif_lib.h>

#include <algorithm>
#include <array>
#include <memory>
#include <vector>

namespace limbrig::exporter {

namespace {

// giflib takes a returned count other than the requested length as a write error. UserData is the
// vector address that GifWriter gave to EGifOpen.
int AppendToBytes(GifFileType* gif, const GifByteType* data, int length) {
  auto* out = static_cast<Bytes*>(gif->UserData);
  out->insert(out->end(), data, data + length);
  return length;
}

struct ColorMapDeleter {
  void operator()(ColorMapObject* map) const { GifFreeMapObject(map); }
};
using ColorMap = std::unique_ptr<ColorMapObject, ColorMapDeleter>;

// Splits 0x00RRGGBB by shifting: 0x00123456 gives red 0x12, green 0x34 and blue 0x56. The result
// is null when giflib cannot allocate the map, which Screen then refuses.
ColorMap PaletteMap(const PaletteColorTable& colors) {
  std::array<GifColorType, 256> entries{};
  for (std::size_t i = 0; i < colors.size(); ++i) {
    entries[i].Red = static_cast<GifByteType>((colors[i] >> 16) & 0xFF);
    entries[i].Green = static_cast<GifByteType>((colors[i] >> 8) & 0xFF);
    entries[i].Blue = static_cast<GifByteType>(colors[i] & 0xFF);
  }
  // giflib copies the entries, so the local array may go out of scope. It accepts only a power of
  // two as the count, which 256 is.
  return ColorMap(GifMakeMapObject(static_cast<int>(entries.size()), entries.data()));
}

struct FrameTiming {
  int disposal = DISPOSAL_UNSPECIFIED;
  int delayCentiseconds = 0;
};

// Writes a GIF through giflib; any failing call ends it and the bytes are thrown away.
class GifWriter {
 public:
  // `out` must outlive the writer, because giflib may still add bytes to it while the destructor
  // closes the file. The encoders therefore declare it first.
  explicit GifWriter(Bytes& out) : m_gif(EGifOpen(&out, AppendToBytes, nullptr)) {
    // Selects GIF89a, the version that has the extension blocks written below.
    if (m_gif != nullptr) EGifSetGifVersion(m_gif, true);
  }
  ~GifWriter() {
    // Reached with a live handle only when a step failed before Close; it then just frees giflib's
    // state.
    if (m_gif != nullptr) EGifCloseFile(m_gif, nullptr);
  }
  GifWriter(const GifWriter&) = delete;
  GifWriter& operator=(const GifWriter&) = delete;

  // Must come first and succeed: LoopForever and Frame use m_gif without testing it for null.
  bool Screen(std::int32_t width, std::int32_t height, const ColorMap& palette) {
    return m_gif != nullptr && palette != nullptr &&
           EGifPutScreenDesc(m_gif, width, height, 8, kTransparentIndex, palette.get()) == GIF_OK;
  }

  // The NETSCAPE2.0 block: a loop count of 0 plays the frames forever.
  bool LoopForever() {
    static constexpr GifByteType kName[] = "NETSCAPE2.0";
    // Sub-block id 1, then the 16-bit loop count, low byte first. The name's length of 11 below
    // leaves out the array's closing NUL.
    GifByteType loop[] = {1, 0, 0};
    return EGifPutExtensionLeader(m_gif, APPLICATION_EXT_FUNC_CODE) == GIF_OK &&
           EGifPutExtensionBlock(m_gif, 11, kName) == GIF_OK &&
           EGifPutExtensionBlock(m_gif, 3, loop) == GIF_OK &&
           EGifPutExtensionTrailer(m_gif) == GIF_OK;
  }

  bool Frame(std::int32_t width, std::int32_t height, std::span<const std::uint8_t> pixels,
             FrameTiming timing) {
    GraphicsControlBlock control{};
    control.DisposalMode = timing.disposal;
    control.UserInputFlag = false;
    control.DelayTime = timing.delayCentiseconds;
    control.TransparentColor = kTransparentIndex;
    GifByteType block[4];
    const auto blockSize = static_cast<int>(EGifGCBToExtension(&control, block));
    // The control block applies to the image that follows it, so it is written first. The null
    // colour map makes the image use the global one from Screen.
    if (EGifPutExtension(m_gif, GRAPHICS_EXT_FUNC_CODE, blockSize, block) != GIF_OK ||
        EGifPutImageDesc(m_gif, 0, 0, width, height, false, nullptr) != GIF_OK) {
      return false;
    }
    // giflib takes rows through a non-const pointer but only reads them.
    std::vector<GifPixelType> row(static_cast<std::size_t>(width));
    for (std::size_t y = 0; y < static_cast<std::size_t>(height); ++y) {
      std::copy_n(pixels.begin() + static_cast<std::ptrdiff_t>(y * row.size()), row.size(),
                  row.begin());
      if (EGifPutLine(m_gif, row.data(), width) != GIF_OK) return false;
    }
    return true;
  }

  // Writes the trailer; true when the whole file was written.
  bool Close() {
    // The member is cleared before closing, so the destructor cannot close the same handle again.
    GifFileType* gif = m_gif;
    m_gif = nullptr;
    return gif != nullptr && EGifCloseFile(gif, nullptr) == GIF_OK;
  }

 private:
  GifFileType* m_gif;
};

// The sides are bounded before they are multiplied: the largest product, 65535 x 65535 =
// 4294836225, still fits 32 unsigned bits. Surplus pixels are accepted and ignored.
bool HoldsFrame(std::int32_t width, std::int32_t height, std::span<const std::uint8_t> pixels) {
  return width > 0 && height > 0 && width <= 65535 && height <= 65535 &&
         pixels.size() >= static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
}

}  // namespace

Bytes EncodeGif(const PaletteColorTable& colors, std::int32_t width, std::int32_t height,
                std::span<const std::uint8_t> pixels) {
  static constexpr std::uint8_t kBlank[] = {kTransparentIndex};
  // Done before HoldsFrame, which refuses sides of 0: a 0 x 5 canvas goes on as 1 x 1 with one
  // pixel.
  if (width <= 0 || height <= 0) {
    width = 1;
    height = 1;
    pixels = kBlank;
  }
  // Too few pixels, or a side that a GIF cannot hold, is a failure, never a blank picture.
  if (!HoldsFrame(width, height, pixels)) return {};
  Bytes out;
  const ColorMap palette = PaletteMap(colors);
  GifWriter writer(out);
  if (!writer.Screen(width, height, palette) || !writer.Frame(width, height, pixels, {}) ||
      !writer.Close()) {
    return {};
  }
  return out;
}

Bytes EncodeAnimatedGif(const PaletteColorTable& colors, std::int32_t width, std::int32_t height,
                        std::span<const std::span<const std::uint8_t>> frames,
                        int delayCentiseconds) {
  if (frames.empty() || delayCentiseconds < 1 || delayCentiseconds > 65535) return {};
  for (const auto& frame : frames) {
    if (!HoldsFrame(width, height, frame)) return {};
  }
  Bytes out;
  const ColorMap palette = PaletteMap(colors);
  GifWriter writer(out);
  if (!writer.Screen(width, height, palette) || !writer.LoopForever()) return {};
  for (const auto& frame : frames) {
    // Without the disposal, index 0 pixels of the next frame would let this one show through.
    if (!writer.Frame(width, height, frame, {DISPOSE_BACKGROUND, delayCentiseconds})) return {};
  }
  if (!writer.Close()) return {};
  return out;
}

int GifDelayOf(int milliseconds) {
  // Widened so that adding 5 cannot overflow. 14 ms gives 19 / 10 = 1, 15 ms gives 2, and 4 ms
  // gives 0, which the clamp raises to 1.
  const long long centiseconds = (static_cast<long long>(milliseconds) + 5) / 10;
  return static_cast<int>(std::clamp<long long>(centiseconds, 1, 65535));
}

}  // namespace limbrig::exporter
