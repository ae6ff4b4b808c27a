/*
 * Reads an exported creature and translates it into the terms the rest of Create uses.
 * OpenExportedCreature yields either a creature or a message; from that creature LookOf and
 * ApplyLook fill in the request and poses, and AttachLinesOf writes its joints as attachment text.
 * LineDifferences can then compare such a line with one from an installed file. Limb indexes pass
 * through PartOfExportedLimb, which keeps poses and joints on the same part numbers.
 */
#include "create/exported_load.h"

#include "base/path_text.h"
#include "base/system_error.h"
#include "figure/kinds.h"
#include "gamefolder/byte_source.h"
#include "gamefolder/folder_index.h"
#include "gamefolder/read_only_file.h"

namespace limbrig::create {

namespace {

std::string PointsText(std::initializer_list<formats::Point> points) {
  std::string text;
  for (const formats::Point& point : points) {
    if (!text.empty()) text += ' ';
    text += std::to_string(point.x) + ' ' + std::to_string(point.y);
  }
  return text;
}

base::Message Stop(std::string text, std::string title) {
  return {std::move(text), std::move(title), base::MessageKind::kStop};
}

}  // namespace

base::Message NotAnExportMessage(std::string_view name, std::string_view why) {
  return Stop(base::NameForMessage(name) + " is not an exported creature: " + std::string(why),
              "Not an exported creature");
}

OpenedExport OpenExportedCreature(gamefolder::GameFiles& files, std::string_view name) {
  OpenedExport opened;
  const std::string quoted = base::NameForMessage(name);
  const std::optional<std::filesystem::path> found =
      files.Find(name, gamefolder::Want::kRegularFile);
  // Find accepts ordinary files only, so a second lookup for anything by that name tells a folder,
  // for example, from a name that does not exist.
  if (!found) {
    opened.message =
        files.Exists(name, gamefolder::Want::kAnything)
            ? NotAnExportMessage(name, "it is not an ordinary file")
            : Stop("There is no exported creature " + quoted + ".", "Exported creature not found");
    return opened;
  }
  opened.path = *found;
  gamefolder::FileSource source(*found);
  if (!source.IsOpen()) {
    opened.message = Stop("Cannot read " + quoted + ": " + base::SystemErrorText(source.Error()),
                          "Exported creature not read");
    return opened;
  }
  formats::ExportedCreatureReading reading = formats::ReadExportedCreature(source);
  // A read error is tested before the missing creature, so a failing disk is reported as
  // unreadable and not as a file of the wrong kind.
  if (source.Error()) {
    opened.message = Stop("Cannot read " + quoted + ": " + base::SystemErrorText(source.Error()),
                          "Exported creature not read");
    return opened;
  }
  if (!reading.creature) {
    opened.message = NotAnExportMessage(name, reading.error);
    return opened;
  }
  for (const std::string& note : reading.notes) {
    opened.warnings.push_back("exported creature " + quoted + ": " + note);
  }
  opened.creature = std::move(reading.creature);
  return opened;
}

ExportedLook LookOf(const formats::ExportedCreature& creature) {
  ExportedLook look;
  look.female = creature.Female();
  look.species = creature.Species();
  // The life stage is an index into kAges, whose entry supplies the age number a request expects.
  look.age = figure::kAges.at(static_cast<std::size_t>(creature.lifeStage)).number;
  look.poses[figure::kBody] = static_cast<std::int16_t>(creature.body.Pose());
  for (int limb = 0; limb < formats::kExportedLimbs; ++limb) {
    look.poses[PartOfExportedLimb(limb)] =
        static_cast<std::int16_t>(creature.limbs[static_cast<std::size_t>(limb)].part.Pose());
  }
  return look;
}

void ApplyLook(const ExportedLook& look, const LookChoices& chosen, CreateRequest& request,
               figure::PartSettings& settings) {
  if (!chosen.sex) request.female = look.female;
  if (!chosen.species) request.species = look.species;
  if (!chosen.age) request.age = look.age;
  // Table entry 0 belongs to no part, so the loop starts at 1. Poses the user chose stay as they
  // were in the settings.
  for (int part = 1; part <= figure::kPartCount; ++part) {
    if (!chosen.pose[part]) settings.PartPose[part] = look.poses[part];
  }
}

// Limb 0 is the head and limb 1 becomes part 3; part 2 is skipped because the export keeps the
// body apart from its limbs.
int PartOfExportedLimb(int limb) { return limb == 0 ? figure::kHead : limb + 2; }

ExportedAttachLines AttachLinesOf(const formats::ExportedCreature& creature) {
  ExportedAttachLines lines;
  for (std::size_t pose = 0; pose < formats::kExportedJointPoses; ++pose) {
    std::string& body = lines[figure::kBody][pose];
    // The body's joints are stored by slot and then by pose, so one line gathers the same pose
    // from every slot, in slot order.
    for (const auto& slot : creature.bodyJoints) {
      if (!body.empty()) body += ' ';
      body += PointsText({slot[pose]});
    }
    for (int limb = 0; limb < formats::kExportedLimbs; ++limb) {
      const formats::ExportedLimb& read = creature.limbs[static_cast<std::size_t>(limb)];
      lines[PartOfExportedLimb(limb)][pose] = PointsText({read.joint[pose], read.end[pose]});
    }
  }
  return lines;
}

std::vector<PairDifference> LineDifferences(std::string_view exported, std::string_view installed) {
  std::vector<PairDifference> differences;
  // The loop relies on NextPair shortening the view it is given, and it runs until both lines are
  // used up. Comparing "1 2 3 4" with "1 2 5 6 7 8" reports pair 2 as 3 4 against 5 6, and pair 3
  // as nothing against 7 8.
  for (int pair = 1; !exported.empty() || !installed.empty(); ++pair) {
    const std::optional<formats::Point> own = formats::NextPair(exported);
    const std::optional<formats::Point> file = formats::NextPair(installed);
    if (own != file) differences.push_back({pair, own, file});
  }
  return differences;
}

}  // namespace limbrig::create
