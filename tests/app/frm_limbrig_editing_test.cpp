/*
 * Checks what happens when the controls of one figure part are edited: the text or tick lands in
 * the model under the selected part's number, and with automatic update switched on it also starts
 * a Create. Two signs tell the tests that a Create ran. Either the size label is marked beforehand
 * and found rewritten, or the game path is set to a missing folder so that each run leaves one
 * message to count. The mark must be set, or the messages cleared, right before the edit being
 * tested, or an earlier run would be counted with it.
 */
#include <QTest>

#include "tests/app/window_fixture.h"

namespace limbrig::app::testing {
namespace {

using EditingTest = WindowTest;

// The expected numbers fix the reading rules: digits up to the first foreign character count,
// blanks between digits are skipped, text without a number gives 0, and halves go to the even
// neighbour, so "2.5" stores 2 and "3.5" stores 4.
TEST_F(EditingTest, TypedTextsStoreTheirNumbersInTheSelectedPart) {
  const std::pair<const char*, std::int16_t> cases[] = {
      {"12abc", 12}, {"abc", 0}, {"", 0},       {" 1 2", 12}, {"-3", -3},
      {"2.5", 2},    {"3.5", 4}, {"1e3", 1000}, {"&H1F", 31},
  };
  SelectPart(figure::kLeftLeg);
  for (const auto& [text, stored] : cases) {
    // Storing 9 first makes every case prove a change. Without it, "" would pass on the 0 left
    // behind by "abc".
    ReplaceText("TxtPose", "9");
    ReplaceText("TxtPose", text);
    EXPECT_EQ(Model().PartPose[figure::kLeftLeg], stored) << "pose \"" << text << "\"";
    ReplaceText("TxtTrimColor", text);
    EXPECT_EQ(Model().PartTrimColor[figure::kLeftLeg], stored) << "trim \"" << text << "\"";
  }
  ReplaceText("TxtYadj", "-12");
  // 40000 is above 32767, the largest 16-bit value, so the model keeps the -12 stored just before
  // while the box still shows what was typed.
  ReplaceText("TxtYadj", "40000");
  EXPECT_EQ(Model().PartYadj[figure::kLeftLeg], -12);
  EXPECT_EQ(Text("TxtYadj"), "40000");
  // Parts are numbered from 1, and the untouched ones must still hold the starting values: pose 8,
  // trim colour 0 and adjustment 0.
  for (int part = 1; part <= figure::kPartCount; ++part) {
    if (part == figure::kLeftLeg) continue;
    EXPECT_EQ(Model().PartPose[part], 8);
    EXPECT_EQ(Model().PartTrimColor[part], 0);
    EXPECT_EQ(Model().PartYadj[part], 0);
  }
}

TEST_F(EditingTest, ClearingTheXAdjustmentStoresZero) {
  SelectPart(figure::kHead);
  TypeInto("TxtXadj", "17");
  EXPECT_EQ(Model().PartXadj[figure::kHead], 17);
  TypeInto("TxtXadj", "");
  EXPECT_EQ(Model().PartXadj[figure::kHead], 0);
}

TEST_F(EditingTest, EachPartKeepsItsOwnValuesAcrossSelections) {
  // No part is selected first, so these edits go to the body, the part selected at the start. The
  // model check at the end confirms it.
  TypeInto("TxtPose", "3");
  TypeInto("TxtXadj", "-12");
  Find<QCheckBox>("ChkVisible")->setChecked(false);
  SelectPart(figure::kLeftLeg);
  EXPECT_EQ(Text("TxtPose"), "8");
  EXPECT_EQ(Text("TxtXadj"), "0");
  EXPECT_TRUE(Find<QCheckBox>("ChkVisible")->isChecked());
  SelectPart(figure::kBody);
  EXPECT_EQ(Text("TxtPose"), "3");
  EXPECT_EQ(Text("TxtXadj"), "-12");
  EXPECT_FALSE(Find<QCheckBox>("ChkVisible")->isChecked());
  EXPECT_EQ(Model().PartPose[figure::kBody], 3);
  EXPECT_EQ(Model().PartVisible[figure::kBody], 0);
}

TEST_F(EditingTest, UncheckingVisibleHidesTheSelectedPartOnly) {
  SelectPart(figure::kHead);
  QTest::mouseClick(Find<QCheckBox>("ChkVisible"), Qt::LeftButton);
  EXPECT_FALSE(Find<QCheckBox>("ChkVisible")->isChecked());
  for (int part = 1; part <= figure::kPartCount; ++part) {
    EXPECT_EQ(Model().PartVisible[part], part == figure::kHead ? 0 : 1) << part;
  }
}

TEST_F(EditingTest, WithoutAutomaticUpdateEditsWaitForCreate) {
  Click("BtnCreate");
  const QImage before = GrabPicture();
  MarkSizeLabel();
  SelectPart(figure::kHead);
  TypeInto("TxtXadj", "30");
  TypeInto("TxtPose", "99");
  Find<QCheckBox>("ChkVisible")->setChecked(false);
  TypeInto("TxtFilename", "5");
  EXPECT_FALSE(SizeLabelWritten());
  EXPECT_EQ(GrabPicture(), before);
  EXPECT_TRUE(m_dialogs->messages.empty());
  // The edit is stored at once although the picture is unchanged. What waits for Create is the
  // drawing, not the storing.
  EXPECT_EQ(Model().PartXadj[figure::kHead], 30);
}

TEST_F(EditingTest, WithAutomaticUpdateEveryStoredEditRebuildsTheFigure) {
  SetUpdate(true);
  Click("BtnCreate");
  const int widthBefore = Model().PicWidth;
  SelectPart(figure::kHead);
  MarkSizeLabel();
  ReplaceText("TxtXadj", "40");
  EXPECT_TRUE(SizeLabelWritten());
  EXPECT_GT(Model().PicWidth, widthBefore);

  MarkSizeLabel();
  QTest::mouseClick(Find<QCheckBox>("ChkVisible"), Qt::LeftButton);
  EXPECT_TRUE(SizeLabelWritten());
  // Hiding a part keeps its pixel buffer at the same size and fills it with index 0.
  EXPECT_EQ(Model().PartPixels[figure::kHead],
            figure::Pixels(Model().PartPixels[figure::kHead].size(), 0));

  // A number out of range stores nothing, and the update still runs.
  MarkSizeLabel();
  ReplaceText("TxtYadj", "40000");
  EXPECT_TRUE(SizeLabelWritten());
  EXPECT_TRUE(m_dialogs->messages.empty());
}

TEST_F(EditingTest, TypingAnInvalidPoseReportsItOnceItIsComplete) {
  // Every Create that passes its checks shows the path message, so the messages count the runs.
  ReplaceText("TxtCreaturesPath", MissingGamePath(m_temp));
  SetUpdate(true);
  SelectPart(figure::kLeftArm);
  TypeInto("TxtPose", "12");
  const std::string wrongFolder =
      "The Creatures path you have entered is incorrect.\nNothing was found at " +
      MissingGamePath(m_temp).toStdString() + ".";
  // The pose check comes before the path check: 0 from the emptied box and 1 pass it and reach the
  // missing folder, while 12 stops there and gives no path message.
  EXPECT_EQ(MessageTexts(), (std::vector<std::string>{
                                wrongFolder,                         // ""
                                wrongFolder,                         // "1"
                                "Left arm pose number is invalid.",  // "12"
                            }));
  EXPECT_EQ(Model().PartPose[figure::kLeftArm], 12);
}

TEST_F(EditingTest, RefillsDoNotStartFurtherCreates) {
  ReplaceText("TxtCreaturesPath", MissingGamePath(m_temp));
  SetUpdate(true);
  // The body's adjustment is folded by the Create it starts, which refills the boxes.
  ReplaceText("TxtXadj", "5");
  EXPECT_EQ(m_dialogs->messages.size(), 1u);
  EXPECT_EQ(Text("TxtXadj"), "0");
  // Moving the body by 5 is the same as moving the others by -5, so the body returns to 0 and the
  // head takes the difference.
  EXPECT_EQ(Model().PartXadj[figure::kHead], -5);

  // The same typed key by key: the refill replaces the text being typed.
  m_dialogs->messages.clear();
  TypeInto("TxtYadj", "4");
  EXPECT_EQ(m_dialogs->messages.size(), 2u);  // for the emptied box, then for "4"
  EXPECT_EQ(Text("TxtYadj"), "0");
  EXPECT_EQ(Model().PartYadj[figure::kHead], -4);
  QTest::keyClicks(Box("TxtYadj"), "7");
  EXPECT_EQ(Text("TxtYadj"), "0");
  // The refill left "0" in the box, so the new key counts as 7 and not as 47: the head goes from
  // -4 to -4 - 7 = -11.
  EXPECT_EQ(Model().PartYadj[figure::kHead], -11);

  m_dialogs->messages.clear();
  SelectPart(figure::kHead);
  SelectPart(figure::kLeftLeg);
  Choose("MnuAdjustReset");
  // Two selections and one reset give one message in all, although each of them refills the boxes.
  EXPECT_EQ(m_dialogs->messages.size(), 1u);
}

TEST_F(EditingTest, TheBreedBoxStartsAnUpdateOnlyForACompleteBreedOrMoniker) {
  ReplaceText("TxtCreaturesPath", MissingGamePath(m_temp));
  SetUpdate(true);
  const std::pair<const char*, bool> cases[] = {
      {"7", true},     {"x", false},     {"12", false}, {"123", false},    {"ab1Z", true},
      {"ab-1", false}, {"12345", false}, {"", false},   {"\u00e9", false},
  };
  for (const auto& [text, starts] : cases) {
    m_dialogs->messages.clear();
    ReplaceText("TxtFilename", text);
    EXPECT_EQ(m_dialogs->messages.size(), starts ? 1u : 0u) << "\"" << text << "\"";
  }

  // A moniker typed letter by letter starts one Create, when it is complete.
  m_dialogs->messages.clear();
  // The box passes through "", "A", "AB" and "AB1" on the way, and none of these is a complete
  // breed or moniker.
  TypeInto("TxtFilename", "AB12");
  EXPECT_EQ(m_dialogs->messages.size(), 1u);

  SetUpdate(false);
  m_dialogs->messages.clear();
  TypeInto("TxtFilename", "3");
  EXPECT_TRUE(m_dialogs->messages.empty());
}

}  // namespace
}  // namespace limbrig::app::testing
