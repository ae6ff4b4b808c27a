#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "figure/model.h"
#include "formats/attach.h"
#include "formats/exported_creature.h"
#include "formats/genome.h"

namespace limbrig::create {

// One file a load looked for and, when the candidate search found one, which file it took.
struct FileUse {
  std::string requestedCode;   // the breed code the search started from
  std::string code;            // the candidate code whose file was found
  std::filesystem::path path;  // where that file lies on the host
  bool Found() const { return !path.empty(); }
  bool Fallback() const { return Found() && code != requestedCode; }
};

// Where a part joins another, in the coordinates of the part's own image (top-left pixel 0, 0).
struct ChildJoin {
  int child = 0;  // the part that joins there
  formats::Point at;
  bool operator==(const ChildJoin&) const = default;
};

// What the loader did for one part: which attachment file and line it read, the joints the line
// gave, and which sprite file and frame the image came from. A part the load never reached has
// `reached` false and nothing else set.
struct PartRecord {
  bool reached = false;  // the load looked for this part's attachment file
  FileUse attach;
  int line = -1;           // zero-based line of the attachment file that the pose uses
  bool lineFound = false;  // the file has that line
  std::string lineText;
  std::optional<formats::Point> ownJoint;  // the pixel laid onto the parent's point (not the body)
  std::vector<ChildJoin> childJoins;       // where the parts below this one join it
  bool placed = false;                     // its position was set from its own joint
  // The numbers came from an exported creature rather than from the attachment file: lineText
  // is then the export's line, and `attach` with installedLineText the installed file's.
  bool jointsFromExport = false;
  std::string installedLineText;
  FileUse sprite;          // the creature's file has no candidate search: code empty
  int frame = -1;          // the sprite frame read; -1 when none was looked for
  bool imageRead = false;  // the frame was read into the part's tables
};

// Filled by a load alongside the model, so the user can see which file the fallback search took
// and where the joints lie.
// The exported creature a load drew: where its file lies and what it says of the creature (its
// genome left out).
struct ExportRecord {
  std::filesystem::path path;
  formats::ExportedCreature creature;
};

struct LoadRecord {
  std::string bodyDataDir;                // empty when the game path test failed
  std::filesystem::path creatureSprites;  // a creature's own sprite file, empty for a breed
  // The breed code each body region's parts were asked for (1 head, 2 body, 3 arms, 4 legs).
  formats::RegionCodes regionCodes;
  std::optional<ExportRecord> exported;
  figure::PartTable<PartRecord> parts{};
};

}  // namespace limbrig::create
