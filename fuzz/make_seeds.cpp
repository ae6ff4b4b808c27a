// limbrig-fuzz-seeds GAME OUT: writes the seed corpora of the fuzz targets into OUT/<target>/,
// from the files of a game folder (the sample game) and from small hand-made cases. Sprite
// files are cut down to the frames a seed reads, so that the committed seeds stay small.

#include <cstdint>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <set>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz/game_input.h"

namespace fs = std::filesystem;
using namespace limbrig::fuzz;

namespace {

using Bytes = std::vector<std::uint8_t>;

Bytes ReadWhole(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + file.string());
  return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteWhole(const fs::path& file, const Bytes& bytes) {
  fs::create_directories(file.parent_path());
  std::ofstream out(file, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
  if (!out) throw std::runtime_error("cannot write " + file.string());
}

Bytes BytesOf(std::string_view text) { return Bytes(text.begin(), text.end()); }

Bytes Concat(Bytes head, const Bytes& tail) {
  head.insert(head.end(), tail.begin(), tail.end());
  return head;
}

void PutU16(Bytes& out, std::uint32_t value) {
  out.push_back(static_cast<std::uint8_t>(value & 0xFF));
  out.push_back(static_cast<std::uint8_t>(value >> 8 & 0xFF));
}

void PutU32(Bytes& out, std::uint32_t value) {
  PutU16(out, value & 0xFFFF);
  PutU16(out, value >> 16);
}

std::uint32_t U32At(const Bytes& bytes, std::size_t at) {
  return std::uint32_t{bytes.at(at)} | std::uint32_t{bytes.at(at + 1)} << 8 |
         std::uint32_t{bytes.at(at + 2)} << 16 | std::uint32_t{bytes.at(at + 3)} << 24;
}

std::uint32_t U16At(const Bytes& bytes, std::size_t at) {
  return std::uint32_t{bytes.at(at)} | std::uint32_t{bytes.at(at + 1)} << 8;
}

// A sprite file with entries up to the last kept frame; the kept frames keep their pixels, the
// others become empty.
Bytes CutSprite(const Bytes& sprite, const std::set<int>& keep) {
  const int count = *keep.rbegin() + 1;
  Bytes entries;
  Bytes pixels;
  PutU16(entries, static_cast<std::uint32_t>(count));
  const auto pixelsStart = static_cast<std::uint32_t>(2 + 8 * count);
  for (int frame = 0; frame < count; ++frame) {
    const std::size_t entry = 2 + 8 * static_cast<std::size_t>(frame);
    const std::uint32_t width = keep.count(frame) != 0 ? U16At(sprite, entry + 4) : 0;
    const std::uint32_t height = keep.count(frame) != 0 ? U16At(sprite, entry + 6) : 0;
    PutU32(entries, pixelsStart + static_cast<std::uint32_t>(pixels.size()));
    PutU16(entries, width);
    PutU16(entries, height);
    const auto first = sprite.begin() + static_cast<std::ptrdiff_t>(U32At(sprite, entry));
    pixels.insert(pixels.end(), first, first + static_cast<std::ptrdiff_t>(width * height));
  }
  return Concat(entries, pixels);
}

// A sprite file of one frame entry and what follows it, as hand-made cases need them.
Bytes SpriteOf(std::uint32_t offset, std::uint32_t width, std::uint32_t height, const Bytes& rest) {
  Bytes out;
  PutU16(out, 1);
  PutU32(out, offset);
  PutU16(out, width);
  PutU16(out, height);
  return Concat(out, rest);
}

char Letter(int part) { return static_cast<char>('A' + part - 1); }

int CreatureFrame(int part, int pose) { return part == 1 ? pose : pose + 6 + 10 * part; }

class SeedWriter {
 public:
  SeedWriter(fs::path game, fs::path out) : m_game(std::move(game)), m_out(std::move(out)) {}

  void Write(const std::string& target, const std::string& name, const Bytes& bytes) {
    WriteWhole(m_out / target / name, bytes);
  }
  Bytes Game(const std::string& relative) const { return ReadWhole(m_game / relative); }

  void AttachLineSeeds();
  void AttachRewriteSeeds();
  void SpriteFrameSeeds();
  void RegionBreedsSeeds();
  void ExportedCreatureSeeds();
  void PlacePartSeeds();
  void CreateSeeds();

 private:
  void AddPartFiles(GameInput& input, const std::string& code, bool sprites);
  fs::path m_game;
  fs::path m_out;
};

void SeedWriter::AttachLineSeeds() {
  // Byte 0: the part number - 1; byte 1: the pose; byte 2: the size of the pieces - 1 (a
  // piece of 3 bytes cuts some CR LF in two).
  const auto seed = [&](const std::string& name, int part, int pose, const Bytes& text) {
    Write("attach_line", name,
          Concat({static_cast<std::uint8_t>(part - 1), static_cast<std::uint8_t>(pose), 2}, text));
  };
  seed("sample-body-pose-8", 2, 8, Game("Body Data/B032.att"));
  seed("sample-head-pose-20", 1, 20, Game("Body Data/A032.att"));
  seed("sample-leg-pose-3", 4, 3, Game("Body Data/D012.att"));
  seed("line-ends-mixed", 2, 2, BytesOf("1 2 3 4\n5 6 7 8\r9 10 11 12\r\n13 14"));
  seed("last-line-unended", 3, 1, BytesOf("1 2\r\n  -4   7   9  "));
  seed("odd-and-odd-values", 2, 0, BytesOf("99999 -99999 +5 x7 12- 3"));
  seed("past-the-last-line", 5, 9, BytesOf("1 2\r\n3 4\r\n"));
  seed("empty", 2, 0, {});
}

void SeedWriter::AttachRewriteSeeds() {
  // Byte 0: the line; byte 1: the pair; bytes 2-5: the new x and y, low byte first.
  const auto seed = [&](const std::string& name, int line, int pair, int x, int y,
                        const Bytes& text) {
    const auto lowHigh = [](int value) {
      const auto bits = static_cast<std::uint16_t>(value);
      return Bytes{static_cast<std::uint8_t>(bits & 0xFF), static_cast<std::uint8_t>(bits >> 8)};
    };
    Write("attach_rewrite", name,
          Concat(Concat(Concat({static_cast<std::uint8_t>(line), static_cast<std::uint8_t>(pair)},
                               lowHigh(x)),
                        lowHigh(y)),
                 text));
  };
  seed("sample-head-line-9", 8, 0, 14, 33, Game("Body Data/A032.att"));
  seed("sample-body-tail", 8, 5, -3, 40, Game("Body Data/B032.att"));
  seed("spaces-and-text", 1, 1, -32768, 32767, BytesOf("1 2\n  3   4  5 6 ; hand\r7 8"));
  seed("word-not-a-number", 0, 0, 1, 1, BytesOf("x 2 3 4\r\n"));
}

void SeedWriter::SpriteFrameSeeds() {
  // Bytes 0-3: the frame number; byte 4: 1 for a hidden part.
  const auto seed = [&](const std::string& name, int frame, bool hidden, const Bytes& file) {
    Bytes settings;
    PutU32(settings, static_cast<std::uint32_t>(frame));
    settings.push_back(hidden ? 1 : 0);
    Write("sprite_frame", name, Concat(settings, file));
  };
  seed("sample-head-frame-20", 20, false, CutSprite(Game("Images/A032.spr"), {20}));
  seed("sample-body-frame-8-hidden", 8, true, CutSprite(Game("Images/B032.spr"), {8}));
  seed("sample-creature-arm", 109, false, CutSprite(Game("Images/ABCD.spr"), {109}));
  seed("one-frame-export", 0, false, SpriteOf(10, 2, 2, {1, 2, 3, 4}));
  // 30000 x 30000 pixels claimed in a 100-byte file.
  seed("huge-frame-small-file", 0, false, SpriteOf(10, 30000, 30000, Bytes(90, 7)));
  seed("huge-frame-hidden", 0, true, SpriteOf(10, 30000, 30000, Bytes(90, 7)));
  seed("negative-width", 0, false, SpriteOf(10, 0xFFFF, 2, Bytes(8, 7)));
  seed("negative-offset", 0, false, SpriteOf(0x80000000u, 1, 1, Bytes(8, 7)));
  seed("pixels-past-end", 0, false, SpriteOf(10, 4, 4, Bytes(15, 7)));
  seed("entry-past-end", 1, false, SpriteOf(10, 1, 1, {7}));
  seed("empty-frame", 0, false, SpriteOf(10, 0, 5, {}));
}

void SeedWriter::ExportedCreatureSeeds() {
  const Bytes pip = Game("Pip.exp");
  Write("exported_creature", "sample-pip", pip);
  Write("exported_creature", "sample-bess", Game("Exports/Bess.exp"));
  Bytes cut = pip;
  cut.resize(cut.size() / 2);
  Write("exported_creature", "cut-in-half", cut);
  // The gallery's frame count, after the Creature's tag, classifier and fields and the
  // gallery's tag.
  Bytes frames = pip;
  frames.at(14 + 4 + 21 + 14) = 135;
  Write("exported_creature", "135-frames", frames);
}

void SeedWriter::RegionBreedsSeeds() {
  // Bytes 0-1: the code prefix; byte 2: the size of the pieces beyond 12 bytes.
  const auto seed = [&](const std::string& name, const Bytes& genome) {
    Write("region_breeds", name, Concat(Concat(BytesOf("03"), {5}), genome));
  };
  const auto gene = [](std::uint8_t bodyPart, std::uint8_t breed) {
    return Bytes{'g', 'e', 'n', 'e', 2, 2, 1, 0, 0, 0x80, bodyPart, breed};
  };
  seed("sample-abcd", Game("Genetics/ABCD.gen"));
  seed("sample-kt5w", Game("Genetics/KT5W.gen"));
  seed("breed-above-nine", Concat(gene(0, 200), gene(3, 10)));
  seed("first-gene-counts", Concat(gene(1, 4), gene(1, 7)));
  seed("tail-only", gene(4, 5));
  Bytes cut = gene(2, 6);
  cut.pop_back();
  seed("gene-cut-at-end", Concat(gene(0, 1), cut));
}

void SeedWriter::PlacePartSeeds() {
  // Canvas width and height, x, y, width, height, trim colour, pixels.
  const auto seed = [&](const std::string& name, int canvasWidth, int canvasHeight, int x, int y,
                        int width, int height, int trim, const Bytes& pixels) {
    Bytes out{static_cast<std::uint8_t>(canvasWidth), static_cast<std::uint8_t>(canvasHeight)};
    for (int value : {x, y, width, height}) PutU32(out, static_cast<std::uint32_t>(value));
    PutU16(out, static_cast<std::uint32_t>(trim));
    Write("place_part", name, Concat(out, pixels));
  };
  const Bytes fourByFour = {0, 5, 5, 0, 5, 7, 7, 5, 5, 7, 5, 5, 0, 5, 5, 0};
  seed("trim-four-by-four", 8, 8, 2, 2, 4, 4, 5, fourByFour);
  seed("cut-at-the-corner", 8, 8, -2, 6, 4, 4, 0, fourByFour);
  seed("short-pixel-string", 16, 16, 0, 0, 40, 40, 5, fourByFour);
  seed("trim-above-255", 8, 8, 0, 0, 4, 4, 261, fourByFour);
  seed("zero-width", 8, 8, 0, 0, 0, 4, 5, fourByFour);

  // A foot of the sample game, outline trimmed, hanging over the canvas's left edge.
  const Bytes foot = Game("Images/E032.spr");
  const std::size_t entry = 2 + 8 * 8;
  const auto width = static_cast<int>(U16At(foot, entry + 4));
  const auto height = static_cast<int>(U16At(foot, entry + 6));
  const auto first = foot.begin() + static_cast<std::ptrdiff_t>(U32At(foot, entry));
  seed("sample-foot-trimmed", 32, 32, -3, 5, width, height, 12,
       Bytes(first, first + width * height));
}

void SeedWriter::AddPartFiles(GameInput& input, const std::string& code, bool sprites) {
  for (int part = 1; part <= 12; ++part) {
    const std::string name = Letter(part) + code;
    input.files.push_back(
        {FileKind::kAttach, part, code[1], code[2], false, Game("Body Data/" + name + ".att")});
    if (!sprites) continue;
    input.files.push_back(
        {FileKind::kPartSprite, part, code[1], code[2], false,
         CutSprite(Game("Images/" + name + ".spr"), {input.pose[static_cast<std::size_t>(part)]})});
  }
}

void SeedWriter::CreateSeeds() {
  GameInput start;
  start.ageEntry = 3;
  start.breed = '2';
  start.pose.fill(8);
  GameInput adult = start;
  AddPartFiles(adult, "032", true);
  Write("create", "breed-032-start-up", PackGameInput(adult));

  // Poses that change the draw order and the head's line, trims, adjustments, a hidden arm.
  GameInput posed = start;
  posed.pose = {0, 20, 2, 3, 1, 4, 5, 6, 7, 9, 0, 1, 2};
  posed.trimColor[2] = 12;
  posed.trimColor[4] = 12;
  posed.xadj[2] = 5;
  posed.yadj[3] = -7;
  posed.hidden[10] = true;
  posed.pathStyle = PathStyle::kBackslashes;
  AddPartFiles(posed, "032", true);
  Write("create", "breed-032-posed", PackGameInput(posed));

  // A Senior found through younger ages: "062" down to "032", some parts only at breed 0.
  GameInput senior = start;
  senior.ageEntry = 4;
  senior.bodyDataName = 1;
  senior.pathStyle = PathStyle::kTrailingSeparator;
  AddPartFiles(senior, "032", true);
  for (GameFile& file : senior.files) {
    if (file.part >= 9) file.breed = '0';
    if (file.part >= 11) file.lowerCase = true;
  }
  Write("create", "breed-senior-fallback", PackGameInput(senior));

  // The creature ABCD: head breed 1, body 0, legs 2, arms 1, its own sprites and genome.
  GameInput creature = start;
  creature.moniker = true;
  creature.pose = {0, 3, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8};
  std::set<int> frames;
  for (int part = 1; part <= 12; ++part) {
    frames.insert(CreatureFrame(part, creature.pose[static_cast<std::size_t>(part)]));
  }
  creature.files.push_back(
      {FileKind::kCreatureSprite, 1, '0', '0', false, CutSprite(Game("Images/ABCD.spr"), frames)});
  creature.files.push_back({FileKind::kGenome, 1, '0', '0', false, Game("Genetics/ABCD.gen")});
  const int regionOfPart[13] = {0, 1, 2, 4, 4, 4, 4, 4, 4, 3, 3, 3, 3};
  const char breedOfRegion[5] = {0, '1', '0', '1', '2'};
  for (int part = 1; part <= 12; ++part) {
    const std::string name =
        std::string(1, Letter(part)) + "03" + breedOfRegion[regionOfPart[part]];
    creature.files.push_back(
        {FileKind::kAttach, part, '3', name[3], false, Game("Body Data/" + name + ".att")});
  }
  Write("create", "moniker-abcd", PackGameInput(creature));

  // The creature with a genome, an arm's attachment file and the part sprite of a breed's leg
  // that are there but cannot be read, then a Create by breed.
  GameInput unreadable = creature;
  unreadable.createTwice = true;
  for (GameFile& file : unreadable.files) {
    file.unreadable = file.kind == FileKind::kGenome || file.part == 10;
  }
  AddPartFiles(unreadable, "032", true);
  unreadable.files.back().unreadable = true;
  Write("create", "unreadable-files", PackGameInput(unreadable));

  // The same creature, then a Create by breed on the same figure, whose sprites are missing.
  GameInput twice = creature;
  twice.createTwice = true;
  twice.breed = '0';
  Write("create", "moniker-then-breed", PackGameInput(twice));
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: limbrig-fuzz-seeds GAME OUT\n";
    return 2;
  }
  try {
    SeedWriter writer(argv[1], argv[2]);
    writer.AttachLineSeeds();
    writer.AttachRewriteSeeds();
    writer.SpriteFrameSeeds();
    writer.RegionBreedsSeeds();
    writer.ExportedCreatureSeeds();
    writer.PlacePartSeeds();
    writer.CreateSeeds();
  } catch (const std::exception& e) {
    std::cerr << "limbrig-fuzz-seeds: " << e.what() << '\n';
    return 1;
  }
  return 0;
}
