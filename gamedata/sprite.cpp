#include "gamedata/sprite.h"

#include <cstring>
#include <utility>

#include "figure/compose.h"
#include "figure/model.h"
#include "gamedata/read_only_file.h"

namespace limbrig::gamedata {

namespace {

constexpr std::uint64_t kEntrySize = 8;
constexpr std::uint64_t kFirstEntry = 2;

std::int32_t S32At(const std::uint8_t* bytes) {
  const std::uint32_t value = std::uint32_t{bytes[0]} | std::uint32_t{bytes[1]} << 8 |
                              std::uint32_t{bytes[2]} << 16 | std::uint32_t{bytes[3]} << 24;
  return static_cast<std::int32_t>(value);
}

std::int16_t S16At(const std::uint8_t* bytes) {
  return static_cast<std::int16_t>(std::uint16_t(bytes[0] | bytes[1] << 8));
}

// A sprite file read in place: the entry and the pixels of a frame are each one positioned read.
class FileSource final : public ByteSource {
 public:
  explicit FileSource(const std::filesystem::path& path) : m_file(path) {}

  const std::error_code& Error() const { return m_file.Error(); }
  bool IsOpen() const { return m_file.IsOpen(); }
  std::uint64_t Size() const override { return m_file.Size(); }
  bool Read(std::uint64_t offset, std::span<std::uint8_t> out) override {
    const std::optional<std::size_t> got = m_file.ReadAt(offset, out);
    return got && *got == out.size();
  }

 private:
  ReadOnlyFile m_file;
};

}  // namespace

bool MemorySource::Read(std::uint64_t offset, std::span<std::uint8_t> out) {
  if (offset > m_bytes.size() || out.size() > m_bytes.size() - offset) return false;
  if (!out.empty()) std::memcpy(out.data(), m_bytes.data() + offset, out.size());
  return true;
}

std::optional<SpriteFrame> ReadFrame(ByteSource& source, int frame, bool withPixels) {
  if (frame < 0) return std::nullopt;
  std::uint8_t entry[kEntrySize];
  if (!source.Read(kFirstEntry + kEntrySize * static_cast<std::uint64_t>(frame), entry)) {
    return std::nullopt;
  }
  const std::int32_t dataOffset = S32At(entry);
  SpriteFrame result;
  result.width = S16At(entry + 4);
  result.height = S16At(entry + 6);
  if (dataOffset < 0 || result.width < 0 || result.height < 0) return std::nullopt;

  const auto count =
      static_cast<std::uint64_t>(result.width) * static_cast<std::uint64_t>(result.height);
  // No frame larger than the largest canvas can ever be drawn.
  if (count > static_cast<std::uint64_t>(figure::kMaxCanvasPixels)) return std::nullopt;
  const auto offset = static_cast<std::uint64_t>(dataOffset);
  if (withPixels && (offset > source.Size() || count > source.Size() - offset)) {
    return std::nullopt;
  }
  // A hidden part draws nothing, so it holds no bytes at all: a size its file cannot back
  // never turns into an allocation.
  if (!withPixels) return result;
  result.pixels.resize(static_cast<std::size_t>(count));
  if (!source.Read(offset, result.pixels)) return std::nullopt;
  return result;
}

SpriteFileFrame ReadSpriteFrameFile(const std::filesystem::path& file, int frame, bool withPixels) {
  FileSource source(file);
  if (!source.IsOpen()) return {std::nullopt, source.Error()};
  std::optional<SpriteFrame> read = ReadFrame(source, frame, withPixels);
  // A read that failed, rather than one that met the file's end, makes the file unreadable.
  if (!read && source.Error()) return {std::nullopt, source.Error()};
  return {std::move(read), {}};
}

bool ReadSpriteFrame(figure::FigureModel& model, const std::filesystem::path& file, int frame,
                     int part, std::error_code& error) {
  SpriteFileFrame read = ReadSpriteFrameFile(file, frame, model.PartVisible[part] != 0);
  error = read.error;
  if (!read.frame) return false;
  model.PartWidth[part] = read.frame->width;
  model.PartHeight[part] = read.frame->height;
  model.PartPixels[part] = std::move(read.frame->pixels);
  return true;
}

int SpriteFrameOf(int part, int pose) {
  if (part == figure::kHead) return pose;
  return pose + 6 + 10 * part;
}

}  // namespace limbrig::gamedata
