#include "gamedata/sprite.h"

#include <cstring>
#include <fstream>
#include <utility>

#include "figure/compose.h"
#include "figure/model.h"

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

class FileSource final : public ByteSource {
 public:
  explicit FileSource(const std::filesystem::path& path) : m_file(path, std::ios::binary) {
    if (m_file && m_file.seekg(0, std::ios::end)) {
      const std::streamoff size = m_file.tellg();
      m_size = size > 0 ? static_cast<std::uint64_t>(size) : 0;
    }
  }

  bool IsOpen() const { return m_file.is_open(); }
  std::uint64_t Size() const override { return m_size; }
  bool Read(std::uint64_t offset, std::span<std::uint8_t> out) override {
    if (!m_file || offset > m_size || out.size() > m_size - offset) return false;
    if (!m_file.seekg(static_cast<std::streamoff>(offset))) return false;
    m_file.read(reinterpret_cast<char*>(out.data()), static_cast<std::streamsize>(out.size()));
    return static_cast<std::size_t>(m_file.gcount()) == out.size();
  }

 private:
  std::ifstream m_file;
  std::uint64_t m_size = 0;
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

std::optional<SpriteFrame> ReadSpriteFrameFile(const std::filesystem::path& file, int frame,
                                               bool withPixels) {
  FileSource source(file);
  if (!source.IsOpen()) return std::nullopt;
  return ReadFrame(source, frame, withPixels);
}

bool ReadSpriteFrame(figure::FigureModel& model, const std::filesystem::path& file, int frame,
                     int part) {
  std::optional<SpriteFrame> read = ReadSpriteFrameFile(file, frame, model.PartVisible[part] != 0);
  if (!read) return false;
  model.PartWidth[part] = read->width;
  model.PartHeight[part] = read->height;
  model.PartPixels[part] = std::move(read->pixels);
  return true;
}

int SpriteFrameOf(int part, int pose) {
  if (part == figure::kHead) return pose;
  return pose + 6 + 10 * part;
}

}  // namespace limbrig::gamedata
