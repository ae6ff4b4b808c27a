#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "tools/sample_game/raster.h"

namespace limbrig::samplegame {

// One part of an exported creature as the game last showed it.
struct ExportPart {
  int pose = 0;   // the frame shown is the part's first frame + pose
  int layer = 0;  // which part covers which
  // The part's numbers per pose, as the lines of its attachment file: the body's six points, a
  // limb's own joint and the point of the next part or its tip.
  std::array<std::vector<JointPixel>, 10> joints;
};

// What an exported creature holds: who it is, its gallery (the frames of its own sprite file,
// pixels left out) and every part's pose, layer and numbers, and its genome.
struct ExportedCreatureSample {
  std::string moniker;
  std::string mother;
  std::string father;
  int genus = 1;                     // 1 Norn, 2 Grendel
  int sex = 1;                       // 1 male, 2 female
  int lifeStage = 0;                 // 0 baby to 4 senior
  std::vector<Frame> frames;         // the 136 frames of the creature's sprite file, in its order
  std::array<ExportPart, 13> parts;  // by part number, 1 head to 12 right arm
  std::string poseString;            // 15 characters
  bool eyesOpen = true;
  bool asleep = false;
  int facing = 2;  // 0 away, 1 towards, 2 right, 3 left
  std::vector<std::uint8_t> genome;
};

// The bytes of an exported creature file: the archive stream of a Creature object, which
// places every part where its parent's point and its own joint put it, then a CGenome object.
std::vector<std::uint8_t> ExportedCreatureBytes(const ExportedCreatureSample& creature);

}  // namespace limbrig::samplegame
