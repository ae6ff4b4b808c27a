/*
 * Gathers what a game folder holds by listing its folders for names and then checking those names
 * with the file lookup. TakeInventoryOfNames does the scan: it checks the game path, then collects
 * breeds, creature monikers and exported creatures into one Inventory, whose warnings list the
 * steps share. TakeInventory runs that scan and then reads the files of each moniker through
 * ReadInventoryCreature, which a caller can also use alone to go creature by creature. A breed's
 * completeness is not stored but worked out from its part table, so the parts must be filled and
 * damage marked before it is asked for.
 */
#include "create/inventory.h"

#include <algorithm>
#include <map>
#include <set>
#include <system_error>

#include "base/path_text.h"
#include "base/system_error.h"
#include "create/breed_check.h"
#include "create/create.h"
#include "create/exported_load.h"
#include "create/file_names.h"
#include "create/loader.h"
#include "create/part_files.h"
#include "figure/kinds.h"
#include "formats/exported_creature.h"
#include "formats/genome.h"
#include "gamefolder/byte_source.h"
#include "gamefolder/folder_index.h"
#include "gamefolder/folder_listing.h"

namespace limbrig::create {

namespace fs = std::filesystem;

namespace {

// Whether a Create takes `text` as a moniker, by the Create's own check.
bool IsMoniker(const std::string& text) {
  CreateRequest request;
  request.breedOrMoniker = text;
  std::string prepared;
  // The request field takes a breed code as well as a moniker, and a breed code has three
  // characters, so passing the check is not enough: the prepared text must also be four long.
  return !CheckBreedOrMoniker(request, prepared) && prepared.size() == 4;
}

// A creature's file name: a moniker of four ASCII letters or digits, then `extension`. Returns
// the moniker as the file spells it.
std::optional<std::string> ParseCreatureFileName(const std::string& name,
                                                 std::string_view upperExtension) {
  // The length must match exactly, so with ".SPR" only names of eight characters get through:
  // "Bess.spr" gives "Bess", while "Bessy.spr" fails. Only the name is upper-cased here, so the
  // extension must be passed in capitals already.
  if (name.size() != 4 + upperExtension.size() ||
      !gamefolder::UpperName(name).ends_with(upperExtension)) {
    return std::nullopt;
  }
  std::string moniker = name.substr(0, 4);
  if (!IsMoniker(moniker)) return std::nullopt;
  return moniker;
}

// Fills the part table from the attachment and sprite file sets, each asked separately, so a part
// can have its own sprite file and still borrow its attachment file from another code.
InventoryBreed BreedOf(const std::string& code, const figure::BreedCode& parsed,
                       const PartFileSet& attach, const PartFileSet& sprites) {
  InventoryBreed breed;
  breed.code = code;
  breed.female = parsed.female;
  breed.species = parsed.species;
  breed.age = parsed.age;
  breed.breed = parsed.breed;
  // Parents come before their children in the order body, then part numbers.
  for (int part : {2, 1, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}) {
    InventoryPart& entry = breed.parts[part];
    entry.attach = attach.FileOf(part, code);
    entry.sprite = sprites.FileOf(part, code);
    const int parent = figure::ParentPartOf(part);
    // A file found by fallback counts as much as the code's own. The parent's flag is read from
    // this same table, so it must have been set by an earlier turn of the loop; one undrawn part
    // thus leaves everything below it undrawn, even parts with both files. Parent 0 means the part
    // hangs on nothing.
    entry.drawn =
        entry.attach.used && entry.sprite.used && (parent == 0 || breed.parts[parent].drawn);
  }
  return breed;
}

// Marks the files in which the breed check found an error.
void MarkDamage(InventoryBreed& breed, const std::vector<BreedProblem>& problems) {
  for (const BreedProblem& problem : problems) {
    // Milder problems never mark a file, so they cannot turn a breed into a damaged one. A problem
    // with part 0 belongs to no single part, and a mark in slot 0 would go unseen because the
    // counting methods start at slot 1.
    if (problem.severity() != Severity::kError || problem.part == 0) continue;
    InventoryPart& part = breed.parts[problem.part];
    (problem.fileKind == BreedFileKind::kSprite ? part.sprite : part.attach).damaged = true;
  }
}

// The monikers of the creature files among the folders' names, each once whatever its letter
// case, in order of their upper-cased forms, the first spelling kept.
std::vector<std::string> CreatureMonikers(const std::vector<std::string>& imageNames,
                                          const std::vector<std::string>& genomeNames) {
  // The upper-cased form serves for sorting and comparing only; the spelling beside it is what the
  // caller gets.
  std::vector<std::pair<std::string, std::string>> found;  // upper-cased, as spelt
  for (const std::string& name : imageNames) {
    // A part sprite file's name is never taken for a creature's: "A032.spr" is the head of 032.
    if (ParsePartFileName(gamefolder::UpperName(name), ".SPR")) continue;
    if (std::optional<std::string> moniker = ParseCreatureFileName(name, ".SPR")) {
      // std::move is only a cast, and the string is emptied inside emplace_back, after UpperName
      // has read it; the order in which the arguments are evaluated does not matter.
      found.emplace_back(gamefolder::UpperName(*moniker), std::move(*moniker));
    }
  }
  for (const std::string& name : genomeNames) {
    if (std::optional<std::string> moniker = ParseCreatureFileName(name, ".GEN")) {
      found.emplace_back(gamefolder::UpperName(*moniker), std::move(*moniker));
    }
  }
  // The sort must be stable for the first spelling to survive. Sprite names were added before
  // genome names, so "Bess.spr" with "BESS.gen" yields "Bess".
  std::stable_sort(found.begin(), found.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  // std::unique compares neighbours only, so it relies on the sort above having brought equal
  // monikers together.
  found.erase(std::unique(found.begin(), found.end(),
                          [](const auto& a, const auto& b) { return a.first == b.first; }),
              found.end());
  std::vector<std::string> monikers;
  monikers.reserve(found.size());
  for (auto& [upper, moniker] : found) monikers.push_back(std::move(moniker));
  return monikers;
}

// Reads one exported creature's file for the list.
InventoryExport ExportOf(const fs::path& path, std::string name) {
  InventoryExport entry;
  entry.path = path;
  entry.name = std::move(name);
  gamefolder::FileSource source(path);
  formats::ExportedCreatureReading reading;
  if (source.IsOpen()) reading = formats::ReadExportedCreature(source);
  // Checked after the reading, so a file that does not open and one that fails partway are both
  // reported as a system error, ahead of whatever the reader says about the contents.
  if (source.Error()) {
    entry.error = "cannot be read (" + base::SystemErrorText(source.Error()) + ")";
    return entry;
  }
  if (!reading.creature) {
    entry.error = std::move(reading.error);
    return entry;
  }
  const ExportedLook look = LookOf(*reading.creature);
  entry.moniker = reading.creature->moniker;
  entry.female = look.female;
  entry.species = look.species;
  entry.age = look.age;
  const formats::RegionCodes codes = formats::ReadRegionBreeds(reading.creature->genome, "");
  // Slot 0 is unused and stays a zero character. A region for which the genome gives no code is
  // listed as the digit '0', not left blank.
  for (std::size_t region = 1; region < codes.size(); ++region) {
    entry.regionBreeds[region] = codes[region].empty() ? '0' : codes[region][0];
  }
  return entry;
}

// Every ".exp" file in `game` and the folders below it, to kExportSearchDepth levels.
void AddExports(Inventory& inventory, const fs::path& game) {
  struct Folder {
    fs::path path;
    std::string name;  // "" for the game folder itself
    int depth;
  };
  // The folders still to be listed form a stack, so the search needs no recursion, and folders
  // found last are listed first.
  std::vector<Folder> pending = {{game, "", 0}};
  int listed = 0;
  // The limit counts folders listed, the game folder included. When it is reached the search ends
  // without a warning, and exports found so far are kept.
  while (!pending.empty() && listed < kExportSearchFolders) {
    // Taken out by value because the callback below pushes onto `pending`, which may move its
    // elements and would leave a reference dangling.
    const Folder folder = std::move(pending.back());
    pending.pop_back();
    ++listed;
    const std::error_code error = gamefolder::ListFolder(
        folder.path, [&](std::string_view entry, gamefolder::EntryKind kind) {
          const std::string name =
              folder.name.empty() ? std::string(entry) : folder.name + "/" + std::string(entry);
          const fs::path path = folder.path / base::PathFromUtf8(entry);
          // The game folder has depth 0. A folder at depth 5 still queues its subfolders as depth
          // 6; those are listed, but their own subfolders are not queued.
          if (kind == gamefolder::EntryKind::kFolder && folder.depth < kExportSearchDepth) {
            pending.push_back({path, name, folder.depth + 1});
          } else if ((kind == gamefolder::EntryKind::kFile ||
                      kind == gamefolder::EntryKind::kUnknown) &&
                     NamesExportedCreature(entry)) {
            inventory.exports.push_back(ExportOf(path, name));
          }
        });
    const std::optional<std::string> warning = gamefolder::CannotListWarning(folder.path, error);
    // The breeds' and creatures' folders have told of theirs already.
    if (warning && std::find(inventory.warnings.begin(), inventory.warnings.end(), *warning) ==
                       inventory.warnings.end()) {
      inventory.warnings.push_back(*warning);
    }
  }
  // The stack gives no useful order, so the list is sorted by the whole relative name. The
  // comparison minds letter case: "Z.exp" comes before "a.exp".
  std::sort(inventory.exports.begin(), inventory.exports.end(),
            [](const InventoryExport& a, const InventoryExport& b) { return a.name < b.name; });
}

}  // namespace

// Slot 0 of the table stands for no part, so the count starts at slot 1; DrawnParts and Damaged
// skip it likewise.
int InventoryBreed::OwnParts() const {
  return static_cast<int>(std::count_if(parts.values.begin() + 1, parts.values.end(),
                                        [](const InventoryPart& p) { return p.Own(); }));
}

int InventoryBreed::DrawnParts() const {
  return static_cast<int>(std::count_if(parts.values.begin() + 1, parts.values.end(),
                                        [](const InventoryPart& p) { return p.drawn; }));
}

bool InventoryBreed::Damaged() const {
  return std::any_of(parts.values.begin() + 1, parts.values.end(),
                     [](const InventoryPart& p) { return p.attach.damaged || p.sprite.damaged; });
}

// The order of the tests decides the answer. Damage comes first, so a breed with all 12 parts of
// its own and one faulty file is damaged, not complete. With 11 parts of its own and the twelfth
// drawn from another code's files, the second test fails and the third gives complete with
// fallback.
Completeness InventoryBreed::completeness() const {
  if (Damaged()) return Completeness::kDamaged;
  if (OwnParts() == figure::kPartCount) return Completeness::kComplete;
  if (DrawnParts() == figure::kPartCount) return Completeness::kCompleteWithFallback;
  return Completeness::kIncomplete;
}

std::optional<InventoryCreature> ReadInventoryCreature(gamefolder::GameFiles& files,
                                                       std::string_view gamePath,
                                                       const std::string& moniker,
                                                       std::vector<std::string>& warnings) {
  InventoryCreature creature;
  creature.moniker = moniker;
  creature.sprites =
      files.Find(CreatureSpriteFileName(gamePath, moniker), gamefolder::Want::kRegularFile);
  creature.genome = files.Find(GenomeFileName(gamePath, moniker), gamefolder::Want::kRegularFile);
  // The names may have been listed some time before, so both files can be gone by now; the caller
  // then leaves the creature out.
  if (!creature.sprites && !creature.genome) return std::nullopt;
  // Without a genome the array keeps its zero characters, which tells "no genome" apart from a
  // genome that gives breed '0'.
  if (creature.genome) {
    std::error_code unreadable;  // an unreadable genome lists every region as breed 0
    bool cut = false;
    const formats::RegionCodes codes =
        formats::ReadGenomeFile(*creature.genome, "", unreadable, &cut);
    if (cut) warnings.push_back(GenomeReadOnlyItsStart(*creature.genome));
    for (std::size_t region = 1; region < codes.size(); ++region) {
      creature.regionBreeds[region] = codes[region].empty() ? '0' : codes[region][0];
    }
  }
  return creature;
}

Inventory TakeInventory(gamefolder::GameFiles& files, std::string_view gamePath) {
  // Opened before the names are taken and held until the return, so that the creature reads fall
  // within the same pass as the scan.
  const gamefolder::GameFiles::Pass pass(files);
  Inventory inventory = TakeInventoryOfNames(files, gamePath);
  // When the game path is wrong the moniker list is empty, so the loop does nothing and the
  // message is returned as it is.
  for (const std::string& moniker : inventory.creatureMonikers) {
    if (std::optional<InventoryCreature> creature =
            ReadInventoryCreature(files, gamePath, moniker, inventory.warnings)) {
      inventory.creatures.push_back(std::move(*creature));
    }
  }
  return inventory;
}

Inventory TakeInventoryOfNames(gamefolder::GameFiles& files, std::string_view gamePath) {
  // One view of the game's folders for all of the inventory's lookups.
  const gamefolder::GameFiles::Pass pass(files);
  Inventory inventory;
  // CheckGamePath writes the body data folder's name into a model. Only that one field is wanted,
  // so a throwaway model takes it.
  figure::FigureModel scratch;
  inventory.message = CheckGamePath(scratch, files, gamePath);
  if (inventory.message) return inventory;
  inventory.bodyDataDir = scratch.BodyDataDir;
  inventory.bodyDataFolder =
      files.Find(std::string(gamePath) + inventory.bodyDataDir, gamefolder::Want::kFolder);
  inventory.warnings = GameFolderWarnings(files, gamePath, inventory.bodyDataDir);

  const std::string game(gamePath);
  const PartFiles found = ListPartFiles(files, gamePath, inventory.bodyDataDir, inventory.warnings);
  const std::vector<std::string> genomeNames =
      FileNamesIn(files.Find(game + "\\Genetics", gamefolder::Want::kAnything), inventory.warnings);

  // The union of both sets: a code with only an attachment or only a sprite file is still listed,
  // each code comes once, and the set's order gives the breeds their order.
  std::set<std::string> codes = found.attach.Codes();
  codes.merge(found.sprites.Codes());
  for (const std::string& code : codes) {
    // Files of codes a Create cannot form count only where the fallback search takes them.
    if (const std::optional<figure::BreedCode> parsed = figure::BreedCode::Parse(code)) {
      InventoryBreed breed = BreedOf(code, *parsed, found.attach, found.sprites);
      MarkDamage(breed, CheckBreedFiles(files, gamePath, inventory.bodyDataDir, code));
      inventory.breeds.push_back(std::move(breed));
    }
  }
  inventory.creatureMonikers = CreatureMonikers(found.imageNames, genomeNames);
  // Only the monikers with a file of their own count, as the lookup finds them.
  std::erase_if(inventory.creatureMonikers, [&](const std::string& moniker) {
    // These are the same two lookups that ReadInventoryCreature makes, so a moniker kept here is
    // one that it can return, unless the files vanish in between.
    return !files.Find(CreatureSpriteFileName(gamePath, moniker), gamefolder::Want::kRegularFile) &&
           !files.Find(GenomeFileName(gamePath, moniker), gamefolder::Want::kRegularFile);
  });
  if (const std::optional<fs::path> folder = files.Find(game, gamefolder::Want::kAnything)) {
    AddExports(inventory, *folder);
  }
  // Collected last, so that warnings raised by the lookups above are included; those already in
  // the list are dropped.
  for (std::string& warning : files.TakeWarnings()) {
    if (std::find(inventory.warnings.begin(), inventory.warnings.end(), warning) ==
        inventory.warnings.end()) {
      inventory.warnings.push_back(std::move(warning));
    }
  }
  return inventory;
}

std::string_view CompletenessName(Completeness completeness) {
  switch (completeness) {
    case Completeness::kComplete:
      return "complete";
    case Completeness::kCompleteWithFallback:
      return "complete with fallback";
    case Completeness::kIncomplete:
      return "incomplete";
    case Completeness::kDamaged:
      return "damaged";
  }
  return "";
}

}  // namespace limbrig::create
