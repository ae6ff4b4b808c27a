// The new dialogs on their own: the creature picker on the sample game, the Export dialog and
// the save dialog that offers PNG.

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <functional>
#include <map>

#include "app/creature_picker.h"
#include "app/export_dialog.h"
#include "app/joint_editor.h"
#include "app/joint_editor_dialogs.h"
#include "app/user_dialogs.h"
#include "app/warnings_window.h"
#include "app/zoom_window.h"
#include "create/inventory.h"
#include "tests/app/window_fixture.h"
#include "tests/support/game_folder_writer.h"

namespace limbrig::app {
namespace {

// Every selectable row of the picker with the name of its heading, "Creatures (3)/ABCD" or
// "Breeds (48)/Male Norn/Adult, breed 2".
std::vector<std::pair<QString, QTreeWidgetItem*>> Rows(QTreeWidget* tree) {
  std::vector<std::pair<QString, QTreeWidgetItem*>> rows;
  // A std::function lets the lambda call itself by name. It captures by reference, which is sound
  // because the calls end before this function returns.
  std::function<void(QTreeWidgetItem*, const QString&)> walk = [&](QTreeWidgetItem* item,
                                                                   const QString& path) {
    const QString name = path.isEmpty() ? item->text(0) : path + "/" + item->text(0);
    // An item without children counts as a row, so a heading with nothing under it would be listed
    // too and would upset the row counts the tests expect.
    if (item->childCount() == 0) rows.emplace_back(name, item);
    for (int i = 0; i < item->childCount(); ++i) walk(item->child(i), name);
  };
  // The empty path marks the top level, which keeps a heading's own name free of a leading slash.
  for (int i = 0; i < tree->topLevelItemCount(); ++i) walk(tree->topLevelItem(i), QString());
  return rows;
}

#ifdef LIMBRIG_SAMPLE_GAME
TEST(CreaturePickerTest, ListsTheSampleGamesCreaturesAndBreedsAndReturnsTheChoice) {
  gamefolder::GameFiles files;
  const create::Inventory inventory = create::TakeInventory(files, LIMBRIG_SAMPLE_GAME);
  ASSERT_FALSE(inventory.message);
  CreaturePicker picker(nullptr, inventory);
  auto* tree = picker.findChild<QTreeWidget*>("CreatureTree");
  ASSERT_NE(tree, nullptr);
  const auto rows = Rows(tree);
  // Creatures, exported files and breeds share one tree, so the row count must be the sum of the
  // three lists.
  ASSERT_EQ(rows.size(),
            inventory.creatures.size() + inventory.exports.size() + inventory.breeds.size());

  // The first creature starts selected, so Return opens it.
  ASSERT_TRUE(picker.Chosen());
  EXPECT_EQ(picker.Chosen()->breedOrMoniker.toStdString(), inventory.creatures.front().moniker);

  // Keyed by full path because the last part alone can repeat: "Adult, breed 2" may stand under
  // more than one sex and species heading.
  std::map<QString, QTreeWidgetItem*> byName(rows.begin(), rows.end());
  const QString creatures = QStringLiteral("Creatures (%1)/").arg(inventory.creatures.size());
  const QString breeds = QStringLiteral("Breeds (%1)/").arg(inventory.breeds.size());
  const QString exports = QStringLiteral("Exported creatures (%1)/").arg(inventory.exports.size());
  EXPECT_EQ(byName[exports + "Pip.exp"]->text(1), "PIP1, male Norn, baby");
  EXPECT_EQ(byName[exports + "Exports/Bess.exp"]->text(1), "BES2, female Grendel, adult");
  for (const create::InventoryCreature& creature : inventory.creatures) {
    EXPECT_TRUE(byName.count(creatures + QString::fromStdString(creature.moniker)))
        << creature.moniker;
  }
  struct Pick {
    QString row;
    CreatureChoice chosen;
  };
  // A breed row is expected to give its number as text, so "Adult, breed 2" gives "2". A creature
  // row gives its moniker and an export row the full path of its file, both with isMoniker set.
  const Pick picks[] = {
      {breeds + "Male Norn/Adult, breed 2", {"2", false, false, 0, 3}},
      {breeds + "Female Grendel/Child, breed 1", {"1", false, true, 1, 1}},
      {creatures + QString::fromStdString(inventory.creatures.front().moniker),
       {QString::fromStdString(inventory.creatures.front().moniker), true, false, 0, 3}},
      {exports + "Pip.exp",
       {QString::fromStdString((std::filesystem::path(LIMBRIG_SAMPLE_GAME) / "Pip.exp").string()),
        true, false, 0, 3}},
  };
  for (const Pick& pick : picks) {
    SCOPED_TRACE(pick.row.toStdString());
    // operator[] on the map would insert a null item for an unknown name, so the name is looked up
    // with count() first and the case stops there if it is absent.
    ASSERT_TRUE(byName.count(pick.row));
    tree->setCurrentItem(byName[pick.row]);
    const std::optional<CreatureChoice> chosen = picker.Chosen();
    ASSERT_TRUE(chosen);
    EXPECT_EQ(chosen->breedOrMoniker, pick.chosen.breedOrMoniker);
    EXPECT_EQ(chosen->isMoniker, pick.chosen.isMoniker);
    // For creatures and exports the last three values in the table are not compared, so they say
    // nothing about what the picker returns for such a row.
    if (!pick.chosen.isMoniker) {
      EXPECT_EQ(chosen->female, pick.chosen.female);
      EXPECT_EQ(chosen->species, pick.chosen.species);
      EXPECT_EQ(chosen->age, pick.chosen.age);
    }
    EXPECT_TRUE(picker.findChild<QPushButton*>("CreatureOpen")->isEnabled());
  }
  // A heading picks nothing.
  tree->setCurrentItem(tree->topLevelItem(1));
  // Moving from a valid pick to a heading must withdraw the earlier choice as well as disable the
  // button, or Open could act on a row no longer selected.
  EXPECT_FALSE(picker.Chosen());
  EXPECT_FALSE(picker.findChild<QPushButton*>("CreatureOpen")->isEnabled());
  EXPECT_EQ(byName[breeds + "Male Norn/Adult, breed 2"]->text(1), "complete");
}
#endif

TEST(CreaturePickerTest, ACreatureWithoutASpriteFileCannotBePicked) {
  testsupport::TempFolder temp;
  testsupport::GameFolderBuilder game(temp.path() / "game");
  game.WriteStandardBreed("032");
  // The genome alone is enough to list the creature. With no sprite file written for NOSP, its row
  // must stay visible but lose the selectable flag.
  game.WriteGenome("NOSP", testsupport::Bytes{'g', 'e', 'n', 'e'});
  gamefolder::GameFiles files;
  const create::Inventory inventory = create::TakeInventory(files, game.GamePath());
  ASSERT_EQ(inventory.creatures.size(), 1u);
  CreaturePicker picker(nullptr, inventory);
  const auto rows = Rows(picker.findChild<QTreeWidget*>("CreatureTree"));
  // One creature and one breed; the creature comes first, so rows[0] is NOSP.
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0].first, "Creatures (1)/NOSP");
  EXPECT_EQ(rows[0].second->text(1), "genome, no sprite file");
  EXPECT_FALSE(rows[0].second->flags() & Qt::ItemIsSelectable);
}

TEST(ExportDialogTest, StartsFromItsOptionsAndEnablesWhatTheKindUses) {
  // The values differ from one another, so a scale of 3 shown as columns, or 6 shown as scale,
  // would fail the checks below.
  const ExportOptions start{ExportKind::kHeadSheet, 3, 6, 150, QStringLiteral("/tmp/heads.png")};
  ExportDialog dialog(nullptr, start);
  const ExportOptions shown = dialog.Options();
  EXPECT_EQ(shown.kind, ExportKind::kHeadSheet);
  EXPECT_EQ(shown.scale, 3);
  EXPECT_EQ(shown.columns, 6);
  EXPECT_EQ(shown.frameMilliseconds, 150);
  EXPECT_EQ(shown.path, "/tmp/heads.png");

  auto* kind = dialog.findChild<QComboBox*>("ExportKind");
  auto* columns = dialog.findChild<QSpinBox*>("ExportColumns");
  auto* frameTime = dialog.findChild<QSpinBox*>("ExportFrameTime");
  // The two flags say whether the kind uses the column count and the frame time. Sheets use
  // columns, animations use the frame time and a single picture uses neither.
  const std::tuple<ExportKind, bool, bool> uses[] = {
      {ExportKind::kPicture, false, false},      {ExportKind::kPoseSheet, true, false},
      {ExportKind::kHeadSheet, true, false},     {ExportKind::kPoseAnimation, false, true},
      {ExportKind::kHeadAnimation, false, true},
  };
  // One dialog goes through all the kinds in turn, so the boxes must switch off again as well as
  // on: columns is enabled for kHeadSheet and must be disabled at the next step, kPoseAnimation.
  for (const auto& [which, usesColumns, usesFrames] : uses) {
    // The combo box stores the kind's integer value as item data. Looking it up with findData()
    // keeps the test independent of the order in which the kinds are listed.
    kind->setCurrentIndex(kind->findData(static_cast<int>(which)));
    EXPECT_EQ(dialog.Options().kind, which);
    EXPECT_EQ(columns->isEnabled(), usesColumns);
    EXPECT_EQ(frameTime->isEnabled(), usesFrames);
  }
  auto* scale = dialog.findChild<QSpinBox*>("ExportScale");
  EXPECT_EQ(scale->minimum(), 1);
  EXPECT_EQ(scale->maximum(), 16);
  dialog.findChild<QLineEdit*>("ExportPath")->clear();
  EXPECT_FALSE(dialog.findChild<QPushButton*>("ExportAccept")->isEnabled());
}

TEST(ExportDialogTest, AsksBeforeReplacingAFile) {
  testsupport::TempFolder temp;
  testsupport::WriteBytes(temp.path() / "old.png", testsupport::Bytes{1});
  // The path is typed without its extension while the file on disk is old.png, so the question can
  // appear only if .png is added before the dialog looks for an existing file.
  const QString typed = QString::fromStdString((temp.path() / "old").string());
  for (const auto& [answer, accepted] :
       {std::pair{QMessageBox::No, false}, std::pair{QMessageBox::Yes, true}}) {
    // A new dialog for each answer keeps the result of the first round from leaking into the
    // second.
    ExportDialog dialog(nullptr, {ExportKind::kPicture, 1, 0, 100, typed});
    dialog.show();
    QString asked;
    // Queued before accept() because the message box runs its own event loop inside that call; the
    // timer fires there and answers it. Queued afterwards, it would come too late and the test
    // would hang.
    QTimer::singleShot(0, [&asked, answer = answer] {
      if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
        asked = box->text();
        box->button(answer)->click();
      }
    });
    dialog.accept();
    // No must leave the dialog unaccepted and Yes must accept it; the question is expected in both
    // rounds.
    EXPECT_EQ(dialog.result() == QDialog::Accepted, accepted);
    EXPECT_TRUE(asked.contains("old.png already exists")) << asked.toStdString();
  }
}

// Return in a shown dialog, from the widget that has the focus. A button that opens a dialog of
// its own instead is answered by closing that dialog, so the test goes on.
void PressReturn(QDialog& dialog) {
  dialog.show();
  dialog.activateWindow();
  QTimer guard;
  // The timer keeps firing while a nested dialog runs inside the key click below. It spares the
  // dialog under test and closes whatever modal widget lies over it.
  QObject::connect(&guard, &QTimer::timeout, [&dialog] {
    QWidget* modal = QApplication::activeModalWidget();
    if (modal != nullptr && modal != &dialog) modal->close();
  });
  guard.start(50);
  // A dialog may have no focus widget yet, in which case the key goes to the dialog itself.
  QWidget* focus = dialog.focusWidget() ? dialog.focusWidget() : &dialog;
  QTest::keyClick(focus, Qt::Key_Return);
}

TEST(ExportDialogTest, ANameOfAnotherKindKeepsTheDialogOpenWithItsChoices) {
  // An animation needs .gif, so walk.png is a mismatch that must be refused rather than silently
  // renamed.
  ExportDialog dialog(nullptr, {ExportKind::kPoseAnimation, 3, 0, 150, "/o/walk.png"});
  dialog.show();
  QString said;
  QTimer::singleShot(0, [&said] {
    if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
      said = box->text();
      box->accept();
    }
  });
  dialog.accept();
  // The message quotes the file name without its folder: /o/walk.png appears as walk.png.
  EXPECT_EQ(said.toStdString(), "Name the file .gif: walk.png");
  EXPECT_TRUE(dialog.isVisible());
  EXPECT_NE(dialog.result(), QDialog::Accepted);
  // The refusal must not reset the other fields, so the user can correct the name and accept
  // again.
  EXPECT_EQ(dialog.Options().scale, 3);
  EXPECT_EQ(dialog.Options().frameMilliseconds, 150);
}

TEST(ExportDialogTest, ReturnExportsRatherThanBrowsing) {
  testsupport::TempFolder temp;
  // new.png does not exist in the fresh folder, so no question about replacing it appears.
  // PressReturn would close such a question and the dialog would not end as accepted.
  ExportDialog dialog(nullptr, {ExportKind::kPicture, 1, 0, 100,
                                QString::fromStdString((temp.path() / "new.png").string())});
  PressReturn(dialog);
  // In a QDialog, Return presses the default button, so Browse must not hold that role even when
  // it comes earlier in the focus order.
  EXPECT_TRUE(dialog.findChild<QPushButton*>("ExportAccept")->isDefault());
  EXPECT_FALSE(dialog.findChild<QPushButton*>("ExportBrowse")->isDefault());
  EXPECT_EQ(dialog.result(), QDialog::Accepted);
}

TEST(CreaturePickerTest, OpenIsTheDefaultButton) {
  testsupport::TempFolder temp;
  testsupport::GameFolderBuilder game(temp.path() / "game");
  game.WriteStandardBreed("032");
  gamefolder::GameFiles files;
  CreaturePicker picker(nullptr, create::TakeInventory(files, game.GamePath()));
  // Open draws the choice at once; no Create is needed after it.
  EXPECT_EQ(picker.findChild<QLabel*>("CreatureHint")->text(),
            "Pick a creature or a breed; Open draws it.");
  PressReturn(picker);
  EXPECT_TRUE(picker.findChild<QPushButton*>("CreatureOpen")->isDefault());
  EXPECT_EQ(picker.result(), QDialog::Accepted);
  ASSERT_TRUE(picker.Chosen());
  // The folder holds a breed and no creature, so the initial selection falls on the breed. The one
  // written as 032 is returned as "2".
  EXPECT_EQ(picker.Chosen()->breedOrMoniker, "2");
}

TEST(ExportDialogTest, TheFileNameTakesTheExtensionOfTheChosenKind) {
  struct Case {
    ExportKind start;
    const char* path;
    ExportKind chosen;
    const char* shown;
  };
  // The extension is swapped when it belongs to the old kind, whatever its case: walk.GIF becomes
  // walk.png on leaving an animation. A name with no extension, or with a foreign one such as
  // .bmp, stays as typed. blink.png does not match the animation it starts from and already suits
  // a picture, so it stays too.
  const Case cases[] = {
      {ExportKind::kPicture, "/o/creature.png", ExportKind::kPoseAnimation, "/o/creature.gif"},
      {ExportKind::kPoseAnimation, "/o/walk.GIF", ExportKind::kHeadSheet, "/o/walk.png"},
      {ExportKind::kPicture, "/o/creature.png", ExportKind::kPoseSheet, "/o/creature.png"},
      {ExportKind::kPicture, "/o/norn", ExportKind::kHeadAnimation, "/o/norn"},
      {ExportKind::kPicture, "/o/norn.bmp", ExportKind::kHeadAnimation, "/o/norn.bmp"},
      {ExportKind::kHeadAnimation, "/o/blink.png", ExportKind::kPicture, "/o/blink.png"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    ExportDialog dialog(nullptr, {c.start, 1, 0, 100, QString::fromLatin1(c.path)});
    auto* kind = dialog.findChild<QComboBox*>("ExportKind");
    // The change of index is what triggers the renaming, so the dialog must first be built with
    // the starting kind.
    kind->setCurrentIndex(kind->findData(static_cast<int>(c.chosen)));
    EXPECT_EQ(dialog.Options().path, QString::fromLatin1(c.shown));
  }
}

TEST(AccessKeysTest, EachMarkedLetterOfANewWindowReachesOneControl) {
  testsupport::TempFolder temp;
  testsupport::GameFolderBuilder game(temp.path() / "game");
  game.WriteStandardBreed("032");
  gamefolder::GameFiles files;
  const exporter::PaletteColorTable colors = exporter::PaletteColors();
  ExportDialog exportDialog(nullptr, {});
  CreaturePicker picker(nullptr, create::TakeInventory(files, game.GamePath()));
  ZoomWindow zoom(nullptr, colors);
  WarningsWindow warnings(nullptr);
  SaveFileDialog save(nullptr, QString(), SaveFileDialog::Filters::kWithPng);
  // The edit and the dialogs are declared before the editor that receives them, so they are
  // destroyed after it.
  create::JointEdit edit;
  DialogUserDialogs dialogs;
  JointEditor jointEditor(nullptr, edit, dialogs, colors);
  CopyToPosesDialog copy(nullptr, QStringLiteral("the Head's Joint"),
                         {{0, QStringLiteral("Pose 0")}});
  const std::pair<const char*, const QWidget*> windows[] = {
      {"Export", &exportDialog}, {"Open Creature", &picker},
      {"Zoom", &zoom},           {"Warnings", &warnings},
      {"Save", &save},           {"Joint Editor", &jointEditor},
      {"Copy to Poses", &copy},
  };
  for (const auto& [name, window] : windows) {
    // Keys are compared within one window, since the same letter may serve in two different
    // windows. The joined text is empty when there is no clash; otherwise the failure prints the
    // clashing captions, for example "&Save / Clo&se".
    const QStringList shared = testing::SharedAccessKeys(testing::AccessKeyTexts(*window));
    EXPECT_EQ(shared.join(u"; ").toStdString(), "") << name;
  }
}

TEST(FileNameTextTest, ANameWithMarkupShowsAsTypedInMessagesAndTheZoomStatus) {
  // Under automatic format detection the <b> tags could be taken for rich text and vanish from the
  // displayed path.
  const std::string named = "damaged sprite file /games/<b>bold</b>/Images/C032.spr (frame 8)";
  const exporter::PaletteColorTable colors = exporter::PaletteColors();
  ZoomWindow zoom(nullptr, colors);
  zoom.ShowWarnings({named});
  const auto* status = zoom.findChild<QLabel*>("ZoomStatus");
  EXPECT_EQ(status->text().toStdString(), named);
  // text() returns the string as set whatever the format, so equal text alone does not prove that
  // the tags are displayed; the format is checked as well.
  EXPECT_EQ(status->textFormat(), Qt::PlainText);

  // Starts as a value other than PlainText, so the last check fails if no message box ever
  // appears.
  Qt::TextFormat shownAs = Qt::AutoText;
  QString shown;
  // ShowMessage() waits for the box to be closed, so the timer that reads and closes it has to be
  // queued first.
  QTimer::singleShot(0, [&shownAs, &shown] {
    if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
      shownAs = box->textFormat();
      shown = box->text();
      box->accept();
    }
  });
  DialogUserDialogs dialogs;
  dialogs.ShowMessage(nullptr, {named, "Warning", base::MessageKind::kStop});
  EXPECT_EQ(shown.toStdString(), named);
  EXPECT_EQ(shownAs, Qt::PlainText);
}

TEST(WarningsWindowTest, EscapeClosesIt) {
  WarningsWindow warnings(nullptr);
  warnings.ShowWarnings(
      {"damaged sprite file C032.spr (frame 8): the Left hip is treated as missing"});
  warnings.show();
  warnings.activateWindow();
  // Key handling depends on focus, so the test waits until the window is active before it sends
  // Escape.
  ASSERT_TRUE(QTest::qWaitForWindowActive(&warnings));
  QTest::keyClick(warnings.focusWidget() ? warnings.focusWidget() : &warnings, Qt::Key_Escape);
  EXPECT_FALSE(warnings.isVisible());
}

TEST(ExportPathTest, AddsTheKindsExtensionOrRefusesAnother) {
  // A missing extension is added and a matching one keeps its case, so norn.PNG is unchanged. An
  // extension of another kind gives no path, and neither does a path that ends in a slash, since
  // it names no file.
  const std::tuple<ExportKind, const char*, std::optional<QString>> cases[] = {
      {ExportKind::kPicture, "/o/norn", "/o/norn.png"},
      {ExportKind::kPicture, "/o/norn.PNG", "/o/norn.PNG"},
      {ExportKind::kPoseAnimation, "/o/walk", "/o/walk.gif"},
      {ExportKind::kHeadAnimation, "/o/walk.gif", "/o/walk.gif"},
      {ExportKind::kPoseSheet, "/o/sheet.gif", std::nullopt},
      {ExportKind::kPoseAnimation, "/o/walk.png", std::nullopt},
      {ExportKind::kPicture, "/o/", std::nullopt},
  };
  for (const auto& [kind, path, expected] : cases) {
    EXPECT_EQ(ExportPathOf({kind, 1, 0, 100, QString::fromLatin1(path)}), expected) << path;
  }
}

TEST(SaveFileDialogTest, WithPngOffersThreeFiltersAndTheChosenFiltersExtension) {
  testsupport::TempFolder temp;
  SaveFileDialog dialog(nullptr, QString::fromStdString(temp.path().string()),
                        SaveFileDialog::Filters::kWithPng);
  EXPECT_EQ(dialog.nameFilters(), (QStringList{"Windows Bitmap (*.BMP)", "Creatures Sprite (*.SPR)",
                                               "PNG Image (*.PNG)"}));
  EXPECT_EQ(dialog.SelectedFilter(), exporter::PictureFormat::kBmp);
  EXPECT_EQ(dialog.defaultSuffix(), "bmp");
  // The positions run backwards so that the first pick already differs from the initial BMP filter
  // and each step is a real change.
  const std::pair<int, exporter::PictureFormat> filters[] = {{2, exporter::PictureFormat::kPng},
                                                             {1, exporter::PictureFormat::kSpr},
                                                             {0, exporter::PictureFormat::kBmp}};
  for (const auto& [position, filter] : filters) {
    dialog.selectNameFilter(dialog.nameFilters()[position]);
    // Emitted by hand to imitate a user's pick in the filter list, which selectNameFilter() alone
    // does not report.
    emit dialog.filterSelected(dialog.nameFilters()[position]);
    EXPECT_EQ(dialog.SelectedFilter(), filter);
  }
  // The loop ends on BMP, so PNG is picked once more to check that the default suffix follows the
  // filter.
  dialog.selectNameFilter(dialog.nameFilters()[2]);
  emit dialog.filterSelected(dialog.nameFilters()[2]);
  EXPECT_EQ(dialog.defaultSuffix(), "png");
}

}  // namespace
}  // namespace limbrig::app
