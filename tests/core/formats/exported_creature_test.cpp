/*
 * Sample exports are read with ReadExportedCreature and compared with known field values, with the
 * attachment files installed in the same sample game and, for broken input, with the exact error
 * text. The damage cases edit an in-memory copy of Pip.exp, mostly at offsets found by searching
 * for marks such as class names, and expected messages are built from offsets in the undamaged
 * bytes. The last tests cover the size limit, which must apply before anything is read, and a
 * disagreement that yields a note instead of an error.
 */
#include "formats/exported_creature.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "formats/attach.h"
#include "formats/genome.h"
#include "gamefolder/byte_source.h"
#include "tests/support/game_folder_writer.h"

namespace limbrig::formats {
namespace {

namespace fs = std::filesystem;
using testsupport::Bytes;

const fs::path kSampleGame = LIMBRIG_SAMPLE_GAME;

Bytes SampleExport(const char* name) { return testsupport::ReadBytes(kSampleGame / name); }

ExportedCreatureReading Read(const Bytes& bytes) {
  gamefolder::MemorySource source(bytes);
  return ReadExportedCreature(source);
}

// On a failed read a default creature comes back, so the caller's comparisons run on instead of
// touching an empty optional. The result is used after the file's bytes are gone and must not
// point into them.
ExportedCreature ReadWhole(const char* name) {
  const Bytes bytes = SampleExport(name);
  EXPECT_FALSE(bytes.empty()) << name;
  ExportedCreatureReading reading = Read(bytes);
  EXPECT_EQ(reading.error, "");
  EXPECT_THAT(reading.notes, ::testing::IsEmpty());
  return reading.creature.value_or(ExportedCreature{});
}

// The installed attachment line of `file` in the sample game, as pairs.
std::vector<Point> InstalledLine(const std::string& file, int line) {
  std::error_code error;
  const std::string text = ReadAttachLine(kSampleGame / "Body Data" / file, line, error).text;
  EXPECT_FALSE(error) << file;
  std::vector<Point> pairs;
  std::string_view rest = text;
  while (const std::optional<Point> pair = NextPair(rest)) pairs.push_back(*pair);
  return pairs;
}

TEST(ReadExportedCreature, BabyNornOfTheSampleGame) {
  const ExportedCreature pip = ReadWhole("Pip.exp");
  EXPECT_EQ(pip.moniker, "PIP1");
  EXPECT_EQ(pip.mother, "ABCD");
  EXPECT_EQ(pip.father, "KT5W");
  EXPECT_EQ(pip.genus, 1);
  EXPECT_EQ(pip.Species(), 0);
  EXPECT_EQ(pip.classifier >> 24, 4u);
  EXPECT_EQ(pip.sex, 1);
  EXPECT_EQ(pip.lifeStage, 0);
  EXPECT_EQ(pip.poseString, "202302302121200");
  EXPECT_TRUE(pip.eyesOpen);
  EXPECT_FALSE(pip.asleep);
  EXPECT_EQ(pip.facing, 2);
  // Poses as shown frame minus first frame: the body's frames start at 26, the head's at 0.
  EXPECT_EQ(pip.body.firstFrame, 26);
  EXPECT_EQ(pip.body.Pose(), 2);
  EXPECT_EQ(pip.body.position, (Point{2314, 890}));
  EXPECT_EQ(pip.limbs[0].part.Pose(), 1);
  EXPECT_EQ(pip.limbs[2].part.Pose(), 0);
  EXPECT_EQ(pip.limbs[3].part.firstFrame, 6 + 10 * 5);  // the left foot, part letter E
  EXPECT_EQ(pip.limbs[3].part.Pose(), 2);
  EXPECT_EQ(pip.limbs[10].part.Pose(), 2);
  EXPECT_EQ(pip.body.layer, 2471);
  EXPECT_EQ(pip.limbs[0].part.layer, 2474);
  // Per region as a genome file gives them: head 2, body 1, arms 2, legs 0.
  EXPECT_EQ(ReadRegionBreeds(pip.genome, "00"), (RegionCodes{"", "002", "001", "002", "000"}));
  // Both ends of the genome are pinned: a start or length that is off by one byte would shift
  // these four-letter marks.
  EXPECT_THAT(std::string(pip.genome.begin(), pip.genome.begin() + 4), "PIP1");
  EXPECT_THAT(std::string(pip.genome.end() - 4, pip.genome.end()), "gend");
}

// The file names follow from the breeds in Pip's genome: body 1 gives B001, legs 0 gives D000,
// head 2 gives A002. Line n of such a file holds the points of pose n.
TEST(ReadExportedCreature, JointsAreTheInstalledAttachmentNumbersOfEachPose) {
  const ExportedCreature pip = ReadWhole("Pip.exp");
  for (int pose = 0; pose < kExportedJointPoses; ++pose) {
    SCOPED_TRACE("pose " + std::to_string(pose));
    const std::vector<Point> body = InstalledLine("B001.att", pose);
    ASSERT_EQ(body.size(), 6u);
    for (std::size_t slot = 0; slot < 6; ++slot) {
      // The file has a line per pose with the slots across it, while the creature keeps a row per
      // slot: bodyJoints[slot][pose] is pair `slot` of line `pose`.
      EXPECT_EQ(pip.bodyJoints[slot][static_cast<std::size_t>(pose)], body[slot]);
    }
    // The left shin (part D) of breed 0, the head (part A) of breed 2.
    const std::vector<Point> shin = InstalledLine("D000.att", pose);
    EXPECT_EQ(pip.limbs[2].joint[static_cast<std::size_t>(pose)], shin.at(0));
    EXPECT_EQ(pip.limbs[2].end[static_cast<std::size_t>(pose)], shin.at(1));
    const std::vector<Point> head = InstalledLine("A002.att", pose);
    EXPECT_EQ(pip.limbs[0].joint[static_cast<std::size_t>(pose)], head.at(0));
  }
}

TEST(ReadExportedCreature, AdultGrendelWithItsHeadSetLowerThanTheInstalledFile) {
  const ExportedCreature bess = ReadWhole("Exports/Bess.exp");
  EXPECT_EQ(bess.moniker, "BES2");
  EXPECT_EQ(bess.genus, 2);
  EXPECT_EQ(bess.Species(), 1);
  EXPECT_TRUE(bess.Female());
  EXPECT_EQ(bess.lifeStage, 3);
  EXPECT_FALSE(bess.eyesOpen);
  EXPECT_EQ(bess.limbs[0].part.Pose(), 15);  // a closed-eye head pose
  for (int pose = 0; pose < kExportedJointPoses; ++pose) {
    const std::vector<Point> head = InstalledLine("A531.att", pose);
    const Point joint = bess.limbs[0].joint[static_cast<std::size_t>(pose)];
    // The exported head joint has the installed x but a y that is 3 less, so an installed (20, 30)
    // has to read as (20, 27). A reader that took the joints from the installed file would fail
    // here.
    EXPECT_EQ(joint, (Point{head.at(0).x, head.at(0).y - 3})) << "pose " << pose;
    const std::vector<Point> neck = InstalledLine("C532.att", pose);  // left thigh, breed 2
    EXPECT_EQ(bess.limbs[1].joint[static_cast<std::size_t>(pose)], neck.at(0));
  }
}

// ---- Damaged copies ----------------------------------------------------------------------------

std::size_t Find(const Bytes& bytes, std::string_view pattern, int occurrence = 1) {
  auto from = bytes.begin();
  for (;;) {
    // Pattern characters are compared as unsigned bytes: where char is signed, '\x80' is -128 and
    // would never equal the byte 128.
    const auto it =
        std::search(from, bytes.end(), pattern.begin(), pattern.end(),
                    [](std::uint8_t a, char b) { return a == static_cast<std::uint8_t>(b); });
    if (it == bytes.end()) throw std::runtime_error("no " + std::string(pattern));
    if (--occurrence == 0) return static_cast<std::size_t>(it - bytes.begin());
    // Moving on by one byte, not by the pattern's length, lets overlapping matches count:
    // occurrence 2 of "aa" in "aaa" is at offset 1.
    from = it + 1;
  }
}

// Writes the low byte first, so 0x10000000 goes in as 00 00 00 10; at() throws if the four bytes
// do not fit.
void PutU32(Bytes& bytes, std::size_t at, std::uint32_t value) {
  for (int i = 0; i < 4; ++i)
    bytes.at(at + static_cast<std::size_t>(i)) = (value >> (8 * i)) & 0xFF;
}

// Overwrites the first match without resizing. A replacement as long as the pattern, like "Limp"
// for "Limb", leaves later offsets where they were.
void Replace(Bytes& bytes, std::string_view pattern, std::string_view with) {
  const std::size_t at = Find(bytes, pattern);
  std::copy(with.begin(), with.end(), bytes.begin() + static_cast<std::ptrdiff_t>(at));
}

// The offset of the genome's first byte: it ends the file.
std::size_t GenomeStart(const Bytes& bytes) { return Find(bytes, "CGenome") + 7 + 13; }

struct Damage {
  const char* name;
  std::function<void(Bytes&)> damage;
  std::string error;
};

TEST(ReadExportedCreature, DamagedCopiesAreRefusedSayingWhatAndWhere) {
  const Bytes pip = SampleExport("Pip.exp");
  ASSERT_FALSE(pip.empty());
  const std::size_t gallery = Find(pip, "CGallery") + 8;  // its frame count
  const std::size_t poseString = Find(pip, "202302302121200");
  // Goes back from the first script's text over one byte and four more to the start of the
  // four-byte script count: text at byte 1000 would put the count at 991.
  const std::size_t scripts = Find(pip, "dde: putv targ") - 1 - 4 - 4;
  // The creature's words, brain and history, which the reader does not walk, follow its gaits.
  const std::size_t afterPosture = Find(pip, std::string(15, '7')) + 15;

  // Numbers in the messages follow from where a copy is cut. Cut to 9 bytes, the 8 letters of
  // "Creature" that begin at byte 6 have 3 left. Frame 17's entry of 15 bytes begins at gallery +
  // 16 + 15 * 17 and keeps 3 bytes; after its first 2 are read, 13 are needed and 1 is left.
  const std::vector<Damage> damages = {
      {"empty", [](Bytes& b) { b.clear(); }, "it is empty"},
      {"a bitmap", [](Bytes& b) { b = {'B', 'M', 0x36, 0, 0, 0, 0, 0}; },
       "it does not begin with a Creature object (its first bytes are 42 4d, not ff ff)"},
      {"cut in its first tag", [](Bytes& b) { b.resize(9); },
       "it ends inside the creature (byte 6 needs 8 bytes, 3 left)"},
      {"cut in the gallery", [&](Bytes& b) { b.resize(gallery + 4 + 4 + 8 + 15 * 17 + 3); },
       "it ends inside the gallery's frame 17 (byte " + std::to_string(gallery + 16 + 15 * 17 + 2) +
           " needs 13 bytes, 1 left)"},
      {"cut in the genome", [](Bytes& b) { b.resize(b.size() - 100); },
       "no CGenome object after the creature (from byte " + std::to_string(afterPosture) +
           ") reaches exactly to the end of the file"},
      {"another class first", [](Bytes& b) { Replace(b, "Creature", "Creatrix"); },
       "the creature at byte 0 is of class 'Creatrix', not Creature"},
      {"an unknown class for a limb", [](Bytes& b) { Replace(b, "Limb", "Limp"); },
       "a limb of the head chain at byte " + std::to_string(Find(pip, "Limb") - 6) +
           " is of class 'Limp', not Limb"},
      {"135 frames", [&](Bytes& b) { b[gallery] = 135; },
       "the gallery holds 135 frames, not 136 (byte " + std::to_string(gallery) + ")"},
      {"a frame that refers to no object", [&](Bytes& b) { b[gallery + 16 + 15 * 3] = 40; },
       "the gallery's frame 3 at byte " + std::to_string(gallery + 16 + 15 * 3) +
           " refers to object 40, which the file has not defined, not to the gallery"},
      {"a string past the end",
       [&](Bytes& b) {
         // A length byte of 0xFF leads to a two-byte length, and 0xFFFF there to a four-byte one,
         // so FF, FF FF, FF FF FF 7F reads as 2147483647. The six inserted bytes belong to the
         // length, so the bytes that follow it are still pip.size() - poseString.
         b[poseString - 1] = 0xFF;
         const Bytes longer = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F};
         b.insert(b.begin() + static_cast<std::ptrdiff_t>(poseString), longer.begin(),
                  longer.end());
       },
       "the creature's pose at byte " + std::to_string(poseString - 1) +
           " is 2147483647 bytes long, but only " + std::to_string(pip.size() - poseString) +
           " bytes follow"},
      {"a script count past the end", [&](Bytes& b) { PutU32(b, scripts, 0x10000000); },
       "the script count at byte " + std::to_string(scripts) + " is 268435456, more than the " +
           std::to_string(pip.size() - scripts - 4) + " bytes left can hold"},
      {"a negative script count", [&](Bytes& b) { PutU32(b, scripts, 0xFFFFFFFF); },
       "the script count at byte " + std::to_string(scripts) + " is -1, more than the " +
           std::to_string(pip.size() - scripts - 4) + " bytes left can hold"},
      {"a genome without genes",
       [](Bytes& b) {
         // Turns each "gene" of the genome into "genx" and leaves the closing "gend" alone, so the
         // lack of genes is the only thing to report. The bound at + 4 keeps the four-byte
         // comparison inside the file.
         for (std::size_t at = GenomeStart(b); at + 4 <= b.size(); ++at) {
           if (std::equal(b.begin() + static_cast<std::ptrdiff_t>(at),
                          b.begin() + static_cast<std::ptrdiff_t>(at) + 4, "gene")) {
             b[at + 3] = 'x';
           }
         }
       },
       "the genome (byte " + std::to_string(GenomeStart(pip)) + ", " +
           std::to_string(pip.size() - GenomeStart(pip)) + " bytes) holds no gene"},
      {"a genome without its end", [](Bytes& b) { b[b.size() - 1] = 'x'; },
       "the genome (byte " + std::to_string(GenomeStart(pip)) + ", " +
           std::to_string(pip.size() - GenomeStart(pip)) +
           " bytes) has no \"gend\" after its genes"},
      {"a genome size one too large",
       [](Bytes& b) {
         // Between the class name and the genome lie 13 bytes: the size first, the moniker 4 bytes
         // later, the sex 5 bytes before the genome and the life stage in the last byte. One byte
         // too many makes the genome end past the file, so it is not accepted as the closing
         // object.
         PutU32(b, GenomeStart(b) - 13, static_cast<std::uint32_t>(b.size() - GenomeStart(b) + 1));
       },
       "no CGenome object after the creature (from byte " + std::to_string(afterPosture) +
           ") reaches exactly to the end of the file"},
      {"a sex of 3", [](Bytes& b) { b[GenomeStart(b) - 5] = 3; },
       "the genome's sex at byte " + std::to_string(GenomeStart(pip) - 5) +
           " is 3, neither 1 (male) nor 2 (female)"},
      {"a life stage of 5", [](Bytes& b) { b[GenomeStart(b) - 1] = 5; },
       "the genome's life stage at byte " + std::to_string(GenomeStart(pip) - 1) +
           " is 5, not 0 (baby) to 4 (senior)"},
      {"a genus of 9", [](Bytes& b) { b[14 + 2] = 9; },
       "the creature's genus at byte 16 is 9, not 1 (Norn), 2 (Grendel), 3 or 4"},
      {"a left leg without its foot",
       [](Bytes& b) {
         // Each further limb starts with its class's index and the gallery's: 07 80 04 00.
         const std::size_t foot = Find(b, std::string_view("\x07\x80\x04\x00", 4), 3);
         // Takes out the foot's whole entry of 67 bytes, so the chain ends where the foot began;
         // nothing before it moves, and the message can use the offset found in `pip`. The
         // explicit length 4 in the search keeps the pattern's final zero byte.
         b.erase(b.begin() + static_cast<std::ptrdiff_t>(foot),
                 b.begin() + static_cast<std::ptrdiff_t>(foot + 2 + 25 + 40));
       },
       "the left leg chain holds 2 limbs, not 3 (ending at byte " +
           std::to_string(Find(pip, std::string_view("\x07\x80\x04\x00", 4), 3)) + ")"},
      {"a body in pose 12", [&](Bytes& b) { b[Find(b, "Body") + 4 + 2] = 26 + 12; },
       "the body shows frame 38 with its first frame 26 (byte " +
           std::to_string(Find(pip, "Body") + 6) + "): a part has 10 poses"},
  };
  for (const Damage& damage : damages) {
    SCOPED_TRACE(damage.name);
    // A fresh copy keeps one case's damage out of the next.
    Bytes bytes = pip;
    damage.damage(bytes);
    const ExportedCreatureReading reading = Read(bytes);
    EXPECT_FALSE(reading.creature.has_value());
    EXPECT_EQ(reading.error, damage.error);
  }
}

// A file as large as a disk image, which would fail the test if anything read it.
class HugeSource final : public gamefolder::ByteSource {
 public:
  // 2 to the power of 40 is the 1099511627776 of the expected message; the size alone must be
  // enough to refuse the file.
  std::uint64_t Size() const override { return std::uint64_t{1} << 40; }
  std::optional<std::size_t> ReadSome(std::uint64_t, std::span<std::uint8_t>) override {
    ADD_FAILURE() << "a huge file was read";
    return std::nullopt;
  }
};

TEST(ReadExportedCreature, FileBeyondTheLimitIsRefusedUnread) {
  HugeSource huge;
  const ExportedCreatureReading reading = ReadExportedCreature(huge);
  EXPECT_FALSE(reading.creature.has_value());
  EXPECT_EQ(reading.error,
            "it is 1099511627776 bytes long, more than the 1048576 bytes an export can take");
}

TEST(ReadExportedCreature, MonikersThatDisagreeAreNotedNotRefused) {
  Bytes bytes = SampleExport("Pip.exp");
  const std::size_t genomeMoniker = Find(bytes, "CGenome") + 7 + 4;
  // The hex escape ends before the second P, which is no hex digit, so the literal is the four
  // bytes P, 01, P, 2. The note must show the unprintable one as \x01.
  std::copy_n("P\x01P2", 4, bytes.begin() + static_cast<std::ptrdiff_t>(genomeMoniker));
  const ExportedCreatureReading reading = Read(bytes);
  ASSERT_TRUE(reading.creature.has_value()) << reading.error;
  EXPECT_THAT(
      reading.notes,
      ::testing::ElementsAre("the genome's moniker 'P\\x01P2' differs from the creature's 'PIP1'"));
}

}  // namespace
}  // namespace limbrig::formats
