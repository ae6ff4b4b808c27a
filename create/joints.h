#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "create/load_record.h"
#include "figure/model.h"

namespace limbrig::create {

enum class JointKind {
  kOwn,   // the pixel of a part's image that is laid onto the point where it joins its parent
  kJoin,  // a point of a part's image where one of its children joins
};

// One joint point of a composed figure, in canvas coordinates (the top-left canvas pixel is
// 0, 0). Where a child is adjusted, its own joint lies that far from the point of its parent.
struct JointPoint {
  int part = 0;   // the part whose image holds the point
  int child = 0;  // for a join point, the part that joins there; 0 for an own joint
  JointKind kind = JointKind::kOwn;
  std::int32_t x = 0;
  std::int32_t y = 0;
  bool operator==(const JointPoint&) const = default;
};

// Where a part's image lies on the canvas.
struct PartBox {
  int part = 0;
  std::int32_t x = 0;
  std::int32_t y = 0;
  std::int32_t width = 0;
  std::int32_t height = 0;
  bool visible = true;
  bool operator==(const PartBox&) const = default;
};

enum class HiddenParts {
  kLeftOut,  // as drawn: a hidden part shows none of its points
  kIncluded,
};

// The joint points of the figure that `record` describes, after the composition has moved the
// parts into canvas coordinates: for every part whose image the load read, its own joint and the
// points where its children join, part by part. Hidden parts are left out unless asked for;
// where a hidden part joins a visible parent, the parent's point still shows.
std::vector<JointPoint> FigureJoints(const figure::FigureModel& model, const LoadRecord& record,
                                     HiddenParts hidden = HiddenParts::kLeftOut);

// The canvas box of every part whose image the load read, hidden parts included.
std::vector<PartBox> PartBoxes(const figure::FigureModel& model, const LoadRecord& record);

// The palette indices the joint marks are drawn in: lime green (0xC8F450) for a part's own joint
// and deep pink (0xD03080) for the points where its children join, colours that stand out
// against fur of every breed and against the white or black behind a picture.
inline constexpr std::uint8_t kOwnJointColor = 188;
inline constexpr std::uint8_t kJoinPointColor = 151;

// Paints the marks onto the model's canvas: a hollow 5 x 5 square round each join point, then a
// plus 5 pixels wide and high over each own joint, so that a joint lying on its parent's point
// shows as a plus over a square, its arms crossing the square's sides. Marks are cut at the canvas
// edge; the canvas keeps its size.
void DrawJoints(figure::FigureModel& model, std::span<const JointPoint> joints);

}  // namespace limbrig::create
