// limbrig-make-sample-game FOLDER: writes a small game installation into FOLDER, every image
// drawn here: per-breed attachment and sprite files for male and female Norns and Grendels of
// four ages and three breeds, and a few creatures with their own sprites and genomes.
#include <array>
#include <exception>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "tools/sample_game/creature.h"
#include "tools/sample_game/export_writer.h"
#include "tools/sample_game/game_writers.h"

namespace fs = std::filesystem;
using namespace limbrig::samplegame;

namespace {

constexpr int kPartCount = 12;
constexpr std::size_t kAttachLines = 10;

int PoseCount(int part) { return part == 1 ? 26 : 10; }
char Letter(int part) { return static_cast<char>('A' + part - 1); }

std::string BreedCodeOf(const Look& look) {
  const int sexAndSpecies = look.species + (look.female ? 4 : 0);
  return {static_cast<char>('0' + sexAndSpecies), static_cast<char>('0' + look.age),
          static_cast<char>('0' + look.breed)};
}

void WritePartFiles(const fs::path& game, const Look& look, int part) {
  std::vector<Frame> frames;
  for (int pose = 0; pose < PoseCount(part); ++pose) frames.push_back(DrawPart(look, part, pose));
  // Line k of the attachment file belongs to pose k; the head's other poses share these lines.
  std::string lines;
  for (std::size_t line = 0; line < kAttachLines; ++line)
    lines += AttachLine(frames.at(line).joints);
  const std::string name = Letter(part) + BreedCodeOf(look);
  WriteWholeFile(game / "Body Data" / (name + ".att"), lines);
  WriteWholeFile(game / "Images" / (name + ".spr"), SpriteFileBytes(frames));
}

struct Creature {
  std::string moniker;
  Look look;  // species, sex and age; the breed is per region
  int headBreed;
  int bodyBreed;
  int legsBreed;
  int armsBreed;
};

int BreedOfPart(const Creature& creature, int part) {
  if (part == 1) return creature.headBreed;
  if (part == 2) return creature.bodyBreed;
  return part <= 8 ? creature.legsBreed : creature.armsBreed;
}

// The frames of a creature's own sprite file: the head's 26 poses, then ten poses of every
// other part, part n starting at frame 6 + 10 n.
std::vector<Frame> CreatureFrames(const Creature& creature) {
  std::vector<Frame> frames;
  for (int part = 1; part <= kPartCount; ++part) {
    Look look = creature.look;
    look.breed = BreedOfPart(creature, part);
    for (int pose = 0; pose < PoseCount(part); ++pose) frames.push_back(DrawPart(look, part, pose));
  }
  return frames;
}

std::vector<std::uint8_t> CreatureGenome(const Creature& creature) {
  const auto breed = [](int b) { return static_cast<std::uint8_t>(b); };
  // In gene order: head, body, legs, arms, tail.
  const std::vector<AppearanceGene> genes{{0, breed(creature.headBreed)},
                                          {1, breed(creature.bodyBreed)},
                                          {2, breed(creature.legsBreed)},
                                          {3, breed(creature.armsBreed)},
                                          {4, breed(creature.bodyBreed)}};
  return GenomeFileBytes(creature.moniker, genes);
}

void WriteCreatureFiles(const fs::path& game, const Creature& creature) {
  WriteWholeFile(game / "Images" / (creature.moniker + ".spr"),
                 SpriteFileBytes(CreatureFrames(creature)));
  WriteWholeFile(game / "Genetics" / (creature.moniker + ".gen"), CreatureGenome(creature));
}

// A creature exported from a game: its frames' sizes, every part's pose, layer and attachment
// numbers, and its genome; its pictures come from the game folder's breeds.
struct Exported {
  const char* file;  // under the game folder
  const char* moniker;
  Look look;  // species, sex and age; the breed is per region
  int headBreed;
  int bodyBreed;
  int legsBreed;
  int armsBreed;
  const char* mother;
  const char* father;
  std::array<int, kPartCount + 1> poses;  // by part number
  const char* poseString;
  bool eyesOpen;
  // Where the game moved one part's joint away from the installed attachment file's: the part
  // and the shift of its own joint in every pose.
  int shiftedPart;
  JointPixel shift;
};

// Facing right, the far legs and arms lie under the body and the near ones over it.
constexpr std::array<int, kPartCount + 1> kLayersFacingRight = {
    0, 2474, 2471, 2470, 2469, 2468, 2472, 2473, 2474, 2470, 2469, 2472, 2473};

void WriteExportedCreature(const fs::path& game, const Exported& exported) {
  const Creature creature{exported.moniker,   exported.look,      exported.headBreed,
                          exported.bodyBreed, exported.legsBreed, exported.armsBreed};
  ExportedCreatureSample sample;
  sample.moniker = creature.moniker;
  sample.mother = exported.mother;
  sample.father = exported.father;
  sample.genus = creature.look.species == kGrendel ? 2 : 1;
  sample.sex = creature.look.female ? 2 : 1;
  sample.lifeStage = creature.look.age;
  sample.frames = CreatureFrames(creature);
  std::size_t first = 0;
  for (int part = 1; part <= kPartCount; ++part) {
    ExportPart& p = sample.parts[static_cast<std::size_t>(part)];
    p.pose = exported.poses[static_cast<std::size_t>(part)];
    p.layer = kLayersFacingRight[static_cast<std::size_t>(part)];
    for (std::size_t pose = 0; pose < kAttachLines; ++pose) {
      p.joints[pose] = sample.frames.at(first + pose).joints;
      if (part == exported.shiftedPart) {
        p.joints[pose].at(0).x += exported.shift.x;
        p.joints[pose].at(0).y += exported.shift.y;
      }
    }
    first += static_cast<std::size_t>(PoseCount(part));
  }
  sample.poseString = exported.poseString;
  sample.eyesOpen = exported.eyesOpen;
  sample.genome = CreatureGenome(creature);
  WriteWholeFile(game / exported.file, ExportedCreatureBytes(sample));
}

// A baby Norn that walks to the right, and an adult Grendel whose head the game set lower on
// its neck than the installed head file does; each of breeds that differ per body region.
constexpr std::array<Exported, 2> kExported{{
    {"Pip.exp",
     "PIP1",
     {kNorn, false, 0, 0},
     2,
     1,
     0,
     2,
     "ABCD",
     "KT5W",
     {0, 1, 2, 3, 0, 2, 1, 2, 2, 3, 1, 1, 2},
     "202302302121200",
     true,
     0,
     {0, 0}},
    {"Exports/Bess.exp",
     "BES2",
     {kGrendel, true, 3, 0},
     1,
     0,
     2,
     1,
     "GR3N",
     "MOSS",
     {0, 15, 2, 2, 1, 2, 1, 2, 2, 1, 1, 2, 2},
     "212212212101200",
     false,
     1,
     {0, -3}},
}};

const std::array<Creature, 3> kCreatures{{
    {"ABCD", {kNorn, false, 3, 0}, 1, 0, 2, 1},
    {"KT5W", {kNorn, true, 3, 0}, 2, 1, 0, 2},
    {"GR3N", {kGrendel, false, 3, 0}, 0, 2, 1, 0},
}};

void WriteGame(const fs::path& game) {
  for (const char* folder : {"Body Data", "Images", "Genetics"}) fs::remove_all(game / folder);
  for (const int species : {kNorn, kGrendel}) {
    for (const bool female : {false, true}) {
      for (int age = 0; age <= 3; ++age) {
        for (int breed = 0; breed <= 2; ++breed) {
          for (int part = 1; part <= kPartCount; ++part) {
            WritePartFiles(game, Look{species, female, age, breed}, part);
          }
        }
      }
    }
  }
  for (const Creature& creature : kCreatures) WriteCreatureFiles(game, creature);
  fs::remove_all(game / "Exports");
  for (const Exported& exported : kExported) WriteExportedCreature(game, exported);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: limbrig-make-sample-game FOLDER\n";
    return 2;
  }
  try {
    WriteGame(argv[1]);
  } catch (const std::exception& e) {
    std::cerr << "limbrig-make-sample-game: " << e.what() << '\n';
    return 1;
  }
  return 0;
}
