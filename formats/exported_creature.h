#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "formats/attach.h"
#include "gamefolder/byte_source.h"

namespace limbrig::formats {

// The largest exported creature that is read. Real exports are under 200 KB; a larger file
// (a sparse file, a disk image given by mistake) is refused by its size before a byte of it is
// read, so no export costs more memory than this.
inline constexpr std::uint64_t kMaxExportedCreatureBytes = 1024 * 1024;

// The creature's gallery holds every frame of its sprite file: 26 of the head, 10 of each
// other part.
inline constexpr int kExportedGalleryFrames = 136;

// Every part has joints for 10 poses; the head's 26 poses use them as its attachment file's
// lines do.
inline constexpr int kExportedJointPoses = 10;

// The body's joint slots, as on a body attachment line: head, left thigh, right thigh, left
// upper arm, right upper arm, tail.
inline constexpr int kExportedBodySlots = 6;

// The body and the 11 limbs, in the order the file holds them: the body, the head, then left
// thigh, shin, foot; right thigh, shin, foot; left upper arm, forearm; right upper arm, forearm.
inline constexpr int kExportedLimbs = 11;

// What the file says of one part of the creature as the game last showed it.
struct ExportedPart {
  int shownFrame = 0;  // the gallery frame shown
  int firstFrame = 0;  // the part's first frame in the gallery
  std::int32_t layer = 0;
  Point position;  // world position of the frame's top-left corner
  // The pose as Limbrig numbers poses: 0 to 9, the head 0 to 25.
  int Pose() const { return shownFrame - firstFrame; }
  bool operator==(const ExportedPart&) const = default;
};

// A limb's own joint and the point where the next part of its chain (or its tip) lies, per pose:
// the numbers of its attachment file's lines, in the coordinates of the part's own frame.
struct ExportedLimb {
  ExportedPart part;
  std::array<Point, kExportedJointPoses> joint{};
  std::array<Point, kExportedJointPoses> end{};
  bool operator==(const ExportedLimb&) const = default;
};

struct ExportedCreature {
  std::uint32_t classifier = 0;  // family << 24 | genus << 16 | species << 8 | event
  int genus = 0;                 // 1 Norn, 2 Grendel, 3 and 4 without names of their own
  std::string moniker;           // four bytes, as the file holds them
  std::string mother;
  std::string father;
  ExportedPart body;
  // bodyJoints[slot][pose]: where the part of each slot joins the body.
  std::array<std::array<Point, kExportedJointPoses>, kExportedBodySlots> bodyJoints{};
  std::array<ExportedLimb, kExportedLimbs> limbs{};
  int facing = 0;          // 0 away, 1 towards, 2 right, 3 left
  std::string poseString;  // the creature's current pose, 15 characters in the game's exports
  bool eyesOpen = true;
  bool asleep = false;
  int sex = 1;                       // 1 male, 2 female
  int lifeStage = 0;                 // 0 baby, 1 child, 2 adolescent, 3 adult, 4 senior
  std::vector<std::uint8_t> genome;  // the bytes of an ordinary genome file, "gene" to "gend"

  int Species() const { return genus - 1; }  // 0 Norn, 1 Grendel, 2 and 3
  bool Female() const { return sex == 2; }
};

struct ExportedCreatureReading {
  std::optional<ExportedCreature> creature;
  // Without a creature: what was wrong and where, such as "the gallery holds 135 frames, not
  // 136 (byte 53)"; the caller puts the file's name in front.
  std::string error;
  // With a creature: what the reader went past that does not matter for drawing.
  std::vector<std::string> notes;
};

// Reads an exported creature: the archive stream of a Creature object and a CGenome object.
// Every count and length is checked against the bytes that remain, and nothing larger than the
// file is allocated; a file longer than kMaxExportedCreatureBytes is refused unread. The
// creature's words, brain, biochemistry and history are passed over: the genome that ends the
// file repeats its sex and life stage.
ExportedCreatureReading ReadExportedCreature(gamefolder::ByteSource& source);

}  // namespace limbrig::formats
