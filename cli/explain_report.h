#pragma once

#include <optional>
#include <string>

#include "create/load_record.h"
#include "figure/model.h"

namespace limbrig::cli {

// For each part: the attachment file and line the fallback search took, the sprite file and
// frame, and where the part lies on the canvas with its joint points. `model` is the composed
// figure the record belongs to.
std::string ExplainText(const figure::FigureModel& model, const create::LoadRecord& record);

// Where in a batch a render comes from: its line's number and OUTPUT.
struct BatchLine {
  int number = 0;
  std::string output;
};

// The same as one JSON document on one line, so that a batch gives one document per line; in
// a batch it starts with "line" and "output", which pair it with its line.
std::string ExplainJson(const figure::FigureModel& model, const create::LoadRecord& record,
                        const std::string& sizeLabel,
                        const std::optional<BatchLine>& batchLine = std::nullopt);

}  // namespace limbrig::cli
