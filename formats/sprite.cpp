#include "formats/sprite.h"

#include <utility>

#include "base/little_endian.h"

namespace limbrig::formats {

namespace {

constexpr std::uint64_t kEntrySize = 8;
constexpr std::uint64_t kFirstEntry = 2;

}  // namespace

namespace {

enum class Pixels { kNotLookedAt, kChecked, kRead };

std::optional<SpriteFrame> Frame(gamefolder::ByteSource& source, int frame, Pixels pixels,
                                 std::uint64_t maxPixels) {
  if (frame < 0) return std::nullopt;
  std::uint8_t entry[kEntrySize];
  if (!source.Read(kFirstEntry + kEntrySize * static_cast<std::uint64_t>(frame), entry)) {
    return std::nullopt;
  }
  const std::int32_t dataOffset = base::S32At(entry);
  SpriteFrame result;
  result.width = base::S16At(entry, 4);
  result.height = base::S16At(entry, 6);
  if (dataOffset < 0 || result.width < 0 || result.height < 0) return std::nullopt;

  const auto count =
      static_cast<std::uint64_t>(result.width) * static_cast<std::uint64_t>(result.height);
  if (count > maxPixels) return std::nullopt;
  const auto offset = static_cast<std::uint64_t>(dataOffset);
  // Never more pixels than the bytes the file holds beyond the frame's offset.
  if (pixels != Pixels::kNotLookedAt &&
      (offset > source.Size() || count > source.Size() - offset)) {
    return std::nullopt;
  }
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
  return {std::move(read), {}};
}

}  // namespace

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
