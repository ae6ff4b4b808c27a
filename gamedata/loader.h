#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "figure/message.h"
#include "figure/model.h"
#include "gamedata/game_files.h"
#include "gamedata/load_record.h"

namespace limbrig::gamedata {

// What a load has to tell: a message the user must see (wrong game folder, missing creature
// files), the damaged files it met, which it treated as missing, and the record of which files,
// lines and frames each part came from.
struct LoadReport {
  std::optional<figure::Message> message;
  std::vector<std::string> warnings;
  LoadRecord record;
};

// Fills the per-part tables from the per-part files of one breed code, part by part down each
// chain. A missing file ends only the branch that needs it; parts not reached keep their values.
LoadReport LoadBreed(figure::FigureModel& model, GameFiles& files, std::string_view gamePath,
                     std::string_view breedCode);

// Fills the per-part tables for one creature: joining points from the breed of each body region
// (read from its genome), every image from the creature's own sprite file.
LoadReport LoadMoniker(figure::FigureModel& model, GameFiles& files, std::string_view gamePath,
                       std::string_view moniker, std::string_view codePrefix);

// The two messages of a moniker load.
figure::Message NoSpritesMessage();
figure::Message NoGeneticCodeMessage();

}  // namespace limbrig::gamedata
