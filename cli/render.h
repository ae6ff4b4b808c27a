#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "cli/render_options.h"
#include "export/image_files.h"
#include "figure/canvas.h"
#include "gamefolder/game_files.h"
#include "pictures/picture_export.h"

namespace limbrig::cli {

struct RenderOutcome {
  bool ok = false;
  // The picture's size, "Image: 96×121", or "(No image)" when nothing was drawn; for a sheet
  // the whole sheet's, for an animation or a sprite file of cells one frame's. Sizes are
  // before scaling.
  std::string sizeLabel;
  std::vector<std::string> cellLines;  // one per sheet cell or frame, in order
  std::string explanation;             // with --explain: text after the size line, or JSON
  bool explanationIsJson = false;      // the JSON document stands in place of the size line
  bool nothingDrawn = false;           // --strict met an empty picture or cell: nothing written
  // Which cells or frames drew nothing, "2 of 5 cells drew nothing (cell 0: age 0 (baby), cell
  // 1: age 1 (child))"; empty for a single figure or when there are no cells at all.
  std::string emptyCells;
  bool toStandardOutput = false;  // the file went to standard output, so text goes elsewhere
  // Both for printing: control bytes of the names in them are shown as \xNN.
  // Damaged game files the load went past, and what the file written lacks.
  std::vector<std::string> warnings;
  std::string error;  // "TITLE: TEXT" of a Create message, or why writing failed
};

// Runs renders one after another. Each starts from a fresh figure model with the start-up
// defaults; only the game folders' name indexes are kept between renders, so that a batch
// does not list the same folder again for every line.
class Renderer {
 public:
  // `standardOutput` receives the file of a job whose OUTPUT is "-".
  explicit Renderer(std::ostream& standardOutput);
  Renderer();

  // One Create command from start-up defaults (one per cell for --sheet and --animate), then
  // the picture written to the job's output. Nothing is written when a check or the loader
  // reports a message, or when --strict finds nothing drawn.
  RenderOutcome Render(const RenderJob& job);

 private:
  struct Encoded {
    exporter::Bytes bytes;
    std::string error;  // a Create message or a limit, as "TITLE: TEXT"
  };

  RenderOutcome Draw(const RenderJob& given);
  // The job with an exported creature's own sex, species, age and poses where the options
  // chose none.
  RenderJob WithExportedLook(const RenderJob& given);
  Encoded Single(const RenderJob& job, RenderOutcome& outcome);
  Encoded Cells(const RenderJob& job, RenderOutcome& outcome);
  static Encoded Finished(pictures::EncodedPicture encoded);
  void Write(const RenderJob& job, const exporter::Bytes& bytes, RenderOutcome& outcome);

  std::ostream& m_standardOutput;
  gamefolder::GameFiles m_files;
};

}  // namespace limbrig::cli
