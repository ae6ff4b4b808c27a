#pragma once

#include <QMainWindow>
#include <QString>
#include <memory>

#include "app/user_dialogs.h"
#include "export/image_files.h"
#include "export/palette.h"
#include "figure/model.h"
#include "figure/part_editing.h"
#include "gamedata/create.h"
#include "gamedata/game_files.h"

class QAction;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QRadioButton;

namespace limbrig::app {

class PictureBox;

// The default text of the Game Path box.
inline constexpr char kDefaultGamePath[] = "C:\\Progra~1\\Creatu~1";

// The one window of the program. It reads its controls, runs the core's commands on the figure
// model it owns and shows what they return. Controls carry their design names as member and
// object name, so tests find them with findChild.
class FrmLimbrig : public QMainWindow {
  Q_OBJECT

 public:
  explicit FrmLimbrig(const QString& gamePath = QString::fromLatin1(kDefaultGamePath),
                      std::unique_ptr<UserDialogs> dialogs = nullptr, QWidget* parent = nullptr);
  ~FrmLimbrig() override;

  const figure::FigureModel& Model() const { return m_model; }

 private:
  void BuildControls();
  void ConnectControls();
  void LoadWindow();
  void UpdateEnabledStates();

  // The part-editing controls filled from the tables for the selected part; their own change
  // handling does not run.
  void ShowPartValues();
  int SelectedPart() const;
  gamedata::CreateRequest CurrentRequest() const;
  void AutomaticUpdate();
  void RunCreate();
  void StoreTypedValue(const QLineEdit* box, figure::PartTable<std::int16_t>& table);
  void EndMenuCommand(figure::CommandEnd end);
  QString SaveFolder() const;

  void BtnCreate_Click();
  void BtnSave_Click();
  void ChkVisible_Click();
  void TxtFilename_Change();
  void Picture1_MouseDown(QPointF position);

  figure::FigureModel m_model;
  gamedata::GameFiles m_files;
  exporter::PaletteQuadTable m_paletteQuads;
  exporter::PaletteColorTable m_colors;
  exporter::BitmapHeaders m_headers;
  std::unique_ptr<UserDialogs> m_dialogs;
  bool m_created = false;    // a Create has passed its checks, so there is a canvas to save
  QString m_lastSaveFolder;  // where the next save dialog opens; the working folder until then

  PictureBox* Picture1 = nullptr;
  QComboBox* CboPart = nullptr;
  QLineEdit* TxtXadj = nullptr;
  QLineEdit* TxtYadj = nullptr;
  QLineEdit* TxtPose = nullptr;
  QCheckBox* ChkVisible = nullptr;
  QLineEdit* TxtTrimColor = nullptr;
  QCheckBox* ChkUpdate = nullptr;
  QComboBox* CboSpecies = nullptr;
  QRadioButton* OptMale = nullptr;
  QRadioButton* OptFemale = nullptr;
  QComboBox* CboAge = nullptr;
  QLineEdit* TxtFilename = nullptr;
  QLabel* LblPicSize = nullptr;
  QLabel* LblPicColor = nullptr;
  QPushButton* BtnCreate = nullptr;
  QPushButton* BtnSave = nullptr;
  QLineEdit* TxtCreaturesPath = nullptr;

  QMenu* MnuPoses = nullptr;
  QAction* MnuAllPose = nullptr;
  QAction* MnuSubPose = nullptr;
  QAction* MnuEyesPose = nullptr;
  QMenu* MnuAdjust = nullptr;
  QAction* MnuAdjustReset = nullptr;
  QMenu* MnuVisible = nullptr;
  QAction* MnuAllVisible = nullptr;
  QAction* MnuToggleVisible = nullptr;
  QAction* MnuSubVisible = nullptr;
};

}  // namespace limbrig::app
