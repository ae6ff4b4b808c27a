#include "create/loader.h"

#include <array>
#include <system_error>

#include "base/message.h"
#include "base/path_text.h"
#include "base/system_error.h"
#include "create/file_names.h"
#include "figure/compose.h"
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

// "cannot read sprite file PATH (Permission denied)": a file that is there but whose bytes
// cannot be had.
std::string CannotRead(std::string_view kind, const fs::path& file, const std::error_code& error) {
  return "cannot read " + std::string(kind) + " file " +
         base::NameForMessage(base::Utf8FromPath(file)) + " (" + base::SystemErrorText(error) + ")";
}

// Where the part's images come from: per-part files of the breed code, or one creature's own
// sprite file.
struct ImageSource {
  std::optional<fs::path> creatureSprites;
};

class LoadRun {
 public:
  LoadRun(figure::FigureModel& model, gamefolder::GameFiles& files, std::string_view gamePath,
          const AttachEdits* edits)
      : m_model(model), m_files(files), m_gamePath(gamePath), m_edits(edits) {}

  LoadReport& report() { return m_report; }

  bool CheckPath() {
    m_report.message = CheckGamePath(m_model, m_files, m_gamePath);
    if (!m_report.message) m_report.record.bodyDataDir = m_model.BodyDataDir;
    return !m_report.message;
  }

  std::optional<fs::path> FindCreatureFile(const std::string& name) {
    return m_files.Find(name, gamefolder::Want::kRegularFile);
  }

  // Loads the body at the origin and the five chains that hang on it. `codeOf` gives the breed
  // code of a body region.
  template <typename CodeOf>
  void LoadFigure(const ImageSource& images, CodeOf codeOf) {
    const std::string bodyCode = codeOf(kBodyRegion);
    const std::optional<BreedFile> attach = FindAttachFile(figure::kBody, bodyCode);
    if (!attach) return;
    const std::string line = ReadLine(attach->path, figure::kBody);
    RecordLine(figure::kBody, line);
    m_model.PartX[figure::kBody] = 0;
    m_model.PartY[figure::kBody] = 0;
    Record(figure::kBody).placed = true;
    if (!ReadImage(images, figure::kBody, bodyCode)) return;

    std::string_view rest = line;
    for (std::size_t i = 0; !rest.empty(); ++i) {
      const std::optional<formats::Point> point = formats::NextPair(rest);
      if (!point || i >= kBodyJoints.size()) continue;
      const BodyJoint joint = kBodyJoints[i];
      Record(figure::kBody).childJoins.push_back({joint.part, *point});
      LoadPart(images, codeOf(joint.region), joint.part, Adjusted(*point, joint.part));
    }
  }

 private:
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

  void RecordLine(int part, const std::string& line) {
    Record(part).line = AttachLineIndex(part, m_model.PartPose[part]);
    Record(part).lineText = line;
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

  bool ReadFrameOrWarn(const fs::path& file, int frame, int part) {
    std::error_code error;
    if (ReadSpriteFrame(m_model, file, frame, part, error)) return true;
    const std::string what = error ? CannotRead("sprite", file, error)
                                   : "damaged sprite file " +
                                         base::NameForMessage(base::Utf8FromPath(file)) +
                                         " (frame " + std::to_string(frame) + ")";
    m_report.warnings.push_back(what + ": the " + std::string(figure::PartName(part)) +
                                " is treated as missing");
    return false;
  }

  // The attachment line of the part's pose, with the points the joint editor changed in it; a
  // file that cannot be read gives an empty line, which places nothing on the part, and a
  // warning.
  std::string ReadLine(const fs::path& file, int part) {
    std::error_code error;
    const int index = AttachLineIndex(part, m_model.PartPose[part]);
    std::string line = formats::ReadAttachLine(file, index, error);
    if (!error) ApplyEdits(file, index, line);
    if (error) {
      const std::string lost =
          part == figure::kBody
              ? "nothing is joined to the Body"
              : "the " + std::string(figure::PartName(part)) + " is treated as missing";
      m_report.warnings.push_back(CannotRead("attachment", file, error) + ": " + lost);
    }
    return line;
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
    const std::optional<BreedFile> attach = FindAttachFile(part, code);
    if (!attach) return;
    const std::string line = ReadLine(attach->path, part);
    RecordLine(part, line);
    std::string_view rest = line;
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
  LoadReport m_report;
};

}  // namespace

LoadReport LoadBreed(figure::FigureModel& model, gamefolder::GameFiles& files,
                     std::string_view gamePath, std::string_view breedCode,
                     const AttachEdits* edits) {
  LoadRun run(model, files, gamePath, edits);
  if (!run.CheckPath()) return run.report();
  const std::string code(breedCode);
  run.LoadFigure(ImageSource{}, [&](int) { return code; });
  return run.report();
}

LoadReport LoadMoniker(figure::FigureModel& model, gamefolder::GameFiles& files,
                       std::string_view gamePath, std::string_view moniker,
                       std::string_view codePrefix, const AttachEdits* edits) {
  LoadRun run(model, files, gamePath, edits);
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
  const formats::RegionCodes codes = formats::ReadGenomeFile(*genome, codePrefix, error);
  if (error) {
    run.report().warnings.push_back(CannotRead("genome", *genome, error) +
                                    ": every body region takes breed 0");
  }
  run.report().record.creatureSprites = *sprites;
  run.LoadFigure(ImageSource{sprites},
                 [&](int region) { return codes[static_cast<std::size_t>(region)]; });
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
