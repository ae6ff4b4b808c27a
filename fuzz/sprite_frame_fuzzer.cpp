// Sprite frames over any bytes and any frame number, read from memory and from a real file.
//
// Input: bytes 0-3 the frame number (32-bit little-endian, so negative and huge numbers are met
// as well), byte 4 bit 0 set for a hidden part (the pixels are not read), the rest is the file.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>
#include <span>

#include "figure/compose.h"
#include "formats/sprite.h"
#include "fuzz/fuzz_check.h"
#include "fuzz/scratch_folder.h"

namespace {

using limbrig::formats::SpriteFrame;

// The largest frame a part can draw, as the loaders read it.
constexpr auto kMaxPixels = static_cast<std::uint64_t>(limbrig::figure::kMaxCanvasPixels);

constexpr std::size_t kSettingsSize = 5;

std::uint32_t U32At(const std::uint8_t* at) {
  return std::uint32_t{at[0]} | std::uint32_t{at[1]} << 8 | std::uint32_t{at[2]} << 16 |
         std::uint32_t{at[3]} << 24;
}

void CheckFrame(const SpriteFrame& frame, std::span<const std::uint8_t> file, int number,
                bool withPixels) {
  LIMBRIG_FUZZ_CHECK(frame.width >= 0 && frame.height >= 0);
  const auto count =
      static_cast<std::uint64_t>(frame.width) * static_cast<std::uint64_t>(frame.height);
  LIMBRIG_FUZZ_CHECK(count <= static_cast<std::uint64_t>(limbrig::figure::kMaxCanvasPixels));
  if (!withPixels) {
    LIMBRIG_FUZZ_CHECK(frame.pixels.empty());
    return;
  }
  LIMBRIG_FUZZ_CHECK(frame.pixels.size() == count);
  // The pixels are the file's bytes at the entry's data offset, and all of them are there.
  LIMBRIG_FUZZ_CHECK(number >= 0);
  const std::uint64_t entry = 2 + 8 * static_cast<std::uint64_t>(number);
  LIMBRIG_FUZZ_CHECK(entry + 8 <= file.size());
  const std::uint64_t offset = U32At(file.data() + entry);
  LIMBRIG_FUZZ_CHECK(offset <= file.size() && count <= file.size() - offset);
  LIMBRIG_FUZZ_CHECK(count == 0 ||
                     std::memcmp(frame.pixels.data(), file.data() + offset, count) == 0);
}

bool SameFrame(const std::optional<SpriteFrame>& a, const std::optional<SpriteFrame>& b) {
  if (a.has_value() != b.has_value()) return false;
  return !a || (a->width == b->width && a->height == b->height && a->pixels == b->pixels);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < kSettingsSize) return 0;
  const int number = static_cast<std::int32_t>(U32At(data));
  const bool withPixels = (data[4] & 1) == 0;
  const std::span<const std::uint8_t> file(data + kSettingsSize, size - kSettingsSize);

  limbrig::gamefolder::MemorySource source(file);
  const std::optional<SpriteFrame> frame =
      limbrig::formats::ReadFrame(source, number, withPixels, kMaxPixels);
  if (frame) CheckFrame(*frame, file, number, withPixels);

  // A frame whose pixels are there is also there when they are not read.
  if (frame && withPixels) {
    const std::optional<SpriteFrame> entryOnly =
        limbrig::formats::ReadFrame(source, number, false, kMaxPixels);
    LIMBRIG_FUZZ_CHECK(entryOnly && entryOnly->width == frame->width &&
                       entryOnly->height == frame->height);
  }

  // Reading the same bytes from a file gives the same frame.
  const std::filesystem::path path = limbrig::fuzz::ScratchFolder() / "frame.spr";
  limbrig::fuzz::WriteScratchFile(path, file);
  const limbrig::formats::SpriteFileFrame fromFile =
      limbrig::formats::ReadSpriteFrameFile(path, number, withPixels, kMaxPixels);
  LIMBRIG_FUZZ_CHECK(!fromFile.error);
  LIMBRIG_FUZZ_CHECK(SameFrame(fromFile.frame, frame));
  return 0;
}
