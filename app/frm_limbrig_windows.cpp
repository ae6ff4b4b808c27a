// The windows beside the main one: View > Zoom Window, View > Warnings and Help > About. The
// zoom and warnings windows follow every Create and close with the main window.

#include <QAction>
#include <QCloseEvent>

#include "app/about.h"
#include "app/frm_limbrig.h"
#include "app/warnings_window.h"
#include "app/window_placement.h"
#include "app/zoom_window.h"

namespace limbrig::app {

void FrmLimbrig::ShowZoomWindow() {
  if (m_zoom == nullptr) {
    m_zoom = new ZoomWindow(this, m_colors);
    // Beside the main window, unless it remembers a place of its own.
    PlaceBeside(*this, *m_zoom, frameGeometry().topRight() + QPoint(8, 0));
    if (m_rememberedZoom) {
      m_zoom->restoreGeometry(m_rememberedZoom->geometry);
      m_zoom->SetZoom(m_rememberedZoom->scale);
    }
    m_zoom->ShowWarnings(m_warnings);
    if (m_created) m_zoom->ShowFigure(m_model, m_record);
  }
  m_zoom->show();
  m_zoom->raise();
}

void FrmLimbrig::ShowWarningsWindow() {
  // Below the main window the first time; where the user put it after that.
  if (!m_warningsWindow->isVisible() && !m_warningsWindow->testAttribute(Qt::WA_Moved)) {
    PlaceBeside(*this, *m_warningsWindow, frameGeometry().bottomLeft() + QPoint(0, 8));
  }
  m_warningsWindow->show();
  m_warningsWindow->raise();
}

void FrmLimbrig::ShowWarnings(const std::vector<std::string>& warnings) {
  m_warnings = warnings;
  m_warningsWindow->ShowWarnings(warnings);
  if (m_zoom) m_zoom->ShowWarnings(warnings);
  MnuWarnings->setText(warnings.empty() ? tr("&Warnings")
                                        : tr("&Warnings (%1)").arg(warnings.size()));
}

void FrmLimbrig::ShowAbout() {
  m_dialogs->ShowMessage(this, AboutMessage(windowTitle().toStdString()));
}

void FrmLimbrig::closeEvent(QCloseEvent* event) {
  StoreSettings();
  if (m_zoom) m_zoom->close();
  m_warningsWindow->close();
  event->accept();
}

}  // namespace limbrig::app
