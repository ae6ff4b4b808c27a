#include "create/loader.h"

#include <array>
#include <system_error>

#include "base/message.h"
#include "base/path_text.h"
#include "base/system_error.h"
#include "create/breed_check.h"
#include "create/exported_load.h"
#include "create/file_names.h"
#include "figure/compose.h"
#include "figure/kinds.h"
#include "formats/attach.h"
#include "formats/attach_edit.h"
#include "formats/genome.h"
#include "formats/sprite.h"
#include "gamefolder/read_only_file.h"

namespace limbrig::create {

namespace fs = std::filesystem;
using figure::FigureModel;
using figure::kBody;

namespace {

// The parts that hang on the body, in the order of the pairs on the body's line, and the body
// region whose breed gives their joints in a creature's load.
struct BodyJoint {
  int part;
  int region;
};
constexpr std::array<BodyJoint, 5> kBodyJoints = {{
    {figure::kHead, 1},
    {figure::kLeftHip, 4},
    {figure::kRightHip, 4},
    {figure::kLeftShoulder, 3},
    {figure::kRightShoulder, 3},
}};

constexpr int kBodyRegion = 2;

// The body region whose breed a part takes: 1 head, 2 body, 3 arms, 4 legs.
int RegionOfPart(int part) {
  if (part == figure::kHead || part == figure::kBody) return part;
  return part >= figure::kLeftShoulder ? 3 : 4;
}

// "cannot read sprite file PATH (Permission denied)": a file that is there but whose bytes
// cannot be had.
std::string CannotRead(std::string_view kind, const fs::path& file, const std::error_code& error) {
  return "cannot read " + std::string(kind) + " file " +
         base::NameForMessage(base::Utf8FromPath(file)) + " (" + base::SystemErrorText(error) + ")";
}

// "attachment file PATH is longer than 1 MiB, more than such a file holds: only its first 1 MiB
// is read": a file cut at the bound of its reader.
std::string ReadOnlyItsStart(std::string_view kind, const fs::path& file, std::uint64_t bound) {
  const std::string size = std::to_string(bound >> 20) + " MiB";
  return std::string(kind) + " file " + base::NameForMessage(base::Utf8FromPath(file)) +
         " is longer than " + size + ", more than such a file holds: only its first " + size +
         " is read";
}

}  // namespace

std::string GenomeReadOnlyItsStart(const fs::path& file) {
  return ReadOnlyItsStart("genome", file, formats::kMaxGenomeBytes);
}

namespace {

// Where the part's images come from: per-part files of the breed code, or one creature's own
// sprite file.
struct ImageSource {
  std::optional<fs::path> creatureSprites;
};

class LoadRun {
 public:
  LoadRun(figure::FigureModel& model, gamefolder::GameFiles& files, std::string_view gamePath,
          const AttachEdits* edits, CreateProgress* progress)
      : m_model(model),
        m_files(files),
        m_gamePath(gamePath),
        m_edits(edits),
        m_progress(progress) {}

  // Places the parts that `which` marks by these numbers instead of the attachment files'
  // lines.
  void PlaceBy(const ExportedAttachLines* lines, const figure::PartTable<bool>& which) {
    m_ownLines = lines;
    m_placedByOwnLines = which;
  }

  LoadReport& report() { return m_report; }

  // Begins a step of the load; false, with the report marked cancelled, when the load is to stop.
  bool Reach(CreateStage stage, int part = 0) {
    if (m_report.cancelled) return false;
    m_report.cancelled = !create::Reach(m_progress, stage, part);
    return !m_report.cancelled;
  }

  bool CheckPath() {
    if (!Reach(CreateStage::kStarting)) return false;
    m_report.message = CheckGamePath(m_model, m_files, m_gamePath);
    if (m_report.message) return false;
    m_report.record.bodyDataDir = m_model.BodyDataDir;
    // The classic Create goes on with a folder that holds nothing to draw; the user learns why.
    for (std::string& warning : GameFolderWarnings(m_files, m_gamePath, m_model.BodyDataDir)) {
      m_report.warnings.push_back(std::move(warning));
    }
    return true;
  }

  std::optional<fs::path> FindCreatureFile(const std::string& name) {
    return m_files.Find(name, gamefolder::Want::kRegularFile);
  }

  // Loads the body at the origin and the five chains that hang on it, each body region's parts
  // from the files of the region's breed code.
  // Then reads the pixels of the parts shown (ReadPixels).
  void LoadFigure(const ImageSource& images, const formats::RegionCodes& codes) {
    LoadChains(images, codes);
    if (!m_report.cancelled) ReadPixels();
  }

 private:
  void LoadChains(const ImageSource& images, const formats::RegionCodes& codes) {
    m_report.record.regionCodes = codes;
    m_report.record.regionCodes[0].clear();
    const auto codeOf = [&](int region) { return codes[static_cast<std::size_t>(region)]; };
    const std::string bodyCode = codeOf(kBodyRegion);
    const std::optional<std::string> line = PartLine(figure::kBody, bodyCode);
    if (!line) return;
    m_model.PartX[figure::kBody] = 0;
    m_model.PartY[figure::kBody] = 0;
    Record(figure::kBody).placed = true;
    if (!ReadImage(images, figure::kBody, bodyCode)) return;

    std::string_view rest = *line;
    for (std::size_t i = 0; !rest.empty(); ++i) {
      const std::optional<formats::Point> point = formats::NextPair(rest);
      if (!point || i >= kBodyJoints.size()) continue;
      const BodyJoint joint = kBodyJoints[i];
      Record(figure::kBody).childJoins.push_back({joint.part, *point});
      LoadPart(images, codeOf(joint.region), joint.part, Adjusted(*point, joint.part));
    }
  }

  formats::Point Adjusted(formats::Point at, int part) const {
    return {at.x + m_model.PartXadj[part], at.y + m_model.PartYadj[part]};
  }

  PartRecord& Record(int part) { return m_report.record.parts[part]; }

  static FileUse UseOf(const std::optional<BreedFile>& found, std::string_view requested) {
    if (!found) return {std::string(requested), {}, {}};
    return {std::string(requested), found->code, found->path};
  }

  std::optional<BreedFile> FindAttachFile(int part, std::string_view code) {
    std::optional<BreedFile> found = FindBreedFile(
        [&](std::string_view c) {
          return AttachFileName(m_gamePath, m_model.BodyDataDir, part, c);
        },
        code, m_files);
    Record(part).reached = true;
    Record(part).attach = UseOf(found, code);
    return found;
  }

  // The line the part is placed by: the line of its pose in the attachment file the search
  // finds, or the own numbers the load was given. Nothing when there is no file to read it from,
  // which ends the part's chain.
  std::optional<std::string> PartLine(int part, std::string_view code) {
    if (!Reach(CreateStage::kPlacing, part)) return std::nullopt;
    const std::optional<BreedFile> attach = FindAttachFile(part, code);
    const int index = AttachLineIndex(part, m_model.PartPose[part]);
    PartRecord& record = Record(part);
    record.line = index;
    if (m_ownLines && m_placedByOwnLines[part]) {
      // The installed line is read only to show where the own numbers differ from it; a file
      // that cannot be read shows as an empty line.
      if (attach) {
        std::error_code error;
        record.installedLineText = formats::ReadAttachLine(attach->path, index, error).text;
      }
      record.jointsFromExport = true;
      record.lineText = (*m_ownLines)[part][static_cast<std::size_t>(index)];
      return record.lineText;
    }
    if (!attach) return std::nullopt;
    record.lineText = ReadLine(attach->path, part);
    return record.lineText;
  }

  // Reads the part's frame of its pose; false when there is no image, which ends its chain.
  bool ReadImage(const ImageSource& images, int part, std::string_view code) {
    const int pose = m_model.PartPose[part];
    if (images.creatureSprites) {
      const int frame = SpriteFrameOf(part, pose);
      Record(part).sprite = {{}, {}, *images.creatureSprites};
      Record(part).frame = frame;
      return Record(part).imageRead = ReadFrameOrWarn(*images.creatureSprites, frame, part);
    }
    const std::optional<BreedFile> sprite = FindBreedFile(
        [&](std::string_view c) { return PartSpriteFileName(m_gamePath, part, c); }, code, m_files);
    Record(part).sprite = UseOf(sprite, code);
    if (sprite) Record(part).frame = pose;
    return Record(part).imageRead = sprite && ReadFrameOrWarn(sprite->path, pose, part);
  }

  // A shown part's frame is checked now and its pixels read once every part is placed, so
  // that what they cost together is known before any of them is allocated.
  bool ReadFrameOrWarn(const fs::path& file, int frame, int part) {
    if (m_model.PartVisible[part] == 0) {
      std::error_code error;
      if (ReadSpriteFrame(m_model, file, frame, part, error)) return true;
      WarnOfFrame(file, frame, part, error);
      return false;
    }
    const formats::SpriteFileFrame checked = formats::CheckSpriteFrameFile(
        file, frame, static_cast<std::uint64_t>(figure::kMaxCanvasPixels));
    if (!checked.frame) {
      WarnOfFrame(file, frame, part, checked.error);
      return false;
    }
    m_model.PartWidth[part] = checked.frame->width;
    m_model.PartHeight[part] = checked.frame->height;
    m_model.PartPixels[part].clear();
    m_unread.push_back({part, file, frame});
    return true;
  }

  void WarnOfFrame(const fs::path& file, int frame, int part, const std::error_code& error) {
    const std::string what = error ? CannotRead("sprite", file, error)
                                   : "damaged sprite file " +
                                         base::NameForMessage(base::Utf8FromPath(file)) +
                                         " (frame " + std::to_string(frame) + ")";
    m_report.warnings.push_back(what + ": the " + std::string(figure::PartName(part)) +
                                " is treated as missing");
  }

  // Reads the pixels of the shown parts' frames, unless together they hold more pixels than the
  // largest canvas, in which case none is read and the load reports the figure too large.
  void ReadPixels() {
    std::int64_t total = 0;
    for (const UnreadFrame& unread : m_unread) {
      total += std::int64_t{m_model.PartWidth[unread.part]} * m_model.PartHeight[unread.part];
      if (total > figure::kMaxCanvasPixels) {
        m_report.tooLarge = true;
        return;
      }
    }
    for (const UnreadFrame& unread : m_unread) {
      if (!Reach(CreateStage::kReading, unread.part)) return;
      std::error_code error;
      if (ReadSpriteFrame(m_model, unread.file, unread.frame, unread.part, error)) continue;
      // The file changed since its frame was checked: the part draws nothing.
      WarnOfFrame(unread.file, unread.frame, unread.part, error);
      m_model.PartWidth[unread.part] = 0;
      m_model.PartHeight[unread.part] = 0;
      Record(unread.part).imageRead = false;
    }
  }

  // The attachment line of the part's pose, with the points the joint editor changed in it,
  // recorded. A file that cannot be read gives an empty line, which places nothing on the part,
  // and a warning; so does a file without the line, and a line without the numbers the part
  // needs says what is lost by it.
  std::string ReadLine(const fs::path& file, int part) {
    const int pose = m_model.PartPose[part];
    const int index = AttachLineIndex(part, pose);
    std::error_code error;
    bool cut = false;
    formats::AttachLine line = formats::ReadAttachLine(file, index, error, &cut);
    if (cut) {
      m_report.warnings.push_back(
          ReadOnlyItsStart("attachment", file, formats::kMaxAttachFileBytes));
    }
    Record(part).line = index;
    Record(part).lineFound = line.found;
    const std::string where = "attachment file " + base::NameForMessage(base::Utf8FromPath(file));
    const std::string lineAndPose =
        "line " + std::to_string(index + 1) + " (pose " + std::to_string(pose) + ")";
    if (error) {
      const std::string lost =
          part == figure::kBody
              ? "nothing is joined to the Body"
              : "the " + std::string(figure::PartName(part)) + " is treated as missing";
      m_report.warnings.push_back(CannotRead("attachment", file, error) + ": " + lost);
    } else if (!line.found) {
      m_report.warnings.push_back(where + " has no " + lineAndPose + ": " + NotJoinedText(part));
    } else if (const std::optional<std::string> fault = AttachLineFault(part, line.text)) {
      m_report.warnings.push_back(where + " " + lineAndPose + " " + *fault);
    }
    if (!error) ApplyEdits(file, index, line.text);
    Record(part).lineText = line.text;
    return std::move(line.text);
  }

  void ApplyEdits(const fs::path& file, int index, std::string& line) const {
    if (m_edits == nullptr) return;
    const auto edited = m_edits->find({file, index});
    if (edited == m_edits->end()) return;
    std::vector<formats::PairChange> changes;
    for (const auto& [pair, to] : edited->second) changes.push_back({pair, to});
    // A line that no longer holds the changed pairs reads as the file has it.
    if (std::optional<std::string> rewritten = formats::RewriteLinePairs(line, changes)) {
      line = std::move(*rewritten);
    }
  }

  // Places one part so that its own joint lands on `at`, reads its image, and goes on down its
  // chain from the joint its second pair gives.
  void LoadPart(const ImageSource& images, const std::string& code, int part, formats::Point at) {
    const std::optional<std::string> line = PartLine(part, code);
    if (!line) return;
    std::string_view rest = *line;
    const std::optional<formats::Point> joint = formats::NextPair(rest);
    if (!joint) return;
    m_model.PartX[part] = at.x - joint->x;
    m_model.PartY[part] = at.y - joint->y;
    Record(part).ownJoint = *joint;
    Record(part).placed = true;
    if (!ReadImage(images, part, code)) return;

    const int next = figure::NextPartOf(part);
    if (rest.empty() || next == 0) return;
    const std::optional<formats::Point> childJoint = formats::NextPair(rest);
    if (!childJoint) return;
    Record(part).childJoins.push_back({next, *childJoint});
    const formats::Point from{m_model.PartX[part] + childJoint->x,
                              m_model.PartY[part] + childJoint->y};
    LoadPart(images, code, next, Adjusted(from, next));
  }

  figure::FigureModel& m_model;
  gamefolder::GameFiles& m_files;
  std::string m_gamePath;
  const AttachEdits* m_edits;  // none: the files as they are
  CreateProgress* m_progress;  // none: the load runs to its end
  const ExportedAttachLines* m_ownLines = nullptr;
  figure::PartTable<bool> m_placedByOwnLines{};
  LoadReport m_report;
  struct UnreadFrame {
    int part;
    fs::path file;
    int frame;
  };
  std::vector<UnreadFrame> m_unread;  // shown parts whose pixels are still to be read
};

}  // namespace

formats::RegionCodes WithRegionBreeds(formats::RegionCodes codes, const RegionBreedChoice& choice) {
  for (std::size_t region = 1; region < codes.size(); ++region) {
    if (choice[region] != '\0' && codes[region].size() == 3) codes[region][2] = choice[region];
  }
  return codes;
}

LoadReport LoadBreed(figure::FigureModel& model, gamefolder::GameFiles& files,
                     std::string_view gamePath, std::string_view breedCode,
                     const AttachEdits* edits, CreateProgress* progress) {
  formats::RegionCodes codes;
  codes.fill(std::string(breedCode));
  return LoadBreed(model, files, gamePath, codes, edits, progress);
}

LoadReport LoadBreed(figure::FigureModel& model, gamefolder::GameFiles& files,
                     std::string_view gamePath, const formats::RegionCodes& regionCodes,
                     const AttachEdits* edits, CreateProgress* progress) {
  LoadRun run(model, files, gamePath, edits, progress);
  if (!run.CheckPath()) return run.report();
  run.LoadFigure(ImageSource{}, regionCodes);
  return run.report();
}

LoadReport LoadExported(figure::FigureModel& model, gamefolder::GameFiles& files,
                        std::string_view gamePath, std::string_view exportName,
                        std::string_view codePrefix, const RegionBreedChoice& choice,
                        const AttachEdits* edits, CreateProgress* progress) {
  LoadRun run(model, files, gamePath, edits, progress);
  if (!run.CheckPath()) return run.report();
  OpenedExport opened = OpenExportedCreature(files, exportName);
  for (std::string& warning : opened.warnings) run.report().warnings.push_back(std::move(warning));
  if (!opened.creature) {
    run.report().message = std::move(opened.message);
    return run.report();
  }
  const formats::ExportedCreature& creature = *opened.creature;
  const formats::RegionCodes codes =
      WithRegionBreeds(formats::ReadRegionBreeds(creature.genome, codePrefix), choice);
  // The export's numbers belong to the sprites of its own sex, species, age and breeds. A part
  // drawn from other files (a baby shown as an adult, a region of another breed) is placed by
  // the installed attachment files of the files it is drawn from.
  const ExportedLook look = LookOf(creature);
  const formats::RegionCodes ownCodes = formats::ReadRegionBreeds(
      creature.genome, figure::CodePrefix(look.female, look.species, look.age));
  figure::PartTable<bool> byOwnLines{};
  for (int part = 1; part <= figure::kPartCount; ++part) {
    const auto region = static_cast<std::size_t>(RegionOfPart(part));
    byOwnLines[part] = codes[region] == ownCodes[region];
  }
  const ExportedAttachLines lines = AttachLinesOf(creature);
  run.PlaceBy(&lines, byOwnLines);
  run.LoadFigure(ImageSource{}, codes);
  // The record keeps what the export says of the creature, not its genome.
  opened.creature->genome.clear();
  run.report().record.exported = ExportRecord{std::move(opened.path), std::move(*opened.creature)};
  return run.report();
}

LoadReport LoadMoniker(figure::FigureModel& model, gamefolder::GameFiles& files,
                       std::string_view gamePath, std::string_view moniker,
                       std::string_view codePrefix, const RegionBreedChoice& choice,
                       const AttachEdits* edits, CreateProgress* progress) {
  LoadRun run(model, files, gamePath, edits, progress);
  if (!run.CheckPath()) return run.report();
  const std::optional<fs::path> sprites =
      run.FindCreatureFile(CreatureSpriteFileName(gamePath, moniker));
  if (!sprites) {
    run.report().message = NoSpritesMessage();
    return run.report();
  }
  const std::optional<fs::path> genome = run.FindCreatureFile(GenomeFileName(gamePath, moniker));
  if (!genome) {
    run.report().message = NoGeneticCodeMessage();
    return run.report();
  }
  std::error_code error;
  bool cut = false;
  const formats::RegionCodes codes =
      WithRegionBreeds(formats::ReadGenomeFile(*genome, codePrefix, error, &cut), choice);
  if (cut) run.report().warnings.push_back(GenomeReadOnlyItsStart(*genome));
  if (error) {
    run.report().warnings.push_back(CannotRead("genome", *genome, error) +
                                    ": every body region takes breed 0");
  }
  run.report().record.creatureSprites = *sprites;
  run.LoadFigure(ImageSource{sprites}, codes);
  return run.report();
}

base::Message NoSpritesMessage() {
  return {
      "The Norn with the moniker you specified does not have any sprites. If you have not "
      "yet hatched this Norn, please hatch it and try again.",
      "Sprites not found.", base::MessageKind::kStop};
}

base::Message NoGeneticCodeMessage() {
  return {
      "The Norn with the moniker you specified does not have any genetic code. If you have "
      "not yet imported this Norn, please import it and try again.",
      "Sprites not found.", base::MessageKind::kStop};
}

bool ReadSpriteFrame(figure::FigureModel& model, const std::filesystem::path& file, int frame,
                     int part, std::error_code& error) {
  // No frame larger than the largest canvas can ever be drawn.
  formats::SpriteFileFrame read =
      formats::ReadSpriteFrameFile(file, frame, model.PartVisible[part] != 0,
                                   static_cast<std::uint64_t>(figure::kMaxCanvasPixels));
  error = read.error;
  if (!read.frame) return false;
  model.PartWidth[part] = read.frame->width;
  model.PartHeight[part] = read.frame->height;
  model.PartPixels[part] = std::move(read.frame->pixels);
  return true;
}

}  // namespace limbrig::create
