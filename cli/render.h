#pragma once

#include <string>
#include <vector>

#include "cli/render_options.h"
#include "export/image_files.h"
#include "gamedata/game_files.h"

namespace limbrig::cli {

struct RenderOutcome {
  bool ok = false;
  std::string sizeLabel;              // "Image: 96×121" or "(No image)" when ok
  std::string explanation;            // with --explain: text after the size line, or JSON
  bool explanationIsJson = false;     // the JSON document stands in place of the size line
  std::vector<std::string> warnings;  // damaged game files the load went past
  std::string error;                  // "TITLE: TEXT" of a Create message, or why writing failed
};

// Runs renders one after another. Each starts from a fresh figure model with the start-up
// defaults; only the game folders' name indexes are kept between renders, so that a batch
// does not list the same folder again for every line.
class Renderer {
 public:
  Renderer();

  // One Create command from start-up defaults, then the picture written to the job's output.
  // Nothing is written when a check or the loader reports a message.
  RenderOutcome Render(const RenderJob& job);

 private:
  exporter::Bytes Encode(OutputFormat format, const figure::FigureModel& model) const;

  gamedata::GameFiles m_files;
  exporter::BitmapHeaders m_headers;
};

}  // namespace limbrig::cli
