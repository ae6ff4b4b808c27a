#include "figure/compose.h"

#include <algorithm>

namespace limbrig::figure {

namespace {

struct GroupParts {
  int first;
  int last;
};

// The parts of each draw group, in painting order.
constexpr std::array<GroupParts, 6> kGroupParts = {{
    {kBody, kBody},               // body
    {kHead, kHead},               // head
    {kLeftHip, kLeftFoot},        // left leg: hip, leg, foot
    {kRightHip, kRightFoot},      // right leg
    {kLeftShoulder, kLeftArm},    // left arm: shoulder, arm
    {kRightShoulder, kRightArm},  // right arm
}};

// With the body seen from behind, every limb group whose top part does not also face away is
// painted first, behind the body; the last one moved ends up at the very front of the list.
GroupOrder BackViewOrder(const FigureModel& model) {
  std::vector<int> order = {kGroupBody,     kGroupHead,    kGroupLeftLeg,
                            kGroupRightLeg, kGroupLeftArm, kGroupRightArm};
  for (int group : {kGroupLeftLeg, kGroupRightLeg, kGroupLeftArm, kGroupRightArm}) {
    const int topPart = kGroupParts[static_cast<std::size_t>(group)].first;
    if (model.PartPose[topPart] != 9) {
      std::erase(order, group);
      order.insert(order.begin(), group);
    }
  }
  GroupOrder result{};
  std::copy(order.begin(), order.end(), result.begin());
  return result;
}

bool IsTrimmable(int trimColor) { return trimColor > 0 && trimColor <= 255; }

// Paints the opaque bytes of one row: index 0 leaves the canvas as it was. One select per byte
// and no branch, so the compiler turns it into vector code.
void BlendRow(std::uint8_t* __restrict canvas, const std::uint8_t* __restrict row,
              std::size_t count) {
  for (std::size_t i = 0; i < count; ++i) canvas[i] = row[i] != 0 ? row[i] : canvas[i];
}

}  // namespace

GroupOrder DrawOrder(const FigureModel& model) {
  const int bodyPose = model.PartPose[kBody];
  if (bodyPose == 9) return BackViewOrder(model);
  if (bodyPose >= 0 && bodyPose <= 3) {
    // Facing one way, the far-side (left) limbs lie behind the body.
    return {kGroupLeftArm, kGroupLeftLeg, kGroupBody, kGroupHead, kGroupRightLeg, kGroupRightArm};
  }
  if (bodyPose >= 4 && bodyPose <= 7) {
    return {kGroupRightArm, kGroupRightLeg, kGroupBody, kGroupHead, kGroupLeftLeg, kGroupLeftArm};
  }
  return {kGroupBody, kGroupHead, kGroupLeftLeg, kGroupRightLeg, kGroupLeftArm, kGroupRightArm};
}

void TrimEdges(std::span<std::uint8_t> pixels, std::int32_t width, std::int32_t height,
               int trimColor) {
  if (!IsTrimmable(trimColor) || width <= 0 || height <= 0) return;
  const auto trim = static_cast<std::uint8_t>(trimColor);
  const auto w = static_cast<std::ptrdiff_t>(width);
  const std::ptrdiff_t n = w * height;
  // The walks look a whole row up and down, so the image must hold all of its rows.
  if (static_cast<std::ptrdiff_t>(pixels.size()) < n) return;
  const std::ptrdiff_t bottomRowStart = w * (height - 1);
  auto at = [&](std::ptrdiff_t i) -> std::uint8_t& { return pixels[static_cast<std::size_t>(i)]; };

  // Clears byte i, then clears the trim-coloured bytes that follow it in steps of `step` until
  // a byte of another colour or the end of the image.
  auto clearAndWalk = [&](std::ptrdiff_t i, std::ptrdiff_t step) {
    at(i) = 0;
    for (std::ptrdiff_t j = i + step; j >= 0 && j < n && at(j) == trim; j += step) at(j) = 0;
  };

  for (std::ptrdiff_t i = 0; i < n; ++i) {
    if (at(i) != trim) continue;
    if (i < w) {
      clearAndWalk(i, w);
    } else if (i >= bottomRowStart) {
      clearAndWalk(i, -w);
    } else if (at(i - w) == 0) {
      clearAndWalk(i, w);
    } else if (at(i + w) == 0) {
      clearAndWalk(i, -w);
    } else if (at(i - 1) == 0) {
      clearAndWalk(i, 1);
    } else if (at(i + 1) == 0) {
      clearAndWalk(i, -1);
    }
  }
}

void PlacePart(FigureModel& model, std::int32_t x, std::int32_t y, std::int32_t width,
               std::int32_t height, std::span<const std::uint8_t> image, int trimColor) {
  if (width <= 0 || height <= 0) return;
  // exporter::Bytes the image string lacks count as transparent: rows past its end neither paint
  // nor trim anything, so only the rows it reaches are copied and walked, whatever size is claimed.
  const auto w = static_cast<std::int64_t>(width);
  const auto bytes = static_cast<std::int64_t>(image.size());
  const std::int64_t rows = std::min<std::int64_t>(height, (bytes + w - 1) / w);
  std::span<const std::uint8_t> pixels =
      image.first(static_cast<std::size_t>(std::min(bytes, w * rows)));
  Pixels trimmed;
  if (IsTrimmable(trimColor) && rows > 0) {
    // A single row is all top edge, so it trims the same at the width of its bytes.
    const std::int64_t trimWidth = rows == 1 ? std::min(w, bytes) : w;
    trimmed.assign(pixels.begin(), pixels.end());
    trimmed.resize(static_cast<std::size_t>(trimWidth * rows), 0);
    TrimEdges(trimmed, static_cast<std::int32_t>(trimWidth), static_cast<std::int32_t>(rows),
              trimColor);
    pixels = trimmed;
  }

  // Anything outside the canvas is cut, so a part that does not fit can never write past it.
  const auto canvasWidth = static_cast<std::int64_t>(model.PicWidth);
  const std::int64_t firstColumn = std::max<std::int64_t>(0, -static_cast<std::int64_t>(x));
  const std::int64_t endColumn = std::min<std::int64_t>(w, canvasWidth - x);
  const std::int64_t firstRow = std::max<std::int64_t>(0, -static_cast<std::int64_t>(y));
  const std::int64_t endRow = std::min<std::int64_t>(rows, std::int64_t{model.PicHeight} - y);
  for (std::int64_t row = firstRow; row < endRow; ++row) {
    const std::int64_t rowStart = row * w;
    const std::int64_t begin = rowStart + firstColumn;
    const std::int64_t end =
        std::min<std::int64_t>(rowStart + endColumn, static_cast<std::int64_t>(pixels.size()));
    if (begin >= end) continue;
    const std::int64_t target = (x + firstColumn) + (y + row) * canvasWidth;
    BlendRow(model.PicData.data() + target, pixels.data() + begin,
             static_cast<std::size_t>(end - begin));
  }
}

bool ComposeFigure(FigureModel& model) {
  const GroupOrder order = DrawOrder(model);

  std::int64_t minX = 0, minY = 0, maxX = 0, maxY = 0;
  for (int part = 1; part <= kPartCount; ++part) {
    minX = std::min<std::int64_t>(minX, model.PartX[part]);
    minY = std::min<std::int64_t>(minY, model.PartY[part]);
    maxX = std::max<std::int64_t>(maxX, std::int64_t{model.PartX[part]} + model.PartWidth[part]);
    maxY = std::max<std::int64_t>(maxY, std::int64_t{model.PartY[part]} + model.PartHeight[part]);
  }
  const std::int64_t w = maxX - minX;
  const std::int64_t h = maxY - minY;
  const std::int64_t paddedWidth = (w + 3) / 4 * 4;

  model.PicWidth = 0;
  model.PicHeight = 0;
  model.PicData.clear();
  if (paddedWidth > kMaxCanvasSide || h > kMaxCanvasSide || paddedWidth * h > kMaxCanvasPixels) {
    return false;
  }

  for (int part = 1; part <= kPartCount; ++part) {
    model.PartX[part] = static_cast<std::int32_t>(model.PartX[part] - minX);
    model.PartY[part] = static_cast<std::int32_t>(model.PartY[part] - minY);
  }
  model.PicWidth = static_cast<std::int32_t>(paddedWidth);
  model.PicHeight = static_cast<std::int32_t>(h);
  model.PicData.assign(static_cast<std::size_t>(paddedWidth * h), 0);

  for (int group : order) {
    const GroupParts parts = kGroupParts[static_cast<std::size_t>(group)];
    for (int part = parts.first; part <= parts.last; ++part) {
      PlacePart(model, model.PartX[part], model.PartY[part], model.PartWidth[part],
                model.PartHeight[part], model.PartPixels[part], model.PartTrimColor[part]);
    }
  }
  return true;
}

int PartAt(const FigureModel& model, std::int32_t x, std::int32_t y) {
  if (x < 0 || y < 0 || x >= model.PicWidth || y >= model.PicHeight) return 0;
  const std::size_t at = static_cast<std::size_t>(x) +
                         static_cast<std::size_t>(y) * static_cast<std::size_t>(model.PicWidth);
  if (at >= model.PicData.size() || model.PicData[at] == 0) return 0;
  const GroupOrder order = DrawOrder(model);
  for (auto group = order.rbegin(); group != order.rend(); ++group) {
    const GroupParts parts = kGroupParts[static_cast<std::size_t>(*group)];
    for (int part = parts.last; part >= parts.first; --part) {
      const std::int64_t column = std::int64_t{x} - model.PartX[part];
      const std::int64_t row = std::int64_t{y} - model.PartY[part];
      if (column < 0 || row < 0 || column >= model.PartWidth[part] ||
          row >= model.PartHeight[part]) {
        continue;
      }
      const auto own = static_cast<std::size_t>(column + row * model.PartWidth[part]);
      const Pixels& pixels = model.PartPixels[part];
      // A trimmed edge pixel of this part lets the one beneath show; its index then differs.
      if (own < pixels.size() && pixels[own] != 0 && pixels[own] == model.PicData[at]) return part;
    }
  }
  return 0;
}

}  // namespace limbrig::figure
