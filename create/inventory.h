#pragma once

#include <array>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/message.h"
#include "figure/model.h"
#include "gamefolder/game_files.h"

namespace limbrig::create {

// One kind of file (attachment or sprite) of one part of one breed code: whether the code has
// a file of its own, and which candidate code the fallback search of a Create would take.
struct InventoryFile {
  bool own = false;
  std::optional<std::string> used;  // the code whose file a Create reads; none: nothing found
  bool damaged = false;  // the code's own file has a fault that the breed check calls an error
};

// What a breed code offers one part.
struct InventoryPart {
  InventoryFile attach;
  InventoryFile sprite;
  // A Create of this breed draws the part: its attachment and sprite files are found and so are
  // those of every part above it in its chain. (The lines inside the files are not read.)
  bool drawn = false;
  bool Own() const { return attach.own && sprite.own; }
};

// How much of a breed the game folder holds.
enum class Completeness {
  kComplete,              // every part has its own attachment and sprite file
  kCompleteWithFallback,  // every part is drawn, some from files of other codes
  kIncomplete,            // some parts are not drawn at all
  kDamaged,               // a file of the breed's own is damaged (the breed check finds errors)
};

// A breed code that the window or the renderer can ask for, with at least one file of its own.
struct InventoryBreed {
  std::string code;  // three characters: sex and species, age, breed
  bool female = false;
  int species = 0;  // 0 to 3
  int age = 0;      // one of figure::kAges
  int breed = 0;    // 0 to 9
  figure::PartTable<InventoryPart> parts{};

  int OwnParts() const;    // parts with both files of their own
  int DrawnParts() const;  // parts a Create draws
  bool Damaged() const;    // a file of its own is damaged
  Completeness completeness() const;
};

// A creature with its own files: the moniker has a sprite file, a genome, or both.
struct InventoryCreature {
  std::string moniker;  // as its file names spell it
  std::optional<std::filesystem::path> sprites;
  std::optional<std::filesystem::path> genome;
  // The breed digit of each body region (1 head, 2 body, 3 arms, 4 legs; index 0 unused) that
  // the genome gives, as a Create reads it; empty without a genome.
  std::array<char, 5> regionBreeds{};
};

// An exported creature's file found in the game folder or a folder below it.
struct InventoryExport {
  std::filesystem::path path;  // on the host
  std::string name;            // from the game folder on, "/" between folders: "Exports/Bess.exp"
  // Without a creature, why the file is not one ("it ends inside the genome ...").
  std::string error;
  std::string moniker;
  bool female = false;
  int species = 0;
  int age = 0;                         // one of figure::kAges
  std::array<char, 5> regionBreeds{};  // 1 head, 2 body, 3 arms, 4 legs, as its genome gives them
};

// How deep below the game folder the inventory looks for exported creatures, and how many
// folders it lists at most: a game folder holds a few levels of folders, and a link back up
// or a huge tree never holds the inventory up.
inline constexpr int kExportSearchDepth = 6;
inline constexpr int kExportSearchFolders = 4096;

struct Inventory {
  std::optional<base::Message> message;  // the game folder is wrong: nothing else is set
  std::string bodyDataDir;               // "\Bodyda~1" or "\Bodydata"
  // The folder on the host that bodyDataDir leads to; nothing when there is none.
  std::optional<std::filesystem::path> bodyDataFolder;
  std::vector<InventoryBreed> breeds;        // in order of their codes
  std::vector<InventoryCreature> creatures;  // in order of their monikers, letter case aside
  std::vector<InventoryExport> exports;      // in order of their names
  // The monikers of those creatures, in the same order; TakeInventoryOfNames gives these only.
  std::vector<std::string> creatureMonikers;
  // What the game folder lacks (GameFolderWarnings), folders that exist but could not be listed
  std::vector<std::string> warnings;
};

// Lists what the game folder `gamePath` (as typed into Game Path) holds, with the same file
// lookup as a Create: letter case ignored, short names and Wine drives resolved through `files`.
// Breed codes are those a Create can form (ages 0, 1, 2, 3 and 6; breeds 0 to 9); files of other
// codes count only where the fallback search would take them. Exported creatures (".exp") are
// looked for in the game folder and the folders below it; links to folders are not followed.
Inventory TakeInventory(gamefolder::GameFiles& files, std::string_view gamePath);

// The same inventory without the creatures' files and genomes: their monikers only, so that a
// long list can be written one creature at a time, each read by ReadInventoryCreature, in memory
// that does not grow with the creatures.
Inventory TakeInventoryOfNames(gamefolder::GameFiles& files, std::string_view gamePath);

// The creature `moniker` of an inventory's names, with its files and the breeds its genome
// gives; nothing when it has no file of its own (any more). A genome longer than its reader's
// bound adds a warning.
std::optional<InventoryCreature> ReadInventoryCreature(gamefolder::GameFiles& files,
                                                       std::string_view gamePath,
                                                       const std::string& moniker,
                                                       std::vector<std::string>& warnings);

// "complete", "complete with fallback" or "incomplete".
std::string_view CompletenessName(Completeness completeness);

}  // namespace limbrig::create
