#pragma once

// A window whose every dialog, the new ones included, answers from a script.

#include <QSettings>
#include <deque>
#include <memory>
#include <optional>

#include "app/export_options.h"
#include "app/save_naming.h"
#include "tests/app/window_fixture.h"

namespace limbrig::app::testing {

class FullyScriptedDialogs : public ScriptedDialogs {
 public:
  std::optional<SaveChoice> AskSaveImage(QWidget* parent, const QString& folder) override;
  std::optional<QString> AskGameFolder(QWidget* parent, const QString& start) override;
  std::optional<ExportOptions> AskExport(QWidget* parent, const ExportOptions& start) override;
  std::optional<CreatureChoice> AskCreature(QWidget* parent,
                                            const create::Inventory& inventory) override;
  std::optional<QString> AskExportedCreature(QWidget* parent, const QString& start) override;
  std::optional<create::RegionBreedChoice> AskRegionBreeds(
      QWidget* parent, const create::RegionBreedChoice& start) override;
  UnsavedAnswer AskUnsavedJoints(QWidget* parent, const QString& question) override;
  bool AskWriteChangedFiles(QWidget* parent, const QString& question) override;
  std::optional<std::vector<int>> AskCopyToPoses(
      QWidget* parent, const QString& point, const std::vector<PoseLineChoice>& choices) override;

  std::deque<std::optional<SaveChoice>> imageAnswers;
  std::deque<std::optional<QString>> folderAnswers;
  std::deque<std::optional<ExportOptions>> exportAnswers;
  std::deque<std::optional<CreatureChoice>> creatureAnswers;
  std::deque<std::optional<QString>> exportedAnswers;
  std::vector<QString> exportedStarts;  // the folder each exported-creature dialog opened in
  std::deque<std::optional<create::RegionBreedChoice>> regionAnswers;
  std::vector<create::RegionBreedChoice> regionStarts;
  std::deque<std::optional<UnsavedAnswer>> unsavedAnswers;
  std::deque<std::optional<bool>> writeChangedAnswers;
  std::deque<std::optional<std::vector<int>>> copyAnswers;
  std::vector<QString> questions;  // every joint question, in order
  std::vector<std::vector<PoseLineChoice>> copyChoicesShown;
  std::vector<ExportOptions> exportStarts;          // what each Export dialog started from
  std::vector<create::Inventory> inventoriesShown;  // what each picker listed
};

class ConvenienceTest : public WindowTest {
 public:
  ConvenienceTest();

  // A window on `gamePath` with the fully scripted dialogs, remembering in `settings` if given.
  void OpenScriptedWindow(const QString& gamePath, std::unique_ptr<QSettings> settings = nullptr,
                          bool gamePathGiven = true);

  // Settings in an INI file of the test's temporary folder.
  std::unique_ptr<QSettings> TempSettings() const;

  FullyScriptedDialogs* m_scripted = nullptr;
};

}  // namespace limbrig::app::testing
