// A Create or an Export that outlasts its moment: the window waits for it with its input held,
// shows its progress and lets the user cancel it.

#include <gtest/gtest.h>

#include <QFile>
#include <QGuiApplication>
#include <QProgressDialog>
#include <QPushButton>
#include <QTest>
#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>

#include "tests/app/conveniences_fixture.h"

namespace limbrig::app::testing {
namespace {

using create::CreateStage;
using create::CreateStep;

// Holds every Create at one step (where it places the left hip, unless told otherwise) until
// released, and counts the Creates that start and end. The Creates' threads share it, so it
// outlives the test's window.
struct CreateHold {
  CreateStage stage = CreateStage::kPlacing;
  int part = figure::kLeftHip;
  std::mutex lock;
  std::condition_variable changed;
  bool released = false;
  std::atomic<int> started{0};
  std::atomic<int> held{0};
  std::atomic<int> composed{0};

  void Release() {
    const std::lock_guard<std::mutex> hold(lock);
    released = true;
    changed.notify_all();
  }

  void Observe(const CreateStep& step) {
    if (step.stage == CreateStage::kStarting) ++started;
    if (step.stage == CreateStage::kComposing) ++composed;
    if (step.stage != stage || step.part != part) return;
    ++held;
    std::unique_lock<std::mutex> hold(lock);
    changed.wait(hold, [this] { return released; });
  }
};

class BackgroundWorkTest : public ConvenienceTest {
 protected:
  BackgroundWorkTest() : m_hold(std::make_shared<CreateHold>()) {}

  ~BackgroundWorkTest() override {
    // No Create is left waiting on a hold nobody releases.
    m_hold->Release();
  }

  // From now on every Create goes to the background at once and stops at the left hip.
  void HoldCreates() {
    m_window->SetWorkMoment(std::chrono::milliseconds(0));
    m_window->ObserveWorkSteps([hold = m_hold](const CreateStep& step) { hold->Observe(step); });
  }

  QProgressDialog* Dialog() const {
    return m_window->findChild<QProgressDialog*>(QStringLiteral("DlgWorkProgress"));
  }

  // Exports `kind` into the test's folder as `name`.
  void Export(ExportKind kind, const QString& name) {
    m_scripted->exportAnswers.push_back(ExportOptions{
        kind, 1, 0, 120,
        QString::fromStdString((m_temp.path() / "out").string()) + QLatin1Char('/') + name});
    Choose("MnuExport");
  }
  bool Exported(const QString& name) const {
    return QFile::exists(QString::fromStdString((m_temp.path() / "out").string()) +
                         QLatin1Char('/') + name);
  }

  std::shared_ptr<CreateHold> m_hold;
};

TEST_F(BackgroundWorkTest, TheWindowWaitsWithItsInputHeldAndShowsTheCreatesProgress) {
  HoldCreates();
  MarkSizeLabel();
  Click("BtnCreate");
  QTRY_COMPARE(m_hold->held.load(), 1);
  EXPECT_FALSE(SizeLabelWritten());
  EXPECT_NE(QGuiApplication::overrideCursor(), nullptr);

  // Clicks and keys reach nothing meanwhile: no second Create, no changed setting.
  Click("BtnCreate");
  SelectPart(figure::kHead);
  TypeInto("TxtPose", "3");
  EXPECT_EQ(Model().PartPose[figure::kHead], 8);

  QTRY_VERIFY(Dialog() != nullptr && Dialog()->isVisible());
  QTRY_COMPARE(Dialog()->labelText(), QStringLiteral("Placing the Left hip…"));
  EXPECT_EQ(Dialog()->maximum(), create::CreateProgress::kSteps);
  EXPECT_GT(Dialog()->value(), 1);

  m_hold->Release();
  QTRY_VERIFY(SizeLabelWritten());
  EXPECT_EQ(Text("LblPicSize"), QStringLiteral("Image: 24×43"));
  QTRY_COMPARE(Dialog(), nullptr);
  EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
  EXPECT_EQ(m_hold->started.load(), 1);
  EXPECT_FALSE(AllPixelsAre(GrabPicture(), m_background));
  EXPECT_TRUE(Find<QPushButton>("BtnSave")->isEnabled());
}

TEST_F(BackgroundWorkTest, CancelKeepsWhatTheWindowShowedAndTheNextCreateDrawsAsUsual) {
  Click("BtnCreate");
  const QImage before = GrabPicture();
  const QString sizeBefore = Text("LblPicSize");
  SetUpdate(false);
  SelectPart(figure::kHead);
  TypeInto("TxtXadj", "5");

  HoldCreates();
  Click("BtnCreate");
  QTRY_VERIFY(Dialog() != nullptr && Dialog()->isVisible());
  QTest::mouseClick(Dialog()->findChild<QPushButton*>(), Qt::LeftButton);
  QTRY_COMPARE(Dialog(), nullptr);
  EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);

  // The Create left behind ends on its own (its thread lets go of the hold), and nothing of it
  // reaches the window.
  m_hold->Release();
  QTRY_COMPARE(m_hold.use_count(), 2);  // the test's and the window's observer
  EXPECT_EQ(GrabPicture(), before);
  EXPECT_EQ(Text("LblPicSize"), sizeBefore);
  EXPECT_TRUE(m_dialogs->messages.empty());
  EXPECT_EQ(m_hold->composed.load(), 0);

  m_window->SetWorkMoment(kWholeCreate);
  Click("BtnCreate");
  EXPECT_NE(GrabPicture(), before);
  EXPECT_EQ(m_hold->composed.load(), 1);
}

TEST_F(BackgroundWorkTest, EscapeCancelsTooAndTheInputComesBack) {
  HoldCreates();
  MarkSizeLabel();
  Click("BtnCreate");
  QTRY_VERIFY(Dialog() != nullptr && Dialog()->isVisible());
  QTest::keyClick(Dialog(), Qt::Key_Escape);
  QTRY_COMPARE(Dialog(), nullptr);
  m_hold->Release();

  SetUpdate(false);
  SelectPart(figure::kHead);
  TypeInto("TxtPose", "3");
  EXPECT_EQ(Model().PartPose[figure::kHead], 3);
  EXPECT_FALSE(SizeLabelWritten());
}

TEST_F(BackgroundWorkTest, ItsMessageComesOnceTheInputIsBack) {
  m_hold->stage = CreateStage::kStarting;
  m_hold->part = 0;
  ReplaceText("TxtCreaturesPath", MissingGamePath(m_temp));
  HoldCreates();
  bool busyDuringMessage = true;
  m_dialogs->onMessage = [&](const base::Message&) {
    busyDuringMessage = QGuiApplication::overrideCursor() != nullptr;
  };
  Click("BtnCreate");
  QTRY_COMPARE(m_hold->held.load(), 1);
  m_hold->Release();
  QTRY_COMPARE(m_dialogs->messages.size(), std::size_t{1});
  EXPECT_EQ(m_dialogs->messages[0].title, "Creatures not found.");
  EXPECT_FALSE(busyDuringMessage);
}

TEST_F(BackgroundWorkTest, AWindowClosedDuringACreateLeavesTheCreateBehind) {
  HoldCreates();
  Click("BtnCreate");
  QTRY_COMPARE(m_hold->held.load(), 1);
  m_window->close();
  m_window.reset();
  EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
  m_hold->Release();
  // The Create ends on its own thread with nothing of the window left to reach.
  QTRY_COMPARE(m_hold.use_count(), 1);
  EXPECT_EQ(m_hold->composed.load(), 0);
}

TEST_F(BackgroundWorkTest, AnExportShowsItsCellAndWritesItsFileOnceItEnds) {
  Click("BtnCreate");
  std::filesystem::create_directory(m_temp.path() / "out");
  HoldCreates();
  Export(ExportKind::kPoseSheet, QStringLiteral("poses.png"));
  QTRY_VERIFY(Dialog() != nullptr && Dialog()->isVisible());
  EXPECT_EQ(Dialog()->windowTitle(), QStringLiteral("Export"));
  QTRY_COMPARE(Dialog()->labelText(), QStringLiteral("Cell 1 of 10\nPlacing the Left hip…"));
  EXPECT_EQ(Dialog()->maximum(), 10 * create::CreateProgress::kSteps);
  EXPECT_FALSE(Exported(QStringLiteral("poses.png")));

  m_hold->Release();
  QTRY_VERIFY(Exported(QStringLiteral("poses.png")));
  QTRY_COMPARE(Dialog(), nullptr);
  EXPECT_TRUE(m_dialogs->messages.empty());
  EXPECT_EQ(m_hold->composed.load(), 10);
}

TEST_F(BackgroundWorkTest, ACancelledExportWritesNoFile) {
  Click("BtnCreate");
  std::filesystem::create_directory(m_temp.path() / "out");
  m_hold->part = figure::kHead;
  HoldCreates();
  Export(ExportKind::kHeadAnimation, QStringLiteral("heads.gif"));
  QTRY_COMPARE(m_hold->held.load(), 1);
  QTRY_VERIFY(Dialog() != nullptr && Dialog()->isVisible());
  QTest::mouseClick(Dialog()->findChild<QPushButton*>(), Qt::LeftButton);
  m_hold->Release();
  QTRY_COMPARE(m_hold.use_count(), 2);
  EXPECT_FALSE(Exported(QStringLiteral("heads.gif")));
  EXPECT_TRUE(m_dialogs->messages.empty());
  // The export stopped in its first cell, not after all 26.
  EXPECT_EQ(m_hold->composed.load(), 0);
}

TEST_F(BackgroundWorkTest, OpenCreatureListsTheFolderInTheBackgroundToo) {
  m_game.WriteStandardCreatureSprite("AB12");
  m_scripted->creatureAnswers.push_back(CreatureChoice{"AB12", true, false, 0, 3});
  m_hold->stage = CreateStage::kStarting;
  m_hold->part = 0;
  HoldCreates();
  MarkSizeLabel();
  Choose("MnuOpenCreature");
  QTRY_COMPARE(m_hold->held.load(), 1);
  QTRY_VERIFY(Dialog() != nullptr && Dialog()->isVisible());
  EXPECT_EQ(Dialog()->windowTitle(), QStringLiteral("Open Creature"));
  EXPECT_EQ(Dialog()->labelText(), QStringLiteral("Listing the game folder…"));
  EXPECT_EQ(Dialog()->maximum(), 0);  // a busy bar: the listing has no steps to count
  EXPECT_TRUE(m_scripted->inventoriesShown.empty());

  // Released, the picker opens on the listing and its choice is drawn.
  m_hold->Release();
  QTRY_COMPARE(m_scripted->inventoriesShown.size(), std::size_t{1});
  EXPECT_EQ(m_scripted->inventoriesShown[0].creatures.at(0).moniker, "AB12");
  QTRY_VERIFY(SizeLabelWritten());
  EXPECT_EQ(Text("TxtFilename"), QStringLiteral("AB12"));
}

}  // namespace
}  // namespace limbrig::app::testing
