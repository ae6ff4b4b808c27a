// An exported creature (.exp) read from any bytes: either a creature that a Create can draw or
// the reason it is none, never both.
//
// Input: the file's bytes.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include "create/exported_load.h"
#include "formats/attach.h"
#include "formats/exported_creature.h"
#include "fuzz/fuzz_check.h"
#include "gamefolder/byte_source.h"

namespace {

using limbrig::formats::Point;

// The pairs of an attachment line, as the loader reads them.
std::vector<Point> PairsOf(std::string_view line) {
  std::vector<Point> pairs;
  while (const std::optional<Point> pair = limbrig::formats::NextPair(line)) pairs.push_back(*pair);
  return pairs;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  limbrig::gamefolder::MemorySource source(std::span<const std::uint8_t>(data, size));
  const limbrig::formats::ExportedCreatureReading reading =
      limbrig::formats::ReadExportedCreature(source);
  LIMBRIG_FUZZ_CHECK(reading.creature.has_value() == reading.error.empty());
  if (!reading.creature) {
    LIMBRIG_FUZZ_CHECK(reading.notes.empty());
    return 0;
  }
  const limbrig::formats::ExportedCreature& creature = *reading.creature;
  LIMBRIG_FUZZ_CHECK(creature.sex == 1 || creature.sex == 2);
  LIMBRIG_FUZZ_CHECK(creature.lifeStage >= 0 && creature.lifeStage <= 4);
  LIMBRIG_FUZZ_CHECK(creature.Species() >= 0 && creature.Species() <= 3);
  LIMBRIG_FUZZ_CHECK(creature.moniker.size() == 4);
  // The genome ends the file.
  LIMBRIG_FUZZ_CHECK(creature.genome.size() + 26 <= size);
  LIMBRIG_FUZZ_CHECK(std::equal(creature.genome.begin(), creature.genome.end(),
                                data + size - creature.genome.size()));

  // Every pose is one a Create accepts, so the export draws without a pose message.
  const limbrig::create::ExportedLook look = limbrig::create::LookOf(creature);
  for (int part = 1; part <= 12; ++part) {
    LIMBRIG_FUZZ_CHECK(look.poses[part] >= 0 && look.poses[part] <= (part == 1 ? 25 : 9));
  }
  // The numbers, written as attachment lines, read back as they are.
  const limbrig::create::ExportedAttachLines lines = limbrig::create::AttachLinesOf(creature);
  for (std::size_t pose = 0; pose < limbrig::formats::kExportedJointPoses; ++pose) {
    const std::vector<Point> body = PairsOf(lines[2][pose]);
    LIMBRIG_FUZZ_CHECK(body.size() == limbrig::formats::kExportedBodySlots);
    for (std::size_t slot = 0; slot < body.size(); ++slot) {
      LIMBRIG_FUZZ_CHECK(body[slot] == creature.bodyJoints[slot][pose]);
    }
    for (int limb = 0; limb < limbrig::formats::kExportedLimbs; ++limb) {
      const std::vector<Point> pairs =
          PairsOf(lines[limbrig::create::PartOfExportedLimb(limb)][pose]);
      const auto& read = creature.limbs[static_cast<std::size_t>(limb)];
      LIMBRIG_FUZZ_CHECK(pairs.size() == 2 && pairs[0] == read.joint[pose] &&
                         pairs[1] == read.end[pose]);
    }
  }
  return 0;
}
