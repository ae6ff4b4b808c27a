#pragma once

// Drives the real window through its widgets. Message boxes and the save dialog go to
// ScriptedDialogs, which records every message and answers every dialog from a script.

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <chrono>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/frm_limbrig.h"
#include "app/picture_box.h"
#include "app/user_dialogs.h"
#include "base/message.h"
#include "tests/support/game_folder_writer.h"

namespace limbrig::app::testing {

// A Create moment no test's Create outlasts.
inline constexpr std::chrono::minutes kWholeCreate{10};

class ScriptedDialogs : public UserDialogs {
 public:
  void ShowMessage(QWidget* parent, const base::Message& message) override;
  std::optional<QString> AskSaveFile(QWidget* parent, const QString& folder) override;

  std::vector<base::Message> messages;
  // Runs while a message is "open", to look at the window at that moment.
  std::function<void(const base::Message&)> onMessage;

  std::deque<std::optional<QString>> saveAnswers;  // nothing: the user cancels
  std::vector<QString> saveFolders;                // the folder each dialog opened in
};

// The helpers are public so that tables of cases can hold steps that use them.
class WindowTest : public ::testing::Test {
 public:
  WindowTest();
  ~WindowTest() override;

  // A window on `gamePath`, replacing the current one.
  void OpenWindow(const QString& gamePath);

  template <typename Widget>
  Widget* Find(const char* name) const {
    auto* widget = m_window->findChild<Widget*>(QString::fromLatin1(name));
    EXPECT_NE(widget, nullptr) << name;
    return widget;
  }

  QLineEdit* Box(const char* name) const { return Find<QLineEdit>(name); }
  QString Text(const char* name) const;  // of a text box or label
  const figure::FigureModel& Model() const { return m_window->Model(); }

  // What a user does.
  void SelectPart(int part);
  void TypeInto(const char* box, const QString& text);     // replaces the text key by key
  void ReplaceText(const char* box, const QString& text);  // one change, as a paste does
  void Click(const char* button);
  void Choose(const char* menuItem);
  void SetUpdate(bool on);
  void PressOnPicture(QPoint position, Qt::MouseButton button = Qt::LeftButton,
                      Qt::KeyboardModifiers modifiers = Qt::NoModifier);

  // A probe for Create runs that pass the checks: they rewrite the size label.
  void MarkSizeLabel();
  bool SizeLabelWritten() const;

  // The drawing area of Picture1 as rendered now, one pixel per canvas pixel.
  QImage GrabPicture() const;

  std::vector<std::string> MessageTexts() const;

  testsupport::TempFolder m_temp;
  testsupport::GameFolderBuilder m_game;
  ScriptedDialogs* m_dialogs = nullptr;
  std::unique_ptr<FrmLimbrig> m_window;
  QRgb m_background = 0;  // the empty picture box's colour, read when the window opened
};

// The game path of a folder that does not exist: every Create that passes its checks then
// shows the path message, one per run.
QString MissingGamePath(const testsupport::TempFolder& temp);

bool AllPixelsAre(const QImage& image, QRgb colour);

base::Message StopMessage(const std::string& text, const std::string& title);

// The texts of `widget`'s buttons and of its labels that name another control: those that may
// mark a letter for Alt.
QStringList AccessKeyTexts(const QWidget& widget);

// Of `texts`, the groups that mark the same letter for Alt, each as "&One / &Other"; none when
// every marked letter reaches one control or item.
QStringList SharedAccessKeys(const QStringList& texts);

}  // namespace limbrig::app::testing
