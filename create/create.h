#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/message.h"
#include "create/attach_edits.h"
#include "create/create_progress.h"
#include "create/load_record.h"
#include "create/loader.h"
#include "figure/model.h"
#include "gamefolder/game_files.h"

namespace limbrig::create {

// The window's (or the command line's) choices that a Create reads when it runs.
struct CreateRequest {
  std::string breedOrMoniker = "2";  // the Breed/Moniker text exactly as typed
  bool female = false;
  int species = 0;  // 0 Norn, 1 Grendel, 2 and 3 undefined
  int age = 3;      // one of figure::kAges
  std::string gamePath;
  // Points changed in the joint editor and not yet saved, which the load lays over the files.
  std::shared_ptr<const AttachEdits> attachEdits;
  // Body regions drawn from another breed than the breed digit or the genome gives.
  RegionBreedChoice regionBreeds{};
};

struct CreateResult {
  // The checks passed: the picture was cleared, loaded and composed, and Save becomes enabled.
  bool checksPassed = false;
  // The body's adjustment was folded into its children, so the editing controls need a refill.
  bool refillPartValues = false;
  std::optional<base::Message> message;
  std::vector<std::string> warnings;  // damaged game files met by the loader
  std::string sizeLabel;              // set when the checks passed
  LoadRecord record;                  // the loader's files, lines, frames and joints
  // The Create was told to stop: the model is half loaded and nothing else here counts.
  bool cancelled = false;
};

// The first invalid pose, head first, as its message.
std::optional<base::Message> CheckPoses(const figure::FigureModel& model);

// Whether a Breed/Moniker text names an exported creature's file: longer than 4 characters and
// ending in ".exp" in any letter case.
bool NamesExportedCreature(std::string_view text);

// Checks the Breed/Moniker text; on success `prepared` is a breed code (three characters), the
// moniker (four) or the path of an exported creature.
std::optional<base::Message> CheckBreedOrMoniker(const CreateRequest& request,
                                                 std::string& prepared);

// Moves a body adjustment into the five parts that hang on the body; true if anything moved.
bool FoldBodyAdjustment(figure::FigureModel& model);

// "Image too large": a figure (or a sheet or an animation as a whole) beyond the largest
// canvas.
base::Message TooLargeMessage();

// "Image: 96×121", or "(No image)" for an empty canvas.
std::string SizeLabel(std::int32_t width, std::int32_t height);

// A picture's size as the size label writes it: "96×121".
std::string SizeText(std::int32_t width, std::int32_t height);

// The whole Create command, without its window: checks, folding, the loader on emptied part
// tables, the composition. A model that held an earlier figure draws what a fresh one draws.
// With `progress` the Create reports its steps there and stops when told to; a caller that
// cancels runs it on a model of its own, to drop when it is cancelled.
CreateResult RunCreate(figure::FigureModel& model, gamefolder::GameFiles& files,
                       const CreateRequest& request, CreateProgress* progress = nullptr);

}  // namespace limbrig::create
