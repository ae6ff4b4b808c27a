#pragma once

#include <QKeySequence>
#include <QMainWindow>
#include <QSettings>
#include <QString>
#include <QStringList>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/background_work.h"
#include "app/recent_folders.h"
#include "app/user_dialogs.h"
#include "app/window_settings.h"
#include "create/breed_check.h"
#include "create/create.h"
#include "create/joint_edit.h"
#include "export/palette.h"
#include "figure/model.h"
#include "figure/part_editing.h"
#include "gamefolder/game_files.h"

class QAction;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QMenu;
class QMenuBar;
class QPushButton;
class QRadioButton;

namespace limbrig::app {

class BreedCheckWindow;
class BackgroundWait;
class JointEditor;
class PictureBox;
class WarningsWindow;
class ZoomWindow;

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

  // Remembers the window's choices in `settings` from now on, and takes back the ones of the
  // last run; the game folder only when none was given on the command line.
  void UseSettings(std::unique_ptr<QSettings> settings, bool gamePathGiven);

  // Puts `folder` into Game Path and offers it among the recent folders, as File > Open Game
  // Folder…, a recent folder or a dropped folder does; Create then draws from it.
  void OpenGameFolder(const QString& folder);

  // Draws the exported creature of the file `file`, as File > Open Exported Creature… or a
  // dropped .exp file does: sex, species, age and every part's pose are set from it, and the
  // Breed/Moniker box shows its path, so that Create draws it again.
  void OpenExportedCreature(const QString& file);

  // How long a Create or an Export may hold the window before it goes on in the background,
  // the window waiting for it with its input held and, after a while, a progress dialog. Tests
  // that need every one finished when its command returns make this long.
  void SetWorkMoment(std::chrono::milliseconds moment) { m_workMoment = moment; }
  // Runs on each Create's or Export's own thread at each of its steps, from the next one on.
  void ObserveWorkSteps(std::function<void(const create::CreateStep&)> observer) {
    m_workObserver = std::move(observer);
  }

 protected:
  bool event(QEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dropEvent(QDropEvent* event) override;

 private:
  // The classic controls and their handlers (frm_limbrig.cpp, frm_limbrig_commands.cpp).
  void BuildControls();
  void ConnectControls();
  void LoadWindow();
  void UpdateEnabledStates();
  void KeepClassicLook(QWidget* client);

  // Every menu and item of the window, the classic three and File, View and Help around them
  // (frm_limbrig_menus.cpp).
  enum class Needs { kNothing, kPicture };  // kPicture: enabled once there is a picture
  void BuildMenus();
  template <typename Command>
  QAction* AddItem(QMenu* menu, const char* name, const QString& text, Command command,
                   const QKeySequence& keys = {}, Needs needs = Needs::kNothing);
  static QKeySequence ExportKeys();

  // Keys, the focus and dropped folders (frm_limbrig_keys.cpp, frm_limbrig_drops.cpp).
  void BuildKeys();
  bool FilterTextBoxKey(QLineEdit* box, QEvent* event);
  bool FilterDrop(QEvent* event);

  // Opening game folders and creatures, and the recent folders (frm_limbrig_open.cpp).
  void AskGameFolder();
  void OpenSampleGame();
  void OpenCreature();
  void ChooseCreature(const create::Inventory& inventory);
  void AskExportedCreature();
  // View > Breeds per Region…: the regions every Create draws from other breeds.
  void AskRegionBreeds();
  void RememberFolder(const QString& folder);
  void ShowRecentFolders();

  // Copy Picture and Export (frm_limbrig_copy_export.cpp).
  void CopyPicture();
  void ExportPicture();

  // The zoom, warnings, joint editor and About windows (frm_limbrig_windows.cpp).
  void ShowZoomWindow();
  void ShowJointEditor();
  // The joint editor, when open, shows the selected part as the last Create drew it.
  void ShowJointPart();
  void ShowWarningsWindow();
  void ShowWarnings(const std::vector<std::string>& warnings);
  // View > Check Breed: the problems of the files the figure is drawn from; a problem chosen
  // there selects its part and pose, draws them and puts the zoom window on its point or frame.
  void ShowBreedCheck();
  void RefreshBreedCheck();
  void ShowBreedProblem(const create::BreedProblem& problem);
  void ShowAbout();

  // What the window remembers between runs (frm_limbrig_settings.cpp).
  WindowSettings CurrentSettings() const;
  void StoreSettings() const;

  // The part-editing controls filled from the tables for the selected part; their own change
  // handling does not run.
  void ShowPartValues();
  int SelectedPart() const;
  create::CreateRequest CurrentRequest() const;
  void AutomaticUpdate();
  // Create: the core's Create on the current settings, on a thread of its own. Work still
  // running is left behind for it. `then` runs once the picture is shown, not when the Create
  // is cancelled.
  void RunCreate(std::function<void()> then = {});
  void ShowCreated(const create::CreateRequest& request, create::CreateResult result);
  // Runs `work` on a thread of its own with the window's view of the game's folders, leaving
  // work still running behind; waits a moment for it and then lets it go on in the background
  // under a progress dialog titled `title` (which says `uncountedLabel`, when given, over a
  // bar that only shows it is busy, rather than the steps). Once it has ended the view comes
  // back and `whenDone` runs on the window's thread, unless the work was left behind first.
  using FolderWork =
      std::function<void(create::CreateProgress& progress, gamefolder::GameFiles& files)>;
  void StartWork(FolderWork work, std::function<void()> whenDone, const QString& title,
                 const QString& uncountedLabel = {});
  void EndWork();
  // Leaves running work behind, as Cancel does: the window keeps what it showed before.
  void DropWork();
  void EndWorkWait();
  // The view of the game's folders, for commands that do not run in the background; one that
  // running work holds is left behind with it.
  gamefolder::GameFiles& Files();
  void StoreTypedValue(const QLineEdit* box, figure::PartTable<std::int16_t>& table);
  void EndMenuCommand(figure::CommandEnd end);
  QString SaveFolder() const;

  void BtnCreate_Click();
  void BtnSave_Click();
  void ChkVisible_Click();
  void TxtFilename_Change();
  void ShowFilenameTip();
  void Picture1_MouseDown(QPointF position);

  figure::FigureModel m_model;
  // While a Create or an Export runs it holds the view of the game's folders, and gives it
  // back when it ends.
  std::unique_ptr<gamefolder::GameFiles> m_files = std::make_unique<gamefolder::GameFiles>();
  std::unique_ptr<BackgroundWork> m_work;  // the Create or Export running, if any
  std::function<void()> m_workDone;        // what runs once it has ended
  BackgroundWait* m_workWait = nullptr;    // the window waiting for it, once past the moment
  std::chrono::milliseconds m_workMoment{100};
  std::function<void(const create::CreateStep&)> m_workObserver;
  exporter::PaletteColorTable m_colors;
  std::unique_ptr<UserDialogs> m_dialogs;
  bool m_created = false;       // a Create has passed its checks, so there is a canvas to save
  QString m_lastSaveFolder;     // where the next save dialog opens; see SaveFolder()
  create::LoadRecord m_record;  // the last Create's files and joints
  // What the last Create drew the picture from; sheets and animations draw their cells from it.
  struct Drawn {
    figure::PartSettings settings;
    create::CreateRequest request;
  } m_drawn;
  std::vector<std::string> m_warnings;         // the last Create's damaged files
  create::RegionBreedChoice m_regionBreeds{};  // Breeds per Region; none: each region its own
  RecentFolders m_recentFolders;
  QString m_lastExportFolder;
  std::unique_ptr<QSettings> m_settings;                 // none: nothing is remembered
  std::optional<WindowSettings::Zoom> m_rememberedZoom;  // for the zoom window's first opening
  std::optional<WindowSettings::JointEditor> m_rememberedJointEditor;  // likewise for the editor
  bool m_zoomWhenShown = false;  // the zoom window opens again with the main window
  ZoomWindow* m_zoom = nullptr;
  create::JointEdit m_jointEdit;  // the joint editor's changes, which every Create lays over
  JointEditor* m_jointEditor = nullptr;
  WarningsWindow* m_warningsWindow = nullptr;
  BreedCheckWindow* m_breedCheck = nullptr;
  bool m_showingProblem = false;  // a Create that shows a chosen problem keeps the list as it is
  std::vector<QAction*> m_pictureItems;  // the menu items enabled once there is a picture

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

  QMenuBar* BarFile = nullptr;  // before the classic menus
  QMenuBar* BarEnd = nullptr;   // after them
  QMenu* MnuFile = nullptr;
  QMenu* MnuRecentFolders = nullptr;
  QAction* MnuWarnings = nullptr;
  QAction* MnuRegionBreeds = nullptr;
};

}  // namespace limbrig::app
