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
  const ExportOutcome outcome =
      RunExport(*options, m_model, m_drawn.settings, Files(), m_drawn.request);
  if (!outcome.warnings.empty()) ShowWarnings(outcome.warnings);
  if (outcome.message) m_dialogs->ShowMessage(this, *outcome.message);
  StoreSettings();
}

}  // namespace limbrig::app
