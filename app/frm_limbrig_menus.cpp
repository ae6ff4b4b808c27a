// Every menu of the window and every item in it, each one line: its name, its text, what it
// runs, its keys, and whether it waits for a picture. The classic menu bar keeps its three
// menus; File sits in its left corner and View and Help in its right one, each a menu bar of
// its own.

#include <QAction>
#include <QMenu>
#include <QMenuBar>

#include "app/frm_limbrig.h"

namespace limbrig::app {

namespace {

template <typename Parent>
QMenu* AddMenu(Parent* parent, const char* name, const QString& title) {
  QMenu* menu = parent->addMenu(title);
  menu->setObjectName(QString::fromLatin1(name));
  return menu;
}

QMenuBar* AddCornerBar(QMenuBar* bar, const char* name, Qt::Corner corner) {
  auto* cornerBar = new QMenuBar(bar);
  cornerBar->setObjectName(QString::fromLatin1(name));
  cornerBar->setNativeMenuBar(false);
  bar->setCornerWidget(cornerBar, corner);
  return cornerBar;
}

}  // namespace

template <typename Command>
QAction* FrmLimbrig::AddItem(QMenu* menu, const char* name, const QString& text, Command command,
                             const QKeySequence& keys, Needs needs) {
  QAction* item = menu->addAction(text);
  item->setObjectName(QString::fromLatin1(name));
  item->setShortcut(keys);
  connect(item, &QAction::triggered, this, command);
  if (needs == Needs::kPicture) m_pictureItems.push_back(item);
  return item;
}

QKeySequence FrmLimbrig::ExportKeys() { return QKeySequence(Qt::CTRL | Qt::Key_E); }

void FrmLimbrig::BuildMenus() {
  QMenuBar* bar = menuBar();
  // A desktop's global menu would take the classic bar out of the window and leave its corners
  // behind, so the bars stay in the window as the classic layout has them.
  bar->setNativeMenuBar(false);
  BarFile = AddCornerBar(bar, "BarFile", Qt::TopLeftCorner);
  BarEnd = AddCornerBar(bar, "BarEnd", Qt::TopRightCorner);

  MnuFile = AddMenu(BarFile, "MnuFile", tr("&File"));
  AddItem(MnuFile, "MnuOpenGameFolder", tr("Open &Game Folder…"), &FrmLimbrig::AskGameFolder,
          QKeySequence::Open);
  MnuRecentFolders = AddMenu(MnuFile, "MnuRecentFolders", tr("&Recent Game Folders"));
  AddItem(MnuFile, "MnuOpenSampleGame", tr("Open Sa&mple Game"), &FrmLimbrig::OpenSampleGame);
  AddItem(MnuFile, "MnuOpenCreature", tr("Open &Creature…"), &FrmLimbrig::OpenCreature,
          QKeySequence(QStringLiteral("Ctrl+Shift+O")));
  AddItem(MnuFile, "MnuOpenExported", tr("Open E&xported Creature…"),
          &FrmLimbrig::AskExportedCreature);
  MnuFile->addSeparator();
  AddItem(MnuFile, "MnuSave", tr("&Save…"), &FrmLimbrig::BtnSave_Click, QKeySequence::Save,
          Needs::kPicture);
  AddItem(MnuFile, "MnuCopyPicture", tr("Co&py Picture"), &FrmLimbrig::CopyPicture,
          QKeySequence::Copy, Needs::kPicture);
  AddItem(MnuFile, "MnuExport", tr("&Export…"), &FrmLimbrig::ExportPicture, ExportKeys(),
          Needs::kPicture);
  MnuFile->addSeparator();
  AddItem(MnuFile, "MnuQuit", tr("&Quit"), &QWidget::close, QKeySequence(QStringLiteral("Ctrl+Q")));

  MnuPoses = AddMenu(bar, "MnuPoses", tr("&Poses"));
  MnuAllPose = AddItem(MnuPoses, "MnuAllPose", tr("Set all parts to this pose"),
                       [this] { EndMenuCommand(figure::AllPose(m_model, SelectedPart())); });
  MnuSubPose = AddItem(MnuPoses, "MnuSubPose", tr("Set all sub-limbs to this pose"),
                       [this] { EndMenuCommand(figure::SubPose(m_model, SelectedPart())); });
  MnuEyesPose = AddItem(MnuPoses, "MnuEyesPose", tr("Open/close eyes"),
                        [this] { EndMenuCommand(figure::EyesPose(m_model)); });
  MnuAdjust = AddMenu(bar, "MnuAdjust", tr("&Adjustments"));
  MnuAdjustReset = AddItem(MnuAdjust, "MnuAdjustReset", tr("Reset to 0,0"),
                           [this] { EndMenuCommand(figure::AdjustReset(m_model)); });
  MnuVisible = AddMenu(bar, "MnuVisible", tr("&Visible"));
  MnuAllVisible = AddItem(MnuVisible, "MnuAllVisible", tr("Make all parts visible"),
                          [this] { EndMenuCommand(figure::AllVisible(m_model)); });
  MnuToggleVisible = AddItem(MnuVisible, "MnuToggleVisible", tr("Toggle visible/invisible parts"),
                             [this] { EndMenuCommand(figure::ToggleVisible(m_model)); });
  MnuSubVisible = AddItem(MnuVisible, "MnuSubVisible", tr("Make sub-limbs visible/invisible"),
                          [this] { EndMenuCommand(figure::SubVisible(m_model, SelectedPart())); });

  QMenu* view = AddMenu(BarEnd, "MnuView", tr("Vie&w"));
  AddItem(view, "MnuZoom", tr("&Zoom Window"), &FrmLimbrig::ShowZoomWindow);
  MnuWarnings = AddItem(view, "MnuWarnings", tr("&Warnings"), &FrmLimbrig::ShowWarningsWindow);
  MnuRegionBreeds =
      AddItem(view, "MnuRegionBreeds", tr("Breeds per &Region…"), &FrmLimbrig::AskRegionBreeds);
  AddItem(view, "MnuCheckBreed", tr("&Check Breed"), &FrmLimbrig::ShowBreedCheck);
  AddItem(view, "MnuJointEditor", tr("&Joint Editor"), &FrmLimbrig::ShowJointEditor,
          QKeySequence(Qt::CTRL | Qt::Key_J));

  QMenu* help = AddMenu(BarEnd, "MnuHelp", tr("&Help"));
  AddItem(help, "MnuAbout", tr("&About Limbrig"), &FrmLimbrig::ShowAbout);
}

}  // namespace limbrig::app
