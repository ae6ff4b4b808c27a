// A folder dropped anywhere on the window goes into Game Path, on a text box too, which would
// otherwise take it as text; a dropped exported creature (.exp) is drawn.

#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QMimeData>
#include <QUrl>
#include <filesystem>
#include <optional>
#include <system_error>

#include "app/frm_limbrig.h"
#include "app/host_path.h"
#include "create/create.h"

namespace limbrig::app {

namespace {

struct Dropped {
  QString path;  // with the platform's separators
  bool folder = false;
};

// The local folder or exported creature a drag carries, or nothing.
std::optional<Dropped> DroppedItem(const QMimeData* data) {
  if (data == nullptr || !data->hasUrls() || data->urls().size() != 1) return std::nullopt;
  const QUrl url = data->urls().first();
  if (!url.isLocalFile()) return std::nullopt;
  const QString path = QDir::toNativeSeparators(LocalPathOf(url));
  std::error_code error;
  const std::filesystem::file_status status = std::filesystem::status(HostPath(path), error);
  if (std::filesystem::is_directory(status)) return Dropped{path, true};
  if (std::filesystem::is_regular_file(status) && create::NamesExportedCreature(CorePath(path))) {
    return Dropped{path, false};
  }
  return std::nullopt;
}

}  // namespace

bool FrmLimbrig::FilterDrop(QEvent* event) {
  switch (event->type()) {
    case QEvent::DragEnter:
    case QEvent::DragMove: {
      auto* drag = static_cast<QDragMoveEvent*>(event);
      if (!DroppedItem(drag->mimeData())) return false;
      drag->acceptProposedAction();
      return true;
    }
    case QEvent::Drop: {
      auto* drop = static_cast<QDropEvent*>(event);
      if (!DroppedItem(drop->mimeData())) return false;
      dropEvent(drop);
      return true;
    }
    default:
      return false;
  }
}

void FrmLimbrig::dragEnterEvent(QDragEnterEvent* event) {
  if (DroppedItem(event->mimeData())) event->acceptProposedAction();
}

void FrmLimbrig::dropEvent(QDropEvent* event) {
  const std::optional<Dropped> dropped = DroppedItem(event->mimeData());
  if (!dropped) return;
  event->acceptProposedAction();
  if (dropped->folder) {
    OpenGameFolder(dropped->path);
  } else {
    OpenExportedCreature(dropped->path);
  }
}

}  // namespace limbrig::app
