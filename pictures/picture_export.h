#pragma once

// The one path from a figure, or from the cells of a sheet or an animation, to the bytes of a
// picture file: lay the cells out or take them as frames, scale, hold the whole to the canvas
// limits and encode. The window's Export and the renderer both write what this returns.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/message.h"
#include "create/create.h"
#include "export/image_files.h"
#include "export/picture_formats.h"
#include "figure/canvas.h"
#include "figure/model.h"
#include "gamefolder/game_files.h"
#include "pictures/sheet.h"

namespace limbrig::pictures {

struct EncodedPicture {
  // The file's bytes. Empty with no message when the encoder failed.
  exporter::Bytes bytes;
  // Why there are no bytes: a Create message or "Image too large".
  std::optional<base::Message> message;
};

// `canvas` with every pixel as a scale x scale block, encoded as `format`. A canvas that shows
// nothing is written as each format writes nothing: one transparent pixel in a PNG or GIF, a
// bitmap or sprite frame of the canvas's own sizes scaled, 0 wide or high. When the scaled
// picture would be too large, "Image too large" names it as `what` with its size.
EncodedPicture EncodeScaledPicture(figure::Canvas canvas, exporter::PictureFormat format, int scale,
                                   std::string_view what = "The picture");

// How long an animation shows each frame unless told otherwise, and the shortest and longest
// time: a GIF counts its delays in centiseconds, up to 65535 of them, and web browsers show a
// frame of one centisecond or less for ten.
inline constexpr int kDefaultFrameMilliseconds = 200;
inline constexpr int kMinFrameMilliseconds = 20;
inline constexpr int kMaxFrameMilliseconds = 655350;

struct CellsEncoding {
  SheetKind kind = SheetKind::kPoses;
  // The cells as the frames of an animated GIF; otherwise one sheet, or, as a sprite file,
  // one frame per cell.
  bool animate = false;
  exporter::PictureFormat format = exporter::PictureFormat::kPng;
  int columns = 0;  // cells per row of a sheet; 0 for one row
  int scale = 1;
  int frameMilliseconds = kDefaultFrameMilliseconds;
  // A cell that draws nothing stops the picture before it is scaled or encoded: no bytes and
  // no message, with `anyCellEmpty` set.
  bool stopWhenACellIsEmpty = false;
};

struct EncodedCells : EncodedPicture {
  // The cells are frames (an animation or a sprite file) rather than one sheet.
  bool frames = false;
  // Before scaling: the whole sheet's size, or one frame's.
  std::int32_t width = 0;
  std::int32_t height = 0;
  // Before scaling: the size of every cell (see FigureCells).
  std::int32_t cellWidth = 0;
  std::int32_t cellHeight = 0;
  // What each cell shows, its figure's size and, in a sheet, its place; the pixels are gone.
  std::vector<SheetCell> cells;
  std::vector<std::string> warnings;  // damaged game files, each reported once
  bool anyCellEmpty = false;          // no cells, or a cell that draws nothing
  bool cancelled = false;             // the cells were told to stop: no bytes, no message
};

// Builds the cells of `choice.kind` (see BuildFigureCells) and encodes them as `choice` asks.
// Frames that draw nothing at all are each one transparent pixel in a GIF and 0 x 0 in a
// sprite file, one frame per cell (one when there are no cells), as an empty picture is.
// With `progress`, the cells' Creates report their steps there and stop when told to.
EncodedCells EncodeFigureCells(const CellsEncoding& choice, const figure::PartSettings& settings,
                               gamefolder::GameFiles& files, const create::CreateRequest& request,
                               const CellHook& afterCreate = {},
                               create::CreateProgress* progress = nullptr);

}  // namespace limbrig::pictures
