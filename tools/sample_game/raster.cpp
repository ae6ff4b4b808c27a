/*
 * Turns a drawing made of ellipses and capsules into a frame of palette indices. Render first maps
 * points on the shapes' edges into the frame to size it, then works backwards, taking each pixel's
 * centre to local coordinates to find the topmost shape there and its colour. The shape index kept
 * for each pixel lets contours be drawn between groups, and the outline comes last, from the
 * pixels alone. Index 0 means clear.
 */
#include "tools/sample_game/raster.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

namespace limbrig::samplegame {
namespace {

Vec Rotate(Vec p, double turn) {
  const double c = std::cos(turn);
  const double s = std::sin(turn);
  // Frame y grows downwards, so a positive turn moves +x towards -y: counter-clockwise on screen.
  return {p.x * c + p.y * s, -p.x * s + p.y * c};
}

double Dot(Vec a, Vec b) { return a.x * b.x + a.y * b.y; }

// Points around a shape's edge, for its bounds.
std::vector<Vec> EdgePoints(const Shape& shape) {
  // An ellipse gets 48 points, a capsule 48 on each end circle, which is enough because its
  // straight sides lie between them. Sampling can miss the true extreme by about 0.2% of a radius,
  // which the clear border in Render absorbs.
  constexpr int kSteps = 48;
  std::vector<Vec> points;
  for (int i = 0; i < kSteps; ++i) {
    const double t = 2 * std::numbers::pi * i / kSteps;
    if (shape.kind == Shape::Kind::kEllipse) {
      const Vec onAxes = Rotate({shape.r1 * std::cos(t), shape.r2 * std::sin(t)}, shape.turn);
      points.push_back({shape.a.x + onAxes.x, shape.a.y + onAxes.y});
    } else {
      points.push_back({shape.a.x + shape.r1 * std::cos(t), shape.a.y + shape.r1 * std::sin(t)});
      points.push_back({shape.b.x + shape.r2 * std::cos(t), shape.b.y + shape.r2 * std::sin(t)});
    }
  }
  return points;
}

// For a grouped shape, a point in another member of the group still counts as inside, so no rim is
// shaded where the two meet.
bool GroupContains(const Drawing& drawing, const Shape& self, Vec local) {
  if (self.fill.group == 0) return self.Contains(local);
  return std::any_of(drawing.shapes.begin(), drawing.shapes.end(), [&](const Shape& s) {
    return s.fill.group == self.fill.group && s.Contains(local);
  });
}

// The topmost shape at a point, or -1.
int ShapeAt(const Drawing& drawing, const Placement& placement, Vec framePoint) {
  const Vec local = placement.ToLocal(framePoint);
  // The test comes before the decrement, so the unsigned index runs from the last shape to 0 and
  // an empty drawing skips the loop.
  for (std::size_t i = drawing.shapes.size(); i-- > 0;) {
    if (drawing.shapes[i].Contains(local)) return static_cast<int>(i);
  }
  return -1;
}

std::uint8_t ColourOf(const Drawing& drawing, const Placement& placement, const Shape& shape,
                      Vec framePoint) {
  const Fill& fill = shape.fill;
  if (!fill.shaded) return fill.base;
  // The light comes from the upper left of the frame, whichever way the part is turned.
  const Vec towardsShadow{framePoint.x + 2.2, framePoint.y + 2.2};
  // The shadow side is tested first, so a shape so thin that both probes leave it gets the shade
  // colour.
  if (!GroupContains(drawing, shape, placement.ToLocal(towardsShadow))) return fill.shade;
  const Vec towardsLight{framePoint.x - 2.0, framePoint.y - 2.0};
  if (!GroupContains(drawing, shape, placement.ToLocal(towardsLight))) return fill.light;
  return fill.base;
}

int GroupOf(const Drawing& drawing, int shape) {
  if (shape < 0) return -1;
  const int group = drawing.shapes[static_cast<std::size_t>(shape)].fill.group;
  // Shapes without a group are each a group of their own.
  return group != 0 ? group : 1000 + shape;
}

// Draws the contour of shapes that ask for one where they lie over a shape of another group.
void Contour(const Drawing& drawing, const std::vector<int>& shapes, Frame& frame) {
  const auto shapeAt = [&](int x, int y) {
    if (x < 0 || y < 0 || x >= frame.width || y >= frame.height) return -1;
    return shapes[static_cast<std::size_t>(y * frame.width + x)];
  };
  for (int y = 0; y < frame.height; ++y) {
    for (int x = 0; x < frame.width; ++x) {
      const int self = shapeAt(x, y);
      if (self < 0 || drawing.shapes[static_cast<std::size_t>(self)].fill.contour == 0) continue;
      for (const int n :
           {shapeAt(x - 1, y), shapeAt(x + 1, y), shapeAt(x, y - 1), shapeAt(x, y + 1)}) {
        // Only the upper shape draws the line, so it is one pixel wide and not doubled on the
        // shape below. Edges against clear pixels are left to Outline.
        if (n >= 0 && n < self && GroupOf(drawing, n) != GroupOf(drawing, self)) {
          frame.pixels[static_cast<std::size_t>(y * frame.width + x)] =
              drawing.shapes[static_cast<std::size_t>(self)].fill.contour;
          break;
        }
      }
    }
  }
}

void Outline(Frame& frame, std::uint8_t outline) {
  // Neighbours are read from this copy, so pixels already ringed cannot affect the test, even with
  // an outline of 0.
  const std::vector<std::uint8_t> filled = frame.pixels;
  const auto at = [&](int x, int y) -> std::uint8_t {
    if (x < 0 || y < 0 || x >= frame.width || y >= frame.height) return 0;
    return filled[static_cast<std::size_t>(y * frame.width + x)];
  };
  for (int y = 0; y < frame.height; ++y) {
    for (int x = 0; x < frame.width; ++x) {
      if (at(x, y) == 0) continue;
      if (at(x - 1, y) == 0 || at(x + 1, y) == 0 || at(x, y - 1) == 0 || at(x, y + 1) == 0) {
        frame.pixels[static_cast<std::size_t>(y * frame.width + x)] = outline;
      }
    }
  }
}

}  // namespace

bool Shape::Contains(Vec p) const {
  if (kind == Kind::kEllipse) {
    // Turning the point back lines the ellipse up with the axes. Both radii must be non-zero, as
    // they are divisors.
    const Vec q = Rotate({p.x - a.x, p.y - a.y}, -turn);
    return (q.x * q.x) / (r1 * r1) + (q.y * q.y) / (r2 * r2) <= 1.0;
  }
  const Vec axis{b.x - a.x, b.y - a.y};
  const double length2 = Dot(axis, axis);
  // Position of the nearest axis point, from 0 at a to 1 at b; when both ends coincide it stays 0
  // and r1 applies. With a (0,0), b (10,0), r1 4 and r2 2, the point (5,3) gives t 0.5 and radius
  // 3, so it is just inside.
  const double t =
      length2 > 0 ? std::clamp(Dot({p.x - a.x, p.y - a.y}, axis) / length2, 0.0, 1.0) : 0.0;
  const Vec nearest{a.x + axis.x * t, a.y + axis.y * t};
  const double radius = r1 + (r2 - r1) * t;
  const Vec d{p.x - nearest.x, p.y - nearest.y};
  return Dot(d, d) <= radius * radius;
}

Shape Ellipse(Vec centre, double rx, double ry, Fill fill, double turn) {
  return Shape{Shape::Kind::kEllipse, centre, centre, rx, ry, turn, fill};
}

Shape Circle(Vec centre, double r, Fill fill) { return Ellipse(centre, r, r, fill); }

Shape Capsule(Vec from, Vec to, double rFrom, double rTo, Fill fill) {
  return Shape{Shape::Kind::kCapsule, from, to, rFrom, rTo, 0, fill};
}

Shape Stroke(Vec from, Vec to, std::uint8_t colour, double width) {
  return Capsule(from, to, width / 2, width / 2, Flat(colour));
}

Vec Placement::ToFrame(Vec local) const {
  Vec p = Rotate({local.x * scale, local.y * scale}, turn);
  if (mirror) p.x = -p.x;
  return p;
}

// Undoes ToFrame's steps in reverse order: mirror, turn, scale. The scale must not be 0.
Vec Placement::ToLocal(Vec frame) const {
  if (mirror) frame.x = -frame.x;
  const Vec p = Rotate(frame, -turn);
  return {p.x / scale, p.y / scale};
}

Frame Render(const Drawing& drawing, const Placement& placement, std::uint8_t outline) {
  // The limits start inverted so that the first edge point replaces them; the drawing therefore
  // needs at least one shape.
  double minX = std::numeric_limits<double>::max();
  double minY = minX;
  double maxX = std::numeric_limits<double>::lowest();
  double maxY = maxX;
  for (const Shape& shape : drawing.shapes) {
    for (const Vec& edge : EdgePoints(shape)) {
      const Vec p = placement.ToFrame(edge);
      minX = std::min(minX, p.x);
      minY = std::min(minY, p.y);
      maxX = std::max(maxX, p.x);
      maxY = std::max(maxY, p.y);
    }
  }
  // One clear pixel on every side, so no shape touches the frame's edge.
  const int left = static_cast<int>(std::floor(minX)) - 1;
  const int top = static_cast<int>(std::floor(minY)) - 1;
  const int usedWidth = static_cast<int>(std::ceil(maxX)) + 1 - left;
  Frame frame;
  // Rounds up to a multiple of 4. For x from -3.4 to 6.2, left is -5 and usedWidth 13, so the
  // width is 16 and originX -6: one spare column on the left, two on the right.
  frame.width = (usedWidth + 3) / 4 * 4;
  frame.height = static_cast<int>(std::ceil(maxY)) + 1 - top;
  // The columns added to reach a multiple of 4 go half to each side.
  const int originX = left - (frame.width - usedWidth) / 2;
  const auto pixelCount = static_cast<std::size_t>(frame.width * frame.height);
  frame.pixels.assign(pixelCount, 0);
  std::vector<int> shapes(pixelCount, -1);
  for (int y = 0; y < frame.height; ++y) {
    for (int x = 0; x < frame.width; ++x) {
      const Vec centre{originX + x + 0.5, top + y + 0.5};
      const auto at = static_cast<std::size_t>(y * frame.width + x);
      shapes[at] = ShapeAt(drawing, placement, centre);
      if (shapes[at] >= 0) {
        frame.pixels[at] = ColourOf(drawing, placement,
                                    drawing.shapes[static_cast<std::size_t>(shapes[at])], centre);
      }
    }
  }
  Contour(drawing, shapes, frame);
  // Runs after Contour so that the ring stays unbroken where a contour reaches the silhouette.
  Outline(frame, outline);
  for (const Vec& joint : drawing.joints) {
    const Vec p = placement.ToFrame(joint);
    // Floor keeps negative positions in the right pixel: -0.4 with originX -6 gives 5, where plain
    // truncation would give 6. Joints do not widen the bounds, so one may lie outside the frame.
    frame.joints.push_back(
        {static_cast<int>(std::floor(p.x)) - originX, static_cast<int>(std::floor(p.y)) - top});
  }
  return frame;
}

}  // namespace limbrig::samplegame
