/*
 * Turns a canvas of palette indices, stored row by row, into a QImage for drawing and into a
 * caption for the pixel at a given position.
 */
#include "app/canvas_image.h"

#include <QList>
#include <algorithm>

namespace limbrig::app {

QImage CanvasImage(std::int32_t width, std::int32_t height, const figure::Pixels& pixels,
                   const exporter::PaletteColorTable& colors) {
  // Widening before multiplying keeps a large canvas from overflowing 32 bits. A negative size
  // gives a meaningless count here, but the next line rejects it.
  const auto pixelCount = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
  if (width <= 0 || height <= 0 || pixels.size() < pixelCount) return {};
  // Rows follow each other without padding, so the row length is given; otherwise QImage would
  // expect rows aligned to 4 bytes.
  QImage image(pixels.data(), width, height, width, QImage::Format_Indexed8);
  QList<QRgb> table(static_cast<qsizetype>(colors.size()));
  std::transform(colors.begin(), colors.end(), table.begin(),
                 [](std::uint32_t color) { return QRgb{0xFF000000u | color}; });
  table[exporter::kTransparentIndex] = qRgba(0, 0, 0, 0);
  image.setColorTable(table);
  return image;
}

QString PixelCaption(const figure::FigureModel& model, double x, double y) {
  if (x < 0 || y < 0 || x >= model.PicWidth || y >= model.PicHeight) return {};
  // Fractions are cut off: in a canvas 100 wide, (12.7, 34.2) reads index 12 + 34 * 100 = 3412.
  const auto index = static_cast<std::size_t>(x) +
                     static_cast<std::size_t>(y) * static_cast<std::size_t>(model.PicWidth);
  if (index >= model.PicData.size()) return {};
  return QStringLiteral("(%1,%2)  Color %3")
      .arg(static_cast<int>(x))
      .arg(static_cast<int>(y))
      .arg(model.PicData[index]);
}

}  // namespace limbrig::app
