#pragma once

// Several figures of one creature side by side: every pose, every head pose, every age or
// every breed, each drawn by its own Create command and aligned on the body, so that a sheet's
// cells and an animation's frames line up.
//
// The window and the renderer write sheets and animations through EncodeFigureCells
// (pictures/picture_export.h), which builds the cells here, lays them out in one picture with
// LayOutSheet or takes cells.cells[i].pixels (cells.width x cells.height each) as frames, and
// scales and encodes the result.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/message.h"
#include "create/create.h"
#include "figure/canvas.h"
#include "figure/model.h"
#include "gamefolder/game_files.h"

namespace limbrig::pictures {

enum class SheetKind {
  kPoses,   // cell k: every part in pose k (the head open-eyed), k = 0 to 9
  kHeads,   // cell k: the head in pose k, k = 0 to 25; the other parts as given
  kAges,    // the five ages: baby, child, adolescent, adult, senior
  kBreeds,  // the breeds 0 to 9 of this game folder (breed mode only)
};

// "poses", "heads", "ages" or "breeds", in any letter case.
std::optional<SheetKind> SheetKindNamed(std::string_view name);
std::string_view SheetKindName(SheetKind kind);

// The cells are 4 transparent pixels apart in a sheet.
inline constexpr std::int32_t kSheetGap = 4;

struct SheetCell {
  int number = 0;         // 0, 1, ...: the frame number in a sprite file or an animation
  std::string caption;    // what it shows: "pose 3", "head pose 15", "age 0 (baby)", "breed 2"
  std::string sizeLabel;  // the single figure's own "Image: 96×121", or "(No image)"
  // Where the single figure's canvas lies within the cell, and its size.
  std::int32_t figureX = 0;
  std::int32_t figureY = 0;
  std::int32_t figureWidth = 0;
  std::int32_t figureHeight = 0;
  // The cell's top-left corner in the sheet; set by LayOutSheet.
  std::int32_t x = 0;
  std::int32_t y = 0;
  // FigureCells::width x FigureCells::height bytes, rows top-down.
  figure::Pixels pixels;
};

struct FigureCells {
  // The size of every cell: wide and high enough for each figure with the bodies aligned; the
  // width is a multiple of 4. 0 x 0 when no cell draws anything.
  std::int32_t width = 0;
  std::int32_t height = 0;
  std::vector<SheetCell> cells;
  // The first message of a cell's Create (a wrong game folder, an invalid pose, ...), a
  // moniker given for a breed sheet, or "Image too large" for the cells as a whole. No cells
  // then.
  std::optional<base::Message> message;
  std::vector<std::string> warnings;  // damaged game files, each reported once
  // The cells' Creates were told to stop (see BuildFigureCells' `progress`): nothing else here
  // counts.
  bool cancelled = false;
};

// Runs after each cell's Create, before the cell's canvas is taken: draws over the figure, such
// as its joint points.
using CellHook =
    std::function<void(figure::FigureModel& model, const create::CreateResult& created)>;

// Runs one Create command per cell, each from a fresh figure with the per-part settings of
// `settings` and `request`, with the cell's own pose, age or breed put in. Every cell
// equals the single render of its settings, moved so that the body's top-left pixel lies at the
// same place in every cell. A breed sheet keeps the breeds whose Create draws something with at
// least one file of the breed's own, so that a breed the search only stands in for with a lower
// breed's files is left out. With `progress` each cell's Create reports its steps there,
// numbered by its cell, and the cells stop when told to.
FigureCells BuildFigureCells(SheetKind kind, const figure::PartSettings& settings,
                             gamefolder::GameFiles& files, const create::CreateRequest& request,
                             const CellHook& afterCreate = {},
                             create::CreateProgress* progress = nullptr);

// "Image too large" for a picture that scaling or several figures made too large, which the
// single figure's message does not cover: `whatWouldBe` says what and how large ("The sheet of
// 26 cells at scale 4 would be 24000×376 pixels, larger"), then come the limits and `change`,
// what to change.
base::Message TooLargeMessage(std::string_view whatWouldBe, std::string_view change);

// "24000×376 pixels", for sizes that may lie past a picture's limits.
std::string PixelsText(std::int64_t width, std::int64_t height);

struct SheetPicture {
  figure::Canvas canvas;
  std::optional<base::Message> message;  // "Image too large" for the sheet as a whole
};

// The cells in rows of `columns` (0, or more than there are cells: one row), left to right and
// top to bottom, kSheetGap transparent pixels between cells and no border. Sets each cell's x
// and y. A sheet whose cells draw nothing is an empty canvas.
SheetPicture LayOutSheet(FigureCells& cells, int columns);

}  // namespace limbrig::pictures
