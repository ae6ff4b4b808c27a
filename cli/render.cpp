/*
 * Carries out one parsed render job: draws a figure or a set of cells, encodes it and writes the
 * bytes to a file or to a stream. Render calls Draw and makes its messages printable. Draw fills
 * the job from an exported creature, passes it to Single or Cells and writes only when they report
 * neither an error nor an empty picture under --strict. Labels, warnings and errors gather in the
 * one outcome handed down the calls. The game files are shared by all renders of a Renderer, while
 * a single figure gets a new model.
 */
#include "cli/render.h"

#include <iostream>

#include "base/message.h"
#include "base/path_text.h"
#include "cli/explain_report.h"
#include "cli/terminal_text.h"
#include "create/create.h"
#include "create/joints.h"
#include "export/file_write.h"
#include "pictures/picture_export.h"

namespace limbrig::cli {

using figure::Canvas;

namespace {

std::string Describe(const base::Message& message) { return message.title + ": " + message.text; }

// A cell's figure size in parentheses: "(Image: 24×51)"; the empty figure's "(No image)" has
// its own.
std::string FigureSize(const pictures::SheetCell& cell) {
  const bool drawn = cell.figureWidth > 0 && cell.figureHeight > 0;
  return drawn ? "(" + cell.sizeLabel + ")" : cell.sizeLabel;
}

// "Cell 3 at 84,0 size 24×52: pose 3 (Image: 24×51)" for a sheet, "Frame 3 size 24×52: ..."
// for the frames of an animation or a sprite file; a cell that draws nothing ends in
// "age 0 (baby) (No image)".
std::vector<std::string> CellLines(const pictures::EncodedCells& cells, bool frames) {
  std::vector<std::string> lines;
  for (const pictures::SheetCell& cell : cells.cells) {
    std::string line = (frames ? "Frame " : "Cell ") + std::to_string(cell.number);
    if (!frames) line += " at " + std::to_string(cell.x) + "," + std::to_string(cell.y);
    line += " size " + create::SizeText(cells.cellWidth, cells.cellHeight) + ": " + cell.caption +
            " " + FigureSize(cell);
    lines.push_back(std::move(line));
  }
  return lines;
}

// "2 of 5 cells drew nothing (cell 0: age 0 (baby), cell 1: age 1 (child))", or "frames" for
// the frames of an animation or a sprite file; empty when there are no cells.
std::string EmptyCells(const std::vector<pictures::SheetCell>& cells, bool frames) {
  const std::string word = frames ? "frame" : "cell";
  std::string list;
  int empty = 0;
  for (const pictures::SheetCell& cell : cells) {
    // The same test as in FigureSize, so the cells named here are those whose size label was
    // printed without added parentheses.
    if (cell.figureWidth > 0 && cell.figureHeight > 0) continue;
    // The count goes up while it picks the separator: the first empty cell gets none, the later
    // ones a comma.
    list +=
        (empty++ == 0 ? "" : ", ") + word + " " + std::to_string(cell.number) + ": " + cell.caption;
  }
  if (empty == 0) return {};
  return std::to_string(empty) + " of " + std::to_string(cells.size()) + " " + word + "s drew " +
         "nothing (" + list + ")";
}

}  // namespace

// Only a reference is kept, so the stream must outlive the renderer.
Renderer::Renderer(std::ostream& standardOutput) : m_standardOutput(standardOutput) {}

Renderer::Renderer() : Renderer(std::cout) {}

RenderOutcome Renderer::Render(const RenderJob& job) {
  // Names are made printable here, once, whichever way Draw returns, so the functions below can
  // put raw names into errors and warnings. Labels, cell lines and the explanation pass through
  // unchanged.
  RenderOutcome outcome = Draw(job);
  // Messages name the game folder's files and are printed on a terminal.
  outcome.error = TerminalLines(outcome.error);
  for (std::string& warning : outcome.warnings) warning = TerminalText(warning);
  return outcome;
}

RenderOutcome Renderer::Draw(const RenderJob& given) {
  RenderOutcome outcome;
  outcome.toStandardOutput = given.ToStandardOutput();
  const RenderJob job = WithExportedLook(given);
  const Encoded encoded = job.cells ? Cells(job, outcome) : Single(job, outcome);
  if (!encoded.error.empty()) {
    outcome.error = encoded.error;
    return outcome;
  }
  // With nothing drawn under --strict no file is written, yet `ok` becomes true below, so a caller
  // has to look at `nothingDrawn` as well.
  if (!outcome.nothingDrawn) {
    // The deliberate empty result was sorted out above, so no bytes here can only mean that the
    // encoder failed.
    if (encoded.bytes.empty()) {
      outcome.error = "Cannot write " + base::NameForMessage(job.output) + ": the " +
                      std::string(exporter::FormatInfo(job.format).name) + " could not be encoded";
      return outcome;
    }
    Write(job, encoded.bytes, outcome);
    if (!outcome.error.empty()) return outcome;
  }
  outcome.ok = true;
  return outcome;
}

RenderJob Renderer::WithExportedLook(const RenderJob& given) {
  RenderJob job = given;
  if (!create::NamesExportedCreature(job.request.breedOrMoniker)) return job;
  // A file that cannot be read is reported by the Create, after the game folder's test.
  const create::OpenedExport opened =
      create::OpenExportedCreature(m_files, job.request.breedOrMoniker);
  if (opened.creature) {
    // `job.chosen` tells which settings were typed. Without it, a typed --male could not be told
    // from the default, and the creature's own sex could not give way to it.
    create::ApplyLook(create::LookOf(*opened.creature), job.chosen, job.request, job.parts);
  }
  return job;
}

Renderer::Encoded Renderer::Single(const RenderJob& job, RenderOutcome& outcome) {
  figure::FigureModel model;
  // The part settings go in ahead of the Create, which receives them through no other argument.
  model.Settings() = job.parts;
  create::CreateResult created = create::RunCreate(model, m_files, job.request);
  // Taken before the message is looked at, so a Create that fails still passes on its warnings.
  outcome.warnings = std::move(created.warnings);
  if (created.message) return {{}, Describe(*created.message)};
  outcome.sizeLabel = std::move(created.sizeLabel);
  // The marks and the explanation both need the model as the Create left it, so they must stay
  // above the line that moves its canvas out.
  if (job.joints) create::DrawJoints(model, create::FigureJoints(model, created.record));
  if (job.explain) {
    outcome.explanationIsJson = job.json;
    outcome.explanation =
        job.json ? ExplainJson(model, created.record, outcome.sizeLabel,
                               job.batchLine > 0
                                   ? std::optional<BatchLine>(BatchLine{job.batchLine, job.output})
                                   : std::nullopt)
                 : ExplainText(model, created.record);
  }

  // The model is done with: its canvas is moved on, never copied.
  Canvas canvas = figure::CanvasOf(std::move(model));
  // Both fields go back empty, and only the flag tells Draw that this is no encoding failure.
  if (job.strict && canvas.empty()) {
    outcome.nothingDrawn = true;
    return {};
  }
  return Finished(pictures::EncodeScaledPicture(std::move(canvas), job.format, job.scale));
}

Renderer::Encoded Renderer::Cells(const RenderJob& job, RenderOutcome& outcome) {
  pictures::CellHook drawJoints;
  // Without --joints the hook stays empty. The lambda captures nothing, so it depends on no local
  // of this function.
  if (job.joints) {
    drawJoints = [](figure::FigureModel& model, const create::CreateResult& created) {
      create::DrawJoints(model, create::FigureJoints(model, created.record));
    };
  }
  // The fields are filled by position, so this list has to follow the order in which CellsEncoding
  // declares them.
  const pictures::CellsEncoding choice{job.cells->kind, job.cells->animate, job.format, job.columns,
                                       job.scale,       job.frameMs,        job.strict};
  pictures::EncodedCells encoded =
      pictures::EncodeFigureCells(choice, job.parts, m_files, job.request, drawJoints);
  outcome.warnings = std::move(encoded.warnings);
  if (encoded.message) return {{}, Describe(*encoded.message)};
  outcome.sizeLabel = create::SizeLabel(encoded.width, encoded.height);
  outcome.cellLines = CellLines(encoded, encoded.frames);
  // One empty cell is enough to hold back the whole sheet or animation under --strict.
  outcome.nothingDrawn = job.strict && encoded.anyCellEmpty;
  if (outcome.nothingDrawn) outcome.emptyCells = EmptyCells(encoded.cells, encoded.frames);
  // Labels, lines and the list of empty cells are read above because `encoded` is given away here.
  return Finished(std::move(encoded));
}

Renderer::Encoded Renderer::Finished(pictures::EncodedPicture encoded) {
  if (encoded.message) return {{}, Describe(*encoded.message)};
  return {std::move(encoded.bytes), {}};
}

void Renderer::Write(const RenderJob& job, const exporter::Bytes& bytes, RenderOutcome& outcome) {
  if (job.ToStandardOutput()) {
    m_standardOutput.write(reinterpret_cast<const char*>(bytes.data()),
                           static_cast<std::streamsize>(bytes.size()));
    // Flushed at once so that a failed write, such as to a full disk, shows in the stream's state
    // here and becomes this job's error.
    m_standardOutput.flush();
    if (!m_standardOutput) outcome.error = "Cannot write standard output: the write failed";
    return;
  }
  const exporter::WriteResult written =
      exporter::WriteFileReplacing(base::PathFromUtf8(job.output), bytes);
  if (!written.ok) outcome.error = written.error;
  // Independent of `ok`: a file can be written and still bring a warning, which leaves the render
  // successful.
  if (written.warning) outcome.warnings.push_back(written.warning->text);
}

}  // namespace limbrig::cli
