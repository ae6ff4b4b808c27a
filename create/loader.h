#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "base/message.h"
#include "create/attach_edits.h"
#include "create/create_progress.h"
#include "create/load_record.h"
#include "figure/model.h"
#include "formats/genome.h"
#include "gamefolder/game_files.h"

namespace limbrig::create {

// What a load has to tell: a message the user must see (wrong game folder, missing creature
// files), the damaged files it met, which it treated as missing, and the record of which files,
// lines and frames each part came from.
struct LoadReport {
  std::optional<base::Message> message;
  std::vector<std::string> warnings;
  LoadRecord record;
  // The shown parts' frames together hold more pixels than the largest canvas: none of their
  // pixels were read.
  bool tooLarge = false;
  // The load was told to stop and left the rest undone.
  bool cancelled = false;
};

// Breed digits that take the place of a body region's breed (1 head, 2 body, 3 arms, 4 legs;
// index 0 unused), as a genome would give them; '\0' keeps the region's own.
using RegionBreedChoice = std::array<char, 5>;

// The codes with the chosen regions' breed digits put in.
formats::RegionCodes WithRegionBreeds(formats::RegionCodes codes, const RegionBreedChoice& choice);

// Fills the per-part tables from the per-part files of one breed code, part by part down each
// chain. A missing file ends only the branch that needs it; parts not reached keep their values
// (RunCreate empties them before it loads). The points of `edits` take the place of those the
// attachment files give. Each load reports its steps to `progress`, when given, and stops when
// it is told to.
LoadReport LoadBreed(figure::FigureModel& model, gamefolder::GameFiles& files,
                     std::string_view gamePath, std::string_view breedCode,
                     const AttachEdits* edits = nullptr, CreateProgress* progress = nullptr);

// The same with each body region's parts from the files of that region's code.
LoadReport LoadBreed(figure::FigureModel& model, gamefolder::GameFiles& files,
                     std::string_view gamePath, const formats::RegionCodes& regionCodes,
                     const AttachEdits* edits = nullptr, CreateProgress* progress = nullptr);

// Fills the per-part tables for one creature: joining points from the breed of each body region
// (read from its genome), every image from the creature's own sprite file.
LoadReport LoadMoniker(figure::FigureModel& model, gamefolder::GameFiles& files,
                       std::string_view gamePath, std::string_view moniker,
                       std::string_view codePrefix, const RegionBreedChoice& choice = {},
                       const AttachEdits* edits = nullptr, CreateProgress* progress = nullptr);

// Fills the per-part tables for an exported creature, the file `exportName` (as typed: a host
// path, or a Windows one that the game's own names resolve): every image from the game folder's
// files of the breed its genome gives each body region, every part placed by the export's own
// attachment numbers in the part's pose. The installed attachment files are read only so that
// the record can show where the export differs from them; the points of `edits` change only
// the parts placed by those files.
LoadReport LoadExported(figure::FigureModel& model, gamefolder::GameFiles& files,
                        std::string_view gamePath, std::string_view exportName,
                        std::string_view codePrefix, const RegionBreedChoice& choice = {},
                        const AttachEdits* edits = nullptr, CreateProgress* progress = nullptr);

// The warning of a genome file longer than its reader's bound, naming the file.
std::string GenomeReadOnlyItsStart(const std::filesystem::path& file);

// The two messages of a moniker load.
base::Message NoSpritesMessage();
base::Message NoGeneticCodeMessage();

// Reads a frame into the part's PartWidth, PartHeight and PartPixels; a hidden part (PartVisible
// 0) gets its size and an empty, all-transparent pixel string, and its pixel block is not read.
// A frame larger than the largest canvas is damaged. False, with the part unchanged, when the
// file cannot be read (`error` tells why) or the frame is damaged (`error` cleared).
bool ReadSpriteFrame(figure::FigureModel& model, const std::filesystem::path& file, int frame,
                     int part, std::error_code& error);

}  // namespace limbrig::create
