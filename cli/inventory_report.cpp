/*
 * Writes the inventory of a game folder, its breeds, creatures and exported creatures, as text for
 * a terminal or as an indented JSON document. Breeds and exports come complete in the inventory,
 * but creatures come only as monikers: each is read through the `read` callback and written before
 * the next one is read. The JSON document is therefore put together by hand from separately dumped
 * pieces, and Key and Nested give these the indentation they would have in one dump. The text form
 * shows disk names through TerminalText, while the JSON form replaces bytes that are not UTF-8.
 */
#include "cli/inventory_report.h"

#include <nlohmann/json.hpp>

#include "base/path_text.h"
#include "cli/terminal_text.h"
#include "figure/kinds.h"

namespace limbrig::cli {

namespace {

using create::InventoryBreed;
using create::InventoryCreature;
using create::InventoryFile;
using create::InventoryPart;
using Json = nlohmann::ordered_json;

// Regions count from 1, as in `regionBreeds`; the empty name fills index 0, and the loops over
// this table start at 1.
constexpr std::array<std::string_view, 5> kRegionNames = {"", "head", "body", "arms", "legs"};

std::string SexName(bool female) { return female ? "female" : "male"; }

// "Norn male Adult, breed 2"
std::string BreedTitle(const InventoryBreed& breed) {
  return std::string(figure::SpeciesName(breed.species)) + " " + SexName(breed.female) + " " +
         std::string(figure::AgeName(breed.age)) + ", breed " + std::to_string(breed.breed);
}

// "E040.att (fallback)", "E042.att" or "none".
std::string FileText(const InventoryFile& file, int part, std::string_view extension) {
  // The name is put together from letter, code and extension: part 5 with code "042" gives
  // "E042.att". A file can be both a fallback and damaged, and then carries both notes.
  if (!file.used) return "none";
  std::string text = figure::PartLetter(part) + *file.used + std::string(extension);
  if (!file.own) text += " (fallback)";
  if (file.damaged) text += " (damaged)";
  return text;
}

std::string BreedText(const InventoryBreed& breed) {
  std::string text = "  " + breed.code + "  " + BreedTitle(breed) + ": " +
                     std::string(create::CompletenessName(breed.completeness()));
  // The counts are given only for a breed that is not complete. The 12 in the text is typed out,
  // apart from figure::kPartCount.
  if (breed.completeness() != create::Completeness::kComplete) {
    text += ", " + std::to_string(breed.OwnParts()) + " of 12 parts with files of their own, " +
            std::to_string(breed.DrawnParts()) + " drawn";
  }
  text += '\n';
  for (int part = 1; part <= figure::kPartCount; ++part) {
    const InventoryPart& entry = breed.parts[part];
    // Only parts with something to tell are listed: a file that is not the breed's own, a damaged
    // one, or a part that is not drawn. The test looks at the part alone and does not ask how
    // complete the breed is.
    if (entry.Own() && entry.drawn && !entry.attach.damaged && !entry.sprite.damaged) continue;
    text += "       " + std::string(figure::PartName(part)) + ": attachment " +
            FileText(entry.attach, part, ".att") + ", sprite " +
            FileText(entry.sprite, part, ".spr") + (entry.drawn ? "" : "; not drawn") + '\n';
  }
  return text;
}

std::string FileNameOf(const std::optional<std::filesystem::path>& file) {
  // The text gives the bare file name; the whole path is in the JSON form, through PathJson.
  return file ? TerminalText(base::Utf8FromPath(file->filename())) : "none";
}

std::string CreatureText(const InventoryCreature& creature) {
  std::string text = "  " + TerminalText(creature.moniker) + "  sprites " +
                     FileNameOf(creature.sprites) + ", genome " + FileNameOf(creature.genome);
  // The breeds come from the genome, so without one they are left out here and are null in
  // CreatureJson.
  if (creature.genome) {
    text += ", breeds";
    for (std::size_t region = 1; region < kRegionNames.size(); ++region) {
      text += std::string(region == 1 ? " " : ", ") + std::string(kRegionNames[region]) + " " +
              creature.regionBreeds[region];
    }
  }
  return text + '\n';
}

// "  Exports/Bess.exp  BES2, female Grendel, adult, breeds head 1, body 0, arms 1, legs 2"
std::string ExportText(const create::InventoryExport& entry) {
  std::string text = "  " + TerminalText(entry.name) + "  ";
  // An export that could not be read has only its name and the error to show; the other fields are
  // not looked at.
  if (!entry.error.empty())
    return text + "not an exported creature: " + TerminalText(entry.error) + '\n';
  text += TerminalText(entry.moniker) + ", " + SexName(entry.female) + " " +
          std::string(figure::SpeciesName(entry.species)) + ", " +
          figure::AgeWord({entry.age, figure::AgeName(entry.age)}) + ", breeds";
  for (std::size_t region = 1; region < kRegionNames.size(); ++region) {
    text += std::string(region == 1 ? " " : ", ") + std::string(kRegionNames[region]) + " " +
            entry.regionBreeds[region];
  }
  return text + '\n';
}

// A failed export gives an object with just "file", "name" and "error". One that was read has the
// same three, with "error" null, and then the rest, so a reader can test "error" first.
Json ExportJson(const create::InventoryExport& entry) {
  if (!entry.error.empty()) {
    return {{"file", base::Utf8FromPath(entry.path.lexically_normal())},
            {"name", entry.name},
            {"error", entry.error}};
  }
  Json breeds = Json::object();
  for (std::size_t region = 1; region < kRegionNames.size(); ++region) {
    // The breed is kept as a digit character, which the text form appends as it is; taking '0'
    // away makes it a number, so '2' becomes 2.
    breeds[std::string(kRegionNames[region])] = entry.regionBreeds[region] - '0';
  }
  return {{"file", base::Utf8FromPath(entry.path.lexically_normal())},
          {"name", entry.name},
          {"error", nullptr},
          {"moniker", entry.moniker},
          {"sex", SexName(entry.female)},
          {"species", entry.species},
          {"speciesName", figure::SpeciesName(entry.species)},
          {"age", entry.age},
          {"ageName", figure::AgeName(entry.age)},
          {"breeds", std::move(breeds)}};
}

Json FileJson(const InventoryFile& file) {
  // "code" is null when no file was used, the case the text form calls "none".
  return {{"own", file.own},
          {"code", file.used ? Json(*file.used) : Json(nullptr)},
          {"damaged", file.damaged}};
}

Json PathJson(const std::optional<std::filesystem::path>& file) {
  // The bare nullptr is wrapped because both arms of the conditional must have the same type.
  return file ? Json(base::Utf8FromPath(file->lexically_normal())) : Json(nullptr);
}

Json BreedJson(const InventoryBreed& breed) {
  Json parts = Json::array();
  // All parts are listed here, also the ones in order, which BreedText leaves out.
  for (int part = 1; part <= figure::kPartCount; ++part) {
    const InventoryPart& entry = breed.parts[part];
    parts.push_back({{"part", part},
                     {"name", figure::PartName(part)},
                     {"attachment", FileJson(entry.attach)},
                     {"sprite", FileJson(entry.sprite)},
                     {"drawn", entry.drawn}});
  }
  return {{"code", breed.code},
          {"species", breed.species},
          {"speciesName", figure::SpeciesName(breed.species)},
          {"sex", SexName(breed.female)},
          {"age", breed.age},
          {"ageName", figure::AgeName(breed.age)},
          {"breed", breed.breed},
          {"completeness", create::CompletenessName(breed.completeness())},
          {"ownParts", breed.OwnParts()},
          {"drawnParts", breed.DrawnParts()},
          {"parts", std::move(parts)}};
}

Json CreatureJson(const InventoryCreature& creature) {
  // Stays null without a genome, so that unknown breeds differ from an empty object.
  Json breeds = nullptr;
  if (creature.genome) {
    breeds = Json::object();
    for (std::size_t region = 1; region < kRegionNames.size(); ++region) {
      breeds[std::string(kRegionNames[region])] = creature.regionBreeds[region] - '0';
    }
  }
  return {{"moniker", creature.moniker},
          {"sprites", PathJson(creature.sprites)},
          {"genome", PathJson(creature.genome)},
          {"breeds", std::move(breeds)}};
}

}  // namespace

void WriteInventoryText(std::ostream& out, const create::Inventory& inventory,
                        std::string_view gamePath, const ReadCreature& read) {
  // The text is for a terminal, so names from disk show their control bytes visibly.
  out << "Game folder: " << TerminalText(gamePath)
      << "\nBody data: " << TerminalText(inventory.bodyDataDir) << " ("
      << (inventory.bodyDataFolder
              ? TerminalText(base::Utf8FromPath(inventory.bodyDataFolder->lexically_normal()))
              : std::string("no such folder"))
      << ")\n\nBreeds: " << inventory.breeds.size() << '\n';
  for (const InventoryBreed& breed : inventory.breeds) out << BreedText(breed);
  // This counts the monikers before any creature is read. One for which `read` returns nothing is
  // skipped below, so fewer entries than this number may follow.
  out << "\nCreatures: " << inventory.creatureMonikers.size() << '\n';
  for (const std::string& moniker : inventory.creatureMonikers) {
    if (const std::optional<InventoryCreature> creature = read(moniker)) {
      out << CreatureText(*creature);
    }
  }
  out << "\nExported creatures: " << inventory.exports.size() << '\n';
  for (const create::InventoryExport& entry : inventory.exports) out << ExportText(entry);
}

namespace {

// Names on disk need not be UTF-8: replace what is not rather than fail.
std::string Dumped(const Json& value) {
  return value.dump(2, ' ', false, Json::error_handler_t::replace);
}

// `value` as it stands `depth` levels deep in an indented document.
std::string Nested(const Json& value, int depth) {
  std::string text = Dumped(value);
  const std::string indent(static_cast<std::size_t>(2 * depth), ' ');
  // Line breaks inside strings are escaped in the dump, so each '\n' found here belongs to the
  // layout. The first line gets no indent, as it follows a key or blanks already written. At depth
  // 2 each later line moves by 4, so a member at column 2 ends up at column 6.
  for (std::size_t at = text.find('\n'); at != std::string::npos; at = text.find('\n', at + 1)) {
    text.insert(at + 1, indent);
  }
  return text;
}

// The two blanks are the indent of the top level, so this suits only the keys of the outermost
// object. Dumping the key adds its quotes.
std::string Key(std::string_view key) { return "  " + Dumped(Json(key)) + ": "; }

}  // namespace

void WriteInventoryJson(std::ostream& out, const create::Inventory& inventory,
                        std::string_view gamePath, const ReadCreature& read,
                        const std::vector<std::string>& warnings) {
  // Breeds and exports are in memory already and are dumped as whole arrays; the exports are
  // written only after the creatures.
  Json breeds = Json::array();
  for (const InventoryBreed& breed : inventory.breeds) breeds.push_back(BreedJson(breed));
  Json exports = Json::array();
  for (const create::InventoryExport& entry : inventory.exports) {
    exports.push_back(ExportJson(entry));
  }
  // One document, written as the creatures are read: each creature's object is made and
  // written on its own, indented as in the whole.
  out << "{\n"
      << Key("gameFolder") << Nested(Json(gamePath), 1) << ",\n"
      << Key("bodyDataDir") << Nested(Json(inventory.bodyDataDir), 1) << ",\n"
      << Key("bodyDataFolder") << Nested(PathJson(inventory.bodyDataFolder), 1) << ",\n"
      << Key("breeds") << Nested(breeds, 1) << ",\n"
      << Key("creatures") << '[';
  // Tells whether a creature has been written yet. The loop position would not do, because a
  // skipped creature at the start would leave a comma with nothing before it.
  bool first = true;
  for (const std::string& moniker : inventory.creatureMonikers) {
    const std::optional<InventoryCreature> creature = read(moniker);
    if (!creature) continue;
    out << (first ? "\n    " : ",\n    ") << Nested(CreatureJson(*creature), 2);
    first = false;
  }
  // With no creature written the bracket closes at once and gives "[]", as a dump writes an empty
  // array; otherwise it goes on a line of its own. `warnings` is looked at only now, after the
  // last creature, so entries added to that vector during the reads are written too.
  out << (first ? "],\n" : "\n  ],\n") << Key("exportedCreatures") << Nested(exports, 1) << ",\n"
      << Key("warnings") << Nested(Json(warnings), 1) << "\n}\n";
}

}  // namespace limbrig::cli
