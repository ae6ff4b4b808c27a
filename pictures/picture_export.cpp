/*
 * Turns the cells built for a figure into the bytes of one picture file, either as one sheet or as
 * a frame per cell. EncodeFigureCells builds the cells, picks the layout by the format and the
 * choice, and hands one EncodedCells through the chosen path, which adds sizes, bytes or a
 * message. Pixels are moved or dropped along the way, so sizes are read before the canvas they
 * belong to is given up. Failures come back as a message beside empty bytes.
 */
#include "pictures/picture_export.h"

#include <algorithm>
#include <span>

namespace limbrig::pictures {

using figure::Canvas;

namespace {

// Frames of cells that all draw nothing: as an empty picture is, one transparent pixel each in
// a GIF (which has no room for nothing) and 0 x 0 in a sprite file.
exporter::Bytes EncodeEmptyFrames(const CellsEncoding& choice, std::size_t cellCount) {
  static constexpr std::uint8_t kTransparent[] = {0};
  const bool gif = choice.format == exporter::PictureFormat::kGif;
  const std::span<const std::uint8_t> frame =
      gif ? std::span<const std::uint8_t>(kTransparent) : std::span<const std::uint8_t>();
  // No cells still give one frame, and all the frames view the same static pixel, so nothing is
  // copied per cell.
  const std::vector<std::span<const std::uint8_t>> frames(std::max<std::size_t>(cellCount, 1),
                                                          frame);
  const std::int32_t side = gif ? 1 : 0;
  return exporter::EncodeFrames(choice.format, side, side, frames, choice.frameMilliseconds);
}

void EncodeSheet(const CellsEncoding& choice, FigureCells& cells, EncodedCells& out) {
  SheetPicture sheet = LayOutSheet(cells, choice.columns);
  if (sheet.message) {
    out.message = std::move(sheet.message);
    return;
  }
  // The unscaled size is noted before the canvas is moved away, and before the early stop, so a
  // stopped call still reports it.
  out.width = sheet.canvas.width;
  out.height = sheet.canvas.height;
  // The sheet holds every cell's pixels now, so the cells' own copies go.
  for (SheetCell& cell : cells.cells) cell.pixels = {};
  // Stopping here leaves both bytes and message unset; anyCellEmpty is what tells the caller why.
  if (choice.stopWhenACellIsEmpty && out.anyCellEmpty) return;
  const std::string what = "The sheet of " + std::to_string(cells.cells.size()) + " cells";
  EncodedPicture encoded =
      EncodeScaledPicture(std::move(sheet.canvas), choice.format, choice.scale, what);
  out.bytes = std::move(encoded.bytes);
  out.message = std::move(encoded.message);
}

void EncodeCellFrames(const CellsEncoding& choice, FigureCells& cells, EncodedCells& out) {
  out.frames = true;
  out.width = cells.width;
  out.height = cells.height;
  if (choice.stopWhenACellIsEmpty && out.anyCellEmpty) return;
  if (cells.cells.empty() || cells.width <= 0 || cells.height <= 0) {
    out.bytes = EncodeEmptyFrames(choice, cells.cells.size());
    return;
  }
  const auto count = static_cast<std::int64_t>(cells.cells.size());
  // Checked on the scaled size and the frame count together, before any frame is scaled: 3 cells
  // of 100 x 80 at scale 2 count as 3 frames of 200 x 160. The 64-bit products keep the check
  // itself from overflowing.
  if (!figure::WithinCanvasLimits(std::int64_t{cells.width} * choice.scale,
                                  std::int64_t{cells.height} * choice.scale, count)) {
    out.message = TooLargeMessage("The " + std::to_string(count) + " frames at scale " +
                                      std::to_string(choice.scale) + ", each " +
                                      PixelsText(std::int64_t{cells.width} * choice.scale,
                                                 std::int64_t{cells.height} * choice.scale) +
                                      ", would be larger together",
                                  "Choose a smaller scale.");
    return;
  }
  std::vector<Canvas> scaled;
  for (SheetCell& cell : cells.cells) {
    std::optional<Canvas> frame = figure::ScaleCanvas(
        Canvas{cells.width, cells.height, std::move(cell.pixels)}, choice.scale);
    if (!frame) {
      out.message = create::TooLargeMessage();
      return;
    }
    scaled.push_back(std::move(*frame));
  }
  // These spans only view the pixels in scaled, which therefore has to stay alive and unchanged
  // until EncodeFrames returns.
  std::vector<std::span<const std::uint8_t>> pixels;
  for (const Canvas& frame : scaled) pixels.emplace_back(frame.pixels);
  out.bytes = exporter::EncodeFrames(choice.format, scaled.front().width, scaled.front().height,
                                     pixels, choice.frameMilliseconds);
}

// Goes by the figure's size, not the pixels: a cell of 0 x 12 is empty, and so is a figure without
// cells.
bool AnyCellEmpty(const FigureCells& cells) {
  return cells.cells.empty() ||
         std::any_of(cells.cells.begin(), cells.cells.end(), [](const SheetCell& cell) {
           return cell.figureWidth == 0 || cell.figureHeight == 0;
         });
}

}  // namespace

EncodedPicture EncodeScaledPicture(Canvas canvas, exporter::PictureFormat format, int scale,
                                   std::string_view what) {
  // Worked out before the canvas is moved, for the message alone: 300 x 200 at scale 4 is reported
  // as 1200 x 800.
  const std::int64_t width = std::int64_t{std::max(canvas.width, 0)} * scale;
  const std::int64_t height = std::int64_t{std::max(canvas.height, 0)} * scale;
  const std::optional<Canvas> scaled = figure::ScaleCanvas(std::move(canvas), scale);
  // A smaller scale is advised only where there is one; at scale 1 the general message is given.
  if (!scaled && scale > 1) {
    return {{},
            TooLargeMessage(std::string(what) + " at scale " + std::to_string(scale) +
                                " would be " + PixelsText(width, height) + ", larger",
                            "Choose a smaller scale.")};
  }
  if (!scaled) return {{}, create::TooLargeMessage()};
  return {exporter::EncodePicture(format, scaled->width, scaled->height, scaled->pixels),
          std::nullopt};
}

EncodedCells EncodeFigureCells(const CellsEncoding& choice, const figure::PartSettings& settings,
                               gamefolder::GameFiles& files, const create::CreateRequest& request,
                               const CellHook& afterCreate, create::CreateProgress* progress) {
  EncodedCells out;
  FigureCells cells =
      BuildFigureCells(choice.kind, settings, files, request, afterCreate, progress);
  out.cancelled = cells.cancelled;
  // A cancelled result carries the flag and nothing else, not even the warnings.
  if (out.cancelled) return out;
  out.warnings = std::move(cells.warnings);
  if (cells.message) {
    out.message = std::move(cells.message);
    return out;
  }
  // Must be set before either encoder runs, since both read it to decide whether to stop.
  out.anyCellEmpty = AnyCellEmpty(cells);
  out.cellWidth = cells.width;
  out.cellHeight = cells.height;
  // An animation holds the cells as frames, and so does a format of still frames (a sprite
  // file); the other formats hold them as one sheet.
  const exporter::PictureFormatInfo& format = exporter::FormatInfo(choice.format);
  if (choice.animate || (format.severalFrames && !format.animates)) {
    EncodeCellFrames(choice, cells, out);
  } else {
    EncodeSheet(choice, cells, out);
  }
  // Covers the paths that return before the pixels are dropped. The cells go back to the caller
  // without pixels, even when encoding gave a message.
  for (SheetCell& cell : cells.cells) cell.pixels = {};
  out.cells = std::move(cells.cells);
  return out;
}

}  // namespace limbrig::pictures
