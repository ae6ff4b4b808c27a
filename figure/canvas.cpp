#include "figure/canvas.h"

#include <algorithm>

#include "figure/compose.h"

namespace limbrig::figure {

Canvas CanvasOf(const FigureModel& model) {
  if (model.PicWidth <= 0 || model.PicHeight <= 0) return {};
  return {model.PicWidth, model.PicHeight, model.PicData};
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

std::optional<Canvas> ScaleCanvas(const Canvas& canvas, int factor) {
  if (factor < kMinScale || factor > kMaxScale) return std::nullopt;
  if (canvas.empty()) return Canvas{};
  const std::int64_t width = std::int64_t{canvas.width} * factor;
  const std::int64_t height = std::int64_t{canvas.height} * factor;
  const auto sourceWidth = static_cast<std::size_t>(canvas.width);
  if (!WithinCanvasLimits(width, height) ||
      canvas.pixels.size() < sourceWidth * static_cast<std::size_t>(canvas.height)) {
    return std::nullopt;
  }
  if (factor == 1) return canvas;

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

}  // namespace limbrig::figure
