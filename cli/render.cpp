#include "cli/render.h"

#include "cli/explain_report.h"
#include "export/file_write.h"
#include "export/palette.h"
#include "figure/path_text.h"
#include "gamedata/create.h"
#include "gamedata/joints.h"

namespace limbrig::cli {

Renderer::Renderer() : m_headers(exporter::InitBitmapHeaders(exporter::BuildPalette())) {}

RenderOutcome Renderer::Render(const RenderJob& job) {
  figure::FigureModel model;
  job.parts.ApplyTo(model);
  gamedata::CreateResult created = gamedata::RunCreate(model, m_files, job.request);

  RenderOutcome outcome;
  outcome.warnings = std::move(created.warnings);
  if (created.message) {
    outcome.error = created.message->title + ": " + created.message->text;
    return outcome;
  }
  if (job.joints) gamedata::DrawJoints(model, gamedata::FigureJoints(model, created.record));
  const exporter::Bytes bytes = Encode(job.format, model);
  if (bytes.empty()) {
    outcome.error = "Cannot write " + job.output + ": the PNG could not be encoded";
    return outcome;
  }
  const exporter::WriteResult written =
      exporter::WriteFileReplacing(figure::PathFromUtf8(job.output), bytes);
  if (!written.ok) {
    outcome.error = written.error;
    return outcome;
  }
  outcome.ok = true;
  outcome.sizeLabel = std::move(created.sizeLabel);
  if (job.explain) {
    outcome.explanationIsJson = job.json;
    outcome.explanation = job.json ? ExplainJson(model, created.record, outcome.sizeLabel)
                                   : ExplainText(model, created.record);
  }
  return outcome;
}

exporter::Bytes Renderer::Encode(OutputFormat format, const figure::FigureModel& model) const {
  switch (format) {
    case OutputFormat::kBmp: {
      // The size fields are filled per picture; the constant fields stay as start-up set them.
      exporter::BitmapHeaders headers = m_headers;
      return exporter::EncodeBmp(headers, model.PicWidth, model.PicHeight, model.PicData);
    }
    case OutputFormat::kSpr:
      return exporter::EncodeSpr(model.PicWidth, model.PicHeight, model.PicData);
    case OutputFormat::kPng:
      break;
  }
  return exporter::EncodePng(exporter::PaletteColors(), model.PicWidth, model.PicHeight,
                             model.PicData);
}

}  // namespace limbrig::cli
