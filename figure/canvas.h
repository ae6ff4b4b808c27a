#pragma once

#include <cstdint>
#include <optional>
#include <span>

#include "figure/model.h"

namespace limbrig::figure {

// A picture on its own: a size and its palette indices, rows top-down, `width` bytes each,
// index 0 transparent. A canvas 0 pixels wide or high shows nothing and holds no pixels; it
// keeps its other side, which a bitmap's or sprite file's header carries.
struct Canvas {
  std::int32_t width = 0;
  std::int32_t height = 0;
  Pixels pixels;

  bool empty() const { return width <= 0 || height <= 0; }
  bool operator==(const Canvas&) const = default;
};

// The factors a picture may be scaled by.
inline constexpr int kMinScale = 1;
inline constexpr int kMaxScale = 16;

// A copy of the model's composed canvas, sizes and all, also when it shows nothing; from a model
// that is done with, its pixels moved out instead of copied.
Canvas CanvasOf(const FigureModel& model);
Canvas CanvasOf(FigureModel&& model);

// True when `count` pictures of width x height stay within the composition's limits: no side
// longer than kMaxCanvasSide and no more than kMaxCanvasPixels pixels in all. Sheets and
// animations are held to the same limits as a single figure, as a whole.
bool WithinCanvasLimits(std::int64_t width, std::int64_t height, std::int64_t count = 1);

// Every pixel of `canvas` as a `factor` x `factor` block (factor 1 to 16); a canvas that shows
// nothing has its sizes scaled. The result's width stays a multiple of 4 when the canvas's is.
// Nothing when the factor is out of range or the scaled picture would exceed the limits. At factor
// 1 a canvas that is done with is moved into the result rather than copied, so a large picture is
// never held twice.
std::optional<Canvas> ScaleCanvas(const Canvas& canvas, int factor);
std::optional<Canvas> ScaleCanvas(Canvas&& canvas, int factor);

}  // namespace limbrig::figure
