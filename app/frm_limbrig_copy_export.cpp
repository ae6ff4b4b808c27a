// The picture leaves the window by Save (with the commands), by the clipboard and by Export.

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFileInfo>

#include "app/canvas_image.h"
#include "app/export_run.h"
#include "app/frm_limbrig.h"

namespace limbrig::app {

void FrmLimbrig::CopyPicture() {
  const QImage image = CanvasImage(m_model.PicWidth, m_model.PicHeight, m_model.PicData, m_colors);
  if (image.isNull()) return;
  QApplication::clipboard()->setImage(image.convertToFormat(QImage::Format_ARGB32));
}

void FrmLimbrig::ExportPicture() {
  ExportOptions start;
  start.path = QDir(m_lastExportFolder.isEmpty() ? SaveFolder() : m_lastExportFolder)
                   .filePath(QStringLiteral("creature.png"));
  const std::optional<ExportOptions> options = m_dialogs->AskExport(this, start);
  if (!options) return;
  m_lastExportFolder = QFileInfo(options->path).absolutePath();
  StoreSettings();
  // A sheet or an animation is a Create per cell: the export runs as a Create does, on the
  // picture and the choices it was drawn with, and writes its file unless cancelled first.
  struct Job {
    ExportOptions options;
    figure::FigureModel picture;
    figure::PartSettings settings;
    create::CreateRequest request;
    ExportOutcome outcome;
  };
  auto job = std::make_shared<Job>(Job{*options, m_model, m_drawn.settings, m_drawn.request, {}});
  const auto work = [job](create::CreateProgress& progress, gamefolder::GameFiles& files) {
    job->outcome =
        RunExport(job->options, job->picture, job->settings, files, job->request, &progress);
  };
  const auto whenDone = [this, job] {
    if (!job->outcome.warnings.empty()) ShowWarnings(job->outcome.warnings);
    if (job->outcome.message) m_dialogs->ShowMessage(this, *job->outcome.message);
  };
  StartWork(work, whenDone, tr("Export"));
}

}  // namespace limbrig::app
