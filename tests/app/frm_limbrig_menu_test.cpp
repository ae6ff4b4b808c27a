/*
 * Drives the menu commands through a window and checks the outcome in its boxes, in the figure
 * model and in the messages the fixture records. A table test first settles when a command starts
 * an update and when it refills the boxes; the tests after it follow single commands through
 * poses, adjustments and visibility. Values are set by selecting a part and typing, because typed
 * text is stored under the selected part. The last test compares grabbed pictures to show that,
 * without automatic update, drawing waits for Create.
 */
#include "tests/app/window_fixture.h"

namespace limbrig::app::testing {
namespace {

// The menu commands through the window: their tables are the core's; here the point is which
// commands start the automatic update, which refill the editing boxes, and in what order.
class MenuTest : public WindowTest {
 protected:
  // A box text that was typed but not stored (out of range), so a refill shows as a change.
  void TypeUnstoredXadj() { ReplaceText("TxtXadj", "40000"); }
  // Meaningful only after TypeUnstoredXadj: a refill writes the stored adjustment, 0 in a new
  // window, over the typed 40000.
  bool Refilled() const { return Text("TxtXadj") != "40000"; }
};

struct MenuCase {
  const char* item;
  int selected;
  // Holds only while automatic update is on; the refill below is expected with it on or off.
  bool updates;
  bool refills;
};

// The sub-limb commands depend on the selected part. A hip or shoulder changes only the limbs
// below it, so an update is due, but the boxes show the selected part and stay as they are. The
// body changes its own values too and needs a refill, while the head, a foot or an arm has nothing
// below it, so nothing happens.
const MenuCase kMenuCases[] = {
    {"MnuAllPose", figure::kLeftLeg, true, true},
    {"MnuAllPose", figure::kHead, true, true},
    {"MnuSubPose", figure::kLeftHip, true, false},
    {"MnuSubPose", figure::kBody, true, true},
    {"MnuSubPose", figure::kHead, false, false},
    {"MnuSubPose", figure::kRightFoot, false, false},
    {"MnuSubPose", figure::kLeftArm, false, false},
    {"MnuEyesPose", figure::kRightArm, true, true},
    {"MnuAdjustReset", figure::kBody, true, true},
    {"MnuAllVisible", figure::kLeftFoot, true, true},
    {"MnuToggleVisible", figure::kHead, true, true},
    {"MnuSubVisible", figure::kRightShoulder, true, false},
    {"MnuSubVisible", figure::kBody, true, true},
    {"MnuSubVisible", figure::kHead, false, false},
    {"MnuSubVisible", figure::kRightArm, false, false},
};

TEST_F(MenuTest, CommandsUpdateAndRefillAsTheyShould) {
  for (const bool update : {true, false}) {
    for (const MenuCase& c : kMenuCases) {
      SCOPED_TRACE(std::string(c.item) + " with " + std::string(figure::PartName(c.selected)) +
                   (update ? ", automatic update" : ", no automatic update"));
      // Each row gets a new window on a folder that does not exist: an update then fails with one
      // message, and that message proves it ran.
      OpenWindow(MissingGamePath(m_temp));
      SelectPart(c.selected);
      TypeUnstoredXadj();
      // Switched after the selecting and typing, so that these cannot start an update whose
      // message would be counted below.
      SetUpdate(update);
      bool refilledBeforeUpdate = false;
      // Runs while the update's message is being shown, the moment at which the order of update
      // and refill can be observed.
      m_dialogs->onMessage = [&](const base::Message&) { refilledBeforeUpdate = Refilled(); };
      Choose(c.item);
      EXPECT_EQ(m_dialogs->messages.size(), update && c.updates ? 1u : 0u);
      EXPECT_EQ(Refilled(), c.refills);
      EXPECT_FALSE(refilledBeforeUpdate);  // the update runs before the refill
    }
  }
}

TEST_F(MenuTest, SetAllPartsToThisPoseKeepsTheSelectedHead) {
  SelectPart(figure::kHead);
  ReplaceText("TxtPose", "20");
  Choose("MnuAllPose");
  EXPECT_EQ(Text("TxtPose"), "20");
  // The head is part 1, so starting at 2 covers the others: they get 7, not the head's 20.
  for (int part = 2; part <= figure::kPartCount; ++part) EXPECT_EQ(Model().PartPose[part], 7);
  SelectPart(figure::kLeftLeg);
  EXPECT_EQ(Text("TxtPose"), "7");
}

TEST_F(MenuTest, SubLimbPoseChangesOnlyTheLimbsBelow) {
  SelectPart(figure::kLeftHip);
  ReplaceText("TxtPose", "6");
  Choose("MnuSubPose");
  for (int part = 1; part <= figure::kPartCount; ++part) {
    // The hip got its 6 by typing; the command carries it to leg and foot, and the other nine
    // parts keep the default 8.
    const bool changed =
        part == figure::kLeftHip || part == figure::kLeftLeg || part == figure::kLeftFoot;
    EXPECT_EQ(Model().PartPose[part], changed ? 6 : 8) << part;
  }
}

TEST_F(MenuTest, EyesSwitchBackAndForthWhateverPartIsSelected) {
  SelectPart(figure::kHead);
  ReplaceText("TxtPose", "5");
  Choose("MnuEyesPose");
  EXPECT_EQ(Text("TxtPose"), "18");
  SelectPart(figure::kLeftArm);
  // Acts on the head although the arm is selected: 5 became 18 above and now returns to 5, while
  // the arm keeps 8.
  Choose("MnuEyesPose");
  EXPECT_EQ(Model().PartPose[figure::kHead], 5);
  EXPECT_EQ(Text("TxtPose"), "8");
}

TEST_F(MenuTest, ResetClearsEveryAdjustmentAndShowsIt) {
  SelectPart(figure::kHead);
  ReplaceText("TxtXadj", "4");
  ReplaceText("TxtYadj", "-9");
  SelectPart(figure::kRightFoot);
  ReplaceText("TxtYadj", "2");
  Choose("MnuAdjustReset");
  EXPECT_EQ(Text("TxtYadj"), "0");
  // A newly built model holds the defaults, so the comparison also covers parts that were never
  // typed into.
  EXPECT_EQ(Model().PartXadj, figure::FigureModel().PartXadj);
  EXPECT_EQ(Model().PartYadj, figure::FigureModel().PartYadj);
}

TEST_F(MenuTest, VisibilityCommandsShowInTheVisibleBox) {
  SelectPart(figure::kBody);
  Find<QCheckBox>("ChkVisible")->setChecked(false);
  // Each part flips by itself: the hidden body appears while the head, visible until now,
  // disappears.
  Choose("MnuToggleVisible");
  EXPECT_TRUE(Find<QCheckBox>("ChkVisible")->isChecked());
  EXPECT_EQ(Model().PartVisible[figure::kHead], 0);
  Choose("MnuToggleVisible");
  EXPECT_FALSE(Find<QCheckBox>("ChkVisible")->isChecked());
  EXPECT_EQ(Model().PartVisible[figure::kHead], 1);

  // With the body selected, the sub-limb command shows every part, the hidden body too.
  Choose("MnuSubVisible");
  EXPECT_TRUE(Find<QCheckBox>("ChkVisible")->isChecked());
  EXPECT_EQ(Model().PartVisible, figure::FigureModel().PartVisible);

  SelectPart(figure::kRightShoulder);
  Find<QCheckBox>("ChkVisible")->setChecked(false);
  // The hidden shoulder passes its state to the arm below it; the left arm belongs to another limb
  // and stays visible.
  Choose("MnuSubVisible");
  EXPECT_EQ(Model().PartVisible[figure::kRightArm], 0);
  EXPECT_EQ(Model().PartVisible[figure::kLeftArm], 1);
  Choose("MnuAllVisible");
  EXPECT_TRUE(Find<QCheckBox>("ChkVisible")->isChecked());
}

TEST_F(MenuTest, WithoutAutomaticUpdateThePictureWaitsForCreate) {
  Click("BtnCreate");
  const QImage before = GrabPicture();
  MarkSizeLabel();
  Choose("MnuToggleVisible");
  Choose("MnuEyesPose");
  EXPECT_FALSE(SizeLabelWritten());
  EXPECT_EQ(GrabPicture(), before);
  // Every part is hidden now: the next Create draws nothing on the cleared box.
  Click("BtnCreate");
  EXPECT_TRUE(AllPixelsAre(GrabPicture(), m_background));
}

}  // namespace
}  // namespace limbrig::app::testing
