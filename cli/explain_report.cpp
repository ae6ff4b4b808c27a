/*
 * Reports how a figure was put together, as text for a terminal or as JSON on one line. Both forms
 * gather the joint points of the whole figure once, then go through the parts from 1 to
 * kPartCount, reading the load record and the model under the same part number, so the two must
 * come from the same load. The text of a part ends at the first loading step that failed, while
 * the JSON keeps the same keys for each part and puts null where a step was not reached. Text from
 * the game folder goes through TerminalText in the text form; the JSON form leaves bad bytes to
 * the final dump.
 */
#include "cli/explain_report.h"

#include <nlohmann/json.hpp>

#include "base/path_text.h"
#include "cli/terminal_text.h"
#include "create/create.h"
#include "create/exported_load.h"
#include "create/joints.h"
#include "figure/kinds.h"

namespace limbrig::cli {

namespace {

using create::FileUse;
using create::JointKind;
using create::JointPoint;
using create::PartRecord;
using Json = nlohmann::ordered_json;

// Lines are counted from 1, as a text editor counts them.
int LineNumber(const PartRecord& part) { return part.line + 1; }

std::string At(std::int32_t x, std::int32_t y) {
  return std::to_string(x) + ", " + std::to_string(y);
}

// The text explanation is for a terminal: what it takes from the game folder is shown with its
// control bytes made visible.
std::string PathText(const std::filesystem::path& path) {
  // lexically_normal works on the text of the path alone, without the disk: "Game/./Images"
  // becomes "Game/Images", and symbolic links stay as they are.
  return TerminalText(base::Utf8FromPath(path.lexically_normal()));
}

// Callers make sure first that a file was found. The note names the code that was asked for, since
// the code that was taken can be seen in the path.
std::string FoundText(const FileUse& use) {
  std::string text = PathText(use.path);
  if (use.Fallback()) text += " (fallback from " + use.requestedCode + ")";
  return text;
}

std::string NotFoundText(const FileUse& use) {
  return "none found from code " + use.requestedCode + " down";
}

// Picks one part's points out of the whole figure's list and keeps their order, which is then the
// order in both reports.
std::vector<JointPoint> JointsOf(const std::vector<JointPoint>& joints, int part) {
  std::vector<JointPoint> own;
  for (const JointPoint& joint : joints) {
    if (joint.part == part) own.push_back(joint);
  }
  return own;
}

std::string JointsText(const std::vector<JointPoint>& joints) {
  std::string text;
  for (const JointPoint& joint : joints) {
    text += text.empty() ? "" : "; ";
    // `child` is read for the other kinds of joint only; an own joint is the part's own point and
    // names no other part.
    text += joint.kind == JointKind::kOwn
                ? "own " + At(joint.x, joint.y)
                : std::string(figure::PartName(joint.child)) + " at " + At(joint.x, joint.y);
  }
  return text;
}

// Why the load never looked at a part: the part it joins was not drawn, or gave it no point.
std::string NotReachedText(const create::LoadRecord& record, int part) {
  // Meant for a part whose `reached` is false. The parent's image tells the two causes apart: if
  // it was not read, the search stopped there; if it was, the parent's attachment line lacked the
  // point for this part.
  const int parent = figure::ParentPartOf(part);
  const std::string parentName(figure::PartName(parent));
  if (!record.parts[parent].imageRead)
    return "  not loaded: the " + parentName + " was not loaded\n";
  return "  not loaded: the " + parentName + "'s line gives it no point to join\n";
}

std::string LineText(const std::string& line) {
  // An empty line gets a word of its own, so that the report does not seem to break off after the
  // colon.
  return line.empty() ? "(empty)" : TerminalText(line);
}

std::string PointText(const std::optional<formats::Point>& point) {
  // One side of a difference may lack the pair altogether, which shows as "none".
  return point ? At(point->x, point->y) : "none";
}

// "pair 1 9, 22 against 9, 25; pair 2 ...": the export's numbers against the installed file's.
std::string DifferencesText(const std::vector<create::PairDifference>& differences) {
  std::string text;
  for (const create::PairDifference& difference : differences) {
    text += text.empty() ? "" : "; ";
    text += "pair " + std::to_string(difference.pair) + " " + PointText(difference.exported) +
            " against " + PointText(difference.installed);
  }
  return text;
}

// The export's own numbers, then the installed file's line and where they differ.
std::string ExportedAttachText(const PartRecord& entry) {
  // For such a part `lineText` holds the export's numbers and `installedLineText` the line of the
  // file on disk. Both are shown under the same line number, taken from the one `line` field.
  std::string text = "  attachment  the export's numbers, line " +
                     std::to_string(LineNumber(entry)) + ": " + LineText(entry.lineText) + '\n';
  // Without an installed file there is nothing to compare, but the export's numbers still stand,
  // so PartText goes on to the sprite after this.
  if (!entry.attach.Found()) return text + "  installed   " + NotFoundText(entry.attach) + '\n';
  text += "  installed   " + FoundText(entry.attach) + ", line " +
          std::to_string(LineNumber(entry)) + ": " + LineText(entry.installedLineText);
  const auto differences = create::LineDifferences(entry.lineText, entry.installedLineText);
  // The installed line is still open here: " (the same)" ends it, while differences first break it
  // and then get a line of their own.
  text += differences.empty() ? " (the same)\n"
                              : "\n  differs     " + DifferencesText(differences) + '\n';
  return text;
}

// Follows the steps of the load in order: reached, attachment, placed, sprite frame, image read.
// Each early return ends the entry at the step that failed, so values that belong to later steps
// are not shown as if they meant something. Keep the order of the tests when adding a step.
std::string PartText(const figure::FigureModel& model, const create::LoadRecord& record,
                     const std::vector<JointPoint>& joints, int part) {
  const PartRecord& entry = record.parts[part];
  std::string text =
      std::string(figure::PartName(part)) + ", pose " + std::to_string(model.PartPose[part]) + '\n';
  if (!entry.reached) return text + NotReachedText(record, part);
  // Tested before the search result, because a missing installed file ends the entry only for a
  // part that depends on that file.
  if (entry.jointsFromExport) {
    text += ExportedAttachText(entry);
  } else if (!entry.attach.Found()) {
    return text + "  attachment  " + NotFoundText(entry.attach) + '\n';
  } else {
    // A file without the wanted line does not end the entry here: it is shown as ", no line N",
    // and the test of `placed` below decides whether to go on.
    text += "  attachment  " + FoundText(entry.attach) +
            (entry.lineFound
                 ? ", line " + std::to_string(LineNumber(entry)) + ": " + LineText(entry.lineText)
                 : ", no line " + std::to_string(LineNumber(entry))) +
            '\n';
  }
  if (!entry.placed) return text + "  not placed: the line gives no joint\n";
  // A negative frame stands for no sprite found; PartJson turns the same value into null.
  if (entry.frame < 0) return text + "  sprite      " + NotFoundText(entry.sprite) + '\n';
  text += "  sprite      " + FoundText(entry.sprite) + ", frame " + std::to_string(entry.frame);
  // The file and frame are already in the text at this point, so the reader learns which file is
  // damaged.
  if (!entry.imageRead) return text + ": damaged, not read\n";
  // A hidden part has a position and size like the others and is only marked, so its joints can
  // still be followed.
  text += "\n  position    " + At(model.PartX[part], model.PartY[part]) + ", size " +
          create::SizeText(model.PartWidth[part], model.PartHeight[part]) +
          (model.PartVisible[part] == 0 ? " (hidden)" : "") + '\n';
  const std::vector<JointPoint> own = JointsOf(joints, part);
  if (!own.empty()) text += "  joints      " + JointsText(own) + '\n';
  return text;
}

// Both arms of each conditional must be a Json, hence Json(nullptr) and not a bare nullptr. "code"
// is null both when no file was found and when the file found carries no code; "file" tells the
// two apart.
Json FileJson(const FileUse& use) {
  return {
      {"requestedCode", use.requestedCode.empty() ? Json(nullptr) : Json(use.requestedCode)},
      {"code", use.Found() && !use.code.empty() ? Json(use.code) : Json(nullptr)},
      {"file", use.Found() ? Json(base::Utf8FromPath(use.path.lexically_normal())) : Json(nullptr)},
      {"fallback", use.Fallback()}};
}

Json PointJson(const std::optional<formats::Point>& point) {
  return point ? Json{{"x", point->x}, {"y", point->y}} : Json(nullptr);
}

// An exported creature's numbers for the part, and the installed file's line beside them.
Json ExportedAttachJson(const PartRecord& entry) {
  // Starts from the keys of FileJson and adds to them; ordered_json keeps the order of insertion,
  // so "line", "text" and "differences" follow "fallback".
  Json installed = FileJson(entry.attach);
  installed["line"] = entry.attach.Found() ? Json(LineNumber(entry)) : Json(nullptr);
  installed["text"] = entry.attach.Found() ? Json(entry.installedLineText) : Json(nullptr);
  // The array is empty both when the lines agree and when there is no installed file. A null
  // "line" beside it marks the second case.
  Json differences = Json::array();
  if (entry.attach.Found()) {
    for (const auto& difference :
         create::LineDifferences(entry.lineText, entry.installedLineText)) {
      differences.push_back({{"pair", difference.pair},
                             {"export", PointJson(difference.exported)},
                             {"installed", PointJson(difference.installed)}});
    }
  }
  installed["differences"] = std::move(differences);
  return {{"source", "export"},
          {"line", LineNumber(entry)},
          {"text", entry.lineText},
          {"installed", std::move(installed)}};
}

Json PartJson(const figure::FigureModel& model, const create::LoadRecord& record,
              const std::vector<JointPoint>& joints, int part) {
  const PartRecord& entry = record.parts[part];
  // `attachment`, and below it `sprite`, `box` and `ownJoint`, start as null and are filled only
  // when the load got that far. The object at the end can then list the same keys for each part,
  // whatever happened to it.
  Json attachment = nullptr;
  if (entry.reached && entry.jointsFromExport) {
    attachment = ExportedAttachJson(entry);
  } else if (entry.reached) {
    attachment = FileJson(entry.attach);
    // The number of the line that was looked for is given as soon as there is a file, even if the
    // file is too short to hold it.
    attachment["line"] = entry.attach.Found() ? Json(LineNumber(entry)) : Json(nullptr);
    // No text when the file has no such line.
    attachment["text"] =
        entry.attach.Found() && entry.lineFound ? Json(entry.lineText) : Json(nullptr);
  }
  Json sprite = nullptr;
  // A placed part without a sprite still gets an object here: its "file" and "frame" are null, but
  // "requestedCode" tells what was searched for. A null "sprite" means that the search was not
  // made.
  if (entry.placed) {
    sprite = FileJson(entry.sprite);
    sprite["frame"] = entry.frame >= 0 ? Json(entry.frame) : Json(nullptr);
    sprite["read"] = entry.imageRead;
  }
  Json box = nullptr;
  Json ownJoint = nullptr;
  Json joins = Json::array();
  // Box and joints depend on the image, as in the text form, where a damaged sprite ends the entry
  // before the position.
  if (entry.imageRead) {
    box = {{"x", model.PartX[part]},
           {"y", model.PartY[part]},
           {"width", model.PartWidth[part]},
           {"height", model.PartHeight[part]}};
    for (const JointPoint& joint : JointsOf(joints, part)) {
      // The part's own point goes to "joint" and the points where other parts join it go to
      // "joins", so a reader need not sort them by kind.
      if (joint.kind == JointKind::kOwn) {
        ownJoint = {{"x", joint.x}, {"y", joint.y}};
      } else {
        joins.push_back({{"part", joint.child},
                         {"name", figure::PartName(joint.child)},
                         {"x", joint.x},
                         {"y", joint.y}});
      }
    }
  }
  return {{"part", part},
          {"name", figure::PartName(part)},
          {"pose", model.PartPose[part]},
          {"visible", model.PartVisible[part] != 0},
          {"reached", entry.reached},
          {"attachment", std::move(attachment)},
          {"placed", entry.placed},
          {"sprite", std::move(sprite)},
          {"box", std::move(box)},
          {"joint", std::move(ownJoint)},
          {"joins", std::move(joins)}};
}

// Every part's points, hidden parts included: the explanation tells all the record holds.
std::vector<JointPoint> AllJoints(const figure::FigureModel& model,
                                  const create::LoadRecord& record) {
  return create::FigureJoints(model, record, create::HiddenParts::kIncluded);
}

// The body regions in the order the creature block names them, with their record index.
constexpr std::array<std::pair<std::string_view, std::size_t>, 4> kRegions{
    {{"head", 1}, {"body", 2}, {"arms", 3}, {"legs", 4}}};

// Indexed by the facing number of the export: 0 is "away", 1 "towards the viewer", 2 "right", 3
// "left".
constexpr std::array<std::string_view, 4> kFacings{"away", "towards the viewer", "right", "left"};

std::string_view FacingName(int facing) {
  // The range is tested before the cast, because a negative number would turn into a huge index.
  // Facings such as -1 or 4 give "unknown".
  return facing >= 0 && facing < static_cast<int>(kFacings.size())
             ? kFacings[static_cast<std::size_t>(facing)]
             : "unknown";
}

std::string SexWord(bool female) { return female ? "female" : "male"; }

std::string AgeWordOf(int lifeStage) {
  // The life stage is an index into kAges and not the age number itself; at() throws
  // std::out_of_range for a stage outside the table.
  return figure::AgeWord(figure::kAges.at(static_cast<std::size_t>(lifeStage)));
}

// "female Grendel, adult": what a breed code asks for.
std::string LookText(bool female, int species, const std::string& age) {
  return SexWord(female) + " " + std::string(figure::SpeciesName(species)) + ", " + age;
}

// What the export says of the creature, and how it was drawn where the options chose otherwise.
std::string CreatureText(const create::LoadRecord& record) {
  // Needs record.exported to be set; ExplainText calls this only then.
  const create::ExportRecord& exported = *record.exported;
  const formats::ExportedCreature& c = exported.creature;
  std::string text = "Exported creature: " + PathText(exported.path) + '\n';
  text += "  moniker     " + TerminalText(c.moniker) + ", parents " + TerminalText(c.mother) +
          " and " + TerminalText(c.father) + '\n';
  const std::string own = LookText(c.Female(), c.Species(), AgeWordOf(c.lifeStage));
  text += "  creature    " + own + " (life stage " + std::to_string(c.lifeStage) + ")\n";
  std::string breeds;
  std::optional<figure::BreedCode> drawn;
  for (const auto& [name, region] : kRegions) {
    // The third character of a region's code is the breed, so a head code "042" is shown as "head
    // 2 (042)". The first code that parses also supplies the sex, species and age for the "drawn
    // as" line.
    const std::string& code = record.regionCodes[region];
    breeds += (breeds.empty() ? "" : ", ") + std::string(name) + " " + code.substr(2) + " (" +
              TerminalText(code) + ")";
    if (!drawn) drawn = figure::BreedCode::Parse(code);
  }
  text += "  breeds      " + breeds + '\n';
  if (drawn) {
    const std::string as = LookText(drawn->female, drawn->species,
                                    figure::AgeWord({drawn->age, figure::AgeName(drawn->age)}));
    // Both looks are built by LookText, so comparing the strings compares sex, species and age at
    // once. The line appears only if the options changed one of them.
    if (as != own) text += "  drawn as    " + as + '\n';
  }
  // Parts drawn from other files than the export's own look are placed by the installed files.
  std::string installed;
  // Counts the parts placed by the export, while `installed` names those placed by files; parts
  // that were not reached belong to neither. If both kinds occur, the line names the parts that
  // use files. If none came from the export it says "every part", and if all did there is no line.
  int fromExport = 0;
  for (int part = 1; part <= figure::kPartCount; ++part) {
    const PartRecord& entry = record.parts[part];
    if (!entry.reached) continue;
    if (entry.jointsFromExport) {
      ++fromExport;
    } else {
      installed += (installed.empty() ? "" : ", ") + std::string(figure::PartName(part));
    }
  }
  if (!installed.empty()) {
    text += "  placed by   " + std::string(fromExport > 0 ? "the export's numbers; " : "") +
            "the installed attachment files for " + (fromExport > 0 ? installed : "every part") +
            ", drawn otherwise than the export's own\n";
  }
  text += "  pose        " + TerminalText(c.poseString) + ", eyes " +
          (c.eyesOpen ? "open" : "closed") + (c.asleep ? ", asleep" : "") + ", facing " +
          std::string(FacingName(c.facing)) + '\n';
  return text;
}

Json CreatureJson(const create::LoadRecord& record) {
  if (!record.exported) return nullptr;
  const formats::ExportedCreature& c = record.exported->creature;
  Json breeds = Json::object();
  Json codes = Json::object();
  for (const auto& [name, region] : kRegions) {
    const std::string& code = record.regionCodes[region];
    // A breed is a number in every JSON document, as in --list.
    const bool known = code.size() == 3 && code[2] >= '0' && code[2] <= '9';
    breeds[std::string(name)] = known ? Json(code[2] - '0') : Json(nullptr);
    codes[std::string(name)] = code;
  }
  // As in AgeWordOf, the stage is an index: "lifeStage" is the export's own value and "age" the
  // number kAges holds for it.
  const figure::Age& age = figure::kAges.at(static_cast<std::size_t>(c.lifeStage));
  return {{"file", base::Utf8FromPath(record.exported->path.lexically_normal())},
          {"moniker", c.moniker},
          {"mother", c.mother},
          {"father", c.father},
          {"sex", SexWord(c.Female())},
          {"lifeStage", c.lifeStage},
          {"age", age.number},
          {"ageName", figure::AgeWord(age)},
          {"species", c.Species()},
          {"speciesName", figure::SpeciesName(c.Species())},
          {"breeds", std::move(breeds)},
          {"codes", std::move(codes)},
          {"pose", c.poseString},
          {"eyesOpen", c.eyesOpen},
          {"asleep", c.asleep},
          {"facing", FacingName(c.facing)}};
}

}  // namespace

std::string ExplainText(const figure::FigureModel& model, const create::LoadRecord& record) {
  // Gathered once for the figure and handed to each part, which picks out its own points.
  const std::vector<JointPoint> joints = AllJoints(model, record);
  std::string text = record.exported ? CreatureText(record) : "";
  text += "Body data: " + TerminalText(record.bodyDataDir) + '\n';
  // The text leaves this line out when there is no such path, where the JSON form keeps the key
  // with null.
  if (!record.creatureSprites.empty()) {
    text += "Creature sprites: " + PathText(record.creatureSprites) + '\n';
  }
  for (int part = 1; part <= figure::kPartCount; ++part) {
    text += PartText(model, record, joints, part);
  }
  return text;
}

std::string ExplainJson(const figure::FigureModel& model, const create::LoadRecord& record,
                        const std::string& sizeLabel, const std::optional<BatchLine>& batchLine) {
  const std::vector<JointPoint> joints = AllJoints(model, record);
  Json parts = Json::array();
  for (int part = 1; part <= figure::kPartCount; ++part) {
    parts.push_back(PartJson(model, record, joints, part));
  }
  Json document = Json::object();
  // Must come before the other keys: ordered_json writes them in the order they are added.
  if (batchLine) {
    document["line"] = batchLine->number;
    document["output"] = batchLine->output;
  }
  document["size"] = {{"width", model.PicWidth}, {"height", model.PicHeight}, {"label", sizeLabel}};
  document["bodyDataDir"] = record.bodyDataDir;
  document["exportedCreature"] = CreatureJson(record);
  document["creatureSprites"] =
      record.creatureSprites.empty()
          ? Json(nullptr)
          : Json(base::Utf8FromPath(record.creatureSprites.lexically_normal()));
  document["parts"] = std::move(parts);
  // An indent of -1 writes everything on one line, and line breaks inside strings are escaped, so
  // the '\n' added here is the only one. The `false` keeps UTF-8 letters as they are, and
  // `replace` puts U+FFFD for bytes that are not UTF-8, where the default handler would throw.
  return document.dump(-1, ' ', false, Json::error_handler_t::replace) + '\n';
}

}  // namespace limbrig::cli
