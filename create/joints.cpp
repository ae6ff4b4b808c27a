/*
 * Turns the part positions of a composed figure and the joints its load recorded into canvas
 * points and boxes, and stamps marks for such points into the canvas pixels. FigureJoints and
 * PartBoxes only read the model and the record, and share HasImage as their test of which parts
 * count. DrawJoints takes a finished list of points and changes nothing but PicData, through
 * Paint.
 */
#include "create/joints.h"

#include <array>

namespace limbrig::create {

namespace {

struct Offset {
  int dx;
  int dy;
};

// A plus with arms of two pixels.
constexpr std::array<Offset, 9> kPlus = {
    {{0, 0}, {-1, 0}, {-2, 0}, {1, 0}, {2, 0}, {0, -1}, {0, -2}, {0, 1}, {0, 2}}};

// The outline of a 5 x 5 square centred on the point.
constexpr std::array<Offset, 16> kSquare = {{{-2, -2},
                                             {-1, -2},
                                             {0, -2},
                                             {1, -2},
                                             {2, -2},
                                             {-2, 2},
                                             {-1, 2},
                                             {0, 2},
                                             {1, 2},
                                             {2, 2},
                                             {-2, -1},
                                             {-2, 0},
                                             {-2, 1},
                                             {2, -1},
                                             {2, 0},
                                             {2, 1}}};

// A frame of zero width or height still passes, so a box can be empty.
bool HasImage(const figure::FigureModel& model, const LoadRecord& record, int part) {
  return record.parts[part].imageRead && model.PartWidth[part] >= 0 && model.PartHeight[part] >= 0;
}

template <std::size_t N>
void Paint(figure::FigureModel& model, const JointPoint& joint, const std::array<Offset, N>& shape,
           std::uint8_t color) {
  for (const Offset& offset : shape) {
    // Widened to 64 bits before adding, so a joint near the 32-bit limits cannot overflow.
    const std::int64_t x = std::int64_t{joint.x} + offset.dx;
    const std::int64_t y = std::int64_t{joint.y} + offset.dy;
    // Testing x matters even where the index would be valid: at width 100, x -1 in row 10 gives
    // index 999, the last pixel of row 9.
    if (x < 0 || y < 0 || x >= model.PicWidth || y >= model.PicHeight) continue;
    const auto index = static_cast<std::size_t>(y * model.PicWidth + x);
    // Covers a PicData that holds fewer pixels than width times height.
    if (index < model.PicData.size()) model.PicData[index] = color;
  }
}

}  // namespace

std::vector<JointPoint> FigureJoints(const figure::FigureModel& model, const LoadRecord& record,
                                     HiddenParts hidden) {
  std::vector<JointPoint> joints;
  for (int part = 1; part <= figure::kPartCount; ++part) {
    if (!HasImage(model, record, part)) continue;
    if (model.PartVisible[part] == 0 && hidden == HiddenParts::kLeftOut) continue;
    const PartRecord& parts = record.parts[part];
    const std::int32_t x = model.PartX[part];
    const std::int32_t y = model.PartY[part];
    // The loader gives the body no own joint. Elsewhere a joint at 4, 7 in a part at 30, 12
    // becomes 34, 19.
    if (parts.ownJoint) {
      joints.push_back({part, 0, JointKind::kOwn, x + parts.ownJoint->x, y + parts.ownJoint->y});
    }
    // The loader records a join before it loads the child, so the point is listed even when the
    // child has no image.
    for (const ChildJoin& join : parts.childJoins) {
      joints.push_back({part, join.child, JointKind::kJoin, x + join.at.x, y + join.at.y});
    }
  }
  return joints;
}

std::vector<PartBox> PartBoxes(const figure::FigureModel& model, const LoadRecord& record) {
  std::vector<PartBox> boxes;
  for (int part = 1; part <= figure::kPartCount; ++part) {
    if (!HasImage(model, record, part)) continue;
    boxes.push_back({part, model.PartX[part], model.PartY[part], model.PartWidth[part],
                     model.PartHeight[part], model.PartVisible[part] != 0});
  }
  return boxes;
}

void DrawJoints(figure::FigureModel& model, std::span<const JointPoint> joints) {
  for (const JointPoint& joint : joints) {
    if (joint.kind == JointKind::kJoin) Paint(model, joint, kSquare, kJoinPointColor);
  }
  // A second pass, because the head comes before the body in the list: in one pass the body's
  // square would overwrite the tips of the head's plus.
  for (const JointPoint& joint : joints) {
    if (joint.kind == JointKind::kOwn) Paint(model, joint, kPlus, kOwnJointColor);
  }
}

}  // namespace limbrig::create
