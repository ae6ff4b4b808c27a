#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/message.h"
#include "create/create.h"
#include "figure/model.h"
#include "formats/exported_creature.h"
#include "gamefolder/game_files.h"

namespace limbrig::create {

// An exported creature read from its file, or the message that says why it could not be.
struct OpenedExport {
  std::optional<formats::ExportedCreature> creature;
  std::filesystem::path path;  // where the file lies on the host
  std::optional<base::Message> message;
  std::vector<std::string> warnings;  // what the reader went past, naming the file
};

// Finds the file `name` (a host path, or a Windows path resolved as the game's own names are)
// and reads it.
OpenedExport OpenExportedCreature(gamefolder::GameFiles& files, std::string_view name);

// "PATH is not an exported creature: WHY".
base::Message NotAnExportMessage(std::string_view name, std::string_view why);

// What an export says a Create should ask for: its sex, species and age, and every part's pose.
struct ExportedLook {
  bool female = false;
  int species = 0;
  int age = 0;  // one of figure::kAges
  figure::PartTable<std::int16_t> poses{};
};

ExportedLook LookOf(const formats::ExportedCreature& creature);

// Which of the export's own values the user's choices replace: a baby shown as an adult, a part
// in another pose.
struct LookChoices {
  bool sex = false;
  bool species = false;
  bool age = false;
  figure::PartTable<bool> pose{};
};

// Puts the export's sex, species, age and poses into the request and the settings, except where
// `chosen` says the user chose them.
void ApplyLook(const ExportedLook& look, const LookChoices& chosen, CreateRequest& request,
               figure::PartSettings& settings);

// The part (1 to 12) of each limb of an export, in the file's order.
int PartOfExportedLimb(int limb);

// The export's attachment numbers as the lines of attachment files: for every part, line k
// holds its numbers for pose k (the body's six points; a part's own joint and the point of the
// next part or its tip).
struct ExportedAttachLines {
  using Lines = std::array<std::string, formats::kExportedJointPoses>;
  std::array<Lines, figure::kPartCount + 1> byPart;  // by part number; 0 unused

  Lines& operator[](int part) { return byPart[static_cast<std::size_t>(part)]; }
  const Lines& operator[](int part) const { return byPart[static_cast<std::size_t>(part)]; }
};
ExportedAttachLines AttachLinesOf(const formats::ExportedCreature& creature);

// A pair of numbers where an export's line and the installed attachment file's differ.
struct PairDifference {
  int pair = 0;                            // counted from 1, as on the line
  std::optional<formats::Point> exported;  // nothing where the line has no such pair
  std::optional<formats::Point> installed;
  bool operator==(const PairDifference&) const = default;
};

// The pairs in which two attachment lines differ, in order.
std::vector<PairDifference> LineDifferences(std::string_view exported, std::string_view installed);

}  // namespace limbrig::create
