/*
 * Carries out an export: it settles the path, has the bytes encoded in memory and only then writes
 * them in one call, so a refused name, a failed encoding or an early stop leaves the disk
 * untouched. The small functions on ExportKind build on each other, from IsAnimation through
 * ExportFormat and ExportExtension to ExportPathOf, so the encoder and the file name follow the
 * same choice of format.
 */
#include "app/export_run.h"

#include <QFile>
#include <QFileInfo>

#include "app/host_path.h"
#include "app/save_naming.h"
#include "export/file_write.h"
#include "figure/canvas.h"
#include "pictures/picture_export.h"

namespace limbrig::app {

namespace {

base::Message ExportFailed(const std::string& text) {
  return {text, "Export failed", base::MessageKind::kStop};
}

// A sheet and an animation of the same poses share one kind of cells; nothing means the plain
// picture, which has no cells.
std::optional<pictures::SheetKind> SheetOf(ExportKind kind) {
  switch (kind) {
    case ExportKind::kPoseSheet:
    case ExportKind::kPoseAnimation:
      return pictures::SheetKind::kPoses;
    case ExportKind::kHeadSheet:
    case ExportKind::kHeadAnimation:
      return pictures::SheetKind::kHeads;
    case ExportKind::kPicture:
      return std::nullopt;
  }
  return std::nullopt;
}

// The export's bytes from the core, or the message of why there are none.
pictures::EncodedPicture Encoded(const ExportOptions& options, const figure::FigureModel& picture,
                                 const figure::PartSettings& settings, gamefolder::GameFiles& files,
                                 const create::CreateRequest& request,
                                 std::vector<std::string>& warnings,
                                 create::CreateProgress* progress, bool& cancelled) {
  const std::optional<pictures::SheetKind> sheet = SheetOf(options.kind);
  // The plain picture is encoded from the model already drawn. It runs no Create, so warnings and
  // cancelled keep the values the caller gave them.
  if (!sheet) {
    return pictures::EncodeScaledPicture(figure::CanvasOf(picture), ExportFormat(options.kind),
                                         options.scale);
  }
  const bool animate = IsAnimation(options.kind);
  pictures::CellsEncoding encoding;
  encoding.kind = *sheet;
  encoding.animate = animate;
  encoding.format = ExportFormat(options.kind);
  encoding.columns = options.columns;
  encoding.scale = options.scale;
  encoding.frameMilliseconds = options.frameMilliseconds;
  pictures::EncodedCells cells =
      pictures::EncodeFigureCells(encoding, settings, files, request, {}, progress);
  // These two leave through the reference parameters, because the function returns an
  // EncodedPicture.
  warnings = std::move(cells.warnings);
  cancelled = cells.cancelled;
  return cells;
}

}  // namespace

// The path is filled in only after a successful write. A message together with a path is therefore
// a warning about a written file, and a message without one says why there is none; a cancelled
// export has neither.
ExportOutcome RunExport(const ExportOptions& options, const figure::FigureModel& picture,
                        const figure::PartSettings& settings, gamefolder::GameFiles& files,
                        const create::CreateRequest& request, create::CreateProgress* progress) {
  ExportOutcome outcome;
  const std::optional<QString> path = ExportPathOf(options);
  if (!path) {
    outcome.message = ExportNameRefused(options);
    return outcome;
  }
  pictures::EncodedPicture encoded = Encoded(options, picture, settings, files, request,
                                             outcome.warnings, progress, outcome.cancelled);
  // The second test catches a stop that came during the encoding of a plain picture, which is not
  // given the progress object, or after the last cell. Cancelling is checked before the message,
  // so a stopped export reports no failure.
  if (outcome.cancelled || (progress != nullptr && progress->Cancelled())) {
    outcome.cancelled = true;
    return outcome;
  }
  if (encoded.message) {
    outcome.message = std::move(encoded.message);
    return outcome;
  }
  // Covers an encoder that returned neither bytes nor a reason; a message of its own has already
  // been passed on above.
  if (encoded.bytes.empty()) {
    outcome.message = ExportFailed(IsAnimation(options.kind) ? "The animation could not be encoded."
                                                             : "The picture could not be encoded.");
    return outcome;
  }
  const exporter::WriteResult written =
      exporter::WriteFileReplacing(HostPath(*path), encoded.bytes);
  if (!written.ok) {
    outcome.message = ExportFailed(written.error);
    return outcome;
  }
  outcome.message = written.warning;
  outcome.path = *path;
  return outcome;
}

bool IsAnimation(ExportKind kind) {
  return kind == ExportKind::kPoseAnimation || kind == ExportKind::kHeadAnimation;
}

base::Message ExportNameRefused(const ExportOptions& options) {
  return ExportFailed("Name the file ." + ExportExtension(options.kind).toStdString() + ": " +
                      QFileInfo(options.path).fileName().toStdString());
}

exporter::PictureFormat ExportFormat(ExportKind kind) {
  return IsAnimation(kind) ? exporter::PictureFormat::kGif : exporter::PictureFormat::kPng;
}

QString ExportExtension(ExportKind kind) { return ExtensionOf(ExportFormat(kind)); }

// For a PNG kind, "out/walk" becomes "out/walk.png", "walk.PNG" is kept as it is, and "walk.gif"
// and "walk.v2" are refused. A path ending in a slash has no file name and is refused too.
std::optional<QString> ExportPathOf(const ExportOptions& options) {
  const QString name = QFileInfo(options.path).fileName();
  if (name.isEmpty()) return std::nullopt;
  const QString extension = ExportExtension(options.kind);
  const QString suffix = QFileInfo(options.path).suffix();
  // Looks for the dot in the file name alone, so one in a folder name, as in "v1.2/walk", does not
  // stop the extension from being added.
  if (!name.contains(QLatin1Char('.'))) return options.path + QLatin1Char('.') + extension;
  if (suffix.compare(extension, Qt::CaseInsensitive) == 0) return options.path;
  return std::nullopt;
}

}  // namespace limbrig::app
