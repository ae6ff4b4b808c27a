#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <system_error>
#include <vector>

#include "gamefolder/byte_source.h"

namespace limbrig::formats {

struct SpriteFrame {
  std::int32_t width = 0;
  std::int32_t height = 0;
  std::vector<std::uint8_t> pixels;  // width x height bytes, rows top-down; empty when not read
};

// A frame's 8-byte entry in the frame table, as the file gives it.
struct FrameEntry {
  std::int32_t dataOffset = 0;
  std::int16_t width = 0;
  std::int16_t height = 0;
};

// Why a frame cannot be read, in the order the reader tests it.
enum class FrameDamage {
  kNone,
  kEntryPastEnd,    // the file ends before the frame's entry does
  kNegativeOffset,  // the entry's data offset is below 0
  kNegativeSize,    // its width or height is below 0
  kTooLarge,        // it claims more pixels than the reader takes
  kPixelsPastEnd,   // its pixel block runs past the end of the file
};

// The damage of a frame whose entry the file holds: `fileSize` is the file's length, and a frame
// of more than `maxPixels` pixels is too large. The pixel block is tested only when `withPixels`.
FrameDamage DamageOf(const FrameEntry& entry, std::uint64_t fileSize, std::uint64_t maxPixels,
                     bool withPixels = true);

// The start of a sprite file: the frame count and the entries of the frames it counts.
struct SpriteTable {
  std::optional<std::uint16_t> count;  // none when the file is shorter than its 2-byte count
  std::vector<FrameEntry> entries;     // the entries of frames 0 to count - 1 that the file holds
};

// Reads the frame count and, in one read, as many of the counted entries as the file holds.
// False when a read fails; a file too short for them is no failure, only a shorter table.
bool ReadSpriteTable(gamefolder::ByteSource& source, SpriteTable& table);

// The offset at which the pixels of frame 0 begin when the frames are packed: right after the
// entries of `count` frames.
std::uint64_t FirstPixelOffset(std::uint64_t count);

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
