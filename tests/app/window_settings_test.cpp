// What the window remembers, without a window: the recent game folders and the settings file.

#include "app/window_settings.h"

#include <gtest/gtest.h>

#include <QSettings>

#include "app/recent_folders.h"
#include "tests/support/game_folder_writer.h"

namespace limbrig::app {
namespace {

// Feeds folders to one RecentFolders object step by step, so each expected list depends on the
// steps before it. The settings test first reads an INI path that nothing has written, then writes
// a filled WindowSettings and reads it back through a new QSettings on the same path. The values
// go through the file's text form, so the comparison covers both the writing and the reading
// function.
TEST(RecentFoldersTest, KeepsEachFolderOnceNewestFirstAndAtMostEight) {
  struct Step {
    QString folder;
    bool changed;
    QStringList after;
  };
  const QString a = QStringLiteral("C:\\A"), b = QStringLiteral("C:\\B");
  // Folders are told apart by their exact text: `c:\a` after `C:\A` is a third entry, not a move
  // to the front.
  const Step steps[] = {
      {a, true, {a}},
      {a, false, {a}},                        // first already
      {b, true, {b, a}},                      // newest first
      {a, true, {a, b}},                      // an older one moves up, once
      {QStringLiteral("  "), false, {a, b}},  // a blank Game Path is not a folder
      {QStringLiteral("c:\\a"), true, {QStringLiteral("c:\\a"), a, b}},  // as typed
  };
  RecentFolders recent;
  for (const Step& step : steps) {
    EXPECT_EQ(recent.Remember(step.folder), step.changed) << step.folder.toStdString();
    EXPECT_EQ(recent.Folders(), step.after) << step.folder.toStdString();
  }
  // Ten new folders push out the older ones: 9 down to 2 fill the eight places, while 0, 1 and the
  // three folders from the steps drop off the end.
  for (int i = 0; i < 10; ++i) recent.Remember(QString::number(i));
  ASSERT_EQ(recent.Folders().size(), RecentFolders::kMaxCount);
  EXPECT_EQ(recent.Folders().first(), "9");
  EXPECT_EQ(recent.Folders().last(), "2");

  QStringList many;
  for (int i = 0; i < 12; ++i) many << QString::number(i);
  // Restore replaces the list and keeps the given order, so of 0 to 11 the first eight, 0 to 7,
  // remain.
  recent.Restore(many);
  EXPECT_EQ(recent.Folders(), many.mid(0, RecentFolders::kMaxCount));
}

TEST(WindowSettingsTest, WhatIsWrittenReadsBackAndWhatWasNeverWrittenStaysUnset) {
  const testsupport::TempFolder temp;
  const QString file = QString::fromStdString((temp.path() / "limbrig.ini").string());
  {
    const QSettings empty(file, QSettings::IniFormat);
    const WindowSettings none = ReadWindowSettings(empty);
    EXPECT_FALSE(none.gamePath || none.female || none.species || none.age || none.updateImage ||
                 none.zoom || none.jointEditor);
    EXPECT_TRUE(none.saveFolder.isEmpty() && none.recentFolders.isEmpty());
  }
  WindowSettings written;
  written.gamePath = QStringLiteral("C:\\Games\\Creatures");
  written.female = true;
  written.species = 1;
  written.age = 6;
  written.updateImage = false;
  written.saveFolder = QStringLiteral("/saves");
  written.exportFolder = QStringLiteral("/exports");
  written.recentFolders = {QStringLiteral("/one"), QStringLiteral("/two")};
  // The length is passed with the bytes, which are control characters: the INI file must bring
  // back binary geometry unchanged.
  written.zoom = WindowSettings::Zoom{QByteArray("\x01\x02", 2), 6, true};
  written.jointEditor = WindowSettings::JointEditor{QByteArray("\x03\x04", 2), 12};
  {
    // QSettings writes pending changes when it is destroyed, so the block ends before the file is
    // read again.
    QSettings settings(file, QSettings::IniFormat);
    WriteWindowSettings(written, settings);
  }
  const QSettings settings(file, QSettings::IniFormat);
  const WindowSettings read = ReadWindowSettings(settings);
  EXPECT_EQ(read.gamePath, written.gamePath);
  EXPECT_EQ(read.female, written.female);
  EXPECT_EQ(read.species, written.species);
  EXPECT_EQ(read.age, written.age);
  EXPECT_EQ(read.updateImage, written.updateImage);
  EXPECT_EQ(read.saveFolder, written.saveFolder);
  EXPECT_EQ(read.exportFolder, written.exportFolder);
  EXPECT_EQ(read.recentFolders, written.recentFolders);
  // The lines below dereference the optional, so an unset zoom has to end the test here.
  ASSERT_TRUE(read.zoom);
  EXPECT_EQ(read.zoom->geometry, written.zoom->geometry);
  EXPECT_EQ(read.zoom->scale, 6);
  EXPECT_TRUE(read.zoom->open);
  ASSERT_TRUE(read.jointEditor);
  EXPECT_EQ(read.jointEditor->geometry, written.jointEditor->geometry);
  EXPECT_EQ(read.jointEditor->scale, 12);
}

}  // namespace
}  // namespace limbrig::app
