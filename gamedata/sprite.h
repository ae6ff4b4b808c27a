#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <system_error>
#include <vector>

#include "figure/model.h"

namespace limbrig::gamedata {

// Random access to the bytes of a sprite file, so a frame can be read without the whole file.
class ByteSource {
 public:
  virtual ~ByteSource() = default;
  virtual std::uint64_t Size() const = 0;
  // Fills `out` from `offset`; false if the bytes are not all there.
  virtual bool Read(std::uint64_t offset, std::span<std::uint8_t> out) = 0;
};

class MemorySource final : public ByteSource {
 public:
  explicit MemorySource(std::span<const std::uint8_t> bytes) : m_bytes(bytes) {}
  std::uint64_t Size() const override { return m_bytes.size(); }
  bool Read(std::uint64_t offset, std::span<std::uint8_t> out) override;

 private:
  std::span<const std::uint8_t> m_bytes;
};

struct SpriteFrame {
  std::int32_t width = 0;
  std::int32_t height = 0;
  std::vector<std::uint8_t> pixels;  // width x height bytes, rows top-down; empty when not read
};

// Reads frame `frame`: its 8-byte entry at 2 + 8 x frame and, when `withPixels`, its pixels
// (otherwise the pixel string stays empty and the block is not looked at). A frame whose entry or
// pixel block lies past the end, or whose width, height or data offset is negative, is damaged:
// nothing is returned.
std::optional<SpriteFrame> ReadFrame(ByteSource& source, int frame, bool withPixels);

// A frame read from a sprite file. Without a frame, `error` tells why the file could not be
// read; with no error the frame is damaged.
struct SpriteFileFrame {
  std::optional<SpriteFrame> frame;
  std::error_code error;
};

// Opens a sprite file and reads one frame with positioned reads: its entry, then its pixels.
SpriteFileFrame ReadSpriteFrameFile(const std::filesystem::path& file, int frame, bool withPixels);

// Reads a frame into the part's PartWidth, PartHeight and PartPixels; a hidden part (PartVisible
// 0) gets its size and an empty, all-transparent pixel string, and its pixel block is not read.
// False, with the part unchanged, when the file cannot be read (`error` tells why) or the frame
// is damaged (`error` cleared).
bool ReadSpriteFrame(figure::FigureModel& model, const std::filesystem::path& file, int frame,
                     int part, std::error_code& error);

// The frame of a part's pose in a creature's own sprite file.
int SpriteFrameOf(int part, int pose);

}  // namespace limbrig::gamedata
