#pragma once

#include <cstdint>
#include <span>

#include "export/image_files.h"
#include "export/palette.h"

namespace limbrig::exporter {

// A still GIF: the 256-colour palette as the global colour table, palette index 0 transparent
// (a graphic control block names it), one image of width x height. An empty canvas becomes
// one transparent pixel, as a GIF has no room for nothing. Empty on failure: fewer pixels than
// width x height, or a side longer than a GIF's 65535.
Bytes EncodeGif(const PaletteColorTable& colors, std::int32_t width, std::int32_t height,
                std::span<const std::uint8_t> pixels);

// An animated GIF: every frame width x height bytes at the top-left corner, shown for
// `delayCentiseconds` (1 to 65535) and then cleared to the transparent background before the
// next (disposal to background), index 0 transparent, looping forever (the NETSCAPE2.0
// application block with a loop count of 0). Empty on failure or with no frames.
Bytes EncodeAnimatedGif(const PaletteColorTable& colors, std::int32_t width, std::int32_t height,
                        std::span<const std::span<const std::uint8_t>> frames,
                        int delayCentiseconds);

// A frame time in milliseconds as a GIF delay: rounded to the nearest centisecond, halves up,
// and kept within 1 to 65535.
int GifDelayOf(int milliseconds);

}  // namespace limbrig::exporter
