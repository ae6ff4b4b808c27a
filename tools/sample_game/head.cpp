// The head: side views tilting from looking down to looking up, the face, the back of the head,
// and three more faces that look aside or up. Poses 13 to 25 repeat 0 to 12 with closed eyes.
#include <array>
#include <cmath>

#include "tools/sample_game/creature.h"

namespace limbrig::samplegame {
namespace {

// The head is drawn a quarter larger than its design units.
constexpr double kHeadDesignScale = 1.25;
// Side-view tilts, looking down to looking up.
constexpr std::array<double, 4> kSideTilts{-0.42, -0.14, 0.14, 0.4};

enum Group { kSkull = 1, kEars, kHair, kMuzzle };

struct HeadStyle {
  // Only a reference, so a style must not outlive the Look it was made from; DrawHead keeps it
  // within one call.
  const Look& look;
  Colours c;
  double eye;  // young creatures have larger eyes
};

Fill FurFill(const Colours& c, int group) { return Fill{c.fur, c.shade, c.light, true, group}; }
Fill HairFill(const Colours& c) { return Fill{c.hair, c.deep, c.shade, true, kHair}; }
Fill MuzzleFill(const Colours& c) { return Fill{c.belly, c.bellyShade, c.belly, true, kMuzzle}; }

// An eye looking along `gaze`, or the closed lid in its place.
void AddEye(Drawing& d, const HeadStyle& s, Vec at, Vec gaze, bool open, bool lashesRight) {
  const double k = s.eye;
  if (!open) {
    // Two strokes meet below the centre, so the lid sags: an adult eye at (5.5, -3) runs from
    // (2.7, -2.7) down to (5.5, -1.5) and up to (8.3, -2.7). Gaze and lashes play no part.
    d.shapes.push_back(Stroke({at.x - 2.8 * k, at.y + 0.3}, {at.x, at.y + 1.5 * k}, kInk));
    d.shapes.push_back(Stroke({at.x, at.y + 1.5 * k}, {at.x + 2.8 * k, at.y + 0.3}, kInk));
    return;
  }
  d.shapes.push_back(Ellipse(at, 3.0 * k, 3.8 * k, Flat(kEyeWhite)));
  // The gaze grows with the eye, so a look aside keeps its proportions: -1.3 moves the iris 1.3
  // units left for an adult and 1.69 for a baby. Pupil and highlight follow the iris, not the
  // white.
  const Vec iris{at.x + gaze.x * k, at.y + gaze.y * k};
  d.shapes.push_back(Ellipse(iris, 2.0 * k, 2.6 * k, Flat(s.c.iris)));
  d.shapes.push_back(Ellipse(iris, 1.2 * k, 1.6 * k, Flat(kInk)));
  d.shapes.push_back(Circle({iris.x - 0.7 * k, iris.y - 1.1 * k}, 0.6, Flat(kEyeWhite)));
  if (s.look.female) {
    const double side = lashesRight ? 1 : -1;
    // Both offsets scale with the eye, which keeps this point just inside the rim of the white;
    // the lash itself has a fixed length.
    const Vec top{at.x + side * 1.8 * k, at.y - 3.0 * k};
    d.shapes.push_back(Stroke(top, {top.x + side * 2.0, top.y - 1.8}, kInk, 1.0));
  }
}

// Females wear a bow on the crown.
void AddBow(Drawing& d, const HeadStyle& s, Vec at) {
  if (!s.look.female) return;
  d.shapes.push_back(Ellipse({at.x - 2.2, at.y}, 2.4, 1.7, Flat(kBow), 0.45));
  d.shapes.push_back(Ellipse({at.x + 2.2, at.y}, 2.4, 1.7, Flat(kBow), -0.45));
  d.shapes.push_back(Circle(at, 1.1, Flat(kBowKnot)));
}

Drawing SideHead(const HeadStyle& s, bool open) {
  // Drawn facing right only; DrawHead mirrors it for the left. Shapes go in from back to front:
  // ears before the skull, which covers their roots, and muzzle, nose and mouth after it.
  const Colours& c = s.c;
  Drawing d;
  if (s.look.species == kGrendel) {
    d.shapes.push_back(Ellipse({-7, -8.5}, 2.6, 8.5, FurFill(c, kEars), 0.95));
    d.shapes.push_back(Ellipse({-9.5, -6.5}, 1.8, 4.2, HairFill(c), 1.2));
    d.shapes.push_back(Ellipse({-4, -10.5}, 1.8, 4.2, HairFill(c), 0.5));
    d.shapes.push_back(Ellipse({0.5, -11.5}, 1.6, 3.6, HairFill(c), 0.1));
    d.shapes.push_back(Ellipse({0, 0}, 12, 11, FurFill(c, kSkull)));
    d.shapes.push_back(Ellipse({11, 4}, 9.5, 5.5, MuzzleFill(c)));
    d.shapes.push_back(Ellipse({19.3, 2.3}, 1.8, 1.5, Flat(c.nose)));
    d.shapes.push_back(Stroke({9, 8}, {19, 7}, kInk));
    d.shapes.push_back(Ellipse({15, 8.6}, 1.0, 1.6, Flat(kTeeth)));
    d.shapes.push_back(Ellipse({11.5, 8.8}, 0.9, 1.4, Flat(kTeeth)));
    d.shapes.push_back(Stroke({2, -8}, {8.8, -6}, c.deep, 1.6));
    AddEye(d, s, {5.5, -3}, {0.9, 0.2}, open, true);
    AddBow(d, s, {-2, -11});
    // Neck first, then mouth, the order of the attachment line. Both use the units of the shapes,
    // so moving the skull or muzzle means moving them too.
    d.joints = {{-2, 10}, {18, 7.5}};
    return d;
  }
  d.shapes.push_back(Ellipse({-5, -10}, 4.5, 7.5, FurFill(c, kEars), 0.4));
  d.shapes.push_back(Ellipse({-5, -10.5}, 2.2, 5, Flat(c.nose), 0.4));
  d.shapes.push_back(Ellipse({0, 0}, 12.5, 11.5, FurFill(c, kSkull)));
  d.shapes.push_back(Ellipse({-2.5, -10.5}, 3, 4.5, HairFill(c), 0.6));
  d.shapes.push_back(Ellipse({1.5, -11.5}, 2.5, 4, HairFill(c), -0.2));
  d.shapes.push_back(Ellipse({9.5, 4}, 7, 5.5, MuzzleFill(c)));
  d.shapes.push_back(Ellipse({15.5, 2}, 2.2, 1.7, Flat(c.nose)));
  d.shapes.push_back(Stroke({11, 7.5}, {15, 7}, kInk));
  AddEye(d, s, {5, -3.5}, {1.2, 0.3}, open, true);
  AddBow(d, s, {2.5, -11});
  d.joints = {{-2, 10.5}, {15, 7.5}};
  return d;
}

void AddFrontEars(Drawing& d, const HeadStyle& s) {
  const Colours& c = s.c;
  for (const double side : {-1.0, 1.0}) {
    if (s.look.species == kGrendel) {
      d.shapes.push_back(Ellipse({side * 13.5, -7}, 2.6, 8.5, FurFill(c, kEars), -side * 1.05));
      continue;
    }
    d.shapes.push_back(Ellipse({side * 13, -8}, 4.2, 7.2, FurFill(c, kEars), -side * 0.8));
    // Shares its centre and angle with the ear above, so the two must be changed together.
    d.shapes.push_back(Ellipse({side * 13, -8}, 2.0, 4.8, Flat(c.nose), -side * 0.8));
  }
}

void AddCrown(Drawing& d, const HeadStyle& s, bool back) {
  const Colours& c = s.c;
  if (s.look.species == kGrendel) {
    for (const double x : {-4.0, 0.0, 4.0}) {
      // The angle comes from the position, so the spikes fan out: 0.32, 0 and -0.32 from left to
      // right.
      d.shapes.push_back(Ellipse({x, -11}, 1.7, 3.8, HairFill(c), -x * 0.08));
    }
    if (back) d.shapes.push_back(Ellipse({0, -3}, 1.7, 4, HairFill(c)));
    return;
  }
  d.shapes.push_back(Ellipse({-1.5, -10.5}, 3, 4.5, HairFill(c), 0.4));
  d.shapes.push_back(Ellipse({2, -11}, 2.5, 4, HairFill(c), -0.3));
  if (back) d.shapes.push_back(Ellipse({0, -5}, 7, 5, HairFill(c)));
}

// The face; `gaze` turns the eyes and `mouthOpen` shows the looking-up face.
Drawing FrontHead(const HeadStyle& s, bool open, Vec gaze, bool mouthOpen) {
  const Colours& c = s.c;
  const bool grendel = s.look.species == kGrendel;
  Drawing d;
  AddFrontEars(d, s);
  d.shapes.push_back(Ellipse({0, 0}, 13, 11.5, FurFill(c, kSkull)));
  AddCrown(d, s, false);
  d.shapes.push_back(Ellipse({0, 5}, grendel ? 9 : 8, grendel ? 5.5 : 5, MuzzleFill(c)));
  if (grendel) {
    d.shapes.push_back(Circle({-1.8, 2.5}, 0.8, Flat(kInk)));
    d.shapes.push_back(Circle({1.8, 2.5}, 0.8, Flat(kInk)));
    for (const double side : {-1.0, 1.0}) {
      d.shapes.push_back(Stroke({side * 2.5, -7.5}, {side * 8.5, -6}, c.deep, 1.6));
    }
  } else {
    d.shapes.push_back(Ellipse({0, 2.5}, 2.4, 1.8, Flat(c.nose)));
  }
  if (mouthOpen) {
    d.shapes.push_back(Ellipse({0, 8}, 2.8, 2.0, Flat(kInk)));
    d.shapes.push_back(Ellipse({0, 9}, 1.6, 0.9, Flat(c.nose)));
  } else {
    d.shapes.push_back(Stroke({-3.8, 7}, {0, 8.3}, kInk));
    d.shapes.push_back(Stroke({0, 8.3}, {3.8, 7}, kInk));
  }
  if (grendel) {
    d.shapes.push_back(Ellipse({-2.6, 9.2}, 0.9, 1.4, Flat(kTeeth)));
    d.shapes.push_back(Ellipse({2.6, 9.2}, 0.9, 1.4, Flat(kTeeth)));
  }
  // Both eyes share one gaze, while the last argument sends the lashes outwards on each side.
  AddEye(d, s, {-5.5, -3}, gaze, open, false);
  AddEye(d, s, {5.5, -3}, gaze, open, true);
  AddBow(d, s, {7, -9.5});
  // The mouth point suits both mouths: the closed one dips to y 8.3 and the open one is centred at
  // y 8.
  d.joints = {{0, 11}, {0, 8}};
  return d;
}

Drawing BackHead(const HeadStyle& s) {
  Drawing d;
  AddFrontEars(d, s);
  d.shapes.push_back(Ellipse({0, 0}, 13, 11.5, FurFill(s.c, kSkull)));
  AddCrown(d, s, true);
  // The face has its bow at x 7; seen from behind, the same side of the head lies on the picture's
  // other side.
  AddBow(d, s, {-7, -9.5});
  // Keeps the face's points: the mouth is hidden, yet the attachment line still has a place for
  // it.
  d.joints = {{0, 11}, {0, 8}};
  return d;
}

}  // namespace

Frame DrawHead(const Look& look, int pose) {
  const bool open = pose < 13;
  // Poses 13 to 25 fold onto 0 to 12, so pose 20 is face 7 with closed eyes.
  const int face = pose % 13;
  const HeadStyle style{look, ColoursOf(look), 1.0 + 0.1 * (3 - look.age)};
  Placement placement;
  placement.scale = kHeadDesignScale * HeadScale(look.age);
  Drawing drawing;
  if (face < 8) {
    // ViewOfPose numbers its views 0 to 9, so a closed-eye pose has to be folded into a face
    // first.
    const PoseView view = ViewOfPose(face);
    placement.turn = kSideTilts.at(static_cast<std::size_t>(view.angle));
    placement.mirror = view.facingLeft;
    drawing = SideHead(style, open);
  } else if (face == 9) {
    // No eyes show, so poses 9 and 22 get the same drawing. This test must stay ahead of the last
    // branch, which would draw a face.
    drawing = BackHead(style);
  } else {
    // 8 looks at the viewer, 10 and 11 look to either side, 12 looks up with its mouth open.
    constexpr std::array<Vec, 5> kGaze{{{0, 0.4}, {0, 0}, {-1.3, 0.2}, {1.3, 0.2}, {0, -1.2}}};
    // The table starts at face 8, so its second entry only holds the place of face 9: face 11
    // takes index 3 and looks to the picture's right.
    drawing = FrontHead(style, open, kGaze.at(static_cast<std::size_t>(face - 8)), face == 12);
  }
  return Render(drawing, placement, kOutlineColour);
}

}  // namespace limbrig::samplegame
