/*
 * Checks where a program looks for the sample game, given its own path, and that it can find that
 * path. Each layout is built as empty folders in a temporary folder, FindSampleGame is asked from
 * an executable path inside it, and the answer is compared with the folder expected. An Images
 * folder inside is what makes a candidate count as the game.
 */
#include "base/sample_game_location.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "tests/support/game_folder_writer.h"

namespace limbrig::base {
namespace {

namespace fs = std::filesystem;
using testsupport::TempFolder;

// The installed game as seen from PREFIX/bin, written out below the prefix folder `prefix`.
std::string InstalledUnder(const std::string& prefix) {
  // Normalising works on the text alone, so it can fold any ".." before the folder exists.
  return (fs::path(prefix) / "bin" / InstalledSampleGame()).lexically_normal().generic_string();
}

// All paths are relative to the temporary folder. The executable is never created, so the search
// must work from its path alone; an empty `found` means no game.
struct Layout {
  const char* name;
  std::vector<std::string> games;   // folders given an Images folder
  std::vector<std::string> others;  // folders without one
  std::string executable;
  std::optional<std::string> found;
};

TEST(FindSampleGame, FindsTheGameOfEachLayoutInItsOrder) {
  const std::vector<Layout> layouts{
      {"installed", {InstalledUnder("usr")}, {}, "usr/bin/limbrig", InstalledUnder("usr")},
      {"Windows folder", {"Limbrig/sample-game"}, {}, "Limbrig/limbrig.exe", "Limbrig/sample-game"},
      {"build tree", {"build/sample-game"}, {}, "build/cli/limbrig-render", "build/sample-game"},
      {"installed before the build tree's place",
       {InstalledUnder("opt"), "opt/sample-game"},
       {},
       "opt/bin/limbrig",
       InstalledUnder("opt")},
      {"beside the program before the build tree's place",
       {"b/app/sample-game", "b/sample-game"},
       {},
       "b/app/limbrig",
       "b/app/sample-game"},
      {"a folder without Images is no game", {}, {"b/sample-game"}, "b/cli/limbrig-render", {}},
      {"nothing there", {}, {}, "b/cli/limbrig-render", {}},
  };
  for (const Layout& layout : layouts) {
    SCOPED_TRACE(layout.name);
    // A new folder for each layout, so that one layout's game cannot answer for the next.
    TempFolder temp;
    for (const std::string& game : layout.games)
      fs::create_directories(temp.path() / game / "Images");
    for (const std::string& other : layout.others) fs::create_directories(temp.path() / other);

    const std::optional<fs::path> found = FindSampleGame(temp.path() / layout.executable);
    if (layout.found) {
      ASSERT_TRUE(found.has_value());
      // Paths compare as text, so the result must come back with its ".." already folded.
      EXPECT_EQ(*found, (temp.path() / *layout.found).lexically_normal());
    } else {
      EXPECT_FALSE(found.has_value()) << *found;
    }
  }
}

TEST(FindSampleGame, TakesAnExecutableRelativeToTheCurrentFolder) {
  TempFolder temp;
  fs::create_directories(temp.path() / "build/sample-game/Images");
  const fs::path before = fs::current_path();
  // The current folder belongs to the whole process. It is put back before the checks, because a
  // failed ASSERT_TRUE returns at once and would leave later tests in the wrong folder.
  fs::current_path(temp.path() / "build");
  const std::optional<fs::path> found = FindSampleGame("cli/limbrig-render");
  fs::current_path(before);
  ASSERT_TRUE(found.has_value());
  EXPECT_TRUE(found->is_absolute());
  // Compares the folders themselves, not their text: the system may report the current folder with
  // symbolic links resolved.
  EXPECT_TRUE(fs::equivalent(*found, temp.path() / "build/sample-game"));
}

TEST(RunningExecutable, IsThisTestProgram) {
  const std::optional<fs::path> self = RunningExecutable();
  ASSERT_TRUE(self.has_value());
  EXPECT_TRUE(self->is_absolute());
  EXPECT_TRUE(fs::is_regular_file(*self));
  // Must match the name the build gives this test program.
  EXPECT_EQ(self->filename(), "limbrig_core_tests");
}

}  // namespace
}  // namespace limbrig::base
