/*
 * Builds the contents of sprite, genome and attachment files in memory and writes finished
 * contents to disk. The Put helpers append little-endian numbers, raw text and whole genes to a
 * buffer their caller owns, and the sprite and genome builders assemble a complete file from them.
 * AttachLine returns text instead. The text overload of WriteWholeFile forwards to the byte one,
 * so both share its error check.
 */
#include "tools/sample_game/game_writers.h"

#include <fstream>
#include <stdexcept>

namespace limbrig::samplegame {
namespace {

// Keeps the low 16 bits, low byte first: 136 becomes 0x88 0x00. A value above 65535 wraps without
// an error.
void PutU16(std::vector<std::uint8_t>& out, int value) {
  const auto v = static_cast<std::uint16_t>(value);
  out.push_back(static_cast<std::uint8_t>(v & 0xFF));
  out.push_back(static_cast<std::uint8_t>(v >> 8));
}

void PutU32(std::vector<std::uint8_t>& out, std::size_t value) {
  const auto v = static_cast<std::uint32_t>(value);
  for (int shift = 0; shift < 32; shift += 8) {
    out.push_back(static_cast<std::uint8_t>((v >> shift) & 0xFF));
  }
}

void PutText(std::vector<std::uint8_t>& out, const std::string& text) {
  out.insert(out.end(), text.begin(), text.end());
}

// Every gene starts with "gene", its type and subtype, its sequence number, then its
// generation, the age at which it switches on and its flags; its data follows.
void PutGene(std::vector<std::uint8_t>& out, std::uint8_t type, std::uint8_t subtype,
             std::uint8_t& sequence, const std::vector<std::uint8_t>& data) {
  // Ten bytes precede the data. The sequence number is the caller's own counter, stepped here, so
  // call order decides the numbering.
  PutText(out, "gene");
  out.insert(out.end(), {type, subtype, sequence++, 0, 0, 0x80});
  out.insert(out.end(), data.begin(), data.end());
}

}  // namespace

std::string AttachLine(const std::vector<JointPixel>& points) {
  std::string line;
  for (const JointPixel& p : points) {
    // Empty only before the first point, so no blank leads the line.
    if (!line.empty()) line += ' ';
    line += std::to_string(p.x) + ' ' + std::to_string(p.y);
  }
  return line + " \r\n";
}

std::vector<std::uint8_t> SpriteFileBytes(const std::vector<Frame>& frames) {
  std::vector<std::uint8_t> out;
  PutU16(out, static_cast<int>(frames.size()));
  // Pixels start after the 2-byte count and the 8-byte entries: two frames of 12 pixels get
  // offsets 18 and 30.
  std::size_t offset = 2 + 8 * frames.size();
  for (const Frame& frame : frames) {
    PutU32(out, offset);
    PutU16(out, frame.width);
    PutU16(out, frame.height);
    offset += frame.pixels.size();
  }
  // Must keep the order of the entries, since the offsets were summed in it.
  for (const Frame& frame : frames) out.insert(out.end(), frame.pixels.begin(), frame.pixels.end());
  return out;
}

std::vector<std::uint8_t> GenomeFileBytes(const std::string& moniker,
                                          const std::vector<AppearanceGene>& appearance) {
  std::vector<std::uint8_t> out;
  // Header: the creature's moniker and the genome's format version.
  PutText(out, moniker);
  out.push_back(1);
  // One counter serves the whole file: after three appearance genes the genus gene gets 4 and the
  // last pose gene 13.
  std::uint8_t sequence = 1;
  for (const AppearanceGene& gene : appearance) {
    PutGene(out, 2, 2, sequence, {gene.bodyPart, gene.breed});
  }
  // Genus: species and both parents' monikers.
  PutGene(out, 2, 1, sequence, {0, 'P', 'A', 'R', '1', 'P', 'A', 'R', '2'});
  // A brain lobe, a chemical reaction, two receptors, an emitter and a few poses.
  PutGene(out, 0, 0, sequence, {10, 20, 4, 4, 0, 255, 12, 64, 0, 0, 0, 3});
  PutGene(out, 1, 2, sequence, {1, 12, 1, 13, 1, 14, 0, 0, 40});
  PutGene(out, 1, 0, sequence, {0, 1, 0, 148, 2, 30, 0});
  PutGene(out, 1, 0, sequence, {2, 3, 0, 120, 5, 10, 1});
  PutGene(out, 1, 1, sequence, {1, 0, 3, 18, 8, 4});
  for (std::uint8_t pose = 0; pose < 4; ++pose) {
    PutGene(out, 2, 3, sequence, {pose, '0', '1', '2', '3', 'X', '?', 'X', 'X', '?', '0', '2'});
  }
  PutText(out, "gend");
  return out;
}

void WriteWholeFile(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes) {
  std::filesystem::create_directories(path.parent_path());
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  file.write(reinterpret_cast<const char*>(bytes.data()),
             static_cast<std::streamsize>(bytes.size()));
  // Flushing brings out errors of buffered writes; a failed open or write is still set in the
  // stream and caught here too.
  if (!file.flush()) throw std::runtime_error("cannot write " + path.string());
}

void WriteWholeFile(const std::filesystem::path& path, const std::string& text) {
  WriteWholeFile(path, std::vector<std::uint8_t>(text.begin(), text.end()));
}

}  // namespace limbrig::samplegame
