#include "cli/explain_report.h"

#include <nlohmann/json.hpp>

#include "base/path_text.h"
#include "cli/terminal_text.h"
#include "create/create.h"
#include "create/joints.h"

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
  return TerminalText(base::Utf8FromPath(path.lexically_normal()));
}

std::string FoundText(const FileUse& use) {
  std::string text = PathText(use.path);
  if (use.Fallback()) text += " (fallback from " + use.requestedCode + ")";
  return text;
}

std::string NotFoundText(const FileUse& use) {
  return "none found from code " + use.requestedCode + " down";
}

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
    text += joint.kind == JointKind::kOwn
                ? "own " + At(joint.x, joint.y)
                : std::string(figure::PartName(joint.child)) + " at " + At(joint.x, joint.y);
  }
  return text;
}

// Why the load never looked at a part: the part it joins was not drawn, or gave it no point.
std::string NotReachedText(const create::LoadRecord& record, int part) {
  const int parent = figure::ParentPartOf(part);
  const std::string parentName(figure::PartName(parent));
  if (!record.parts[parent].imageRead)
    return "  not loaded: the " + parentName + " was not loaded\n";
  return "  not loaded: the " + parentName + "'s line gives it no point to join\n";
}

std::string PartText(const figure::FigureModel& model, const create::LoadRecord& record,
                     const std::vector<JointPoint>& joints, int part) {
  const PartRecord& entry = record.parts[part];
  std::string text =
      std::string(figure::PartName(part)) + ", pose " + std::to_string(model.PartPose[part]) + '\n';
  if (!entry.reached) return text + NotReachedText(record, part);
  if (!entry.attach.Found()) return text + "  attachment  " + NotFoundText(entry.attach) + '\n';
  text += "  attachment  " + FoundText(entry.attach) + ", line " +
          std::to_string(LineNumber(entry)) + ": " +
          (entry.lineText.empty() ? "(empty)" : TerminalText(entry.lineText)) + '\n';
  if (!entry.placed) return text + "  not placed: the line gives no joint\n";
  if (entry.frame < 0) return text + "  sprite      " + NotFoundText(entry.sprite) + '\n';
  text += "  sprite      " + FoundText(entry.sprite) + ", frame " + std::to_string(entry.frame);
  if (!entry.imageRead) return text + ": damaged, not read\n";
  text += "\n  position    " + At(model.PartX[part], model.PartY[part]) + ", size " +
          create::SizeText(model.PartWidth[part], model.PartHeight[part]) +
          (model.PartVisible[part] == 0 ? " (hidden)" : "") + '\n';
  const std::vector<JointPoint> own = JointsOf(joints, part);
  if (!own.empty()) text += "  joints      " + JointsText(own) + '\n';
  return text;
}

Json FileJson(const FileUse& use) {
  return {
      {"requestedCode", use.requestedCode.empty() ? Json(nullptr) : Json(use.requestedCode)},
      {"code", use.Found() && !use.code.empty() ? Json(use.code) : Json(nullptr)},
      {"file", use.Found() ? Json(base::Utf8FromPath(use.path.lexically_normal())) : Json(nullptr)},
      {"fallback", use.Fallback()}};
}

Json PartJson(const figure::FigureModel& model, const create::LoadRecord& record,
              const std::vector<JointPoint>& joints, int part) {
  const PartRecord& entry = record.parts[part];
  Json attachment = nullptr;
  if (entry.reached) {
    attachment = FileJson(entry.attach);
    attachment["line"] = entry.attach.Found() ? Json(LineNumber(entry)) : Json(nullptr);
    attachment["text"] = entry.attach.Found() ? Json(entry.lineText) : Json(nullptr);
  }
  Json sprite = nullptr;
  if (entry.placed) {
    sprite = FileJson(entry.sprite);
    sprite["frame"] = entry.frame >= 0 ? Json(entry.frame) : Json(nullptr);
    sprite["read"] = entry.imageRead;
  }
  Json box = nullptr;
  Json ownJoint = nullptr;
  Json joins = Json::array();
  if (entry.imageRead) {
    box = {{"x", model.PartX[part]},
           {"y", model.PartY[part]},
           {"width", model.PartWidth[part]},
           {"height", model.PartHeight[part]}};
    for (const JointPoint& joint : JointsOf(joints, part)) {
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

}  // namespace

std::string ExplainText(const figure::FigureModel& model, const create::LoadRecord& record) {
  const std::vector<JointPoint> joints = AllJoints(model, record);
  std::string text = "Body data: " + TerminalText(record.bodyDataDir) + '\n';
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
  if (batchLine) {
    document["line"] = batchLine->number;
    document["output"] = batchLine->output;
  }
  document["size"] = {{"width", model.PicWidth}, {"height", model.PicHeight}, {"label", sizeLabel}};
  document["bodyDataDir"] = record.bodyDataDir;
  document["creatureSprites"] =
      record.creatureSprites.empty()
          ? Json(nullptr)
          : Json(base::Utf8FromPath(record.creatureSprites.lexically_normal()));
  document["parts"] = std::move(parts);
  return document.dump(-1, ' ', false, Json::error_handler_t::replace) + '\n';
}

}  // namespace limbrig::cli
