#pragma once

#include <QFileDialog>
#include <QString>
#include <optional>
#include <vector>

#include "app/export_options.h"
#include "app/save_naming.h"
#include "base/message.h"
#include "create/inventory.h"
#include "create/loader.h"

class QWidget;

namespace limbrig::app {

// What the user answers when a window would close with joint changes that are not saved.
enum class UnsavedAnswer { kSave, kDiscard, kCancel };

// One entry of the list "Copy to poses…" offers: a line of the part's attachment file and the
// poses it serves.
struct PoseLineChoice {
  int line = 0;
  QString text;  // "Pose 3", or for the head "Pose 3, 16"
};

// The modal questions the window asks the user. The window only talks to this interface, so a
// test can read every message and answer every save dialog without a person at the screen.
class UserDialogs {
 public:
  virtual ~UserDialogs() = default;

  // A modal message box with one OK button: the stop icon, or no icon for a plain message.
  virtual void ShowMessage(QWidget* parent, const base::Message& message) = 0;

  // The full path of the file to save, or nothing when the user cancelled. The dialog opens in
  // `folder`.
  virtual std::optional<QString> AskSaveFile(QWidget* parent, const QString& folder) = 0;

  // The save dialog that also offers PNG and reports the filter chosen. A dialog that offers
  // only the bitmap and sprite filters reports none.
  virtual std::optional<SaveChoice> AskSaveImage(QWidget* parent, const QString& folder);

  // A game folder picked in a folder dialog that opens in `start`; nothing when cancelled.
  virtual std::optional<QString> AskGameFolder(QWidget* parent, const QString& start);

  // The choices of the Export dialog, which starts from `start`; nothing when cancelled.
  virtual std::optional<ExportOptions> AskExport(QWidget* parent, const ExportOptions& start);

  // A creature or breed picked from what the game folder holds; nothing when cancelled.
  virtual std::optional<CreatureChoice> AskCreature(QWidget* parent,
                                                    const create::Inventory& inventory);

  // An exported creature's file (.exp) picked in a file dialog that opens in `start`; nothing
  // when cancelled.
  virtual std::optional<QString> AskExportedCreature(QWidget* parent, const QString& start);

  // The breed of each body region chosen in Breeds per Region, starting from `start`; nothing
  // when cancelled.
  virtual std::optional<create::RegionBreedChoice> AskRegionBreeds(
      QWidget* parent, const create::RegionBreedChoice& start);

  // Save, Discard or Cancel before the joint editor or the window closes with unsaved changes.
  // Without an answer nothing is lost: Cancel.
  virtual UnsavedAnswer AskUnsavedJoints(QWidget* parent, const QString& question);

  // Yes or No to writing into files that another program changed; No without an answer.
  virtual bool AskWriteChangedFiles(QWidget* parent, const QString& question);

  // The lines "Copy to poses…" copies a point to, picked from `choices`; nothing when
  // cancelled.
  virtual std::optional<std::vector<int>> AskCopyToPoses(
      QWidget* parent, const QString& point, const std::vector<PoseLineChoice>& choices);
};

// The real dialogs: QMessageBox and SaveFileDialog.
class DialogUserDialogs : public UserDialogs {
 public:
  void ShowMessage(QWidget* parent, const base::Message& message) override;
  std::optional<QString> AskSaveFile(QWidget* parent, const QString& folder) override;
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
};

// The save dialog of the Save command: the bitmap and sprite file types (and every other format
// Save offers, PNG, when asked for) with the bitmap one selected, an empty name box, a question
// before an existing file is replaced, and only existing folders accepted.
class SaveFileDialog : public QFileDialog {
  Q_OBJECT

 public:
  enum class Filters { kBitmapAndSprite, kWithPng };

  SaveFileDialog(QWidget* parent, const QString& folder,
                 Filters filters = Filters::kBitmapAndSprite);

  // The file type selected now.
  exporter::PictureFormat SelectedFilter() const;

  // Stays open, with a warning, when the chosen file's folder does not exist.
  void accept() override;

 private:
  std::vector<exporter::PictureFormat> m_formats;  // the file types, in the order listed
};

}  // namespace limbrig::app
