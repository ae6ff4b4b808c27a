/*
 * Builds the bytes of attachment, sprite and genome files in memory and writes them into a game
 * folder tree for tests. The text and byte builders do no file access; WriteBytes is where their
 * results reach the disk, and GameFolderBuilder adds the folder and file names. StandardPart
 * supplies the figure used both for the per-part files and for the single creature sprite.
 * DamageFrame works on finished sprite bytes, so a test damages them before writing them.
 */
#include "tests/support/game_folder_writer.h"

#include <stdlib.h>

#include <fstream>
#include <stdexcept>
#include <system_error>

#include "base/little_endian.h"

namespace limbrig::testsupport {

namespace fs = std::filesystem;

namespace {

// Overwrites `size` bytes that must already exist, lowest byte first: 0x0102 with size 2 becomes
// 02 01. Higher bytes of the value are dropped.
void PutLittleEndian(Bytes& bytes, std::size_t offset, std::uint32_t value, int size) {
  for (int i = 0; i < size; ++i) {
    bytes[offset + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(value >> (8 * i));
  }
}

// The entries follow the 2-byte frame count, 8 bytes each, so frame 2 has its entry at 18. Given
// the frame count instead, this is the length of the whole header, where the pixels start.
std::size_t EntryOffset(int frame) { return 2 + 8 * static_cast<std::size_t>(frame); }

// The default line end leaves the switch and returns at the bottom, so the function has a return
// on every path.
std::string_view LineEndText(LineEnd lineEnd) {
  switch (lineEnd) {
    case LineEnd::kLf:
      return "\n";
    case LineEnd::kCr:
      return "\r";
    case LineEnd::kCrLf:
      break;
  }
  return "\r\n";
}

int PoseCount(int part) { return part == 1 ? 26 : 10; }

struct StandardShape {
  std::int16_t width;
  std::int16_t height;
  AttachLine line;
};

// Parts 10 and 12, the arms, take the default, as does any number outside 1 to 12.
StandardShape StandardShapeOf(int part) {
  switch (part) {
    case 1:
      return {12, 10, {6, 10, 6, 0}};
    case 2:
      return {20, 16, {10, 0, 4, 16, 16, 16, 0, 4, 20, 4, 10, 8}};
    case 3:
    case 6:
    case 9:
    case 11:
      return {4, 6, {2, 0, 2, 6}};
    case 4:
    case 7:
      return {4, 8, {2, 0, 2, 8}};
    case 5:
    case 8:
      return {6, 3, {2, 0, 5, 2}};
    default:
      return {3, 8, {1, 0, 1, 7}};
  }
}

// Part 1 is 'A' and part 12 is 'L'.
char LetterOf(int part) { return static_cast<char>('A' + part - 1); }

}  // namespace

TempFolder::TempFolder() {
  std::string pattern = (fs::temp_directory_path() / "limbrig-test-XXXXXX").string();
  // mkdtemp replaces the X's in place, so the string must be writable and afterwards holds the
  // real folder name.
  if (mkdtemp(pattern.data()) == nullptr) {
    throw std::runtime_error("cannot create a temporary folder from " + pattern);
  }
  m_path = pattern;
}

TempFolder::~TempFolder() {
  // The calls below report through this code instead of throwing, since an exception must not
  // leave a destructor.
  std::error_code error;
  // Folders a test made read-only must become writable again before they can be removed.
  for (auto it = fs::recursive_directory_iterator(m_path, error);
       !error && it != fs::recursive_directory_iterator(); it.increment(error)) {
    // The walk gives a folder before going into it, so the added permission is in place when the
    // next increment opens it.
    if (it->is_directory(error)) {
      fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, error);
    }
  }
  fs::permissions(m_path, fs::perms::owner_all, fs::perm_options::add, error);
  fs::remove_all(m_path, error);
}

void WriteBytes(const fs::path& file, const Bytes& bytes) {
  if (file.has_parent_path()) {
    fs::create_directories(file.parent_path());
  }
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
  if (!out) {
    throw std::runtime_error("cannot write " + file.string());
  }
}

// The stream is binary, so line ends reach the file exactly as given.
void WriteText(const fs::path& file, std::string_view text) {
  WriteBytes(file, Bytes(text.begin(), text.end()));
}

Bytes ReadBytes(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::string AttachText(const std::vector<AttachLine>& lines, AttachFormat format) {
  std::string text;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    for (std::size_t v = 0; v < lines[i].size(); ++v) {
      if (v > 0) {
        text += ' ';
      }
      text += std::to_string(lines[i][v]);
    }
    // Lines {1, 2} and {3} with "\n" give "1 2\n3\n", or "1 2\n3" when endLastLine is false.
    if (format.endLastLine || i + 1 < lines.size()) {
      text += LineEndText(format.lineEnd);
    }
  }
  return text;
}

void WriteAttachFile(const fs::path& file, const std::vector<AttachLine>& lines,
                     AttachFormat format) {
  WriteText(file, AttachText(lines, format));
}

Frame SolidFrame(std::int16_t width, std::int16_t height, std::uint8_t color) {
  return Frame{width, height,
               Bytes(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), color)};
}

Frame FrameOf(const std::vector<std::vector<std::uint8_t>>& rows) {
  Frame frame;
  frame.height = static_cast<std::int16_t>(rows.size());
  // The first row sets the width that the others must match; no rows at all give a 0 x 0 frame.
  frame.width = rows.empty() ? std::int16_t{0} : static_cast<std::int16_t>(rows[0].size());
  for (const auto& row : rows) {
    if (row.size() != rows[0].size()) {
      throw std::invalid_argument("FrameOf: rows of different lengths");
    }
    frame.pixels.insert(frame.pixels.end(), row.begin(), row.end());
  }
  return frame;
}

// The header is sized first and filled in as the pixels are appended: a frame's offset is the
// length of the data so far. Two 2x2 frames have an 18-byte header, offsets 18 and 22, and 26
// bytes in total.
Bytes SpriteBytes(const std::vector<Frame>& frames) {
  Bytes bytes(EntryOffset(static_cast<int>(frames.size())));
  PutLittleEndian(bytes, 0, static_cast<std::uint32_t>(frames.size()), 2);
  for (std::size_t k = 0; k < frames.size(); ++k) {
    const Frame& frame = frames[k];
    const std::size_t entry = EntryOffset(static_cast<int>(k));
    PutLittleEndian(bytes, entry, static_cast<std::uint32_t>(bytes.size()), 4);
    PutLittleEndian(bytes, entry + 4, static_cast<std::uint16_t>(frame.width), 2);
    PutLittleEndian(bytes, entry + 6, static_cast<std::uint16_t>(frame.height), 2);
    // Pixels are copied as they are, with no check that their number is width x height.
    bytes.insert(bytes.end(), frame.pixels.begin(), frame.pixels.end());
  }
  return bytes;
}

void DamageFrame(Bytes& sprite, int frame, SpriteDamage damage) {
  const std::size_t entry = EntryOffset(frame);
  if (damage == SpriteDamage::kEntryPastEnd) {
    // Five bytes keep the entry's offset and the first half of its width.
    sprite.resize(entry + 5);
    return;
  }
  if (entry + 8 > sprite.size()) {
    throw std::invalid_argument("DamageFrame: no such frame");
  }
  switch (damage) {
    case SpriteDamage::kPixelsPastEnd: {
      const std::size_t width = base::U16At(sprite, entry + 4);
      const std::size_t height = base::U16At(sprite, entry + 6);
      const std::size_t end = base::U32At(sprite, entry) + width * height;
      // An end of 0 would wrap round in end - 1, and an end past the file would make resize
      // lengthen it. For the second of two 2x2 frames, end is 22 + 4 = 26 and 25 bytes remain.
      if (end == 0 || end > sprite.size()) {
        throw std::invalid_argument("DamageFrame: frame has no pixels to cut");
      }
      sprite.resize(end - 1);
      break;
    }
    case SpriteDamage::kNegativeWidth:
      // 0xFFFF is -1 when read as a signed 16-bit number.
      PutLittleEndian(sprite, entry + 4, 0xFFFF, 2);
      break;
    case SpriteDamage::kNegativeHeight:
      PutLittleEndian(sprite, entry + 6, 0xFFFF, 2);
      break;
    case SpriteDamage::kNegativeOffset:
      PutLittleEndian(sprite, entry, 0xFFFFFFFF, 4);
      break;
    case SpriteDamage::kOffsetPastEnd:
      // One past the size, because an offset equal to the size is what SpriteBytes itself writes
      // for a last frame without pixels.
      PutLittleEndian(sprite, entry, static_cast<std::uint32_t>(sprite.size() + 1), 4);
      break;
    case SpriteDamage::kHugeSize:
      // The largest signed 16-bit value; the two sides multiply to 1,073,676,289 pixels, which
      // still fits in 32 bits.
      PutLittleEndian(sprite, entry + 4, 0x7FFF, 2);
      PutLittleEndian(sprite, entry + 6, 0x7FFF, 2);
      break;
    // Dealt with before the switch; listed so that the switch names every value.
    case SpriteDamage::kEntryPastEnd:
      break;
  }
}

void WriteSpriteFile(const fs::path& file, const std::vector<Frame>& frames) {
  WriteBytes(file, SpriteBytes(frames));
}

Bytes AppearanceGeneBytes(const AppearanceGene& gene) {
  // Body part 2 with sequence -1 gets 3. The number is stored in one byte, so 256 would be written
  // as 0.
  const int sequence = gene.sequence < 0 ? gene.bodyPart + 1 : gene.sequence;
  return Bytes{'g',
               'e',
               'n',
               'e',
               2,
               2,
               static_cast<std::uint8_t>(sequence),
               1,
               0,
               0,
               static_cast<std::uint8_t>(gene.bodyPart),
               static_cast<std::uint8_t>(gene.breed)};
}

Bytes GenomeBytes(const std::vector<AppearanceGene>& genes) {
  // A moniker and a stimulus gene's worth of bytes, so no gene starts at offset 0.
  Bytes bytes{'A', 'B', 'C', 'D', 'g', 'e', 'n', 'e', 1, 1, 0, 1, 0, 0, 3, 4, 5, 6};
  for (const AppearanceGene& gene : genes) {
    const Bytes geneBytes = AppearanceGeneBytes(gene);
    bytes.insert(bytes.end(), geneBytes.begin(), geneBytes.end());
    // The filler keeps genes from touching: the first starts at 18, the next at 18 + 12 + 3 = 33.
    // It also follows the last gene, before the end marker.
    bytes.insert(bytes.end(), {7, 7, 7});
  }
  bytes.insert(bytes.end(), {'g', 'e', 'n', 'd'});
  return bytes;
}

PartFiles StandardPart(int part) {
  const StandardShape shape = StandardShapeOf(part);
  const auto count = static_cast<std::size_t>(PoseCount(part));
  PartFiles files;
  // The head gets 10 lines as well, although it has 26 frames.
  files.lines.assign(10, shape.line);
  files.frames.assign(count,
                      SolidFrame(shape.width, shape.height, static_cast<std::uint8_t>(100 + part)));
  return files;
}

GameFolderBuilder::GameFolderBuilder(fs::path root, BodyDataFolder bodyData)
    : m_root(std::move(root)), m_bodyData(bodyData) {
  // The path methods read m_root and m_bodyData, which are set by now. Folders that already exist
  // are left as they are.
  fs::create_directories(BodyDataPath());
  fs::create_directories(ImagesPath());
  fs::create_directories(GeneticsPath());
}

fs::path GameFolderBuilder::BodyDataPath() const {
  return m_root / (m_bodyData == BodyDataFolder::kBodyData ? "Body Data" : "Bodydata");
}

// Part 2 with code "032" gives B032.att.
fs::path GameFolderBuilder::AttachPath(int part, std::string_view code) const {
  return BodyDataPath() / (LetterOf(part) + std::string(code) + ".att");
}

fs::path GameFolderBuilder::SpritePath(int part, std::string_view code) const {
  return ImagesPath() / (LetterOf(part) + std::string(code) + ".spr");
}

void GameFolderBuilder::WriteAttach(int part, std::string_view code,
                                    const std::vector<AttachLine>& lines,
                                    AttachFormat format) const {
  WriteAttachFile(AttachPath(part, code), lines, format);
}

void GameFolderBuilder::WriteSprite(int part, std::string_view code,
                                    const std::vector<Frame>& frames) const {
  WriteSpriteFile(SpritePath(part, code), frames);
}

void GameFolderBuilder::WritePart(int part, std::string_view code, const PartFiles& files) const {
  WriteAttach(part, code, files.lines);
  WriteSprite(part, code, files.frames);
}

void GameFolderBuilder::WriteStandardBreed(std::string_view code) const {
  for (int part = 1; part <= 12; ++part) {
    WritePart(part, code, StandardPart(part));
  }
}

fs::path GameFolderBuilder::CreatureSpritePath(std::string_view moniker) const {
  return ImagesPath() / (std::string(moniker) + ".spr");
}

fs::path GameFolderBuilder::GenomePath(std::string_view moniker) const {
  return GeneticsPath() / (std::string(moniker) + ".gen");
}

void GameFolderBuilder::WriteCreatureSprite(std::string_view moniker,
                                            const std::vector<Frame>& frames) const {
  WriteSpriteFile(CreatureSpritePath(moniker), frames);
}

void GameFolderBuilder::WriteGenome(std::string_view moniker, const Bytes& genome) const {
  WriteBytes(GenomePath(moniker), genome);
}

void GameFolderBuilder::WriteStandardCreatureSprite(std::string_view moniker) const {
  // 26 head frames and 10 for each of the other 11 parts make 136.
  std::vector<Frame> frames(136);
  for (int part = 1; part <= 12; ++part) {
    const PartFiles files = StandardPart(part);
    for (int pose = 0; pose < PoseCount(part); ++pose) {
      // Part 2 starts at 26, right after the head, and part 12 ends at 9 + 6 + 120 = 135, so every
      // slot is filled. The head needs its own case because the formula would start it at 16.
      const int frame = part == 1 ? pose : pose + 6 + 10 * part;
      frames[static_cast<std::size_t>(frame)] = files.frames[static_cast<std::size_t>(pose)];
    }
  }
  WriteCreatureSprite(moniker, frames);
}

}  // namespace limbrig::testsupport
