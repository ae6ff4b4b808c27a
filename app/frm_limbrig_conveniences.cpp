// What the window offers around its classic layout: the File, View and Help menus, the
// keyboard, dropped folders, what it remembers between runs, and the zoom and warnings windows.
// The classic menu bar keeps its three menus; File sits in its left corner and View and Help in
// its right one, each a menu bar of its own.

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QSettings>
#include <QShortcut>
#include <QStyle>
#include <QUrl>
#include <algorithm>

#include "app/canvas_image.h"
#include "app/export_run.h"
#include "app/frm_limbrig.h"
#include "app/host_path.h"
#include "app/warnings_window.h"
#include "app/zoom_window.h"
#include "base/sample_game_location.h"
#include "create/inventory.h"

namespace limbrig::app {

namespace {

constexpr int kRecentFolderCount = 8;

// Setting keys.
constexpr char kGamePathKey[] = "GamePath";
constexpr char kFemaleKey[] = "Female";
constexpr char kSpeciesKey[] = "Species";
constexpr char kAgeKey[] = "Age";
constexpr char kUpdateKey[] = "UpdateImage";
constexpr char kSaveFolderKey[] = "SaveFolder";
constexpr char kExportFolderKey[] = "ExportFolder";
constexpr char kRecentKey[] = "RecentGameFolders";
constexpr char kZoomGeometryKey[] = "Zoom/Geometry";
constexpr char kZoomScaleKey[] = "Zoom/Scale";
constexpr char kZoomOpenKey[] = "Zoom/Open";

QAction* AddItem(QMenu* menu, const char* name, const QString& text,
                 const QKeySequence& keys = {}) {
  QAction* item = menu->addAction(text);
  item->setObjectName(QString::fromLatin1(name));
  item->setShortcut(keys);
  return item;
}

QMenu* AddMenu(QMenuBar* bar, const char* name, const QString& title) {
  QMenu* menu = bar->addMenu(title);
  menu->setObjectName(QString::fromLatin1(name));
  return menu;
}

bool IsDark(const QPalette& palette) { return palette.color(QPalette::Window).lightness() < 128; }

// The local folder a drag carries, or nothing.
std::optional<QString> DroppedFolder(const QMimeData* data) {
  if (data == nullptr || !data->hasUrls() || data->urls().size() != 1) return std::nullopt;
  const QUrl url = data->urls().first();
  if (!url.isLocalFile() || !QFileInfo(url.toLocalFile()).isDir()) return std::nullopt;
  return QDir::toNativeSeparators(url.toLocalFile());
}

// Opens `window` at `wanted` beside `main` as far as the screen of `main` allows: narrowed or
// shortened to the room there is, down to the smallest size its controls take, then moved as
// little as needed to lie on the screen, so that a window opened beside one near the screen's
// edge is seen whole.
void PlaceBeside(const QWidget& main, QWidget& window, QPoint wanted) {
  const QScreen* screen = main.screen();
  if (screen == nullptr) {
    window.move(wanted);
    return;
  }
  const QRect area = screen->availableGeometry();
  // Before it is shown a window has no frame yet; it will get one as wide as the main one's.
  const QSize frame = main.frameGeometry().size() - main.geometry().size();
  const QSize room = QSize(area.right() + 1 - wanted.x(), area.bottom() + 1 - wanted.y()) - frame;
  window.resize(window.size().boundedTo(room).expandedTo(window.minimumSizeHint()));
  const QSize size = window.size() + frame;
  const int right = std::max(area.left(), area.right() + 1 - size.width());
  const int bottom = std::max(area.top(), area.bottom() + 1 - size.height());
  window.move(std::clamp(wanted.x(), area.left(), right),
              std::clamp(wanted.y(), area.top(), bottom));
}

}  // namespace

void FrmLimbrig::BuildConveniences() {
  // A desktop's global menu would take the classic bar out of the window and leave its corners
  // behind, so the bars stay in the window as the classic layout has them.
  menuBar()->setNativeMenuBar(false);
  BarFile = new QMenuBar(menuBar());
  BarFile->setObjectName(QStringLiteral("BarFile"));
  BuildFileMenu(BarFile);
  menuBar()->setCornerWidget(BarFile, Qt::TopLeftCorner);
  BarFile->setNativeMenuBar(false);
  BarEnd = new QMenuBar(menuBar());
  BarEnd->setNativeMenuBar(false);
  BarEnd->setObjectName(QStringLiteral("BarEnd"));
  BuildViewAndHelpMenus(BarEnd);
  menuBar()->setCornerWidget(BarEnd, Qt::TopRightCorner);

  // Return presses the focused button, as it does in a dialog.
  BtnCreate->setAutoDefault(true);
  BtnSave->setAutoDefault(true);
  setAttribute(Qt::WA_KeyboardFocusChange);
  setAcceptDrops(true);
  // A text box would take a dropped folder as text; the folder goes into Game Path wherever
  // it is dropped.
  for (QLineEdit* box : centralWidget()->findChildren<QLineEdit*>()) box->installEventFilter(this);
  KeepClassicLook(centralWidget());
}

void FrmLimbrig::BuildFileMenu(QMenuBar* bar) {
  MnuFile = AddMenu(bar, "MnuFile", tr("&File"));
  MnuOpenGameFolder = AddItem(MnuFile, "MnuOpenGameFolder", tr("Open &Game Folder…"),
                              QKeySequence(QKeySequence::Open));
  MnuRecentFolders = MnuFile->addMenu(tr("&Recent Game Folders"));
  MnuRecentFolders->setObjectName(QStringLiteral("MnuRecentFolders"));
  MnuOpenSampleGame = AddItem(MnuFile, "MnuOpenSampleGame", tr("Open Sa&mple Game"));
  MnuOpenCreature = AddItem(MnuFile, "MnuOpenCreature", tr("Open &Creature…"),
                            QKeySequence(QStringLiteral("Ctrl+Shift+O")));
  MnuFile->addSeparator();
  MnuSave = AddItem(MnuFile, "MnuSave", tr("&Save…"), QKeySequence(QKeySequence::Save));
  MnuCopyPicture =
      AddItem(MnuFile, "MnuCopyPicture", tr("Co&py Picture"), QKeySequence(QKeySequence::Copy));
  MnuExport = AddItem(MnuFile, "MnuExport", tr("&Export…"), QKeySequence(QStringLiteral("Ctrl+E")));
  MnuFile->addSeparator();
  MnuQuit = AddItem(MnuFile, "MnuQuit", tr("&Quit"), QKeySequence(QStringLiteral("Ctrl+Q")));
  ShowRecentFolders();
}

void FrmLimbrig::BuildViewAndHelpMenus(QMenuBar* bar) {
  MnuView = AddMenu(bar, "MnuView", tr("Vie&w"));
  MnuZoom = AddItem(MnuView, "MnuZoom", tr("&Zoom Window"));
  MnuWarnings = AddItem(MnuView, "MnuWarnings", tr("&Warnings"));
  MnuHelp = AddMenu(bar, "MnuHelp", tr("&Help"));
  MnuAbout = AddItem(MnuHelp, "MnuAbout", tr("&About Limbrig"));
}

void FrmLimbrig::ConnectConveniences() {
  connect(MnuOpenGameFolder, &QAction::triggered, this, [this] {
    if (const auto folder = m_dialogs->AskGameFolder(this, TxtCreaturesPath->text())) {
      OpenGameFolder(*folder);
    }
  });
  connect(MnuOpenSampleGame, &QAction::triggered, this, &FrmLimbrig::OpenSampleGame);
  connect(MnuOpenCreature, &QAction::triggered, this, &FrmLimbrig::OpenCreature);
  connect(MnuSave, &QAction::triggered, this, &FrmLimbrig::BtnSave_Click);
  connect(MnuCopyPicture, &QAction::triggered, this, &FrmLimbrig::CopyPicture);
  connect(MnuExport, &QAction::triggered, this, &FrmLimbrig::ExportPicture);
  connect(MnuQuit, &QAction::triggered, this, &QWidget::close);
  connect(MnuZoom, &QAction::triggered, this, &FrmLimbrig::ShowZoomWindow);
  connect(MnuWarnings, &QAction::triggered, this, [this] {
    // Below the main window the first time; where the user put it after that.
    if (!m_warningsWindow->isVisible() && !m_warningsWindow->testAttribute(Qt::WA_Moved)) {
      PlaceBeside(*this, *m_warningsWindow, frameGeometry().bottomLeft() + QPoint(0, 8));
    }
    m_warningsWindow->show();
    m_warningsWindow->raise();
  });
  connect(MnuAbout, &QAction::triggered, this, &FrmLimbrig::ShowAbout);

  auto* create = new QShortcut(QKeySequence(Qt::Key_F5), this);
  connect(create, &QShortcut::activated, this, &FrmLimbrig::BtnCreate_Click);
  // F10 opens the first menu, as on other desktops.
  auto* menus = new QShortcut(QKeySequence(Qt::Key_F10), this);
  connect(menus, &QShortcut::activated, this,
          [this] { BarFile->setActiveAction(MnuFile->menuAction()); });

  m_warningsWindow = new WarningsWindow(this);
}

void FrmLimbrig::KeepClassicLook(QWidget* client) {
  // The classic controls keep their light look on a dark desktop; the menus and the new
  // windows follow the desktop.
  if (!IsDark(QApplication::palette())) return;
  client->setPalette(style()->standardPalette());
  if (IsDark(client->palette())) client->setPalette(QPalette(QColor(0xF0, 0xF0, 0xF0)));
  client->setAutoFillBackground(true);
}

void FrmLimbrig::OpenGameFolder(const QString& folder) {
  TxtCreaturesPath->setText(folder);
  RememberFolder(folder);
}

void FrmLimbrig::OpenSampleGame() {
  const std::optional<std::filesystem::path> sample = base::FindOwnSampleGame();
  if (!sample) {
    m_dialogs->ShowMessage(this, {"The sample game that comes with Limbrig was not found.",
                                  "Sample game not found", base::MessageKind::kStop});
    return;
  }
  OpenGameFolder(ShownPath(*sample));
  RunCreate();
}

void FrmLimbrig::OpenCreature() {
  const create::Inventory inventory =
      create::TakeInventory(m_files, TxtCreaturesPath->text().toStdString());
  if (inventory.message) {
    m_dialogs->ShowMessage(this, *inventory.message);
    return;
  }
  const std::optional<CreatureChoice> choice = m_dialogs->AskCreature(this, inventory);
  if (!choice) return;
  if (!choice->isMoniker) {
    (choice->female ? OptFemale : OptMale)->setChecked(true);
    CboSpecies->setCurrentIndex(choice->species);
    if (const int age = CboAge->findData(choice->age); age >= 0) CboAge->setCurrentIndex(age);
  }
  {
    // The choice runs one Create, not a second one through the automatic update.
    const QSignalBlocker quiet(TxtFilename);
    TxtFilename->setText(choice->breedOrMoniker);
  }
  RunCreate();
}

void FrmLimbrig::RememberFolder(const QString& folder) {
  if (folder.trimmed().isEmpty()) return;
  if (!m_recentFolders.isEmpty() && m_recentFolders.first() == folder) return;
  m_recentFolders.removeAll(folder);
  m_recentFolders.prepend(folder);
  while (m_recentFolders.size() > kRecentFolderCount) m_recentFolders.removeLast();
  ShowRecentFolders();
  StoreSettings();
}

void FrmLimbrig::ShowRecentFolders() {
  MnuRecentFolders->clear();
  for (const QString& folder : m_recentFolders) {
    // A menu takes "&" for the mark of its shortcut letter; a folder's own shows as typed.
    QAction* item =
        MnuRecentFolders->addAction(QString(folder).replace(u'&', QStringLiteral("&&")));
    connect(item, &QAction::triggered, this, [this, folder] { OpenGameFolder(folder); });
  }
  MnuRecentFolders->setEnabled(!m_recentFolders.isEmpty());
}

void FrmLimbrig::ShowWarnings(const std::vector<std::string>& warnings) {
  m_warnings = warnings;
  m_warningsWindow->ShowWarnings(warnings);
  if (m_zoom) m_zoom->ShowWarnings(warnings);
  MnuWarnings->setText(warnings.empty() ? tr("&Warnings")
                                        : tr("&Warnings (%1)").arg(warnings.size()));
}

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
  const ExportOutcome outcome = RunExport(*options, m_model, m_files, CurrentRequest());
  if (!outcome.warnings.empty()) ShowWarnings(outcome.warnings);
  if (outcome.message) m_dialogs->ShowMessage(this, *outcome.message);
  StoreSettings();
}

void FrmLimbrig::ShowZoomWindow() {
  if (m_zoom == nullptr) {
    m_zoom = new ZoomWindow(this, m_colors);
    // Beside the main window, unless it remembers a place of its own.
    PlaceBeside(*this, *m_zoom, frameGeometry().topRight() + QPoint(8, 0));
    if (m_settings) {
      m_zoom->restoreGeometry(m_settings->value(kZoomGeometryKey).toByteArray());
      m_zoom->SetZoom(m_settings->value(kZoomScaleKey, m_zoom->Zoom()).toInt());
    }
    m_zoom->ShowWarnings(m_warnings);
    if (m_created) m_zoom->ShowFigure(m_model, m_record);
  }
  m_zoom->show();
  m_zoom->raise();
}

void FrmLimbrig::ShowAbout() {
  m_dialogs->ShowMessage(
      this, {windowTitle().toStdString() +
                 "\n\nComposes a still picture of one creature of the game Creatures from the "
                 "game's own files, and saves it as BMP, SPR or PNG.\n\n"
                 "Copyright (c) the Limbrig authors.\nReleased under the MIT licence.",
             "About Limbrig", base::MessageKind::kPlain});
}

void FrmLimbrig::UseSettings(std::unique_ptr<QSettings> settings, bool gamePathGiven) {
  m_settings = std::move(settings);
  QSettings& s = *m_settings;
  if (!gamePathGiven && s.contains(kGamePathKey)) {
    TxtCreaturesPath->setText(s.value(kGamePathKey).toString());
  }
  if (s.contains(kFemaleKey))
    (s.value(kFemaleKey).toBool() ? OptFemale : OptMale)->setChecked(true);
  const int species = s.value(kSpeciesKey, -1).toInt();
  if (species >= 0 && species < CboSpecies->count()) CboSpecies->setCurrentIndex(species);
  const int age = CboAge->findData(s.value(kAgeKey, -1).toInt());
  if (age >= 0) CboAge->setCurrentIndex(age);
  if (s.contains(kUpdateKey)) ChkUpdate->setChecked(s.value(kUpdateKey).toBool());
  m_lastSaveFolder = s.value(kSaveFolderKey).toString();
  m_lastExportFolder = s.value(kExportFolderKey).toString();
  m_recentFolders = s.value(kRecentKey).toStringList().mid(0, kRecentFolderCount);
  ShowRecentFolders();
  if (s.value(kZoomOpenKey).toBool()) ShowZoomWindow();
}

void FrmLimbrig::StoreSettings() const {
  if (!m_settings) return;
  QSettings& s = *m_settings;
  s.setValue(kGamePathKey, TxtCreaturesPath->text());
  s.setValue(kFemaleKey, OptFemale->isChecked());
  s.setValue(kSpeciesKey, CboSpecies->currentIndex());
  s.setValue(kAgeKey, CboAge->currentData().toInt());
  s.setValue(kUpdateKey, ChkUpdate->isChecked());
  s.setValue(kSaveFolderKey, m_lastSaveFolder);
  s.setValue(kExportFolderKey, m_lastExportFolder);
  s.setValue(kRecentKey, m_recentFolders);
  if (m_zoom) {
    s.setValue(kZoomGeometryKey, m_zoom->SavedGeometry());
    s.setValue(kZoomScaleKey, m_zoom->Zoom());
    s.setValue(kZoomOpenKey, m_zoom->isVisible());
  }
  s.sync();
}

bool FrmLimbrig::event(QEvent* event) {
  // The focus shows whenever the window becomes active, not only once the keyboard has moved
  // it; a click that moves the focus keeps it shown, as Qt does after a key has moved it.
  if (event->type() == QEvent::WindowActivate) setAttribute(Qt::WA_KeyboardFocusChange);
  return QMainWindow::event(event);
}

void FrmLimbrig::closeEvent(QCloseEvent* event) {
  StoreSettings();
  // The zoom and warnings windows close with the main window.
  if (m_zoom) m_zoom->close();
  m_warningsWindow->close();
  event->accept();
}

bool FrmLimbrig::eventFilter(QObject* watched, QEvent* event) {
  switch (event->type()) {
    case QEvent::DragEnter:
    case QEvent::DragMove: {
      auto* drag = static_cast<QDragMoveEvent*>(event);
      if (!DroppedFolder(drag->mimeData())) break;
      drag->acceptProposedAction();
      return true;
    }
    case QEvent::Drop: {
      auto* drop = static_cast<QDropEvent*>(event);
      if (!DroppedFolder(drop->mimeData())) break;
      dropEvent(drop);
      return true;
    }
    default:
      break;
  }
  return QMainWindow::eventFilter(watched, event);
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
