#include "formats/exported_creature.h"

#include <algorithm>
#include <cstring>
#include <span>
#include <string_view>

#include "base/little_endian.h"
#include "base/message.h"

namespace limbrig::formats {

namespace {

// Object tags of the archive stream.
constexpr std::uint16_t kNullTag = 0x0000;
constexpr std::uint16_t kNewClassTag = 0xFFFF;
constexpr std::uint16_t kClassFlag = 0x8000;

// The names of the limbs in the file's order, for messages.
constexpr std::array<std::string_view, kExportedLimbs> kLimbNames = {
    "head",       "left thigh",     "left shin",    "left foot",       "right thigh",  "right shin",
    "right foot", "left upper arm", "left forearm", "right upper arm", "right forearm"};

// The chains of limbs that follow the body, with how many limbs each holds; the tail's chain
// is empty in the first game, and whatever it holds is passed over.
struct Chain {
  std::string_view name;
  int limbs;
};
constexpr std::array<Chain, 6> kChains = {{{"head", 1},
                                           {"left leg", 3},
                                           {"right leg", 3},
                                           {"left arm", 2},
                                           {"right arm", 2},
                                           {"tail", -1}}};

constexpr int kScriptBytesAtLeast = 5;  // a u32 and a string's length byte
constexpr int kGenomePoseStrings = 100;
constexpr int kGaitStrings = 8;
// The bytes that follow a part's animation flag when it is set.
constexpr std::size_t kAnimationBytes = 33;

// A tail chain of more limbs than this is no creature of the first game.
constexpr int kMostTailLimbs = 64;

// The CGenome object's tag as the first object of its class: FF FF, schema, name length 7,
// the name; then the genome's size, moniker, sex and life stage.
constexpr std::string_view kGenomeClass = "CGenome";
constexpr std::size_t kGenomeTagBytes = 2 + 2 + 2 + kGenomeClass.size();
constexpr std::size_t kGenomeFieldBytes = 4 + 4 + 4 + 1;

// The reason a file is not an exported creature, thrown from deep in the reading.
struct NotAnExport {
  std::string what;
};

std::string Hex(std::uint8_t byte) {
  constexpr char kDigits[] = "0123456789abcdef";
  return {kDigits[byte >> 4], kDigits[byte & 15]};
}

// "1 byte", "2 bytes".
std::string ByteCount(std::uint64_t count) {
  return std::to_string(count) + (count == 1 ? " byte" : " bytes");
}

std::string Byte(std::size_t at) { return "byte " + std::to_string(at); }

// A class name or moniker from the file, as a message quotes it.
std::string Quoted(std::string_view bytes) {
  std::string text(1, '\'');
  for (const char c : bytes) {
    const auto u = static_cast<unsigned char>(c);
    if (u < 0x20 || u >= 0x7F) {
      text += "\\x" + Hex(u);
    } else {
      text += c;
    }
  }
  return base::NameForMessage(text) + '\'';
}

// The archive stream's objects by their index: a class takes one index, each of its objects the
// next free one. Index 0 is the null object.
class ObjectTable {
 public:
  // Registers a class and returns its index.
  std::uint32_t AddClass(std::string name) {
    m_entries.push_back({true, std::move(name), 0});
    return static_cast<std::uint32_t>(m_entries.size());
  }
  std::uint32_t AddObject(std::uint32_t classIndex) {
    m_entries.push_back({false, {}, classIndex});
    return static_cast<std::uint32_t>(m_entries.size());
  }
  bool IsClass(std::uint32_t index) const { return Has(index) && At(index).isClass; }
  bool IsObject(std::uint32_t index) const { return Has(index) && !At(index).isClass; }
  const std::string& ClassName(std::uint32_t classIndex) const { return At(classIndex).name; }
  const std::string& ClassOf(std::uint32_t object) const { return At(At(object).classIndex).name; }

 private:
  struct Entry {
    bool isClass;
    std::string name;          // of a class
    std::uint32_t classIndex;  // of an object
  };
  bool Has(std::uint32_t index) const { return index >= 1 && index <= m_entries.size(); }
  const Entry& At(std::uint32_t index) const { return m_entries[index - 1]; }

  std::vector<Entry> m_entries;
};

// Reads the stream from its first byte on, every read checked against what is left.
class StreamReader {
 public:
  explicit StreamReader(std::span<const std::uint8_t> bytes) : m_bytes(bytes) {}

  std::size_t Offset() const { return m_at; }
  std::size_t Left() const { return m_bytes.size() - m_at; }

  // Throws unless `count` more bytes are there for `what`.
  void Need(std::size_t count, std::string_view what) const {
    if (count <= Left()) return;
    throw NotAnExport{"it ends inside " + std::string(what) + " (" + Byte(m_at) + " needs " +
                      ByteCount(count) + ", " + std::to_string(Left()) + " left)"};
  }

  void Skip(std::size_t count, std::string_view what) {
    Need(count, what);
    m_at += count;
  }

  std::uint8_t U8(std::string_view what) {
    Need(1, what);
    return m_bytes[m_at++];
  }

  std::uint16_t U16(std::string_view what) {
    const std::uint16_t value = PeekU16(what);
    m_at += 2;
    return value;
  }

  std::uint32_t U32(std::string_view what) {
    Need(4, what);
    const std::uint32_t value = base::U32At(m_bytes, m_at);
    m_at += 4;
    return value;
  }

  std::uint16_t PeekU16(std::string_view what) const {
    Need(2, what);
    return base::U16At(m_bytes, m_at);
  }

  std::int32_t I32(std::string_view what) { return static_cast<std::int32_t>(U32(what)); }

  std::string Bytes(std::size_t count, std::string_view what) {
    Need(count, what);
    std::string text(reinterpret_cast<const char*>(m_bytes.data() + m_at), count);
    m_at += count;
    return text;
  }

  // A string: a length byte, 0xFF for a 16-bit length, 0xFFFF there for a 32-bit one, then
  // the bytes.
  std::string String(std::string_view what) {
    const std::size_t start = m_at;
    std::uint32_t length = U8(what);
    if (length == 0xFF) length = U16(what);
    if (length == 0xFFFF) length = U32(what);
    if (length > Left()) {
      throw NotAnExport{std::string(what) + " at " + Byte(start) + " is " + ByteCount(length) +
                        " long, but only " + ByteCount(Left()) + " follow"};
    }
    return Bytes(length, what);
  }

 private:
  std::span<const std::uint8_t> m_bytes;
  std::size_t m_at = 0;
};

class ExportReader {
 public:
  explicit ExportReader(std::span<const std::uint8_t> bytes) : m_bytes(bytes), m_in(bytes) {}

  ExportedCreatureReading Read() {
    ExportedCreatureReading reading;
    ExportedCreature creature;
    try {
      ReadCreature(creature);
      ReadGenome(creature);
    } catch (const NotAnExport& reason) {
      reading.error = reason.what;
      return reading;
    }
    reading.creature = std::move(creature);
    reading.notes = std::move(m_notes);
    return reading;
  }

 private:
  // A tag that must begin a new object of class `name`: the class itself the first time, or the
  // index of the class once it is known.
  std::uint32_t NewObject(std::string_view name, std::string_view what) {
    const std::size_t at = m_in.Offset();
    const std::uint16_t tag = m_in.U16(what);
    if (tag == kNewClassTag) {
      m_in.U16(what);  // the class's schema number; any is taken
      const std::uint16_t length = m_in.U16(what);
      const std::string className = m_in.Bytes(length, what);
      if (className != name) {
        throw NotAnExport{std::string(what) + " at " + Byte(at) + " is of class " +
                          Quoted(className) + ", not " + std::string(name)};
      }
      return m_objects.AddObject(m_objects.AddClass(className));
    }
    if (tag == kNullTag) {
      throw NotAnExport{std::string(what) + " at " + Byte(at) + " is a null object, not a new " +
                        std::string(name)};
    }
    if ((tag & kClassFlag) != 0) {
      const std::uint32_t classIndex = tag & 0x7FFFu;
      if (!m_objects.IsClass(classIndex)) {
        throw NotAnExport{std::string(what) + " at " + Byte(at) + " names class " +
                          std::to_string(classIndex) + ", which the file has not defined"};
      }
      if (m_objects.ClassName(classIndex) != name) {
        throw NotAnExport{std::string(what) + " at " + Byte(at) + " is of class " +
                          Quoted(m_objects.ClassName(classIndex)) + ", not " + std::string(name)};
      }
      return m_objects.AddObject(classIndex);
    }
    throw NotAnExport{std::string(what) + " at " + Byte(at) + " refers back to " + ObjectText(tag) +
                      " where a new " + std::string(name) + " should begin"};
  }

  // A tag that must refer back to the object `object`.
  void Reference(std::uint32_t object, std::string_view objectName, std::string_view what) {
    const std::size_t at = m_in.Offset();
    const std::uint16_t tag = m_in.U16(what);
    if (tag == object) return;
    if (tag == kNewClassTag || (tag & kClassFlag) != 0 || tag == kNullTag) {
      throw NotAnExport{std::string(what) + " at " + Byte(at) + " does not refer to the " +
                        std::string(objectName)};
    }
    throw NotAnExport{std::string(what) + " at " + Byte(at) + " refers to " + ObjectText(tag) +
                      ", not to the " + std::string(objectName)};
  }

  std::string ObjectText(std::uint32_t index) const {
    if (m_objects.IsObject(index)) {
      return "object " + std::to_string(index) + " (a " + m_objects.ClassOf(index) + ")";
    }
    return "object " + std::to_string(index) + ", which the file has not defined";
  }

  void ReadCreature(ExportedCreature& creature) {
    // An export begins with the class Creature, seen for the first time.
    if (m_in.PeekU16("the creature") != kNewClassTag) {
      throw NotAnExport{"it does not begin with a Creature object (its first bytes are " +
                        Hex(m_bytes[0]) + " " + Hex(m_bytes[1]) + ", not ff ff)"};
    }
    NewObject("Creature", "the creature");
    creature.classifier = m_in.U32("the creature's classifier");
    const std::size_t genusAt = m_in.Offset() - 2;
    creature.genus = static_cast<int>((creature.classifier >> 16) & 0xFF);
    if (creature.genus < 1 || creature.genus > 4) {
      throw NotAnExport{"the creature's genus at " + Byte(genusAt) + " is " +
                        std::to_string(creature.genus) + ", not 1 (Norn), 2 (Grendel), 3 or 4"};
    }
    m_in.Skip(2 + 4 * 4, "the creature's bounds");
    Null("the creature's fields");
    m_in.Skip(1, "the creature's fields");

    ReadGallery();

    m_in.Skip(2 * 4, "the creature's fields");
    Null("the creature's fields");
    m_in.Skip(4 * 4, "the creature's fields");
    const std::size_t scriptsAt = m_in.Offset();
    const std::int32_t scripts = m_in.I32("the script count");
    if (scripts < 0 || static_cast<std::uint64_t>(scripts) * kScriptBytesAtLeast > m_in.Left()) {
      throw NotAnExport{"the script count at " + Byte(scriptsAt) + " is " +
                        std::to_string(scripts) + ", more than the " + ByteCount(m_in.Left()) +
                        " left can hold"};
    }
    for (std::int32_t script = 0; script < scripts; ++script) {
      m_in.Skip(4, "a script");
      m_in.String("a script");
    }

    creature.moniker = m_in.Bytes(4, "the creature's moniker");
    creature.mother = m_in.Bytes(4, "the mother's moniker");
    creature.father = m_in.Bytes(4, "the father's moniker");
    if (creature.moniker != m_galleryMoniker) {
      m_notes.push_back("the creature's moniker " + Quoted(creature.moniker) +
                        " differs from its sprite gallery's " + Quoted(m_galleryMoniker));
    }

    NewObject("Body", "the body");
    creature.body = ReadPart("body", false);
    for (auto& slot : creature.bodyJoints) {
      for (Point& point : slot) point = ReadPoint("the body's joints");
    }
    ReadChains(creature);
    ReadPosture(creature);
  }

  void Null(std::string_view what) {
    const std::size_t at = m_in.Offset();
    if (m_in.U16(what) != kNullTag) {
      throw NotAnExport{std::string(what) + " at " + Byte(at) + " hold an object where none " +
                        "should be"};
    }
  }

  void ReadGallery() {
    m_gallery = NewObject("CGallery", "the sprite gallery");
    const std::size_t countAt = m_in.Offset();
    const std::uint32_t frames = m_in.U32("the gallery's frame count");
    if (frames != kExportedGalleryFrames) {
      throw NotAnExport{"the gallery holds " + std::to_string(frames) + " frames, not " +
                        std::to_string(kExportedGalleryFrames) + " (" + Byte(countAt) + ")"};
    }
    m_galleryMoniker = m_in.Bytes(4, "the gallery's moniker");
    m_in.Skip(4 + 4, "the gallery");
    for (std::uint32_t frame = 0; frame < frames; ++frame) {
      const std::string what = "the gallery's frame " + std::to_string(frame);
      Reference(m_gallery, "gallery", what);
      m_in.Skip(1 + 4 + 4 + 4, what);
    }
  }

  ExportedPart ReadPart(std::string_view name, bool head) {
    const std::string what = "the " + std::string(name);
    Reference(m_gallery, "gallery", what + "'s gallery");
    ExportedPart part;
    const std::size_t frameAt = m_in.Offset();
    part.shownFrame = m_in.U8(what);
    part.firstFrame = m_in.U8(what);
    part.layer = m_in.I32(what);
    part.position.x = m_in.I32(what);
    part.position.y = m_in.I32(what);
    if (m_in.U8(what) != 0) m_in.Skip(kAnimationBytes, what + "'s animation");
    m_in.Skip(4 + 4, what + "'s pose");
    const int poses = head ? 26 : kExportedJointPoses;
    if (part.Pose() < 0 || part.Pose() >= poses) {
      throw NotAnExport{what + " shows frame " + std::to_string(part.shownFrame) +
                        " with its first frame " + std::to_string(part.firstFrame) + " (" +
                        Byte(frameAt) + "): a " + (head ? "head" : "part") + " has " +
                        std::to_string(poses) + " poses"};
    }
    return part;
  }

  Point ReadPoint(std::string_view what) {
    Point point;
    point.x = m_in.U8(what);
    point.y = m_in.U8(what);
    return point;
  }

  // A chain's next limb, or false at the null tag that ends it.
  bool NextLimb(std::string_view chain) {
    const std::string what = "the " + std::string(chain) + " chain";
    if (m_in.PeekU16(what) == kNullTag) {
      m_in.Skip(2, what);
      return false;
    }
    NewObject("Limb", "a limb of the " + std::string(chain) + " chain");
    return true;
  }

  void ReadChains(ExportedCreature& creature) {
    std::size_t limb = 0;
    for (const Chain& chain : kChains) {
      int count = 0;
      while (NextLimb(chain.name)) {
        if (chain.limbs < 0) {
          if (++count > kMostTailLimbs) {
            throw NotAnExport{"the tail chain holds more than " + std::to_string(kMostTailLimbs) +
                              " limbs (" + Byte(m_in.Offset()) + ")"};
          }
          ReadPart("tail", false);
          m_in.Skip(4 * kExportedJointPoses, "the tail's joints");
          continue;
        }
        if (count == chain.limbs) {
          throw NotAnExport{"the " + std::string(chain.name) + " chain holds more than " +
                            std::to_string(chain.limbs) + " limbs (" + Byte(m_in.Offset()) + ")"};
        }
        ++count;
        ExportedLimb& read = creature.limbs[limb];
        const std::string_view name = kLimbNames[limb];
        read.part = ReadPart(name, limb == 0);
        const std::string joints = "the " + std::string(name) + "'s joints";
        for (int pose = 0; pose < kExportedJointPoses; ++pose) {
          read.joint[static_cast<std::size_t>(pose)] = ReadPoint(joints);
          read.end[static_cast<std::size_t>(pose)] = ReadPoint(joints);
        }
        ++limb;
      }
      if (chain.limbs >= 0 && count != chain.limbs) {
        throw NotAnExport{"the " + std::string(chain.name) + " chain holds " +
                          std::to_string(count) + " limbs, not " + std::to_string(chain.limbs) +
                          " (ending at " + Byte(m_in.Offset() - 2) + ")"};
      }
    }
  }

  void ReadPosture(ExportedCreature& creature) {
    creature.facing = m_in.U8("the creature's posture");
    m_in.Skip(1 + 2 * 4 + 4, "the creature's posture");
    creature.poseString = m_in.String("the creature's pose");
    m_in.Skip(1, "the creature's posture");
    creature.eyesOpen = m_in.U8("the creature's posture") != 0;
    creature.asleep = m_in.U8("the creature's posture") != 0;
    for (int i = 0; i < kGenomePoseStrings; ++i) m_in.String("the creature's poses");
    for (int i = 0; i < kGaitStrings; ++i) m_in.String("the creature's gaits");
  }

  // The genome object ends the file: its tag starts exactly its genome's size and 26 bytes
  // before the end. The creature's words, brain and history before it are not walked.
  void ReadGenome(ExportedCreature& creature) {
    const std::size_t from = m_in.Offset();
    const std::size_t size = m_bytes.size();
    std::optional<std::size_t> tagAt;
    if (size >= from + kGenomeTagBytes + kGenomeFieldBytes) {
      for (std::size_t at = size - kGenomeTagBytes - kGenomeFieldBytes + 1; at-- > from;) {
        if (IsGenomeTag(at) && base::U32At(m_bytes, at + kGenomeTagBytes) ==
                                   size - at - kGenomeTagBytes - kGenomeFieldBytes) {
          tagAt = at;
          break;
        }
      }
    }
    if (!tagAt) {
      throw NotAnExport{"no CGenome object after the creature (from " + Byte(from) +
                        ") reaches exactly to the end of the file"};
    }
    StreamReader in(m_bytes);
    in.Skip(*tagAt + kGenomeTagBytes, "the genome");
    const std::uint32_t genomeBytes = in.U32("the genome");
    const std::string moniker = in.Bytes(4, "the genome");
    const std::size_t sexAt = in.Offset();
    const std::uint32_t sex = in.U32("the genome's sex");
    if (sex != 1 && sex != 2) {
      throw NotAnExport{"the genome's sex at " + Byte(sexAt) + " is " + std::to_string(sex) +
                        ", neither 1 (male) nor 2 (female)"};
    }
    const std::size_t stageAt = in.Offset();
    const std::uint8_t stage = in.U8("the genome's life stage");
    if (stage > 4) {
      throw NotAnExport{"the genome's life stage at " + Byte(stageAt) + " is " +
                        std::to_string(stage) + ", not 0 (baby) to 4 (senior)"};
    }
    const std::size_t genomeAt = in.Offset();
    const std::span<const std::uint8_t> genome = m_bytes.subspan(genomeAt, genomeBytes);
    CheckGeneMarks(genome, genomeAt);
    creature.sex = static_cast<int>(sex);
    creature.lifeStage = stage;
    creature.genome.assign(genome.begin(), genome.end());
    if (moniker != creature.moniker) {
      m_notes.push_back("the genome's moniker " + Quoted(moniker) +
                        " differs from the creature's " + Quoted(creature.moniker));
    }
  }

  static void CheckGeneMarks(std::span<const std::uint8_t> genome, std::size_t genomeAt) {
    const auto find = [&](std::string_view mark, std::size_t from) -> std::optional<std::size_t> {
      const auto it = std::search(
          genome.begin() + static_cast<std::ptrdiff_t>(from), genome.end(), mark.begin(),
          mark.end(), [](std::uint8_t a, char b) { return a == static_cast<unsigned char>(b); });
      if (it == genome.end()) return std::nullopt;
      return static_cast<std::size_t>(it - genome.begin());
    };
    const std::optional<std::size_t> first = find("gene", 0);
    if (!first) {
      throw NotAnExport{"the genome (" + Byte(genomeAt) + ", " + ByteCount(genome.size()) +
                        ") holds no gene"};
    }
    if (!find("gend", *first)) {
      throw NotAnExport{"the genome (" + Byte(genomeAt) + ", " + ByteCount(genome.size()) +
                        ") has no \"gend\" after its genes"};
    }
  }

  bool IsGenomeTag(std::size_t at) const {
    if (m_bytes[at] != 0xFF || m_bytes[at + 1] != 0xFF) return false;
    if (m_bytes[at + 4] != kGenomeClass.size() || m_bytes[at + 5] != 0) return false;
    return std::memcmp(m_bytes.data() + at + 6, kGenomeClass.data(), kGenomeClass.size()) == 0;
  }

  std::span<const std::uint8_t> m_bytes;
  StreamReader m_in;
  ObjectTable m_objects;
  std::uint32_t m_gallery = 0;
  std::string m_galleryMoniker;
  std::vector<std::string> m_notes;
};

}  // namespace

ExportedCreatureReading ReadExportedCreature(gamefolder::ByteSource& source) {
  ExportedCreatureReading reading;
  const std::uint64_t size = source.Size();
  if (size > kMaxExportedCreatureBytes) {
    reading.error = "it is " + ByteCount(size) + " long, more than the " +
                    ByteCount(kMaxExportedCreatureBytes) + " an export can take";
    return reading;
  }
  if (size == 0) {
    reading.error = "it is empty";
    return reading;
  }
  std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size));
  if (!source.Read(0, bytes)) {
    reading.error = "its " + ByteCount(size) + " could not be read";
    return reading;
  }
  return ExportReader(bytes).Read();
}

}  // namespace limbrig::formats
