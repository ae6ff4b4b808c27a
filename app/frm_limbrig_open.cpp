// Opening what the window draws from: a game folder (picked, recent or the sample game) and a
// creature or breed picked from what the folder holds.

#include <QAction>
#include <QComboBox>
#include <QFileInfo>
#include <QLineEdit>
#include <QMenu>
#include <QRadioButton>
#include <QSignalBlocker>
#include <memory>
#include <string>

#include "app/frm_limbrig.h"
#include "app/host_path.h"
#include "app/region_breeds_dialog.h"
#include "base/sample_game_location.h"
#include "create/create.h"
#include "create/exported_load.h"
#include "create/inventory.h"

namespace limbrig::app {

void FrmLimbrig::OpenGameFolder(const QString& folder) {
  TxtCreaturesPath->setText(folder);
  RememberFolder(folder);
}

void FrmLimbrig::AskGameFolder() {
  if (const auto folder = m_dialogs->AskGameFolder(this, TxtCreaturesPath->text())) {
    OpenGameFolder(RecoveredPath(*folder));
  }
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
  // A game folder of many creatures takes a while to list: the listing runs as a Create does.
  struct Job {
    std::string gamePath;
    create::Inventory inventory;
  };
  auto job = std::make_shared<Job>(Job{CorePath(TxtCreaturesPath->text()), {}});
  const auto work = [job](create::CreateProgress& progress, gamefolder::GameFiles& files) {
    if (progress.Reach(create::CreateStage::kStarting)) {
      job->inventory = create::TakeInventory(files, job->gamePath);
    }
  };
  const auto whenDone = [this, job] { ChooseCreature(job->inventory); };
  StartWork(work, whenDone, tr("Open Creature"), tr("Listing the game folder…"));
}

void FrmLimbrig::ChooseCreature(const create::Inventory& inventory) {
  if (inventory.message) {
    m_dialogs->ShowMessage(this, *inventory.message);
    return;
  }
  const std::optional<CreatureChoice> choice = m_dialogs->AskCreature(this, inventory);
  if (!choice) return;
  if (create::NamesExportedCreature(choice->breedOrMoniker.toStdString())) {
    OpenExportedCreature(choice->breedOrMoniker);
    return;
  }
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

void FrmLimbrig::AskExportedCreature() {
  // The dialog opens where the last export lies, else in the game folder.
  const QString shown = TxtFilename->text();
  QString start;
  if (create::NamesExportedCreature(shown.toStdString())) {
    start = QFileInfo(shown).absolutePath();
  } else if (const auto game =
                 Files().Find(CorePath(TxtCreaturesPath->text()), gamefolder::Want::kAnything)) {
    start = ShownPath(*game);
  }
  if (const auto file = m_dialogs->AskExportedCreature(this, start)) OpenExportedCreature(*file);
}

void FrmLimbrig::OpenExportedCreature(const QString& file) {
  const std::string name = file.toStdString();
  const create::OpenedExport opened = create::OpenExportedCreature(Files(), name);
  if (!opened.creature) {
    m_dialogs->ShowMessage(this, *opened.message);
    return;
  }
  const create::ExportedLook look = create::LookOf(*opened.creature);
  {
    // The controls take the export's values without a Create of their own through the
    // automatic update; one Create follows.
    const QSignalBlocker quietMale(OptMale);
    const QSignalBlocker quietFemale(OptFemale);
    const QSignalBlocker quietSpecies(CboSpecies);
    const QSignalBlocker quietAge(CboAge);
    const QSignalBlocker quietName(TxtFilename);
    (look.female ? OptFemale : OptMale)->setChecked(true);
    CboSpecies->setCurrentIndex(look.species);
    if (const int age = CboAge->findData(look.age); age >= 0) CboAge->setCurrentIndex(age);
    TxtFilename->setText(file);
    TxtFilename->setCursorPosition(0);
  }
  ShowFilenameTip();
  m_model.PartPose = look.poses;
  ShowPartValues();
  RunCreate();
}

void FrmLimbrig::AskRegionBreeds() {
  const std::optional<create::RegionBreedChoice> choice =
      m_dialogs->AskRegionBreeds(this, m_regionBreeds);
  if (!choice) return;
  m_regionBreeds = *choice;
  // The item tells which regions take another breed, so a figure never looks mixed unawares.
  const QString chosen = RegionBreedsText(m_regionBreeds);
  MnuRegionBreeds->setText(chosen.isEmpty() ? tr("Breeds per &Region…")
                                            : tr("Breeds per &Region (%1)…").arg(chosen));
  RunCreate();
}

void FrmLimbrig::RememberFolder(const QString& folder) {
  if (!m_recentFolders.Remember(folder)) return;
  ShowRecentFolders();
  StoreSettings();
}

void FrmLimbrig::ShowRecentFolders() {
  MnuRecentFolders->clear();
  for (const QString& folder : m_recentFolders.Folders()) {
    // A menu takes "&" for the mark of its shortcut letter; a folder's own shows as typed.
    QAction* item =
        MnuRecentFolders->addAction(QString(folder).replace(u'&', QStringLiteral("&&")));
    connect(item, &QAction::triggered, this, [this, folder] { OpenGameFolder(folder); });
  }
  MnuRecentFolders->setEnabled(!m_recentFolders.Folders().isEmpty());
}

}  // namespace limbrig::app
