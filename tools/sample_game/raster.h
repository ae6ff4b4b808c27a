#pragma once

#include <cstdint>
#include <vector>

namespace limbrig::samplegame {

struct Vec {
  double x = 0;
  double y = 0;
};

// How a shape is coloured. A shaded fill darkens the rim that faces away from the light (the
// lower right of the frame) and lightens the rim that faces it; shapes of one `group` are shaded
// as one body, so a limb and its hand read as one piece.
struct Fill {
  std::uint8_t base = 0;
  std::uint8_t shade = 0;
  std::uint8_t light = 0;
  bool shaded = false;
  int group = 0;
  // When not 0, the edge where this shape lies over another group is drawn in this colour, so a
  // tail over the back of its own colour still shows.
  std::uint8_t contour = 0;
};

inline Fill Flat(std::uint8_t colour) { return Fill{colour, colour, colour, false, 0, 0}; }

// An ellipse (centre a, radii r1 x r2, turned by `turn` radians) or a capsule (a round-ended
// stroke from a to b whose radius goes from r1 to r2), in the part's own coordinates.
struct Shape {
  enum class Kind { kEllipse, kCapsule };
  Kind kind = Kind::kEllipse;
  Vec a;
  Vec b;
  double r1 = 0;
  double r2 = 0;
  double turn = 0;
  Fill fill;

  bool Contains(Vec p) const;
};

Shape Ellipse(Vec centre, double rx, double ry, Fill fill, double turn = 0);
Shape Circle(Vec centre, double r, Fill fill);
Shape Capsule(Vec from, Vec to, double rFrom, double rTo, Fill fill);
// A thin stroke for features drawn inside a shape: mouths, closed eyelids, lashes.
Shape Stroke(Vec from, Vec to, std::uint8_t colour, double width = 1.1);

// A part as drawn in its own coordinates: shapes painted in order (later ones on top) and the
// points that the attachment file gives for it.
struct Drawing {
  std::vector<Shape> shapes;
  std::vector<Vec> joints;
};

// How a drawing lands in its frame: scaled, turned (positive turns counter-clockwise on the
// screen) and, for the views that face the other way, mirrored left to right.
struct Placement {
  double scale = 1;
  double turn = 0;
  bool mirror = false;

  Vec ToFrame(Vec local) const;
  Vec ToLocal(Vec frame) const;
};

struct JointPixel {
  int x = 0;
  int y = 0;
};

// One sprite frame: palette indices, rows top-down, width a multiple of 4, and the drawing's
// joints in frame pixels.
struct Frame {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> pixels;
  std::vector<JointPixel> joints;
};

// Rasterises a drawing into the smallest frame that holds it with a transparent border, then
// rings every opaque pixel that touches transparency in `outline`, so that trimming that colour
// takes the whole ring away.
Frame Render(const Drawing& drawing, const Placement& placement, std::uint8_t outline);

}  // namespace limbrig::samplegame
