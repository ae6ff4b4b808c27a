#pragma once

#include <filesystem>
#include <optional>

namespace limbrig::base {

// Where the installed sample game lies relative to the folder of the installed programs:
// ../share/limbrig/sample-game with the usual install folders, so that a program in PREFIX/bin
// finds PREFIX/share/limbrig/sample-game.
std::filesystem::path InstalledSampleGame();

// Finds the sample game that comes with Limbrig, for the program whose executable is
// `executable`. The folders tried, in this order, relative to the executable's folder:
//   - InstalledSampleGame(): the installed game;
//   - sample-game: the folder the Windows build ships beside limbrig.exe;
//   - ../sample-game: a build tree, where the programs sit one folder below the game that the
//     build draws.
// Returns the first of them that is a folder holding the game's Images folder, as an absolute
// path, or nothing.
std::optional<std::filesystem::path> FindSampleGame(const std::filesystem::path& executable);

// The path of the running program's own executable, symbolic links resolved; nothing where
// the system does not say.
std::optional<std::filesystem::path> RunningExecutable();

// The sample game of the running program: FindSampleGame(RunningExecutable()).
std::optional<std::filesystem::path> FindOwnSampleGame();

}  // namespace limbrig::base
