#include "cli/render.h"

#include <algorithm>
#include <iostream>

#include "cli/explain_report.h"
#include "cli/terminal_text.h"
#include "export/file_write.h"
#include "export/gif_file.h"
#include "export/palette.h"
#include "figure/message.h"
#include "figure/path_text.h"
#include "gamedata/create.h"
#include "gamedata/joints.h"
#include "gamedata/sheet.h"

namespace limbrig::cli {

using figure::Canvas;

namespace {

std::string Describe(const figure::Message& message) { return message.title + ": " + message.text; }

std::string FormatName(OutputFormat format) {
  switch (format) {
    case OutputFormat::kBmp:
      return "BMP";
    case OutputFormat::kSpr:
      return "SPR";
    case OutputFormat::kGif:
      return "GIF";
    case OutputFormat::kPng:
      break;
  }
  return "PNG";
}

std::string Size(std::int32_t width, std::int32_t height) {
  return std::to_string(width) + "\u00D7" + std::to_string(height);
}

bool DrawsNothing(const gamedata::FigureCells& cells) {
  return cells.cells.empty() ||
         std::any_of(cells.cells.begin(), cells.cells.end(), [](const gamedata::SheetCell& cell) {
           return cell.figureWidth == 0 || cell.figureHeight == 0;
         });
}

// A cell's figure size in parentheses: "(Image: 24×51)"; the empty figure's "(No image)" has
// its own.
std::string FigureSize(const gamedata::SheetCell& cell) {
  const bool drawn = cell.figureWidth > 0 && cell.figureHeight > 0;
  return drawn ? "(" + cell.sizeLabel + ")" : cell.sizeLabel;
}

// "Cell 3 at 84,0 size 24×52: pose 3 (Image: 24×51)" for a sheet, "Frame 3 size 24×52: ..."
// for the frames of an animation or a sprite file; a cell that draws nothing ends in
// "age 0 (baby) (No image)".
std::vector<std::string> CellLines(const gamedata::FigureCells& cells, bool frames) {
  std::vector<std::string> lines;
  for (const gamedata::SheetCell& cell : cells.cells) {
    std::string line = (frames ? "Frame " : "Cell ") + std::to_string(cell.number);
    if (!frames) line += " at " + std::to_string(cell.x) + "," + std::to_string(cell.y);
    line +=
        " size " + Size(cells.width, cells.height) + ": " + cell.caption + " " + FigureSize(cell);
    lines.push_back(std::move(line));
  }
  return lines;
}

}  // namespace

Renderer::Renderer(std::ostream& standardOutput)
    : m_standardOutput(standardOutput),
      m_headers(exporter::InitBitmapHeaders(exporter::BuildPalette())) {}

Renderer::Renderer() : Renderer(std::cout) {}

RenderOutcome Renderer::Render(const RenderJob& job) {
  RenderOutcome outcome = Draw(job);
  // Messages name the game folder's files and are printed on a terminal.
  outcome.error = TerminalText(outcome.error);
  for (std::string& warning : outcome.warnings) warning = TerminalText(warning);
  return outcome;
}

RenderOutcome Renderer::Draw(const RenderJob& job) {
  RenderOutcome outcome;
  outcome.toStandardOutput = job.ToStandardOutput();
  const Encoded encoded = job.cells ? Cells(job, outcome) : Single(job, outcome);
  if (!encoded.error.empty()) {
    outcome.error = encoded.error;
    return outcome;
  }
  if (!outcome.nothingDrawn) {
    if (encoded.bytes.empty()) {
      outcome.error = "Cannot write " + figure::NameForMessage(job.output) + ": the " +
                      FormatName(job.format) + " could not be encoded";
      return outcome;
    }
    Write(job, encoded.bytes, outcome);
    if (!outcome.error.empty()) return outcome;
  }
  outcome.ok = true;
  return outcome;
}

Renderer::Encoded Renderer::Single(const RenderJob& job, RenderOutcome& outcome) {
  figure::FigureModel model;
  job.parts.ApplyTo(model);
  gamedata::CreateResult created = gamedata::RunCreate(model, m_files, job.request);
  outcome.warnings = std::move(created.warnings);
  if (created.message) return {{}, Describe(*created.message)};
  outcome.sizeLabel = std::move(created.sizeLabel);
  if (job.joints) gamedata::DrawJoints(model, gamedata::FigureJoints(model, created.record));
  if (job.explain) {
    outcome.explanationIsJson = job.json;
    outcome.explanation = job.json ? ExplainJson(model, created.record, outcome.sizeLabel)
                                   : ExplainText(model, created.record);
  }

  // The model is done with: its canvas is moved on, never copied.
  Canvas canvas = figure::CanvasOf(std::move(model));
  if (job.strict && canvas.empty()) {
    outcome.nothingDrawn = true;
    return {};
  }
  const auto scaled = figure::ScaleCanvas(std::move(canvas), job.scale);
  if (!scaled) return {{}, Describe(gamedata::TooLargeMessage())};
  return {Encode(job.format, *scaled), {}};
}

Renderer::Encoded Renderer::Cells(const RenderJob& job, RenderOutcome& outcome) {
  figure::FigureModel settings;
  job.parts.ApplyTo(settings);
  gamedata::CellHook drawJoints;
  if (job.joints) {
    drawJoints = [](figure::FigureModel& model, const gamedata::CreateResult& created) {
      gamedata::DrawJoints(model, gamedata::FigureJoints(model, created.record));
    };
  }
  gamedata::FigureCells cells =
      gamedata::BuildFigureCells(job.cells->kind, settings, m_files, job.request, drawJoints);
  outcome.warnings = std::move(cells.warnings);
  if (cells.message) return {{}, Describe(*cells.message)};
  outcome.nothingDrawn = job.strict && DrawsNothing(cells);

  // An animation and a sprite file hold the cells as frames; the other formats as one sheet.
  const bool frames = job.cells->animate || job.format == OutputFormat::kSpr;
  if (!frames) {
    gamedata::SheetPicture sheet = gamedata::LayOutSheet(cells, job.columns);
    if (sheet.message) return {{}, Describe(*sheet.message)};
    outcome.sizeLabel = gamedata::SizeLabel(sheet.canvas.width, sheet.canvas.height);
    outcome.cellLines = CellLines(cells, false);
    // The sheet holds every cell's pixels now, so the cells' own copies go.
    for (gamedata::SheetCell& cell : cells.cells) cell.pixels = {};
    if (outcome.nothingDrawn) return {};
    const auto scaled = figure::ScaleCanvas(std::move(sheet.canvas), job.scale);
    if (!scaled) return {{}, Describe(gamedata::TooLargeMessage())};
    return {Encode(job.format, *scaled), {}};
  }

  outcome.sizeLabel = gamedata::SizeLabel(cells.width, cells.height);
  outcome.cellLines = CellLines(cells, true);
  if (outcome.nothingDrawn) return {};
  if (cells.cells.empty() || cells.width <= 0 || cells.height <= 0) {
    return {Encode(job.format, Canvas{}), {}};
  }
  const auto count = static_cast<std::int64_t>(cells.cells.size());
  if (!figure::WithinCanvasLimits(std::int64_t{cells.width} * job.scale,
                                  std::int64_t{cells.height} * job.scale, count)) {
    return {{}, Describe(gamedata::TooLargeMessage())};
  }
  std::vector<Canvas> scaled;
  for (gamedata::SheetCell& cell : cells.cells) {
    scaled.push_back(
        *figure::ScaleCanvas({cells.width, cells.height, std::move(cell.pixels)}, job.scale));
  }
  std::vector<std::span<const std::uint8_t>> pixels;
  for (const Canvas& frame : scaled) pixels.emplace_back(frame.pixels);
  const std::int32_t width = scaled.front().width;
  const std::int32_t height = scaled.front().height;
  if (job.format == OutputFormat::kSpr)
    return {exporter::EncodeSprFrames(width, height, pixels), {}};
  return {exporter::EncodeAnimatedGif(exporter::PaletteColors(), width, height, pixels,
                                      exporter::GifDelayOf(job.frameMs)),
          {}};
}

exporter::Bytes Renderer::Encode(OutputFormat format, const Canvas& canvas) const {
  switch (format) {
    case OutputFormat::kBmp: {
      // The size fields are filled per picture; the constant fields stay as start-up set them.
      exporter::BitmapHeaders headers = m_headers;
      return exporter::EncodeBmp(headers, canvas.width, canvas.height, canvas.pixels);
    }
    case OutputFormat::kSpr:
      return exporter::EncodeSpr(canvas.width, canvas.height, canvas.pixels);
    case OutputFormat::kGif:
      return exporter::EncodeGif(exporter::PaletteColors(), canvas.width, canvas.height,
                                 canvas.pixels);
    case OutputFormat::kPng:
      break;
  }
  return exporter::EncodePng(exporter::PaletteColors(), canvas.width, canvas.height, canvas.pixels);
}

void Renderer::Write(const RenderJob& job, const exporter::Bytes& bytes, RenderOutcome& outcome) {
  if (job.ToStandardOutput()) {
    m_standardOutput.write(reinterpret_cast<const char*>(bytes.data()),
                           static_cast<std::streamsize>(bytes.size()));
    m_standardOutput.flush();
    if (!m_standardOutput) outcome.error = "Cannot write standard output: the write failed";
    return;
  }
  const exporter::WriteResult written =
      exporter::WriteFileReplacing(figure::PathFromUtf8(job.output), bytes);
  if (!written.ok) outcome.error = written.error;
}

}  // namespace limbrig::cli
