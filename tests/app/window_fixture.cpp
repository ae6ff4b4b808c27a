/*
 * Opens the real window on a game folder in a temporary directory and drives it through widgets
 * and actions found by object name. The window takes ownership of the scripted dialogs, and
 * m_dialogs points into it, so that pointer is good just until the next window is opened. Tests
 * queue save answers before the action that asks for one, then read the recorded messages, the
 * labels or a grab of the picture.
 */
#include "tests/app/window_fixture.h"

#include <QAbstractButton>
#include <QAction>
#include <QKeySequence>
#include <QTest>
#include <map>

namespace limbrig::app::testing {

namespace {

constexpr char kSizeMarker[] = "(size label not written)";

}  // namespace

void ScriptedDialogs::ShowMessage(QWidget* /*parent*/, const base::Message& message) {
  // Recorded before the hook runs, so the hook already finds this message in the list.
  messages.push_back(message);
  if (onMessage) onMessage(message);
}

std::optional<QString> ScriptedDialogs::AskSaveFile(QWidget* /*parent*/, const QString& folder) {
  saveFolders.push_back(folder);
  if (saveAnswers.empty()) {
    // An unscripted dialog fails the test but returns as a cancel, so the run can go on.
    ADD_FAILURE() << "an unexpected save dialog";
    return std::nullopt;
  }
  // Taken by a swap: GCC 12 Release thinks a copied optional QString may be uninitialised.
  std::optional<QString> answer;
  answer.swap(saveAnswers.front());
  saveAnswers.pop_front();
  return answer;
}

WindowTest::WindowTest() : m_game(m_temp.path() / "Creatures") {
  m_game.WriteStandardBreed("032");
  OpenWindow(QString::fromStdString(m_game.GamePath()));
}

WindowTest::~WindowTest() = default;

void WindowTest::OpenWindow(const QString& gamePath) {
  // The old window goes first, and its dialogs with it, so the records of messages and folders
  // start empty.
  m_window.reset();
  auto dialogs = std::make_unique<ScriptedDialogs>();
  m_dialogs = dialogs.get();
  m_window = std::make_unique<FrmLimbrig>(gamePath, std::move(dialogs));
  // Every Create ends before the command that started it returns, however slow the machine.
  m_window->SetWorkMoment(kWholeCreate);
  m_window->show();
  EXPECT_TRUE(QTest::qWaitForWindowExposed(m_window.get()));
  // Read before a test draws anything.
  m_background = GrabPicture().pixel(0, 0);
}

QString WindowTest::Text(const char* name) const {
  // Searched directly because Find() would record a failure when the name belongs to a label.
  if (auto* box = m_window->findChild<QLineEdit*>(QString::fromLatin1(name))) return box->text();
  return Find<QLabel>(name)->text();
}

// Parts count from 1 and combo box rows from 0, so part 1 is row 0.
void WindowTest::SelectPart(int part) { Find<QComboBox>("CboPart")->setCurrentIndex(part - 1); }

void WindowTest::TypeInto(const char* box, const QString& text) {
  QLineEdit* edit = Box(box);
  edit->setFocus();
  edit->selectAll();
  // Clearing is a change of its own: typing "12" over "7" passes through an empty box, "1" and
  // "12".
  QTest::keyClick(edit, Qt::Key_Backspace);
  QTest::keyClicks(edit, text);
}

void WindowTest::ReplaceText(const char* box, const QString& text) { Box(box)->setText(text); }

void WindowTest::Click(const char* button) {
  QTest::mouseClick(Find<QPushButton>(button), Qt::LeftButton);
}

void WindowTest::Choose(const char* menuItem) { Find<QAction>(menuItem)->trigger(); }

void WindowTest::SetUpdate(bool on) { Find<QCheckBox>("ChkUpdate")->setChecked(on); }

void WindowTest::PressOnPicture(QPoint position, Qt::MouseButton button,
                                Qt::KeyboardModifiers modifiers) {
  auto* picture = Find<PictureBox>("Picture1");
  // Callers give positions within the drawing area; the corner of the contents rectangle turns
  // them into widget coordinates.
  QTest::mousePress(picture, button, modifiers, position + picture->contentsRect().topLeft());
  QTest::mouseRelease(picture, button, modifiers, position + picture->contentsRect().topLeft());
}

void WindowTest::MarkSizeLabel() { Find<QLabel>("LblPicSize")->setText(kSizeMarker); }

bool WindowTest::SizeLabelWritten() const { return Text("LblPicSize") != kSizeMarker; }

QImage WindowTest::GrabPicture() const {
  auto* picture = Find<PictureBox>("Picture1");
  return picture->grab(picture->contentsRect()).toImage().convertToFormat(QImage::Format_RGB32);
}

std::vector<std::string> WindowTest::MessageTexts() const {
  std::vector<std::string> texts;
  for (const base::Message& message : m_dialogs->messages) texts.push_back(message.text);
  return texts;
}

QString MissingGamePath(const testsupport::TempFolder& temp) {
  return QString::fromStdString((temp.path() / "No such game").string());
}

bool AllPixelsAre(const QImage& image, QRgb colour) {
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) {
      if (image.pixel(x, y) != colour) return false;
    }
  }
  return true;
}

base::Message StopMessage(const std::string& text, const std::string& title) {
  return {text, title, base::MessageKind::kStop};
}

QStringList AccessKeyTexts(const QWidget& widget) {
  QStringList texts;
  for (const QLabel* label : widget.findChildren<QLabel*>()) {
    // A label's marked letter works through its buddy, so labels without one are left out.
    if (label->buddy() != nullptr) texts << label->text();
  }
  for (const QAbstractButton* button : widget.findChildren<QAbstractButton*>()) {
    texts << button->text();
  }
  return texts;
}

QStringList SharedAccessKeys(const QStringList& texts) {
  std::map<QString, QStringList> byKey;
  for (const QString& text : texts) {
    const QKeySequence key = QKeySequence::mnemonic(text);
    // mnemonic() gives an empty sequence for text with no marked letter. "&Save" and "Clo&se" both
    // give Alt+S and land in one group.
    if (!key.isEmpty()) byKey[key.toString()] << text;
  }
  QStringList shared;
  for (const auto& [key, holders] : byKey) {
    if (holders.size() > 1) shared << holders.join(QStringLiteral(" / "));
  }
  return shared;
}

}  // namespace limbrig::app::testing
