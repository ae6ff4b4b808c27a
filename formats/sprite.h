#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <system_error>
#include <vector>

#include "gamefolder/byte_source.h"

namespace limbrig::formats {

struct SpriteFrame {
  std::int32_t width = 0;
  std::int32_t height = 0;
  std::vector<std::uint8_t> pixels;  // width x height bytes, rows top-down; empty when not read
};

// Reads frame `frame`: its 8-byte entry at 2 + 8 x frame and, when `withPixels`, its pixels
// (otherwise the pixel string stays empty and the block is not looked at). A frame whose entry or
// pixel block lies past the end, whose width, height or data offset is negative, or that claims
// more than `maxPixels` pixels, is damaged: nothing is returned.
std::optional<SpriteFrame> ReadFrame(gamefolder::ByteSource& source, int frame, bool withPixels,
                                     std::uint64_t maxPixels);

// A frame read from a sprite file. Without a frame, `error` tells why the file could not be
// read; with no error the frame is damaged.
struct SpriteFileFrame {
  std::optional<SpriteFrame> frame;
  std::error_code error;
};

// Opens a sprite file and reads one frame with positioned reads: its entry, then its pixels.
SpriteFileFrame ReadSpriteFrameFile(const std::filesystem::path& file, int frame, bool withPixels,
                                    std::uint64_t maxPixels);

// Reads frame `frame`'s entry and checks it as ReadFrame with pixels does, its pixel block lying
// in the file included, but leaves the pixels unread: a load can learn what all its frames
// would cost before it allocates any of them.
SpriteFileFrame CheckSpriteFrameFile(const std::filesystem::path& file, int frame,
                                     std::uint64_t maxPixels);

}  // namespace limbrig::formats
