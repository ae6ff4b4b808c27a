#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "figure/model.h"

namespace limbrig::figure {

// Draw groups, painted in the order DrawOrder gives; a later group covers an earlier one.
enum DrawGroup : int {
  kGroupBody = 0,
  kGroupHead = 1,
  kGroupLeftLeg = 2,
  kGroupRightLeg = 3,
  kGroupLeftArm = 4,
  kGroupRightArm = 5,
};

using GroupOrder = std::array<int, 6>;

// The painting order of the six draw groups for the model's current poses.
GroupOrder DrawOrder(const FigureModel& model);

// The largest canvas the composition builds: sprite files hold sizes as 16-bit values, and a
// figure stretched by hostile joining points must not take unbounded memory.
inline constexpr std::int64_t kMaxCanvasSide = 32767;
inline constexpr std::int64_t kMaxCanvasPixels = std::int64_t{1} << 26;

// Shifts the parts into canvas coordinates, sizes the canvas (width rounded up to a multiple
// of 4) and paints every part group by group. Showing the canvas is the caller's business.
// Returns false, with an empty canvas and the parts left where they were, when the figure's
// bounds exceed the largest canvas.
bool ComposeFigure(FigureModel& model);

// The part whose pixel the composed canvas shows at canvas pixel (x, y): the last one painted
// there, in painting order, whose own image is opaque at that point with the canvas's index.
// 0 where the canvas shows the background (or lies outside the canvas).
int PartAt(const FigureModel& model, std::int32_t x, std::int32_t y);

// Removes the edge pixels of `trimColor` from an image, scanning and walking as the trim rule
// describes. Colours of 0 or less, and above 255, trim nothing.
void TrimEdges(std::span<std::uint8_t> pixels, std::int32_t width, std::int32_t height,
               int trimColor);

// Trims a private copy of one part image (the part's own pixels never change) and paints its
// opaque bytes onto the canvas at (x, y), row by row. Whatever lies outside the canvas is cut.
void PlacePart(FigureModel& model, std::int32_t x, std::int32_t y, std::int32_t width,
               std::int32_t height, std::span<const std::uint8_t> pixels, int trimColor);

}  // namespace limbrig::figure
