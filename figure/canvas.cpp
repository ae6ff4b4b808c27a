#include "figure/canvas.h"

#include <algorithm>

#include "figure/compose.h"

namespace limbrig::figure {

namespace {

// The sizes of a canvas that shows nothing: the model's own, never below 0.
Canvas EmptyCanvasOf(const FigureModel& model) {
  return {std::max(model.PicWidth, 0), std::max(model.PicHeight, 0), {}};
}

}  // namespace

Canvas CanvasOf(const FigureModel& model) {
  if (model.PicWidth <= 0 || model.PicHeight <= 0) return EmptyCanvasOf(model);
  return {model.PicWidth, model.PicHeight, model.PicData};
}

Canvas CanvasOf(FigureModel&& model) {
  if (model.PicWidth <= 0 || model.PicHeight <= 0) return EmptyCanvasOf(model);
  return {model.PicWidth, model.PicHeight, std::move(model.PicData)};
}

bool WithinCanvasLimits(std::int64_t width, std::int64_t height, std::int64_t count) {
  if (width < 0 || height < 0 || count < 0) return false;
  if (width > kMaxCanvasSide || height > kMaxCanvasSide) return false;
  // Both sides are at most 32767, so width x height cannot overflow; the count is bounded
  // before it multiplies.
  const std::int64_t pixels = width * height;
  if (pixels == 0) return true;
  return count <= kMaxCanvasPixels / pixels;
}

namespace {

// Whether `canvas` holds its pixels and, scaled by `factor`, keeps within the limits.
bool Scalable(const Canvas& canvas, int factor) {
  if (factor < kMinScale || factor > kMaxScale) return false;
  if (!WithinCanvasLimits(std::int64_t{std::max(canvas.width, 0)} * factor,
                          std::int64_t{std::max(canvas.height, 0)} * factor)) {
    return false;
  }
  return canvas.empty() || canvas.pixels.size() >= static_cast<std::size_t>(canvas.width) *
                                                       static_cast<std::size_t>(canvas.height);
}

// A canvas that shows nothing keeps its sizes, scaled, and holds no pixels.
Canvas ScaledEmpty(const Canvas& canvas, int factor) {
  return {std::max(canvas.width, 0) * factor, std::max(canvas.height, 0) * factor, {}};
}

// Every pixel as a factor x factor block, for a canvas that Scalable accepts.
Canvas Scaled(const Canvas& canvas, int factor) {
  const std::int64_t width = std::int64_t{canvas.width} * factor;
  const std::int64_t height = std::int64_t{canvas.height} * factor;
  const auto sourceWidth = static_cast<std::size_t>(canvas.width);
  const auto n = static_cast<std::size_t>(factor);
  const auto scaledWidth = static_cast<std::size_t>(width);
  Canvas scaled{static_cast<std::int32_t>(width), static_cast<std::int32_t>(height),
                Pixels(static_cast<std::size_t>(width * height))};
  auto out = scaled.pixels.begin();
  for (std::size_t row = 0; row < static_cast<std::size_t>(canvas.height); ++row) {
    const auto firstRow = out;
    for (std::size_t x = 0; x < sourceWidth; ++x) {
      out = std::fill_n(out, n, canvas.pixels[row * sourceWidth + x]);
    }
    // The other factor - 1 rows repeat the one just written.
    for (std::size_t copy = 1; copy < n; ++copy) {
      out = std::copy_n(firstRow, scaledWidth, out);
    }
  }
  return scaled;
}

}  // namespace

std::optional<Canvas> ScaleCanvas(const Canvas& canvas, int factor) {
  if (!Scalable(canvas, factor)) return std::nullopt;
  if (canvas.empty()) return ScaledEmpty(canvas, factor);
  if (factor == 1) return canvas;
  return Scaled(canvas, factor);
}

std::optional<Canvas> ScaleCanvas(Canvas&& canvas, int factor) {
  if (!Scalable(canvas, factor)) return std::nullopt;
  if (canvas.empty()) return ScaledEmpty(canvas, factor);
  if (factor == 1) return std::move(canvas);
  return Scaled(canvas, factor);
}

}  // namespace limbrig::figure
