#pragma once

#include <QFileDialog>
#include <QString>
#include <optional>

#include "figure/message.h"

class QWidget;

namespace limbrig::app {

// The modal questions the window asks the user. The window only talks to this interface, so a
// test can read every message and answer every save dialog without a person at the screen.
class UserDialogs {
 public:
  virtual ~UserDialogs() = default;

  // A modal message box with one OK button: the stop icon, or no icon for a plain message.
  virtual void ShowMessage(QWidget* parent, const figure::Message& message) = 0;

  // The full path of the file to save, or nothing when the user cancelled. The dialog opens in
  // `folder`.
  virtual std::optional<QString> AskSaveFile(QWidget* parent, const QString& folder) = 0;
};

// The real dialogs: QMessageBox and SaveFileDialog.
class DialogUserDialogs : public UserDialogs {
 public:
  void ShowMessage(QWidget* parent, const figure::Message& message) override;
  std::optional<QString> AskSaveFile(QWidget* parent, const QString& folder) override;
};

// The save dialog of the Save command: the bitmap and sprite filters with the bitmap one
// selected, an empty name box, a question before an existing file is replaced, and only
// existing folders accepted.
class SaveFileDialog : public QFileDialog {
  Q_OBJECT

 public:
  SaveFileDialog(QWidget* parent, const QString& folder);

  // Stays open, with a warning, when the chosen file's folder does not exist.
  void accept() override;
};

}  // namespace limbrig::app
