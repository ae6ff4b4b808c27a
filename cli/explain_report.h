#pragma once

#include <string>

#include "figure/model.h"
#include "gamedata/load_record.h"

namespace limbrig::cli {

// For each part: the attachment file and line the fallback search took, the sprite file and
// frame, and where the part lies on the canvas with its joint points. `model` is the composed
// figure the record belongs to.
std::string ExplainText(const figure::FigureModel& model, const gamedata::LoadRecord& record);

// The same as one JSON document on one line, so that a batch gives one document per line.
std::string ExplainJson(const figure::FigureModel& model, const gamedata::LoadRecord& record,
                        const std::string& sizeLabel);

}  // namespace limbrig::cli
