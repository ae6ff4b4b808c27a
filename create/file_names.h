#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/message.h"
#include "figure/model.h"
#include "gamefolder/game_files.h"

namespace limbrig::create {

// The full names of the game's files (P is the game path as typed, c a breed code, m a moniker).
std::string AttachFileName(std::string_view P, std::string_view bodyDataDir, int part,
                           std::string_view code);
std::string PartSpriteFileName(std::string_view P, int part, std::string_view code);
std::string CreatureSpriteFileName(std::string_view P, std::string_view moniker);
std::string GenomeFileName(std::string_view P, std::string_view moniker);

// Tests the game path and chooses the body-data folder. On success sets BodyDataDir and returns
// nothing; otherwise returns the message to show and changes nothing.
std::optional<base::Message> CheckGamePath(figure::FigureModel& model, gamefolder::GameFiles& files,
                                           std::string_view gamePath);

// What a game folder that CheckGamePath accepted lacks for any part to be found, as warnings:
// a file where the folder should be, or no body-data or Images folder in it. Empty for a game
// folder that holds both.
std::vector<std::string> GameFolderWarnings(gamefolder::GameFiles& files, std::string_view gamePath,
                                            std::string_view bodyDataDir);

// A candidate that was found: its breed code and where its file lies on the host.
struct BreedFile {
  std::string code;
  std::filesystem::path path;
};

// The body-data folder piece of a game folder: "\Bodyda~1" when that folder exists, else
// "\Bodydata".
std::string BodyDataDirOf(gamefolder::GameFiles& files, std::string_view gamePath);

// The first candidate code, from `requested` down through younger ages and lower breeds, for
// which `exists` holds. The search ends after the lowest candidate (age and breed both "0").
std::optional<std::string> FirstCandidate(std::string_view requested,
                                          const std::function<bool(const std::string&)>& exists);

// The first candidate code, from `requested` down through younger ages and lower breeds, whose
// file exists as an ordinary file. The search ends after the lowest candidate (age and breed
// both "0").
std::optional<BreedFile> FindBreedFile(
    const std::function<std::string(std::string_view code)>& nameOf, std::string_view requested,
    gamefolder::GameFiles& files);

// The attachment line that a part's pose uses; the head's closed-eye and head-only poses share
// the lines of their open-eyed twins.
int AttachLineIndex(int part, int pose);

// The frame of a part's pose in a creature's own sprite file.
int SpriteFrameOf(int part, int pose);

}  // namespace limbrig::create
