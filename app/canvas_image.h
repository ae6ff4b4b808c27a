#pragma once

#include <QImage>
#include <QString>
#include <cstdint>

#include "export/palette.h"
#include "figure/model.h"

namespace limbrig::app {

// A canvas as an indexed image in the palette's colours, index 0 transparent. It refers to
// `pixels`, so it is drawn at once or copied, not kept. A null image for an empty canvas or
// one short of pixels.
QImage CanvasImage(std::int32_t width, std::int32_t height, const figure::Pixels& pixels,
                   const exporter::PaletteColorTable& colors);

// "(12,34)  Color 165" for canvas pixel (x, y) of the model's canvas; empty outside it.
QString PixelCaption(const figure::FigureModel& model, double x, double y);

}  // namespace limbrig::app
