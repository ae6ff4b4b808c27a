#include "tools/sample_game/export_writer.h"

#include <stdexcept>

namespace limbrig::samplegame {
namespace {

using Bytes = std::vector<std::uint8_t>;

constexpr int kFrames = 136;
constexpr int kPoses = 10;

// The part of each limb in the file's order: the head, then the legs and the arms from the top
// of each chain down, each chain ended by a null tag.
constexpr std::array<std::array<int, 3>, 5> kChains = {{
    {1, 0, 0},
    {3, 4, 5},
    {6, 7, 8},
    {9, 10, 0},
    {11, 12, 0},
}};

// The part's first frame in the creature's sprite file.
int FirstFrame(int part) { return part == 1 ? 0 : 6 + 10 * part; }

// The head's 26 poses use the 10 lines of its attachment file as a head file does: the closed-eye
// poses share their open-eyed twins' lines, the three head-only poses line 8.
int LineOf(int part, int pose) {
  if (part != 1) return pose;
  const int line = pose >= 13 ? pose - 13 : pose;
  return line >= 10 ? 8 : line;
}

class Stream {
 public:
  void U8(int value) { m_out.push_back(static_cast<std::uint8_t>(value)); }
  void U16(int value) {
    U8(value & 0xFF);
    U8((value >> 8) & 0xFF);
  }
  void U32(std::uint32_t value) {
    for (int shift = 0; shift < 32; shift += 8) U8(static_cast<int>((value >> shift) & 0xFF));
  }
  void I32(int value) { U32(static_cast<std::uint32_t>(value)); }
  void Text(const std::string& text) { m_out.insert(m_out.end(), text.begin(), text.end()); }
  // A string with its length in front: one byte below 255, else 0xFF and 16 bits.
  void String(const std::string& text) {
    if (text.size() < 0xFF) {
      U8(static_cast<int>(text.size()));
    } else {
      U8(0xFF);
      U16(static_cast<int>(text.size()));
    }
    Text(text);
  }
  void Name(const std::string& fourBytes) {
    if (fourBytes.size() != 4) throw std::runtime_error("a moniker has 4 characters: " + fourBytes);
    Text(fourBytes);
  }
  // A class seen for the first time, with schema 1; the next two indices go to the class and
  // the object that follows.
  std::uint16_t NewClass(const std::string& name) {
    U16(0xFFFF);
    U16(1);
    U16(static_cast<int>(name.size()));
    Text(name);
    m_nextIndex += 2;
    m_lastClass = static_cast<std::uint16_t>(m_nextIndex - 2);
    return static_cast<std::uint16_t>(m_nextIndex - 1);
  }
  // Another object of a class seen before.
  std::uint16_t NewObjectOf(std::uint16_t classIndex) {
    U16(0x8000 | classIndex);
    return static_cast<std::uint16_t>(m_nextIndex++);
  }
  std::uint16_t LastClass() const { return m_lastClass; }
  Bytes Take() { return std::move(m_out); }

 private:
  Bytes m_out;
  int m_nextIndex = 1;
  std::uint16_t m_lastClass = 0;
};

struct Placed {
  int x = 0;
  int y = 0;
};

// Where every part's frame lies in the world: the body where the game left it, each other part
// so that its own joint lands on its parent's point, each taken in its own pose.
std::array<Placed, 13> Positions(const ExportedCreatureSample& c) {
  std::array<Placed, 13> at{};
  at[2] = {2314, 890};
  const auto& body = c.parts[2].joints[static_cast<std::size_t>(c.parts[2].pose)];
  const std::array<int, 5> onBody = {1, 3, 6, 9, 11};
  for (std::size_t slot = 0; slot < onBody.size(); ++slot) {
    int part = onBody[slot];
    int x = at[2].x + body.at(slot).x;
    int y = at[2].y + body.at(slot).y;
    while (part != 0) {
      const ExportPart& p = c.parts[static_cast<std::size_t>(part)];
      const auto& line = p.joints[static_cast<std::size_t>(LineOf(part, p.pose))];
      at[static_cast<std::size_t>(part)] = {x - line.at(0).x, y - line.at(0).y};
      x = at[static_cast<std::size_t>(part)].x + line.at(1).x;
      y = at[static_cast<std::size_t>(part)].y + line.at(1).y;
      const bool chainGoesOn = part >= 3 && part <= 11 && part != 5 && part != 8 && part != 10;
      part = chainGoesOn ? part + 1 : 0;
    }
  }
  return at;
}

void PartFields(Stream& out, const ExportedCreatureSample& c, int part, Placed at,
                std::uint16_t gallery) {
  const ExportPart& p = c.parts[static_cast<std::size_t>(part)];
  out.U16(gallery);
  out.U8(FirstFrame(part) + p.pose);
  out.U8(FirstFrame(part));
  out.I32(p.layer);
  out.I32(at.x);
  out.I32(at.y);
  out.U8(0);  // not animating
  out.U32(static_cast<std::uint32_t>(p.pose));
  out.U32(static_cast<std::uint32_t>(LineOf(part, p.pose)));
}

// The part of the creature that Limbrig does not read: words it has learnt, its brain's lobes,
// its chemicals with its sex and life stage just after them, its instincts and its history. The
// sample holds a short stand-in of each, so the genome after it lies where a reader has to look
// for it rather than straight after the creature's posture.
void RestOfCreature(Stream& out, const ExportedCreatureSample& c) {
  out.U32(12);
  for (const char* word : {"push", "pull", "stop", "come", "run", "get", "learn", "what", "look",
                           "walk", "rest", "left"}) {
    out.String(word);
  }
  out.U32(9);  // lobes
  for (int lobe = 0; lobe < 9; ++lobe) {
    out.U32(static_cast<std::uint32_t>(lobe));
    for (int cell = 0; cell < 48; ++cell) out.U8((lobe * 31 + cell * 7) & 0xFF);
  }
  for (int chemical = 0; chemical < 256; ++chemical) out.U8((chemical * 13) & 0x3F);
  out.U8(c.sex);
  out.U8(c.lifeStage);
  out.U32(3);  // instincts
  for (int instinct = 0; instinct < 3; ++instinct) out.Text("inst");
  out.String("Hatched in the sample game");
}

}  // namespace

Bytes ExportedCreatureBytes(const ExportedCreatureSample& c) {
  if (c.frames.size() != kFrames) throw std::runtime_error("a creature has 136 frames");
  Stream out;
  const std::array<Placed, 13> at = Positions(c);

  out.NewClass("Creature");
  out.U32(4u << 24 | static_cast<std::uint32_t>(c.genus) << 16 | 1u << 8);
  out.U16(0);
  for (const int bound : {0, 0, 8352, 1200}) out.I32(bound);
  out.U16(0);  // no object
  out.U8(0);

  const std::uint16_t gallery = out.NewClass("CGallery");
  out.U32(kFrames);
  out.Name(c.moniker);
  out.I32(0);
  out.U32(0);
  std::uint32_t offset = 2 + 8 * kFrames;
  for (const Frame& frame : c.frames) {
    out.U16(gallery);
    out.U8(0);
    out.I32(frame.width);
    out.I32(frame.height);
    out.U32(offset);
    offset += static_cast<std::uint32_t>(frame.pixels.size());
  }

  out.I32(0);
  out.I32(0);
  out.U16(0);
  for (int i = 0; i < 4; ++i) out.U32(0);
  out.I32(2);  // the creature's own scripts
  out.U32(0x04010000);
  out.String("dde: putv targ");
  out.U32(0x04010001);
  out.String("stim writ targ 0 255 0 0 0 0 0 0 0 0 0 0");

  out.Name(c.moniker);
  out.Name(c.mother);
  out.Name(c.father);

  out.NewClass("Body");
  PartFields(out, c, 2, at[2], gallery);
  for (std::size_t slot = 0; slot < 6; ++slot) {
    for (std::size_t pose = 0; pose < kPoses; ++pose) {
      const JointPixel point = c.parts[2].joints[pose].at(slot);
      out.U8(point.x);
      out.U8(point.y);
    }
  }

  bool limbClassSeen = false;
  std::uint16_t limbClass = 0;
  for (const auto& chain : kChains) {
    for (const int part : chain) {
      if (part == 0) break;
      if (!limbClassSeen) {
        out.NewClass("Limb");
        limbClass = out.LastClass();
        limbClassSeen = true;
      } else {
        out.NewObjectOf(limbClass);
      }
      PartFields(out, c, part, at[static_cast<std::size_t>(part)], gallery);
      for (std::size_t pose = 0; pose < kPoses; ++pose) {
        const auto& line = c.parts[static_cast<std::size_t>(part)].joints[pose];
        for (const JointPixel& point : {line.at(0), line.at(1)}) {
          out.U8(point.x);
          out.U8(point.y);
        }
      }
    }
    out.U16(0);  // the chain ends
  }
  out.U16(0);  // the tail's chain is empty

  out.U8(c.facing);
  out.U8(0);  // the left foot is down
  out.I32(at[5].x);
  out.I32(at[5].y);
  out.I32(c.parts[2].layer);
  out.String(c.poseString);
  out.U8(0);
  out.U8(c.eyesOpen ? 1 : 0);
  out.U8(c.asleep ? 1 : 0);
  for (int pose = 0; pose < 100; ++pose) {
    std::string text(15, 'X');
    text[0] = static_cast<char>('0' + pose % 4);
    text[1] = static_cast<char>('0' + pose % 10);
    out.String(text);
  }
  for (int gait = 0; gait < 8; ++gait) out.String(std::string(15, static_cast<char>('0' + gait)));

  RestOfCreature(out, c);

  out.NewClass("CGenome");
  out.U32(static_cast<std::uint32_t>(c.genome.size()));
  out.Name(c.moniker);
  out.U32(static_cast<std::uint32_t>(c.sex));
  out.U8(c.lifeStage);
  Bytes bytes = out.Take();
  bytes.insert(bytes.end(), c.genome.begin(), c.genome.end());
  return bytes;
}

}  // namespace limbrig::samplegame
