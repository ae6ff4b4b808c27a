// View > Check Breed: the problems of the files the figure is drawn from, grouped by part; a
// problem chosen selects its part and pose, draws them and puts the zoom window on its point.
// The creature picker calls a breed with a damaged file "damaged".

#include "app/breed_check_window.h"

#include <QTest>
#include <QTreeWidget>

#include "app/creature_picker.h"
#include "app/zoom_window.h"
#include "create/inventory.h"
#include "tests/app/conveniences_fixture.h"

namespace limbrig::app::testing {
namespace {

namespace fs = std::filesystem;

// A copy of the sample game whose Left hip has a joint outside its frame in pose 2.
class BreedCheckWindowTest : public ConvenienceTest {
 protected:
  BreedCheckWindowTest() : m_copy(m_temp.path() / "Sample") {
    fs::copy(LIMBRIG_SAMPLE_GAME, m_copy, fs::copy_options::recursive);
    const fs::path hip = m_copy / "Body Data" / "C032.att";
    const testsupport::Bytes bytes = testsupport::ReadBytes(hip);
    std::string text(bytes.begin(), bytes.end());
    std::size_t start = 0;
    for (int line = 0; line < 2; ++line) start = text.find("\r\n", start) + 2;
    text.replace(start, text.find("\r\n", start) - start, "500 -3 2 6");
    testsupport::WriteText(hip, text);
  }

  fs::path m_copy;
};

TEST_F(BreedCheckWindowTest, AChosenProblemShowsItsPartPoseAndPoint) {
  OpenScriptedWindow(QString::fromStdString(m_copy.string()));
  Click("BtnCreate");
  Choose("MnuCheckBreed");
  auto* window = m_window->findChild<BreedCheckWindow*>("BreedCheckWindow");
  ASSERT_NE(window, nullptr);
  ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
  auto* tree = window->findChild<QTreeWidget*>("BreedCheckTree");
  ASSERT_EQ(tree->topLevelItemCount(), 1);
  QTreeWidgetItem* part = tree->topLevelItem(0);
  EXPECT_EQ(part->text(0), "Left hip (1)");
  ASSERT_EQ(part->childCount(), 1);
  EXPECT_EQ(part->child(0)->text(0), "point-outside-frame");
  EXPECT_EQ(part->child(0)->text(1), "Body Data/C032.att");
  EXPECT_EQ(part->child(0)->text(2), "line 3, pose 2, frame 2, (500, -3)");
  EXPECT_TRUE(
      window->findChild<QLabel*>("BreedCheckSummary")->text().contains("0 errors, 1 warning"));

  tree->setCurrentItem(part->child(0));
  EXPECT_EQ(Find<QComboBox>("CboPart")->currentIndex(), figure::kLeftHip - 1);
  EXPECT_EQ(Model().PartPose[figure::kLeftHip], 2);
  EXPECT_EQ(Text("TxtPose"), "2");
  auto* zoom = m_window->findChild<ZoomWindow*>("ZoomWindow");
  ASSERT_NE(zoom, nullptr);
  EXPECT_TRUE(zoom->isVisible());
  // The spot is the point in the hip's frame, which lies on the canvas where the hip does.
  ASSERT_TRUE(zoom->Spot());
  EXPECT_EQ(*zoom->Spot(), QRect(Model().PartX[figure::kLeftHip] + 500,
                                 Model().PartY[figure::kLeftHip] - 3, 1, 1));
  // The list stays as it was while the problem is drawn.
  EXPECT_EQ(tree->currentItem(), part->child(0));

  // Once the files are right again, Check Again finds nothing.
  const fs::path hip = m_copy / "Body Data" / "C032.att";
  fs::copy_file(fs::path(LIMBRIG_SAMPLE_GAME) / "Body Data" / "C032.att", hip,
                fs::copy_options::overwrite_existing);
  QTest::mouseClick(window->findChild<QPushButton*>("BreedCheckAgain"), Qt::LeftButton);
  EXPECT_EQ(tree->topLevelItemCount(), 0);
  EXPECT_TRUE(window->findChild<QLabel*>("BreedCheckSummary")->text().startsWith("No problems"));
}

TEST_F(BreedCheckWindowTest, BeforeACreateThereIsNothingToCheck) {
  OpenScriptedWindow(QString::fromStdString(m_copy.string()));
  Choose("MnuCheckBreed");
  auto* window = m_window->findChild<BreedCheckWindow*>("BreedCheckWindow");
  ASSERT_NE(window, nullptr);
  EXPECT_TRUE(
      window->findChild<QLabel*>("BreedCheckSummary")->text().startsWith("Create a figure"));
}

TEST_F(BreedCheckWindowTest, ThePickerCallsABreedWithADamagedFileDamaged) {
  const fs::path leg = m_copy / "Images" / "D032.spr";
  testsupport::Bytes bytes = testsupport::ReadBytes(leg);
  bytes.pop_back();
  testsupport::WriteBytes(leg, bytes);
  gamefolder::GameFiles files;
  const create::Inventory inventory = create::TakeInventory(files, m_copy.string());
  CreaturePicker picker(nullptr, inventory);
  auto* tree = picker.findChild<QTreeWidget*>("CreatureTree");
  QString damaged;
  QString complete;
  for (QTreeWidgetItemIterator it(tree); *it; ++it) {
    if ((*it)->text(0) == "Adult, breed 2" && (*it)->parent()->text(0) == "Male Norn") {
      damaged = (*it)->text(1);
    }
    if ((*it)->text(0) == "Adult, breed 1" && (*it)->parent()->text(0) == "Male Norn") {
      complete = (*it)->text(1);
    }
  }
  EXPECT_EQ(damaged, "damaged");
  EXPECT_EQ(complete, "complete");
}

}  // namespace
}  // namespace limbrig::app::testing
