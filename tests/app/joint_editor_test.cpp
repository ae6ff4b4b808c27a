// The joint editor: opening it on the selected part, moving points by keys and clicks, undo
// and redo across parts, copying to poses, saving into the attachment files, and the questions
// before a window closes with changes that are not saved.

#include "app/joint_editor.h"

#include <QApplication>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <QWheelEvent>

#include "tests/app/conveniences_fixture.h"

namespace limbrig::app::testing {
namespace {

using figure::kBody;
using figure::kHead;
using testsupport::AttachLine;

// The bytes are taken as they are, line ends and trailing blanks included, so comparing two of
// these texts compares the files exactly.
std::string TextOf(const std::filesystem::path& file) {
  const testsupport::Bytes bytes = testsupport::ReadBytes(file);
  return {bytes.begin(), bytes.end()};
}

::testing::AssertionResult Contains(const QString& text, const char* part) {
  // The expected part is read as UTF-8 because some of the texts hold signs outside ASCII, such as
  // the × in "(12×10)". Returning an AssertionResult puts both texts into the failure message,
  // where a plain bool would only say false.
  if (text.contains(QString::fromUtf8(part))) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure()
         << "\"" << text.toStdString() << "\" lacks \"" << part << "\"";
}

// The first pair of a line, the part's own joint, set to (x, y); the rest as it was.
void SetJoint(AttachLine& line, int x, int y) {
  // The line may grow to two numbers but is never cut, so the pairs after the first survive.
  line.resize(std::max<std::size_t>(line.size(), 2));
  line[0] = x;
  line[1] = y;
}

// The helpers find the editor's widgets by object name on each call and keep no pointers to them.
// A renamed widget therefore shows up here as a null pointer, not as a compile error.
class JointEditorTest : public ConvenienceTest {
 protected:
  // Returns null when the editor did not appear, so a test has to check the result before it uses
  // it. EXPECT is used here because the ASSERT macros return without a value and cannot stand in a
  // function that returns a pointer. The wait for the active window matters to tests that send
  // keys or look at the focus.
  JointEditor* OpenEditor() {
    Choose("MnuJointEditor");
    auto* editor = m_window->findChild<JointEditor*>("JointEditor");
    EXPECT_NE(editor, nullptr);
    if (editor == nullptr) return nullptr;
    EXPECT_TRUE(QTest::qWaitForWindowExposed(editor));
    EXPECT_TRUE(QTest::qWaitForWindowActive(editor));
    return editor;
  }

  // The standard figure drawn, the head chosen in the part list and the editor opened on it.
  JointEditor* OpenEditorOnHead() {
    Click("BtnCreate");
    SelectPart(kHead);
    // Taken before the editor opens, so that tests can also see a shift that opening it would
    // cause.
    m_headStart = Offset(kHead);
    return OpenEditor();
  }

  static QPushButton* Button(JointEditor* editor, const char* name) {
    return editor->findChild<QPushButton*>(name);
  }
  static JointFrameView* View(JointEditor* editor) {
    return editor->findChild<JointFrameView*>("JointFrameView");
  }
  static QString Place(JointEditor* editor) {
    return editor->findChild<QLabel*>("JointEditorPlace")->text();
  }
  static QString Status(JointEditor* editor) {
    return editor->findChild<QLabel*>("JointEditorStatus")->text();
  }
  static QListWidget* Points(JointEditor* editor) {
    return editor->findChild<QListWidget*>("JointEditorPoints");
  }
  // These keys go to the frame view, which moves and chooses points. Save, undo and redo are sent
  // to the editor window itself in the tests.
  static void Key(JointEditor* editor, int key, Qt::KeyboardModifiers modifiers = {}) {
    QTest::keyClick(View(editor), static_cast<Qt::Key>(key), modifiers);
  }

  // Where the part lies against the body.
  QPoint Offset(int part) const {
    // Measured from the body, so the result does not depend on where the whole figure lies in the
    // picture.
    return {Model().PartX[part] - Model().PartX[kBody], Model().PartY[part] - Model().PartY[kBody]};
  }

  // A fresh copy of the lines as the standard head has them. Tests change the copy to build the
  // text they expect and compare it with the file.
  std::vector<AttachLine> HeadLines() const { return testsupport::StandardPart(kHead).lines; }
  std::filesystem::path HeadFile() const { return m_game.AttachPath(kHead, "032"); }

  QPoint m_headStart;  // where the head lay when the editor opened on it
};

TEST_F(JointEditorTest, KeysMoveTheHeadsJointAtOnceCtrlSSavesItAndUndoBringsTheFigureBack) {
  JointEditor* editor = OpenEditorOnHead();
  ASSERT_NE(editor, nullptr);
  const QPoint start = m_headStart;
  const QImage before = GrabPicture();
  EXPECT_EQ(QApplication::focusWidget(), View(editor)) << "the keys go to the editor";
  EXPECT_EQ(editor->ChosenPoint(), 0) << "the head's own joint comes first";
  EXPECT_TRUE(Contains(Place(editor), "Head, pose 8"));
  EXPECT_TRUE(Contains(Place(editor), "A032.att, line 9"));

  // The joint one pixel left lays the head one pixel further right; Shift moves by 5.
  Key(editor, Qt::Key_Left);
  EXPECT_EQ(Offset(kHead), start + QPoint(1, 0));
  EXPECT_NE(GrabPicture(), before) << "the main picture is drawn again at once";
  Key(editor, Qt::Key_Up, Qt::ShiftModifier);
  EXPECT_EQ(Offset(kHead), start + QPoint(1, 5));
  EXPECT_EQ(Points(editor)->item(0)->text(), "1  Joint  (5, 5)  changed");
  EXPECT_EQ(TextOf(HeadFile()), testsupport::AttachText(HeadLines())) << "nothing written yet";

  QTest::keyClick(editor, Qt::Key_S, Qt::ControlModifier);
  std::vector<AttachLine> saved = HeadLines();
  SetJoint(saved[8], 5, 5);
  EXPECT_EQ(TextOf(HeadFile()), testsupport::AttachText(saved));
  EXPECT_FALSE(Button(editor, "JointEditorSave")->isEnabled());
  EXPECT_TRUE(m_scripted->messages.empty());

  // Saving does not clear the undo history. Each key press is a step of its own: the first undo
  // takes back the five pixels of Shift+Up, the second the one pixel of Left.
  QTest::keyClick(editor, Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(Offset(kHead), start + QPoint(1, 0));
  QTest::keyClick(editor, Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(Offset(kHead), start);
  EXPECT_EQ(GrabPicture(), before);
  // Redo brings the joint to (5, 10), while the file holds the saved (5, 5). The two differ, so
  // Save must be enabled again.
  QTest::keyClick(editor, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
  EXPECT_EQ(Offset(kHead), start + QPoint(1, 0));
  EXPECT_TRUE(Button(editor, "JointEditorSave")->isEnabled())
      << "undone past a save: a change to save again";
}

// Both parts share one undo history. The head is changed first and the body second, so the undo
// steps come back in the order body, head, and the second one has to switch the selected part.
TEST_F(JointEditorTest, UndoAcrossPartsTakesTheMainWindowToThePartItChanges) {
  JointEditor* editor = OpenEditorOnHead();
  ASSERT_NE(editor, nullptr);
  const QPoint head = Offset(kHead);
  Key(editor, Qt::Key_Right);

  SelectPart(kBody);
  EXPECT_TRUE(Contains(Place(editor), "Body, pose 8"));
  EXPECT_EQ(editor->ChosenPoint(), 0) << "the body starts at its head slot";
  // Tab goes through the body's slots; Shift+Tab from the head's slot goes round to the last
  // one, the tail's, and on to the right shoulder's.
  Key(editor, Qt::Key_Tab);
  EXPECT_EQ(editor->ChosenPoint(), 1);
  // From slot 1 the first Shift+Tab only goes back to slot 0; the second wraps round to slot 5.
  Key(editor, Qt::Key_Backtab, Qt::ShiftModifier);
  Key(editor, Qt::Key_Backtab, Qt::ShiftModifier);
  EXPECT_EQ(editor->ChosenPoint(), 5);
  EXPECT_EQ(Points(editor)->item(5)->text(), "6  Tail  (10, 8)");
  Key(editor, Qt::Key_Backtab, Qt::ShiftModifier);
  EXPECT_EQ(editor->ChosenPoint(), 4);
  const QPoint arm = Offset(figure::kRightShoulder);
  Key(editor, Qt::Key_Down);
  // A slot of the body carries the part hung on it, so the shoulder moves the same way as the
  // point. A part's own joint moves the part the opposite way.
  EXPECT_EQ(Offset(figure::kRightShoulder), arm + QPoint(0, 1));

  QTest::keyClick(editor, Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(Offset(figure::kRightShoulder), arm);
  // Parts are numbered from 1 and the list's rows from 0, hence the minus one.
  EXPECT_EQ(Find<QComboBox>("CboPart")->currentIndex(), kBody - 1);
  QTest::keyClick(editor, Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(Offset(kHead), head);
  EXPECT_EQ(Find<QComboBox>("CboPart")->currentIndex(), kHead - 1);
  EXPECT_TRUE(Contains(Place(editor), "Head, pose 8"));
}

TEST_F(JointEditorTest, AClickMovesThePointAndOneOutsideTheFrameIsFlagged) {
  JointEditor* editor = OpenEditorOnHead();
  ASSERT_NE(editor, nullptr);
  JointFrameView* view = View(editor);
  // CentreOf turns a frame pixel into a place in the view, so the click hits pixel (3, 4) whatever
  // the zoom is.
  QTest::mouseClick(view, Qt::LeftButton, {}, view->CentreOf(QPoint(3, 4)).toPoint());
  EXPECT_EQ(Points(editor)->item(0)->text(), "1  Joint  (3, 4)  changed");
  EXPECT_FALSE(Status(editor).contains("outside the frame"));

  // In the margin, left of the frame: the game takes it, the editor warns.
  QTest::mouseClick(view, Qt::LeftButton, {}, view->CentreOf(QPoint(-2, 4)).toPoint());
  EXPECT_EQ(Points(editor)->item(0)->text(), "1  Joint  (-2, 4)  changed  outside the frame");
  EXPECT_TRUE(Contains(Status(editor), "Joint: the point -2, 4 lies outside the frame (12×10)"));
  // Only a difference from the normal text colour is required, so the warning colour can change
  // without breaking the test.
  EXPECT_NE(Points(editor)->item(0)->foreground().color(),
            Points(editor)->palette().text().color());
}

// With update on, a typed pose reaches the editor without a click on Create. With it off, the
// editor has to say that the typed pose is not drawn yet.
TEST_F(JointEditorTest, ThePartAndPoseOfTheMainWindowTakeTheEditorThere) {
  SetUpdate(true);
  Click("BtnCreate");
  JointEditor* editor = OpenEditor();
  ASSERT_NE(editor, nullptr);
  SelectPart(figure::kLeftLeg);
  EXPECT_TRUE(Contains(Place(editor), "Left leg, pose 8"));
  TypeInto("TxtPose", "3");
  EXPECT_TRUE(Contains(Place(editor), "Left leg, pose 3"));
  EXPECT_TRUE(Contains(Place(editor), "D032.att, line 4"));

  SetUpdate(false);
  TypeInto("TxtPose", "5");
  EXPECT_TRUE(Contains(Place(editor), "Pose 5 is set in the main window: Create draws it here."));
}

TEST_F(JointEditorTest, CopyToPosesGivesThePointToThePosesPickedInTheList) {
  JointEditor* editor = OpenEditorOnHead();
  ASSERT_NE(editor, nullptr);
  Key(editor, Qt::Key_Down);
  // The answer has to be queued before the click, because the question is asked and answered while
  // the click is handled.
  m_scripted->copyAnswers.push_back(std::vector<int>{0, 3});
  QTest::mouseClick(Button(editor, "JointEditorCopy"), Qt::LeftButton);
  ASSERT_EQ(m_scripted->copyChoicesShown.size(), 1u);
  const std::vector<PoseLineChoice>& choices = m_scripted->copyChoicesShown[0];
  // The file has ten lines and the edited one, pose 8, is left out. Poses 0 and 13 share a line,
  // so they make one choice with both numbers in its text.
  ASSERT_EQ(choices.size(), 9u) << "every other line of the file";
  EXPECT_EQ(choices[0].text, "Pose 0, 13");
  EXPECT_EQ(m_scripted->questions.back(), "the Head's Joint");

  QTest::keyClick(editor, Qt::Key_S, Qt::ControlModifier);
  std::vector<AttachLine> saved = HeadLines();
  for (const std::size_t line : {0u, 3u, 8u}) SetJoint(saved[line], 6, 11);
  EXPECT_EQ(TextOf(HeadFile()), testsupport::AttachText(saved));
}

TEST_F(JointEditorTest, AFileChangedOnDiskIsWrittenOnlyWhenTheUserSaysSo) {
  JointEditor* editor = OpenEditorOnHead();
  ASSERT_NE(editor, nullptr);
  Key(editor, Qt::Key_Right);
  std::vector<AttachLine> theirs = HeadLines();
  theirs[0] = {1, 1};
  m_game.WriteAttach(kHead, "032", theirs);

  // A refusal must leave the file alone and also keep the edit pending, or the second try below
  // would have nothing to save.
  m_scripted->writeChangedAnswers.push_back(false);
  QTest::keyClick(editor, Qt::Key_S, Qt::ControlModifier);
  EXPECT_EQ(TextOf(HeadFile()), testsupport::AttachText(theirs));
  EXPECT_TRUE(
      Contains(m_scripted->questions.back(), "A032.att has been changed by another program"));
  EXPECT_TRUE(Button(editor, "JointEditorSave")->isEnabled());

  m_scripted->writeChangedAnswers.push_back(true);
  QTest::mouseClick(Button(editor, "JointEditorSave"), Qt::LeftButton);
  SetJoint(theirs[8], 7, 10);
  EXPECT_EQ(TextOf(HeadFile()), testsupport::AttachText(theirs));
}

// Each answer is queued just before the close that asks for it. Cancel keeps the window and the
// change, which is why the later closes ask again.
TEST_F(JointEditorTest, ClosingWithUnsavedChangesAsksToSaveDiscardOrCancel) {
  JointEditor* editor = OpenEditorOnHead();
  ASSERT_NE(editor, nullptr);
  const QPoint start = m_headStart;
  Key(editor, Qt::Key_Left);

  m_scripted->unsavedAnswers.push_back(UnsavedAnswer::kCancel);
  EXPECT_FALSE(editor->close());
  EXPECT_TRUE(editor->isVisible());
  EXPECT_TRUE(
      Contains(m_scripted->questions.back(), "changed points in A032.att that are not saved"));
  // Closing the main window asks about the editor's changes too, and Cancel there has to stop the
  // main window from closing.
  m_scripted->unsavedAnswers.push_back(UnsavedAnswer::kCancel);
  EXPECT_FALSE(m_window->close()) << "the main window stays open too";
  EXPECT_TRUE(m_window->isVisible());

  m_scripted->unsavedAnswers.push_back(UnsavedAnswer::kDiscard);
  EXPECT_TRUE(editor->close());
  EXPECT_EQ(Offset(kHead), start) << "the figure as the files give it";
  EXPECT_EQ(TextOf(HeadFile()), testsupport::AttachText(HeadLines()));

  // The editor is looked up again after its close; the earlier pointer is not used any further.
  editor = OpenEditor();
  Key(editor, Qt::Key_Left);
  // Save through the main window's close has to write the file before the window goes: the joint
  // is then (5, 10).
  m_scripted->unsavedAnswers.push_back(UnsavedAnswer::kSave);
  EXPECT_TRUE(m_window->close());
  std::vector<AttachLine> saved = HeadLines();
  SetJoint(saved[8], 5, 10);
  EXPECT_EQ(TextOf(HeadFile()), testsupport::AttachText(saved));
}

TEST_F(JointEditorTest, RevertDropsTheChangesAndALineThatCannotBeReadIsNotEdited) {
  JointEditor* editor = OpenEditorOnHead();
  ASSERT_NE(editor, nullptr);
  const QPoint start = m_headStart;
  Key(editor, Qt::Key_Left);
  // Alt and the button's letter press it, though the keys stay with the frame; a button pressed
  // from the keyboard shows itself down for a moment first.
  QTest::keyClick(editor, Qt::Key_V, Qt::AltModifier);
  QTRY_VERIFY(!Button(editor, "JointEditorRevert")->isEnabled());
  EXPECT_EQ(Offset(kHead), start);

  // A head file of three lines has no line for pose 8.
  m_game.WriteAttach(kHead, "032", {{6, 10}, {6, 10}, {6, 10}});
  SelectPart(kBody);
  Click("BtnCreate");
  SelectPart(kHead);
  EXPECT_TRUE(Contains(Status(editor), "A032.att has no line 9"));
  EXPECT_EQ(Points(editor)->count(), 0);
  // With no line to edit there is no point to move, so the key must not produce a change that
  // could be saved.
  Key(editor, Qt::Key_Left);
  EXPECT_FALSE(Button(editor, "JointEditorSave")->isEnabled());
}

TEST_F(JointEditorTest, CtrlAndTheWheelZoomFrom2To16) {
  Click("BtnCreate");
  JointEditor* editor = OpenEditor();
  ASSERT_NE(editor, nullptr);
  editor->SetZoom(4);
  // The frame, the points on its edge (the standard body's hip and shoulder slots lie one
  // pixel outside) and the margin.
  const QSize frame(Model().PartWidth[kBody] + 1, Model().PartHeight[kBody] + 1);
  const QSize margin(2 * JointFrameView::kMargin, 2 * JointFrameView::kMargin);
  EXPECT_EQ(View(editor)->size(), (frame + margin) * 4);
  // An angle of 120 is one notch of a common mouse wheel, and one notch with Ctrl raises the zoom
  // by one step, from 4 to 5.
  QWheelEvent in(QPointF(5, 5), View(editor)->mapToGlobal(QPointF(5, 5)), QPoint(), QPoint(0, 120),
                 Qt::NoButton, Qt::ControlModifier, Qt::NoScrollPhase, false);
  QApplication::sendEvent(View(editor), &in);
  EXPECT_EQ(editor->Zoom(), 5);
  EXPECT_EQ(View(editor)->size(), (frame + margin) * 5);

  // A point far outside the frame widens the view up to its reach, and is drawn at its edge.
  SelectPart(kHead);
  // Eighty presses of five pixels take the joint 400 pixels to the right, from 6 to 406.
  for (int i = 0; i < 80; ++i) Key(editor, Qt::Key_Right, Qt::ShiftModifier);
  const QRect shown = View(editor)->Shown();
  // QRect::right() is the last column inside the rectangle, not the one after it, which accounts
  // for the minus one.
  EXPECT_EQ(shown.right(),
            Model().PartWidth[kHead] + JointFrameView::kReach - 1 + JointFrameView::kMargin);
  EXPECT_EQ(shown.left(), -JointFrameView::kMargin);
  // Values outside the range are brought to the nearest limit and not ignored: 1 gives the least
  // zoom and 99 the greatest.
  editor->SetZoom(1);
  EXPECT_EQ(editor->Zoom(), JointEditor::kMinZoom);
  editor->SetZoom(99);
  EXPECT_EQ(editor->Zoom(), JointEditor::kMaxZoom);
}

TEST_F(JointEditorTest, TheEditorsZoomAndPlaceAreRememberedButItDoesNotOpenByItself) {
  const QString game = QString::fromStdString(m_game.GamePath());
  // Both windows of this test are opened on the same settings, so what the first leaves behind is
  // what the second reads. The first has to be closed before the second opens.
  OpenScriptedWindow(game, TempSettings());
  JointEditor* editor = OpenEditor();
  ASSERT_NE(editor, nullptr);
  editor->SetZoom(11);
  editor->resize(editor->width() + 40, editor->height() + 30);
  const QSize size = editor->size();
  EXPECT_TRUE(m_window->close());

  OpenScriptedWindow(game, TempSettings());
  // The editor's window must not even exist until it is chosen from the menu.
  EXPECT_EQ(m_window->findChild<JointEditor*>("JointEditor"), nullptr);
  editor = OpenEditor();
  ASSERT_NE(editor, nullptr);
  EXPECT_EQ(editor->Zoom(), 11);
  EXPECT_EQ(editor->size(), size);
}

#ifdef LIMBRIG_SAMPLE_GAME
TEST_F(JointEditorTest, OnTheSampleGameAKeyMovesThePartCtrlSWritesExactlyThatAndUndoBringsItBack) {
  // A copy of the sample game, whose files the test may change.
  const std::filesystem::path game = m_temp.path() / "sample";
  std::filesystem::copy(LIMBRIG_SAMPLE_GAME, game, std::filesystem::copy_options::recursive);
  OpenScriptedWindow(QString::fromStdString(game.string()));
  JointEditor* editor = OpenEditorOnHead();
  ASSERT_NE(editor, nullptr);
  ASSERT_EQ(MessageTexts(), std::vector<std::string>{});
  const QImage before = GrabPicture();
  const std::filesystem::path file = game / "Body Data" / "A032.att";
  const std::string original = TextOf(file);

  Key(editor, Qt::Key_Up);
  EXPECT_EQ(Offset(kHead), m_headStart + QPoint(0, 1));
  EXPECT_NE(GrabPicture(), before);
  QTest::keyClick(editor, Qt::Key_S, Qt::ControlModifier);
  // Line 9 of the sample head's file, "26 33 26 30 " and its CR LF, with the joint a pixel up.
  std::string expected = original;
  const std::size_t line = expected.find("26 33 26 30 \r\n");
  ASSERT_NE(line, std::string::npos);
  // Five characters are replaced by five others, so the trailing blank, the CR LF and the other
  // lines have to match byte for byte. Up takes the joint from 33 to 32 and the head one pixel
  // down.
  expected.replace(line, 5, "26 32");
  EXPECT_EQ(TextOf(file), expected);

  QTest::keyClick(editor, Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(Offset(kHead), m_headStart);
  EXPECT_EQ(GrabPicture(), before);
}

// Here the attachment points do not decide where the head lies, so moving one would have no
// effect. The editor gives the reason, lists no points and ignores the keys. Nothing is saved, so
// the sample game is opened itself and not as a copy.
TEST_F(JointEditorTest, APartPlacedByAnExportedCreaturesOwnNumbersIsNotEdited) {
  OpenScriptedWindow(QStringLiteral(LIMBRIG_SAMPLE_GAME));
  // Pip is a baby: drawn as one, every part is placed by the export's own numbers.
  Find<QComboBox>("CboAge")->setCurrentIndex(0);
  ReplaceText("TxtFilename", QStringLiteral(LIMBRIG_SAMPLE_GAME "/Pip.exp"));
  Click("BtnCreate");
  ASSERT_EQ(MessageTexts(), std::vector<std::string>{});
  SelectPart(kHead);
  JointEditor* editor = OpenEditor();
  ASSERT_NE(editor, nullptr);
  EXPECT_TRUE(Contains(Status(editor), "placed by the exported creature's own numbers"));
  EXPECT_EQ(Points(editor)->count(), 0);
  const QPoint head = Offset(kHead);
  Key(editor, Qt::Key_Left);
  EXPECT_EQ(Offset(kHead), head);
  EXPECT_FALSE(Button(editor, "JointEditorSave")->isEnabled());
}
#endif

}  // namespace
}  // namespace limbrig::app::testing
