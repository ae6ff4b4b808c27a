// The windows beside the main one: View > Zoom Window, View > Warnings, View > Joint Editor and
// Help > About. The zoom, warnings and joint editor windows follow every Create and close with
// the main window, which first asks what becomes of joint changes that are not saved.

#include <QAction>
#include <QCloseEvent>
#include <QComboBox>
#include <QShowEvent>
#include <utility>

#include "app/about.h"
#include "app/breed_check_window.h"
#include "app/frm_limbrig.h"
#include "app/joint_editor.h"
#include "app/warnings_window.h"
#include "app/window_placement.h"
#include "app/zoom_window.h"

namespace limbrig::app {

namespace {

// Where a window that shows the picture opens: beside the main window, else below or above it.
constexpr std::initializer_list<Side> kBesideFirst = {Side::kRight, Side::kLeft, Side::kBelow,
                                                      Side::kAbove};

}  // namespace

void FrmLimbrig::ShowZoomWindow() {
  if (m_zoom == nullptr) {
    m_zoom = new ZoomWindow(this, m_colors);
    // Beside the main window, unless it remembers a place of its own; that place may have
    // been on another screen or at another scale, so it is fitted on this one.
    PlaceBeside(*this, *m_zoom, kBesideFirst);
    if (m_rememberedZoom) {
      m_zoom->restoreGeometry(m_rememberedZoom->geometry);
      m_zoom->SetZoom(m_rememberedZoom->scale);
      FitOnScreen(*m_zoom, *this);
    }
    m_zoom->ShowWarnings(m_warnings);
    if (m_created) m_zoom->ShowFigure(m_model, m_record);
  }
  m_zoom->show();
  m_zoom->raise();
}

void FrmLimbrig::ShowJointEditor() {
  if (m_jointEditor == nullptr) {
    m_jointEditor = new JointEditor(this, m_jointEdit, *m_dialogs, m_colors);
    PlaceBeside(*this, *m_jointEditor, kBesideFirst);
    if (m_rememberedJointEditor) {
      m_jointEditor->restoreGeometry(m_rememberedJointEditor->geometry);
      m_jointEditor->SetZoom(m_rememberedJointEditor->scale);
      FitOnScreen(*m_jointEditor, *this);
    }
    // A change draws the figure again, which shows the part again in the editor.
    connect(m_jointEditor, &JointEditor::Edited, this, [this] { RunCreate(); });
    connect(m_jointEditor, &JointEditor::PartWanted, this,
            [this](int part) { CboPart->setCurrentIndex(part - 1); });
  }
  ShowJointPart();
  m_jointEditor->show();
  m_jointEditor->raise();
  m_jointEditor->activateWindow();
  m_jointEditor->setFocus(Qt::OtherFocusReason);
}

void FrmLimbrig::ShowJointPart() {
  if (m_jointEditor == nullptr) return;
  m_jointEditor->ShowPart(m_model, m_record,
                          m_created ? std::optional(m_drawn.settings) : std::nullopt,
                          SelectedPart());
}

void FrmLimbrig::ShowWarningsWindow() {
  // Below the main window the first time; where the user put it after that.
  if (!m_warningsWindow->isVisible() && !m_warningsWindow->testAttribute(Qt::WA_Moved)) {
    PlaceBeside(*this, *m_warningsWindow, {Side::kBelow, Side::kAbove, Side::kRight, Side::kLeft});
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

void FrmLimbrig::ShowBreedCheck() {
  if (m_breedCheck == nullptr) {
    m_breedCheck = new BreedCheckWindow(this);
    PlaceBeside(*this, *m_breedCheck, {Side::kBelow, Side::kAbove, Side::kRight, Side::kLeft});
    connect(m_breedCheck, &BreedCheckWindow::ProblemChosen, this, &FrmLimbrig::ShowBreedProblem);
    connect(m_breedCheck, &BreedCheckWindow::CheckAgainWanted, this,
            &FrmLimbrig::RefreshBreedCheck);
  }
  RefreshBreedCheck();
  m_breedCheck->show();
  m_breedCheck->raise();
}

void FrmLimbrig::RefreshBreedCheck() {
  if (m_breedCheck == nullptr || m_showingProblem) return;
  if (!m_created) {
    m_breedCheck->ShowNothingDrawn();
    return;
  }
  m_breedCheck->ShowCheck(create::CheckDrawnBreeds(Files(), m_drawn.request.gamePath, m_record));
}

void FrmLimbrig::ShowBreedProblem(const create::BreedProblem& problem) {
  if (problem.part < 1 || problem.part > figure::kPartCount) return;
  DropWork();
  m_showingProblem = true;
  CboPart->setCurrentIndex(problem.part - 1);
  if (problem.pose) {
    m_model.PartPose[problem.part] = static_cast<std::int16_t>(*problem.pose);
    ShowPartValues();
  }
  RunCreate([this, problem] {
    m_showingProblem = false;
    ShowZoomWindow();
    for (const create::PartBox& box : create::PartBoxes(m_model, m_record)) {
      if (box.part != problem.part) continue;
      const QRect frame(box.x, box.y, box.width, box.height);
      m_zoom->ShowSpot(
          problem.point ? QRect(box.x + problem.point->x, box.y + problem.point->y, 1, 1) : frame);
    }
  });
}

void FrmLimbrig::ShowAbout() {
  m_dialogs->ShowMessage(this, AboutMessage(windowTitle().toStdString()));
}

void FrmLimbrig::showEvent(QShowEvent* event) {
  QMainWindow::showEvent(event);
  // A zoom window that was open at the end of the last run opens again once the main window's
  // place and size are known, so that it can open beside it.
  if (std::exchange(m_zoomWhenShown, false)) ShowZoomWindow();
}

void FrmLimbrig::closeEvent(QCloseEvent* event) {
  // Work still running is left behind first: the joint editor's question must be answerable.
  DropWork();
  if (m_jointEditor && !m_jointEditor->ConfirmClose(JointEditor::Closing::kMainWindow)) {
    event->ignore();
    return;
  }
  StoreSettings();
  if (m_jointEditor) m_jointEditor->close();
  if (m_zoom) m_zoom->close();
  m_warningsWindow->close();
  if (m_breedCheck) m_breedCheck->close();
  event->accept();
}

}  // namespace limbrig::app
