/*
 * Answers each dialog the window asks for from a queue that the test filled beforehand, and opens
 * windows wired to those queues. Most overrides first record what the window passed in, then hand
 * over to Next, which takes the oldest answer. An answer therefore has to be queued before the
 * action that opens its dialog. Opening another window brings new, empty queues and records, so
 * nothing scripted for the previous one carries over.
 */
#include "tests/app/conveniences_fixture.h"

#include <QTest>

namespace limbrig::app::testing {

namespace {

// An unscripted dialog fails the test but still returns nullopt, which the window takes as a
// cancel, so the test runs on. A queued nullopt is a cancel on purpose and fails nothing.
template <typename Answer>
std::optional<Answer> Next(std::deque<std::optional<Answer>>& answers, const char* dialog) {
  std::optional<Answer> answer;
  if (answers.empty()) {
    ADD_FAILURE() << "an unexpected " << dialog;
  } else {
    answer.swap(answers.front());
    answers.pop_front();
  }
  return answer;
}

}  // namespace

std::optional<SaveChoice> FullyScriptedDialogs::AskSaveImage(QWidget* /*parent*/,
                                                             const QString& folder) {
  saveFolders.push_back(folder);
  return Next(imageAnswers, "save dialog");
}

std::optional<QString> FullyScriptedDialogs::AskGameFolder(QWidget* /*parent*/,
                                                           const QString& /*start*/) {
  return Next(folderAnswers, "folder dialog");
}

std::optional<ExportOptions> FullyScriptedDialogs::AskExport(QWidget* /*parent*/,
                                                             const ExportOptions& start) {
  exportStarts.push_back(start);
  return Next(exportAnswers, "export dialog");
}

std::optional<CreatureChoice> FullyScriptedDialogs::AskCreature(
    QWidget* /*parent*/, const create::Inventory& inventory) {
  inventoriesShown.push_back(inventory);
  return Next(creatureAnswers, "creature picker");
}

std::optional<QString> FullyScriptedDialogs::AskExportedCreature(QWidget* /*parent*/,
                                                                 const QString& start) {
  exportedStarts.push_back(start);
  return Next(exportedAnswers, "exported creature dialog");
}

std::optional<create::RegionBreedChoice> FullyScriptedDialogs::AskRegionBreeds(
    QWidget* /*parent*/, const create::RegionBreedChoice& start) {
  regionStarts.push_back(start);
  return Next(regionAnswers, "breeds per region dialog");
}

UnsavedAnswer FullyScriptedDialogs::AskUnsavedJoints(QWidget* /*parent*/, const QString& question) {
  questions.push_back(question);
  // With nothing scripted, or a scripted nullopt, the answer is kCancel.
  return Next(unsavedAnswers, "question about unsaved joints").value_or(UnsavedAnswer::kCancel);
}

bool FullyScriptedDialogs::AskWriteChangedFiles(QWidget* /*parent*/, const QString& question) {
  questions.push_back(question);
  return Next(writeChangedAnswers, "question about changed files").value_or(false);
}

std::optional<std::vector<int>> FullyScriptedDialogs::AskCopyToPoses(
    QWidget* /*parent*/, const QString& point, const std::vector<PoseLineChoice>& choices) {
  questions.push_back(point);
  copyChoicesShown.push_back(choices);
  return Next(copyAnswers, "copy to poses dialog");
}

ConvenienceTest::ConvenienceTest() {
  OpenScriptedWindow(QString::fromStdString(m_game.GamePath()));
}

void ConvenienceTest::OpenScriptedWindow(const QString& gamePath,
                                         std::unique_ptr<QSettings> settings, bool gamePathGiven) {
  m_window.reset();
  auto dialogs = std::make_unique<FullyScriptedDialogs>();
  // Both pointers are taken before the move below, which leaves `dialogs` null. They point into
  // the window's own dialogs and are good only until the next call replaces it.
  m_scripted = dialogs.get();
  m_dialogs = dialogs.get();
  m_window = std::make_unique<FrmLimbrig>(gamePath, std::move(dialogs));
  // Every Create ends before the command that started it returns, however slow the machine.
  m_window->SetWorkMoment(kWholeCreate);
  if (settings) m_window->UseSettings(std::move(settings), gamePathGiven);
  m_window->show();
  EXPECT_TRUE(QTest::qWaitForWindowExposed(m_window.get()));
  // Taken before any Create, so this is the colour of the empty box that picture checks compare
  // with.
  m_background = GrabPicture().pixel(0, 0);
}

std::unique_ptr<QSettings> ConvenienceTest::TempSettings() const {
  // Each call names the same file, so a second window can read what the first one stored.
  return std::make_unique<QSettings>(
      QString::fromStdString((m_temp.path() / "limbrig.ini").string()), QSettings::IniFormat);
}

}  // namespace limbrig::app::testing
