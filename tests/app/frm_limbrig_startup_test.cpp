/*
 * Checks the window as it stands right after opening, before anything has been created. The tests
 * compare default values, list entries, control positions, fonts, tab order and menus with tables
 * written out here, so a deliberate change to the layout has to be made in these tables as well.
 * Controls are looked up by object name, which makes those names part of what is tested. The last
 * test selects a part with automatic update on and shows that this alone draws nothing.
 */
#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QTest>

#include "tests/app/window_fixture.h"

namespace limbrig::app::testing {
namespace {

using StartUpTest = WindowTest;

TEST_F(StartUpTest, ShowsTheDefaultsBeforeAnyCreate) {
  // Opened again because the fixture's own window starts with the test game folder in the path
  // box.
  OpenWindow(QString::fromLatin1(kDefaultGamePath));
  EXPECT_EQ(Find<QComboBox>("CboPart")->currentText(), "Body");
  EXPECT_EQ(Text("TxtPose"), "8");
  EXPECT_EQ(Text("TxtXadj"), "0");
  EXPECT_EQ(Text("TxtYadj"), "0");
  EXPECT_EQ(Text("TxtTrimColor"), "0");
  EXPECT_TRUE(Find<QCheckBox>("ChkVisible")->isChecked());
  EXPECT_TRUE(Find<QRadioButton>("OptMale")->isChecked());
  EXPECT_FALSE(Find<QRadioButton>("OptFemale")->isChecked());
  EXPECT_EQ(Find<QComboBox>("CboSpecies")->currentText(), "Norn");
  EXPECT_EQ(Find<QComboBox>("CboAge")->currentText(), "Adult");
  EXPECT_EQ(Text("TxtFilename"), "2");
  EXPECT_EQ(Text("TxtCreaturesPath"), "C:\\Progra~1\\Creatu~1");
  EXPECT_FALSE(Find<QCheckBox>("ChkUpdate")->isChecked());
  EXPECT_EQ(Text("LblPicSize"), "(No image)");
  EXPECT_EQ(Text("LblPicColor"), "");
  // Disabled as long as there is no image to save; Create is available from the start.
  EXPECT_FALSE(Find<QPushButton>("BtnSave")->isEnabled());
  EXPECT_TRUE(Find<QPushButton>("BtnCreate")->isEnabled());
  EXPECT_EQ(Model().PicWidth, 0);
  EXPECT_EQ(Model().PicHeight, 0);
  // Parts are numbered from 1 to kPartCount, so index 0 stands for no part and is left out.
  for (int part = 1; part <= figure::kPartCount; ++part) {
    EXPECT_EQ(Model().PartPose[part], 8);
    EXPECT_EQ(Model().PartVisible[part], 1);
  }
  EXPECT_TRUE(m_dialogs->messages.empty());
}

TEST_F(StartUpTest, TheGameFolderArgumentFillsTheGamePathBox) {
  EXPECT_EQ(Text("TxtCreaturesPath").toStdString(), m_game.GamePath());
}

TEST_F(StartUpTest, TextBoxesTakeTextsOfAnyLength) {
  // Longer than 32767 characters, the limit a QLineEdit has by default, so this fails for a box
  // whose limit was not raised.
  const QString longPath = QString(40000, QChar('x'));
  for (const char* box : {"TxtCreaturesPath", "TxtFilename", "TxtXadj"}) {
    ReplaceText(box, longPath);
    EXPECT_EQ(Text(box).size(), longPath.size()) << box;
  }
}

TEST_F(StartUpTest, ListsHoldTheirEntriesAndAgeNumbers) {
  // The order matters: an entry's position plus one is the part number, so Head is 1 and Right arm
  // is 12.
  const QStringList parts = {"Head",          "Body",      "Left hip",       "Left leg",
                             "Left foot",     "Right hip", "Right leg",      "Right foot",
                             "Left shoulder", "Left arm",  "Right shoulder", "Right arm"};
  auto* partList = Find<QComboBox>("CboPart");
  ASSERT_EQ(partList->count(), parts.size());
  for (int i = 0; i < partList->count(); ++i) EXPECT_EQ(partList->itemText(i), parts[i]);

  auto* species = Find<QComboBox>("CboSpecies");
  const QStringList speciesNames = {"Norn", "Grendel", "(undef 2)", "(undef 3)"};
  ASSERT_EQ(species->count(), speciesNames.size());
  for (int i = 0; i < species->count(); ++i) EXPECT_EQ(species->itemText(i), speciesNames[i]);

  auto* ages = Find<QComboBox>("CboAge");
  // The stored number is not the list position: Senior is entry 4 but carries 6. Code that needs
  // the age has to read the item data, not the index.
  const std::pair<QString, int> ageEntries[] = {
      {"Baby", 0}, {"Child", 1}, {"Adolescent", 2}, {"Adult", 3}, {"Senior", 6}};
  ASSERT_EQ(ages->count(), 5);
  for (int i = 0; i < ages->count(); ++i) {
    EXPECT_EQ(ages->itemText(i), ageEntries[i].first);
    EXPECT_EQ(ages->itemData(i).toInt(), ageEntries[i].second) << ageEntries[i].first.toStdString();
  }
  // A list that cannot be edited restricts the choice to its own entries.
  for (auto* list : {partList, species, ages}) EXPECT_FALSE(list->isEditable());
}

struct Placement {
  const char* name;
  int left, top, width, height;  // twips
  // Null where the table makes no claim about the text, as for the lists and edit boxes.
  const char* text;
};

TEST_F(StartUpTest, ControlsStandWhereTheLayoutPutsThem) {
  const Placement placements[] = {
      {"Picture1", 120, 120, 2415, 2415, nullptr},
      {"CboPart", 2640, 120, 2055, 315, nullptr},
      {"Label4", 4800, 150, 735, 255, "X adjust"},
      {"TxtXadj", 5640, 120, 615, 285, nullptr},
      {"Label5", 4800, 510, 735, 255, "Y adjust"},
      {"TxtYadj", 5640, 480, 615, 285, nullptr},
      {"Label3", 2760, 630, 735, 255, "Pose #"},
      {"TxtPose", 3600, 600, 615, 285, nullptr},
      {"ChkVisible", 2880, 960, 855, 255, "Visible"},
      {"Label6", 4440, 990, 975, 255, "Trim Color"},
      {"TxtTrimColor", 5520, 960, 735, 285, nullptr},
      {"ChkUpdate", 2760, 1320, 3495, 255, "Update image as changes are made"},
      {"Label7", 3000, 1680, 1335, 255, "Species"},
      {"CboSpecies", 3000, 1920, 1335, 315, nullptr},
      {"OptMale", 4680, 1800, 975, 255, "Male"},
      {"OptFemale", 4680, 2040, 975, 255, "Female"},
      {"Label8", 3000, 2400, 1335, 255, "Age"},
      {"CboAge", 3000, 2640, 1335, 315, nullptr},
      {"Label1", 4560, 2400, 1335, 255, "Breed/Moniker"},
      {"TxtFilename", 4560, 2640, 1335, 285, nullptr},
      {"LblPicSize", 120, 2520, 2415, 255, nullptr},
      {"LblPicColor", 120, 2760, 2415, 255, nullptr},
      {"BtnCreate", 120, 3000, 1215, 495, "Create"},
      {"BtnSave", 1320, 3000, 1215, 495, "Save"},
      {"Label2", 3240, 3000, 2415, 255, "Game Path"},
      {"TxtCreaturesPath", 3240, 3240, 2415, 285, nullptr},
  };
  for (const Placement& p : placements) {
    auto* widget = Find<QWidget>(p.name);
    ASSERT_NE(widget, nullptr);
    // One pixel is 15 twips, so Picture1 at 120 with a width of 2415 becomes 8 and 161.
    EXPECT_EQ(widget->geometry(), QRect(p.left / 15, p.top / 15, p.width / 15, p.height / 15))
        << p.name;
    if (p.text == nullptr) continue;
    // QLabel and QAbstractButton share no base class with a text(), so each needs its own cast;
    // check boxes and radio buttons are covered by the second.
    if (auto* label = qobject_cast<QLabel*>(widget)) {
      EXPECT_EQ(label->text(), p.text);
    } else if (auto* button = qobject_cast<QAbstractButton*>(widget)) {
      EXPECT_EQ(button->text(), p.text);
    }
  }
  // Given directly in pixels, so this does not depend on the division by 15 used above.
  EXPECT_EQ(Find<QWidget>("Picture1")->geometry(), QRect(8, 8, 161, 161));
  // The mask removes the vertical flags, which alignment() returns in the same value.
  EXPECT_EQ(Find<QLabel>("Label4")->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignRight);
  EXPECT_EQ(Find<QLabel>("Label1")->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
  EXPECT_EQ(Find<QLabel>("Label7")->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignLeft);
}

TEST_F(StartUpTest, TheWindowHasAFixedClientAreaBelowItsMenuBar) {
  EXPECT_EQ(m_window->windowTitle(), "Limbrig " LIMBRIG_VERSION);
  EXPECT_EQ(m_window->centralWidget()->size(), QSize(429, 241));
  // Equal minimum and maximum sizes are what make the window fixed; the resize further down tries
  // to break this.
  EXPECT_EQ(m_window->minimumSize(), m_window->maximumSize());
  // The menu bar must not cover the client area, whose 241 pixels of height are meant for the
  // controls alone.
  EXPECT_GE(m_window->centralWidget()->y(), m_window->menuBar()->height());

  m_window->resize(900, 700);
  // Lets pending resize and layout events take effect before the sizes are read again.
  QApplication::processEvents();
  EXPECT_EQ(m_window->centralWidget()->size(), QSize(429, 241));
  EXPECT_EQ(Find<QWidget>("Picture1")->geometry(), QRect(8, 8, 161, 161));
}

TEST_F(StartUpTest, PictureLabelsUseTheirOwnFont) {
  for (const char* name : {"LblPicSize", "LblPicColor"}) {
    const QFont font = Find<QLabel>(name)->font();
    // QFont::family() returns the requested name, not the font that was found for it, so this
    // holds on systems without MS Sans Serif too.
    EXPECT_EQ(font.family(), "MS Sans Serif") << name;
    EXPECT_DOUBLE_EQ(font.pointSizeF(), 8.25) << name;
    EXPECT_EQ(font.weight(), QFont::Normal) << name;
  }
}

TEST_F(StartUpTest, FocusMovesThroughTheControlsInTabOrder) {
  // This is the order of the focus chain, which differs from the order on screen: Pose comes
  // before the X and Y adjustments, and Create and Save come last.
  const QStringList expected = {"CboPart",          "TxtPose",      "ChkVisible", "TxtXadj",
                                "TxtYadj",          "TxtTrimColor", "ChkUpdate",  "CboSpecies",
                                "CboAge",           "OptMale",      "OptFemale",  "TxtFilename",
                                "TxtCreaturesPath", "BtnCreate",    "BtnSave"};
  QStringList order;
  QWidget* start = Find<QWidget>("CboPart");
  QWidget* widget = start;
  do {
    // The chain also runs through widgets that Tab does not stop at and through some outside the
    // central area, so both are filtered out.
    if ((widget->focusPolicy() & Qt::TabFocus) && m_window->centralWidget()->isAncestorOf(widget)) {
      order << widget->objectName();
    }
    // The chain is a ring, so following it from CboPart leads back there and ends the loop.
    widget = widget->nextInFocusChain();
  } while (widget != start);
  EXPECT_EQ(order, expected);
  // Pressing on the picture therefore does not take the focus from the box being edited.
  EXPECT_EQ(Find<QWidget>("Picture1")->focusPolicy(), Qt::NoFocus);

  m_window->activateWindow();
  // Waits for activation, since the window system may grant it later than the call above returns.
  ASSERT_TRUE(QTest::qWaitForWindowActive(m_window.get()));
  EXPECT_EQ(m_window->focusWidget(), start);
}

TEST_F(StartUpTest, MenusHoldTheirItemsWithoutShortcutsOrSeparators) {
  struct MenuLayout {
    const char* name;
    const char* title;
    std::vector<std::pair<const char*, const char*>> items;
  };
  // The lists are complete: the counts are asserted below, so an item added to one of these menus
  // fails the test until it is entered here.
  const MenuLayout menus[] = {
      {"MnuPoses",
       "&Poses",
       {{"MnuAllPose", "Set all parts to this pose"},
        {"MnuSubPose", "Set all sub-limbs to this pose"},
        {"MnuEyesPose", "Open/close eyes"}}},
      {"MnuAdjust", "&Adjustments", {{"MnuAdjustReset", "Reset to 0,0"}}},
      {"MnuVisible",
       "&Visible",
       {{"MnuAllVisible", "Make all parts visible"},
        {"MnuToggleVisible", "Toggle visible/invisible parts"},
        {"MnuSubVisible", "Make sub-limbs visible/invisible"}}},
  };
  const QList<QAction*> bar = m_window->menuBar()->actions();
  // Asserted before the loop, which indexes the bar once for each menu in the table.
  ASSERT_EQ(bar.size(), 3);
  for (std::size_t m = 0; m < std::size(menus); ++m) {
    auto* menu = Find<QMenu>(menus[m].name);
    ASSERT_NE(menu, nullptr);
    // Compares the menu objects themselves, which ties each position in the bar to a named menu
    // and not merely to a title.
    EXPECT_EQ(bar[static_cast<qsizetype>(m)]->menu(), menu);
    EXPECT_EQ(menu->title(), menus[m].title);
    const QList<QAction*> items = menu->actions();
    ASSERT_EQ(items.size(), static_cast<qsizetype>(menus[m].items.size())) << menus[m].name;
    for (std::size_t i = 0; i < menus[m].items.size(); ++i) {
      const QAction* item = items[static_cast<qsizetype>(i)];
      EXPECT_EQ(item->objectName(), menus[m].items[i].first);
      EXPECT_EQ(item->text(), menus[m].items[i].second);
      EXPECT_TRUE(item->shortcut().isEmpty());
      EXPECT_FALSE(item->isCheckable());
      EXPECT_FALSE(item->isSeparator());
    }
  }
}

TEST_F(StartUpTest, SelectingAPartShowsItsValuesWithoutStoringOrCreating) {
  SetUpdate(true);
  // Drops whatever was shown before this point, so the final check concerns the selection alone.
  // The label is marked after the update is switched on for the same reason.
  m_dialogs->messages.clear();
  MarkSizeLabel();
  SelectPart(figure::kRightArm);
  // The list counts from 0 and the parts from 1: entry 11 is part 12, the right arm.
  EXPECT_EQ(Find<QComboBox>("CboPart")->currentIndex() + 1, 12);
  EXPECT_EQ(Text("TxtPose"), "8");
  // Create writes the size label, so an untouched mark shows that filling the boxes for the new
  // part was not taken for an edit that starts an update.
  EXPECT_FALSE(SizeLabelWritten());
  EXPECT_TRUE(m_dialogs->messages.empty());
}

}  // namespace
}  // namespace limbrig::app::testing
