// The body and the limbs. A limb hangs from its own joint at the top of its frame and swings
// forward or back in the side views; in those views the limbs of the far side are darker.
#include <array>

#include "tools/sample_game/creature.h"

namespace limbrig::samplegame {
namespace {

// Body tilts in the side views: leaning forward to rearing up.
constexpr std::array<double, 4> kBodyTilts{-0.3, -0.12, 0.05, 0.28};

Fill FurFill(const Colours& c, int group) { return Fill{c.fur, c.shade, c.light, true, group}; }
Fill FarFurFill(const Colours& c, int group) { return Fill{c.shade, c.deep, c.fur, true, group}; }
Fill BellyFill(const Colours& c) { return Fill{c.belly, c.bellyShade, c.belly, true, 2}; }
Fill HairFill(const Colours& c) { return Fill{c.hair, c.deep, c.shade, true, 4}; }
// The tail crosses the body in some views, so it keeps a dark edge there.
Fill TailFill(const Colours& c) { return Fill{c.fur, c.shade, c.light, true, 3, c.deep}; }

// Where the head, the near and far hips and the near and far shoulders join the body in the
// side view, facing right.
struct SideJoints {
  Vec neck{12, -8};
  Vec nearHip{-8, 8.5};
  Vec farHip{-5.5, 6.5};
  Vec nearShoulder{8.5, 4};
  Vec farShoulder{11, 2.5};
};

Drawing SideBody(const Look& look, const Colours& c, bool facingLeft) {
  Drawing d;
  if (look.species == kGrendel) {
    d.shapes.push_back(Capsule({-14, -2}, {-27, -1}, 3.5, 1.2, TailFill(c)));
    for (const double x : {-8.0, -3.0, 2.0}) {
      d.shapes.push_back(Ellipse({x, -12}, 1.6, 3.5, HairFill(c), 0.3));
    }
    d.shapes.push_back(Ellipse({0, 0}, 16, 12.5, FurFill(c, 1)));
  } else {
    d.shapes.push_back(Capsule({-14, -3}, {-20, -10}, 3.2, 2.2, TailFill(c)));
    d.shapes.push_back(Circle({-21, -11.5}, 3.2, HairFill(c)));
    d.shapes.push_back(Ellipse({0, 0}, 16, 13, FurFill(c, 1)));
  }
  d.shapes.push_back(Ellipse({3, 5}, 10.5, 6.5, BellyFill(c)));
  const SideJoints j;
  // Facing right the creature shows its right side; facing left, its left.
  const Vec leftHip = facingLeft ? j.nearHip : j.farHip;
  const Vec rightHip = facingLeft ? j.farHip : j.nearHip;
  const Vec leftShoulder = facingLeft ? j.nearShoulder : j.farShoulder;
  const Vec rightShoulder = facingLeft ? j.farShoulder : j.nearShoulder;
  d.joints = {j.neck, leftHip, rightHip, leftShoulder, rightShoulder};
  return d;
}

// Facing the viewer the creature's left side is on the right of the picture; from behind, on
// the left.
Drawing FrontOrBackBody(const Look& look, const Colours& c, bool back) {
  Drawing d;
  const bool grendel = look.species == kGrendel;
  d.shapes.push_back(Ellipse({0, 0}, 14, 17, FurFill(c, 1)));
  if (back) {
    // From behind, the Grendel's tail hangs down the back.
    if (grendel) {
      for (const double y : {-9.0, -3.0, 3.0}) {
        d.shapes.push_back(Ellipse({0, y}, 1.6, 3, HairFill(c)));
      }
      d.shapes.push_back(Capsule({0, 11}, {4, -2}, 3.5, 1.2, TailFill(c)));
    } else {
      // The Norn's tail points up and away, so only its tuft shows.
      d.shapes.push_back(Circle({0, 6.5}, 3.8, Fill{c.hair, c.deep, c.shade, true, 5, c.deep}));
    }
  } else {
    d.shapes.push_back(Ellipse({0, 3}, 9, 12, BellyFill(c)));
  }
  const double left = back ? -1 : 1;
  d.joints = {{0, -15}, {left * 7, 13}, {-left * 7, 13}, {left * 10.5, -7.5}, {-left * 10.5, -7.5}};
  return d;
}

enum class Segment { kThigh, kShin, kFoot, kUpperArm, kForearm };

struct LimbDesign {
  Segment segment;
  std::array<double, 4> sideAngles;  // forward is positive; for feet, toes up is positive
  double splay;                      // outwards in the front and back views
};

LimbDesign DesignOf(int part) {
  switch (part) {
    case 3:
    case 6:
      return {Segment::kThigh, {0.95, 0.45, 0.0, -0.4}, 0.06};
    case 4:
    case 7:
      return {Segment::kShin, {0.55, 0.2, 0.0, -0.5}, 0.0};
    case 5:
    case 8:
      return {Segment::kFoot, {0.5, 0.2, 0.0, -0.55}, 0.0};
    case 9:
    case 11:
      return {Segment::kUpperArm, {1.9, 1.15, 0.45, -0.3}, 0.3};
    default:
      return {Segment::kForearm, {2.3, 1.4, 0.6, -0.15}, 0.18};
  }
}

void AddClaws(Drawing& d, std::initializer_list<Vec> tips) {
  for (const Vec& tip : tips) d.shapes.push_back(Ellipse(tip, 1.1, 0.9, Flat(kTeeth)));
}

Drawing FootDrawing(const Look& look, const Colours& c, View view, Fill fur) {
  Drawing d;
  const bool grendel = look.species == kGrendel;
  if (view == View::kSide) {
    d.shapes.push_back(Circle({0, 1}, 3.2, fur));
    d.shapes.push_back(Ellipse({4.5, 2.2}, 6.5, 3.2, fur));
    if (grendel) AddClaws(d, {{10.8, 3.0}});
    d.joints = {{0, 0}, {10.5, 2.5}};
    return d;
  }
  d.shapes.push_back(Ellipse({0, 3}, 4.8, 3.6, fur));
  if (view == View::kFront) {
    d.shapes.push_back(Stroke({-1.6, 4.6}, {-1.6, 6.2}, kInk, 1.0));
    d.shapes.push_back(Stroke({1.6, 4.6}, {1.6, 6.2}, kInk, 1.0));
    if (grendel) AddClaws(d, {{-3, 6}, {0, 6.4}, {3, 6}});
  } else {
    d.shapes.push_back(Ellipse({0, 2}, 2.6, 1.8, Flat(c.shade)));
  }
  d.joints = {{0, 0}, {0, 6}};
  return d;
}

Drawing LimbDrawing(const Look& look, const Colours& c, Segment segment, View view, Fill fur) {
  if (segment == Segment::kFoot) return FootDrawing(look, c, view, fur);
  Drawing d;
  switch (segment) {
    case Segment::kThigh:
      d.shapes.push_back(Capsule({0, 0}, {0, 11}, 5, 4, fur));
      d.joints = {{0, 0}, {0, 11}};
      break;
    case Segment::kShin:
      d.shapes.push_back(Capsule({0, 0}, {0, 12}, 4, 3, fur));
      d.joints = {{0, 0}, {0, 12}};
      break;
    case Segment::kUpperArm:
      d.shapes.push_back(Capsule({0, 0}, {0, 9}, 4, 3.5, fur));
      d.joints = {{0, 0}, {0, 9}};
      break;
    default:
      d.shapes.push_back(Capsule({0, 0}, {0, 9}, 3.5, 3, fur));
      d.shapes.push_back(Ellipse({0, 11.5}, 3.6, 3.8, fur));
      if (view != View::kBack) {
        d.shapes.push_back(Stroke({-1.2, 13}, {-1.2, 14.6}, kInk, 1.0));
        d.shapes.push_back(Stroke({1.2, 13}, {1.2, 14.6}, kInk, 1.0));
      }
      if (look.species == kGrendel) AddClaws(d, {{-1.8, 15}, {1.8, 15}});
      d.joints = {{0, 0}, {0, 14}};
      break;
  }
  return d;
}

bool IsLeft(int part) { return part == 3 || part == 4 || part == 5 || part == 9 || part == 10; }

}  // namespace

Frame DrawBody(const Look& look, int pose) {
  const Colours c = ColoursOf(look);
  const PoseView view = ViewOfPose(pose);
  Placement placement;
  placement.scale = BodyScale(look.age);
  Drawing drawing;
  if (view.view == View::kSide) {
    placement.turn = kBodyTilts.at(static_cast<std::size_t>(view.angle));
    placement.mirror = view.facingLeft;
    drawing = SideBody(look, c, view.facingLeft);
  } else {
    drawing = FrontOrBackBody(look, c, view.view == View::kBack);
  }
  drawing.joints.push_back({0, 0});  // the tail point, which the game's files leave at 0 0
  Frame frame = Render(drawing, placement, kOutlineColour);
  frame.joints.back() = {0, 0};
  return frame;
}

Frame DrawLimb(const Look& look, int part, int pose) {
  const Colours c = ColoursOf(look);
  const PoseView view = ViewOfPose(pose);
  const LimbDesign design = DesignOf(part);
  const bool left = IsLeft(part);
  Placement placement;
  placement.scale = BodyScale(look.age);
  Fill fur = FurFill(c, 1);
  if (view.view == View::kSide) {
    placement.turn = design.sideAngles.at(static_cast<std::size_t>(view.angle));
    placement.mirror = view.facingLeft;
    if (left != view.facingLeft) fur = FarFurFill(c, 1);
  } else {
    // The creature's left is on the picture's right when it faces the viewer.
    const bool onRight = left == (view.view == View::kFront);
    placement.turn = onRight ? design.splay : -design.splay;
  }
  return Render(LimbDrawing(look, c, design.segment, view.view, fur), placement, kOutlineColour);
}

}  // namespace limbrig::samplegame
