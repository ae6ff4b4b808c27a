// A folder dropped anywhere on the window goes into Game Path, on a text box too, which would
// otherwise take it as text.

#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QMimeData>
#include <QUrl>
#include <optional>

#include "app/frm_limbrig.h"

namespace limbrig::app {

namespace {

// The local folder a drag carries, or nothing.
std::optional<QString> DroppedFolder(const QMimeData* data) {
  if (data == nullptr || !data->hasUrls() || data->urls().size() != 1) return std::nullopt;
  const QUrl url = data->urls().first();
  if (!url.isLocalFile() || !QFileInfo(url.toLocalFile()).isDir()) return std::nullopt;
  return QDir::toNativeSeparators(url.toLocalFile());
}

}  // namespace

bool FrmLimbrig::FilterDrop(QEvent* event) {
  switch (event->type()) {
    case QEvent::DragEnter:
    case QEvent::DragMove: {
      auto* drag = static_cast<QDragMoveEvent*>(event);
      if (!DroppedFolder(drag->mimeData())) return false;
      drag->acceptProposedAction();
      return true;
    }
    case QEvent::Drop: {
      auto* drop = static_cast<QDropEvent*>(event);
      if (!DroppedFolder(drop->mimeData())) return false;
      dropEvent(drop);
      return true;
    }
    default:
      return false;
  }
}

void FrmLimbrig::dragEnterEvent(QDragEnterEvent* event) {
  if (DroppedFolder(event->mimeData())) event->acceptProposedAction();
}

void FrmLimbrig::dropEvent(QDropEvent* event) {
  const std::optional<QString> folder = DroppedFolder(event->mimeData());
  if (!folder) return;
  OpenGameFolder(*folder);
  event->acceptProposedAction();
}

}  // namespace limbrig::app
