#include "app/export_run.h"

#include <QFile>
#include <QFileInfo>
#include <span>

#include "app/host_path.h"
#include "export/file_write.h"
#include "export/gif_file.h"
#include "export/image_files.h"
#include "figure/canvas.h"
#include "gamedata/sheet.h"

namespace limbrig::app {

namespace {

figure::Message ExportFailed(const std::string& text) {
  return {text, "Export failed", figure::MessageKind::kStop};
}

figure::Message TooLarge() { return gamedata::TooLargeMessage(); }

std::optional<gamedata::SheetKind> SheetOf(ExportKind kind) {
  switch (kind) {
    case ExportKind::kPoseSheet:
    case ExportKind::kPoseAnimation:
      return gamedata::SheetKind::kPoses;
    case ExportKind::kHeadSheet:
    case ExportKind::kHeadAnimation:
      return gamedata::SheetKind::kHeads;
    case ExportKind::kPicture:
      return std::nullopt;
  }
  return std::nullopt;
}

// The bytes of a PNG of `canvas` scaled; empty with `message` set when it cannot be made.
exporter::Bytes ScaledPng(const figure::Canvas& canvas, int scale,
                          const exporter::PaletteColorTable& colors,
                          std::optional<figure::Message>& message) {
  const std::optional<figure::Canvas> scaled = figure::ScaleCanvas(canvas, scale);
  if (!scaled) {
    message = TooLarge();
    return {};
  }
  exporter::Bytes bytes =
      exporter::EncodePng(colors, scaled->width, scaled->height, scaled->pixels);
  if (bytes.empty()) message = ExportFailed("The picture is empty: there is nothing to export.");
  return bytes;
}

exporter::Bytes AnimatedGif(const gamedata::FigureCells& cells, int scale, int milliseconds,
                            const exporter::PaletteColorTable& colors,
                            std::optional<figure::Message>& message) {
  std::vector<figure::Canvas> frames;
  for (const gamedata::SheetCell& cell : cells.cells) {
    std::optional<figure::Canvas> frame =
        figure::ScaleCanvas({cells.width, cells.height, cell.pixels}, scale);
    if (!frame || !figure::WithinCanvasLimits(frame->width, frame->height,
                                              static_cast<std::int64_t>(cells.cells.size()))) {
      message = TooLarge();
      return {};
    }
    frames.push_back(std::move(*frame));
  }
  if (frames.empty() || frames.front().empty()) {
    message = ExportFailed("The animation is empty: there is nothing to export.");
    return {};
  }
  std::vector<std::span<const std::uint8_t>> views;
  for (const figure::Canvas& frame : frames) views.emplace_back(frame.pixels);
  exporter::Bytes bytes =
      exporter::EncodeAnimatedGif(colors, frames.front().width, frames.front().height, views,
                                  exporter::GifDelayOf(milliseconds));
  if (bytes.empty()) message = ExportFailed("The animation could not be encoded.");
  return bytes;
}

}  // namespace

ExportOutcome RunExport(const ExportOptions& options, const figure::FigureModel& model,
                        gamedata::GameFiles& files, const gamedata::CreateRequest& request,
                        const exporter::PaletteColorTable& colors) {
  ExportOutcome outcome;
  const std::optional<QString> path = ExportPathOf(options);
  if (!path) {
    outcome.message = ExportNameRefused(options);
    return outcome;
  }
  exporter::Bytes bytes;
  if (const std::optional<gamedata::SheetKind> sheet = SheetOf(options.kind)) {
    gamedata::FigureCells cells = gamedata::BuildFigureCells(*sheet, model, files, request);
    outcome.warnings = cells.warnings;
    if (cells.message) {
      outcome.message = cells.message;
      return outcome;
    }
    if (IsAnimation(options.kind)) {
      bytes = AnimatedGif(cells, options.scale, options.frameMilliseconds, colors, outcome.message);
    } else {
      gamedata::SheetPicture picture = gamedata::LayOutSheet(cells, options.columns);
      if (picture.message) {
        outcome.message = picture.message;
        return outcome;
      }
      bytes = ScaledPng(picture.canvas, options.scale, colors, outcome.message);
    }
  } else {
    bytes = ScaledPng(figure::CanvasOf(model), options.scale, colors, outcome.message);
  }
  if (outcome.message) return outcome;
  const exporter::WriteResult written = exporter::WriteFileReplacing(HostPath(*path), bytes);
  if (!written.ok) {
    outcome.message = ExportFailed(written.error);
    return outcome;
  }
  outcome.path = *path;
  return outcome;
}

bool IsAnimation(ExportKind kind) {
  return kind == ExportKind::kPoseAnimation || kind == ExportKind::kHeadAnimation;
}

figure::Message ExportNameRefused(const ExportOptions& options) {
  return ExportFailed("Name the file ." + ExportExtension(options.kind).toStdString() + ": " +
                      QFileInfo(options.path).fileName().toStdString());
}

QString ExportExtension(ExportKind kind) {
  return IsAnimation(kind) ? QStringLiteral("gif") : QStringLiteral("png");
}

std::optional<QString> ExportPathOf(const ExportOptions& options) {
  const QString name = QFileInfo(options.path).fileName();
  if (name.isEmpty()) return std::nullopt;
  const QString extension = ExportExtension(options.kind);
  const QString suffix = QFileInfo(options.path).suffix();
  if (!name.contains(QLatin1Char('.'))) return options.path + QLatin1Char('.') + extension;
  if (suffix.compare(extension, Qt::CaseInsensitive) == 0) return options.path;
  return std::nullopt;
}

}  // namespace limbrig::app
