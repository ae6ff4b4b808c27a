// What the window remembers between runs: the choices a Create reads, the folders of the last
// save and export, the recent game folders and the zoom window.

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QSettings>

#include "app/frm_limbrig.h"
#include "app/joint_editor.h"
#include "app/zoom_window.h"

namespace limbrig::app {

// Carries the window's choices between its controls and a settings store. UseSettings takes
// ownership of the store and fills the controls and remembered members from it, leaving a control
// as it is when its value is absent. StoreSettings gathers the present state through
// CurrentSettings and writes it back, and does nothing until a store has been given.
void FrmLimbrig::UseSettings(std::unique_ptr<QSettings> settings, bool gamePathGiven) {
  m_settings = std::move(settings);
  const WindowSettings s = ReadWindowSettings(*m_settings);
  if (!gamePathGiven && s.gamePath) TxtCreaturesPath->setText(*s.gamePath);
  if (s.female) (*s.female ? OptFemale : OptMale)->setChecked(true);
  if (s.species && *s.species >= 0 && *s.species < CboSpecies->count()) {
    CboSpecies->setCurrentIndex(*s.species);
  }
  if (s.age) {
    // The age is matched by item data, not position; findData gives -1 for an age the list lacks,
    // and the current choice stays.
    if (const int age = CboAge->findData(*s.age); age >= 0) CboAge->setCurrentIndex(age);
  }
  if (s.updateImage) ChkUpdate->setChecked(*s.updateImage);
  m_lastSaveFolder = s.saveFolder;
  m_lastExportFolder = s.exportFolder;
  m_recentFolders.Restore(s.recentFolders);
  ShowRecentFolders();
  // Must be set before the zoom window opens below: ShowZoomWindow reads it when creating the
  // window.
  m_rememberedZoom = s.zoom;
  m_rememberedJointEditor = s.jointEditor;
  if (s.zoom && s.zoom->open) {
    if (isVisible()) {
      ShowZoomWindow();
    } else {
      m_zoomWhenShown = true;
    }
  }
}

WindowSettings FrmLimbrig::CurrentSettings() const {
  WindowSettings s;
  s.gamePath = TxtCreaturesPath->text();
  s.female = OptFemale->isChecked();
  s.species = CboSpecies->currentIndex();
  s.age = CboAge->currentData().toInt();
  s.updateImage = ChkUpdate->isChecked();
  s.saveFolder = m_lastSaveFolder;
  s.exportFolder = m_lastExportFolder;
  s.recentFolders = m_recentFolders.Folders();
  // closeEvent stores before closing this window, since isVisible would otherwise record it as not
  // open.
  if (m_zoom)
    s.zoom = WindowSettings::Zoom{m_zoom->SavedGeometry(), m_zoom->Zoom(), m_zoom->isVisible()};
  if (m_jointEditor) {
    s.jointEditor =
        WindowSettings::JointEditor{m_jointEditor->saveGeometry(), m_jointEditor->Zoom()};
  }
  return s;
}

void FrmLimbrig::StoreSettings() const {
  if (m_settings) WriteWindowSettings(CurrentSettings(), *m_settings);
}

}  // namespace limbrig::app
