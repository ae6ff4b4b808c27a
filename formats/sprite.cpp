/*
 * Reads single frames and the whole frame table of a sprite file: a two-byte count, then
 * eight-byte entries giving each frame's pixel offset, width and height, with one byte per pixel.
 * The public frame readers differ only in the Pixels mode they pass down to Frame, which decodes
 * one entry, has DamageOf judge it and only then allocates. The readers that take a path open the
 * file first and keep a failed read apart from a missing or damaged frame. ReadSpriteTable instead
 * returns the entries unjudged.
 */
#include "formats/sprite.h"

#include <algorithm>
#include <utility>

#include "base/little_endian.h"

namespace limbrig::formats {

namespace {

constexpr std::uint64_t kEntrySize = 8;
constexpr std::uint64_t kFirstEntry = 2;

FrameEntry EntryOf(std::span<const std::uint8_t> bytes) {
  return {base::S32At(bytes), base::S16At(bytes, 4), base::S16At(bytes, 6)};
}

// kNotLookedAt leaves out the test of pixels against the file's end; kChecked makes it but reads
// no pixels; kRead makes it and reads them.
enum class Pixels { kNotLookedAt, kChecked, kRead };

std::optional<SpriteFrame> Frame(gamefolder::ByteSource& source, int frame, Pixels pixels,
                                 std::uint64_t maxPixels) {
  if (frame < 0) return std::nullopt;
  std::uint8_t bytes[kEntrySize];
  // Frame 3 has its entry at 2 + 8 * 3 = byte 26. The count at the file's start is not consulted.
  if (!source.Read(kFirstEntry + kEntrySize * static_cast<std::uint64_t>(frame), bytes)) {
    return std::nullopt;
  }
  const FrameEntry entry = EntryOf(bytes);
  // Never more pixels than the bytes the file holds beyond the frame's offset.
  if (DamageOf(entry, source.Size(), maxPixels, pixels != Pixels::kNotLookedAt) !=
      FrameDamage::kNone) {
    return std::nullopt;
  }
  SpriteFrame result;
  result.width = entry.width;
  result.height = entry.height;
  const auto count =
      static_cast<std::uint64_t>(result.width) * static_cast<std::uint64_t>(result.height);
  const auto offset = static_cast<std::uint64_t>(entry.dataOffset);
  // A hidden part draws nothing, so it holds no bytes at all: a size its file cannot back
  // never turns into an allocation.
  if (pixels != Pixels::kRead) return result;
  result.pixels.resize(static_cast<std::size_t>(count));
  if (!source.Read(offset, result.pixels)) return std::nullopt;
  return result;
}

SpriteFileFrame FileFrame(const std::filesystem::path& file, int frame, Pixels pixels,
                          std::uint64_t maxPixels) {
  gamefolder::FileSource source(file);
  if (!source.IsOpen()) return {std::nullopt, source.Error()};
  std::optional<SpriteFrame> read = Frame(source, frame, pixels, maxPixels);
  // A read that failed, rather than one that met the file's end, makes the file unreadable.
  if (!read && source.Error()) return {std::nullopt, source.Error()};
  // An empty frame with a clear error means that no read failed: the frame is missing or damaged.
  return {std::move(read), {}};
}

}  // namespace

FrameDamage DamageOf(const FrameEntry& entry, std::uint64_t fileSize, std::uint64_t maxPixels,
                     bool withPixels) {
  // The signs are tested before the casts to unsigned, where -1 would become a huge value.
  if (entry.dataOffset < 0) return FrameDamage::kNegativeOffset;
  if (entry.width < 0 || entry.height < 0) return FrameDamage::kNegativeSize;
  const auto count =
      static_cast<std::uint64_t>(entry.width) * static_cast<std::uint64_t>(entry.height);
  if (count > maxPixels) return FrameDamage::kTooLarge;
  const auto offset = static_cast<std::uint64_t>(entry.dataOffset);
  // Testing the offset first keeps the subtraction from wrapping. In a 100-byte file, a 4 by 3
  // frame at offset 90 needs 12 bytes where 10 remain, so it is damaged.
  if (withPixels && (offset > fileSize || count > fileSize - offset)) {
    return FrameDamage::kPixelsPastEnd;
  }
  return FrameDamage::kNone;
}

std::uint64_t FirstPixelOffset(std::uint64_t count) { return kFirstEntry + kEntrySize * count; }

bool ReadSpriteTable(gamefolder::ByteSource& source, SpriteTable& table) {
  table = {};
  std::uint8_t count[2];
  // A file too short for a count is no read failure: the table stays empty, its count unset.
  if (source.Size() < sizeof count) return true;
  if (!source.Read(0, count)) return false;
  table.count = base::U16At(count);
  // Only whole entries are counted: a 50-byte file holds (50 - 2) / 8 = 6. If it claims 10,
  // table.count stays 10 while six entries are read, so the claim alone never sizes the buffer.
  const std::uint64_t held = (source.Size() - kFirstEntry) / kEntrySize;
  const std::uint64_t entries = std::min<std::uint64_t>(*table.count, held);
  std::vector<std::uint8_t> bytes(static_cast<std::size_t>(entries * kEntrySize));
  if (!source.Read(kFirstEntry, bytes)) return false;
  table.entries.reserve(static_cast<std::size_t>(entries));
  for (std::size_t at = 0; at < bytes.size(); at += kEntrySize) {
    table.entries.push_back(EntryOf(std::span<const std::uint8_t>(bytes).subspan(at)));
  }
  return true;
}

std::optional<SpriteFrame> ReadFrame(gamefolder::ByteSource& source, int frame, bool withPixels,
                                     std::uint64_t maxPixels) {
  return Frame(source, frame, withPixels ? Pixels::kRead : Pixels::kNotLookedAt, maxPixels);
}

SpriteFileFrame ReadSpriteFrameFile(const std::filesystem::path& file, int frame, bool withPixels,
                                    std::uint64_t maxPixels) {
  return FileFrame(file, frame, withPixels ? Pixels::kRead : Pixels::kNotLookedAt, maxPixels);
}

SpriteFileFrame CheckSpriteFrameFile(const std::filesystem::path& file, int frame,
                                     std::uint64_t maxPixels) {
  return FileFrame(file, frame, Pixels::kChecked, maxPixels);
}

}  // namespace limbrig::formats
