/*
 * Turns a kind of sheet into a list of captioned adjustments, runs one Create per adjustment and
 * pads the resulting figures into cells of one size, which can then be copied into a single
 * picture. BuildFigureCells drives the first part: it holds the drawn figures back until the last
 * one is known, because the common cell size depends on them together. LayOutSheet works on that
 * result and relies on its cell buffers matching the shared width and height. Failures travel back
 * as a message in the returned struct, with no cells or canvas beside it.
 */
#include "pictures/sheet.h"

#include <algorithm>
#include <array>
#include <functional>

#include "figure/compose.h"
#include "figure/kinds.h"

namespace limbrig::pictures {

using base::Message;
using figure::Canvas;
using figure::FigureModel;

namespace {

// What to change when the figures themselves are too large together.
constexpr std::string_view kFiguresTooFarApart =
    "Check the adjustments and the game's attachment files, which set how far apart the parts "
    "lie.";

// The order must match SheetKind's enumerators: SheetKindNamed casts an index here to a kind and
// SheetKindName does the reverse.
constexpr std::array<std::string_view, 4> kKindNames = {"poses", "heads", "ages", "breeds"};

// One cell before it is drawn: what it shows and how its settings differ from the given ones.
struct CellPlan {
  std::string caption;
  // Runs on the cell's fresh figure and its own copy of the request, before that cell's Create.
  std::function<void(FigureModel&, create::CreateRequest&)> adjust;
};

std::vector<CellPlan> CellPlans(SheetKind kind) {
  std::vector<CellPlan> plans;
  const auto add = [&](std::string caption, auto adjust) {
    plans.push_back({std::move(caption), adjust});
  };
  switch (kind) {
    case SheetKind::kPoses:
      // Head poses 0 to 9 lie in the open-eyed half.
      for (std::int16_t pose = 0; pose <= 9; ++pose) {
        // The pose is captured by value because the plan is carried out after this loop has ended.
        add("pose " + std::to_string(pose), [pose](FigureModel& model, create::CreateRequest&) {
          for (int part = 1; part <= figure::kPartCount; ++part) model.PartPose[part] = pose;
        });
      }
      break;
    case SheetKind::kHeads:
      for (std::int16_t pose = 0; pose <= 25; ++pose) {
        add("head pose " + std::to_string(pose),
            [pose](FigureModel& model, create::CreateRequest&) {
              model.PartPose[figure::kHead] = pose;
            });
      }
      break;
    case SheetKind::kAges:
      for (const figure::Age& age : figure::kAges) {
        add("age " + std::to_string(age.number) + " (" + figure::AgeWord(age) + ")",
            [number = age.number](FigureModel&, create::CreateRequest& request) {
              request.age = number;
            });
      }
      break;
    case SheetKind::kBreeds:
      for (char breed = '0'; breed <= '9'; ++breed) {
        add(std::string("breed ") + breed, [breed](FigureModel&, create::CreateRequest& request) {
          request.breedOrMoniker = std::string(1, breed);
        });
      }
      break;
  }
  return plans;
}

Message MonikerBreedSheetMessage() {
  return {"A sheet of breeds needs a breed number from 0 to 9, not a creature's moniker.",
          "Incorrect breed", base::MessageKind::kStop};
}

// Whether the load took at least one file, attachment or sprite, of the breed itself (at the
// chosen age or a younger one) rather than only files the search stepped down to from it.
bool UsesOwnFile(const create::LoadRecord& record, char breed) {
  for (int part = 1; part <= figure::kPartCount; ++part) {
    for (const create::FileUse* use : {&record.parts[part].attach, &record.parts[part].sprite}) {
      // The third character of a three-character code is compared with the breed digit: for breed
      // 4, a code ending in 4 counts and one ending in 3 does not. A code of another length
      // doesn't count. One match is enough.
      if (use->Found() && use->code.size() == 3 && use->code[2] == breed) return true;
    }
  }
  return false;
}

// A drawn cell before alignment: its own canvas and the canvas position of the body's
// top-left pixel.
struct DrawnCell {
  std::string caption;
  std::string sizeLabel;
  Canvas canvas;
  std::int32_t bodyX = 0;
  std::int32_t bodyY = 0;
};

// Moves new warnings over in the order they were first seen, so `more` is not to be read
// afterwards.
void AddWarnings(std::vector<std::string>& all, std::vector<std::string>& more) {
  for (std::string& warning : more) {
    if (std::find(all.begin(), all.end(), warning) == all.end()) all.push_back(std::move(warning));
  }
}

// Integer division drops the remainder after 3 is added: 93 gives 96, while 96 and 0 stay as they
// are.
std::int32_t RoundUpTo4(std::int64_t value) {
  return static_cast<std::int32_t>((value + 3) / 4 * 4);
}

// Sizes the cells so every figure fits with its body at one common point, and copies each
// figure into its cell.
FigureCells Align(std::vector<DrawnCell>& drawn) {
  FigureCells result;
  // The anchor is the largest body offset among the figures, so it needs a full pass before any
  // size can be worked out. With bodies at x 10 and 4 in figures 30 and 40 wide, the anchor is 10,
  // the figures reach to 30 and 6 + 40 = 46, and the cell becomes 48 wide.
  std::int64_t anchorX = 0;
  std::int64_t anchorY = 0;
  for (const DrawnCell& cell : drawn) {
    // An empty canvas has no say in the anchor or the size, but still gets a fully transparent
    // cell below.
    if (cell.canvas.empty()) continue;
    anchorX = std::max<std::int64_t>(anchorX, cell.bodyX);
    anchorY = std::max<std::int64_t>(anchorY, cell.bodyY);
  }
  std::int64_t width = 0;
  std::int64_t height = 0;
  for (const DrawnCell& cell : drawn) {
    if (cell.canvas.empty()) continue;
    width = std::max(width, anchorX - cell.bodyX + cell.canvas.width);
    height = std::max(height, anchorY - cell.bodyY + cell.canvas.height);
  }
  // Checked before any cell buffer is allocated, with the width already rounded and empty cells
  // included in the count.
  if (!figure::WithinCanvasLimits(RoundUpTo4(width), height,
                                  static_cast<std::int64_t>(drawn.size()))) {
    result.message = TooLargeMessage("The " + std::to_string(drawn.size()) + " cells, each " +
                                         PixelsText(RoundUpTo4(width), height) +
                                         " with the bodies aligned, would be larger together",
                                     kFiguresTooFarApart);
    return result;
  }
  result.width = RoundUpTo4(width);
  result.height = static_cast<std::int32_t>(height);

  const auto cellWidth = static_cast<std::size_t>(result.width);
  for (std::size_t i = 0; i < drawn.size(); ++i) {
    DrawnCell& source = drawn[i];
    SheetCell cell;
    // Numbers follow the cells that were kept, so they have no gaps: if breeds 0 and 3 remain, the
    // one captioned "breed 3" is number 1.
    cell.number = static_cast<int>(i);
    cell.caption = std::move(source.caption);
    cell.sizeLabel = std::move(source.sizeLabel);
    cell.pixels.assign(cellWidth * static_cast<std::size_t>(result.height), 0);
    if (!source.canvas.empty()) {
      // Never negative, since the anchor is the maximum of these offsets; the index arithmetic
      // below depends on that.
      cell.figureX = static_cast<std::int32_t>(anchorX - source.bodyX);
      cell.figureY = static_cast<std::int32_t>(anchorY - source.bodyY);
      cell.figureWidth = source.canvas.width;
      cell.figureHeight = source.canvas.height;
      const auto rowLength = static_cast<std::size_t>(source.canvas.width);
      for (std::size_t row = 0; row < static_cast<std::size_t>(source.canvas.height); ++row) {
        const auto from =
            source.canvas.pixels.begin() + static_cast<std::ptrdiff_t>(row * rowLength);
        // Source rows are as long as the figure is wide, destination rows as long as the cell. In
        // a cell 48 wide with the figure at (6, 2), its first row starts at 2 * 48 + 6 = 102.
        const std::size_t to = (row + static_cast<std::size_t>(cell.figureY)) * cellWidth +
                               static_cast<std::size_t>(cell.figureX);
        std::copy_n(from, rowLength, cell.pixels.begin() + static_cast<std::ptrdiff_t>(to));
      }
    }
    // Lets go of the figure once it is copied, so that the figures and the padded cells are not
    // all held at the same time.
    source.canvas = {};
    result.cells.push_back(std::move(cell));
  }
  return result;
}

}  // namespace

// `whatWouldBe` has to end in a comparative such as "larger", because the text goes straight on
// with "than a picture may be".
base::Message TooLargeMessage(std::string_view whatWouldBe, std::string_view change) {
  return {std::string(whatWouldBe) + " than a picture may be (at most " +
              std::to_string(figure::kMaxCanvasSide) + " pixels wide or high and " +
              std::to_string(figure::kMaxCanvasPixels) + " pixels in all). " + std::string(change),
          "Image too large", base::MessageKind::kStop};
}

std::string PixelsText(std::int64_t width, std::int64_t height) {
  return std::to_string(width) + "\u00D7" + std::to_string(height) + " pixels";
}

std::optional<SheetKind> SheetKindNamed(std::string_view name) {
  std::string lower(name);
  // Lowers A to Z alone, independent of the locale. Nothing is trimmed, so a name with a space
  // around it is not found.
  std::transform(lower.begin(), lower.end(), lower.begin(), [](char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
  });
  for (std::size_t i = 0; i < kKindNames.size(); ++i) {
    if (lower == kKindNames[i]) return static_cast<SheetKind>(i);
  }
  return std::nullopt;
}

std::string_view SheetKindName(SheetKind kind) {
  return kKindNames[static_cast<std::size_t>(kind)];
}

FigureCells BuildFigureCells(SheetKind kind, const figure::PartSettings& settings,
                             gamefolder::GameFiles& files, const create::CreateRequest& request,
                             const CellHook& afterCreate, create::CreateProgress* progress) {
  FigureCells failed;
  // The given breed is checked up front because each plan overwrites it with its own digit, so the
  // Creates below would not notice a wrong one.
  if (kind == SheetKind::kBreeds) {
    std::string prepared;
    failed.message = create::CheckBreedOrMoniker(request, prepared);
    if (!failed.message && prepared.size() != 3) failed.message = MonikerBreedSheetMessage();
    if (failed.message) return failed;
  }

  std::vector<DrawnCell> drawn;
  std::vector<std::string> warnings;
  std::int64_t pixelsHeld = 0;
  std::vector<CellPlan> plans = CellPlans(kind);
  for (std::size_t cell = 0; cell < plans.size(); ++cell) {
    CellPlan& plan = plans[cell];
    // Starting afresh keeps one cell's pose and drawing from carrying over into the next.
    FigureModel model = figure::FreshFigureWithSettingsOf(settings);
    create::CreateRequest cellRequest = request;
    plan.adjust(model, cellRequest);

    if (progress != nullptr) {
      // The total is the number of planned cells, so a breed sheet reports ten even when some are
      // left out later.
      progress->BeginCell(static_cast<int>(cell), static_cast<int>(plans.size()));
    }
    create::CreateResult created = RunCreate(model, files, cellRequest, progress);
    if (created.cancelled) {
      failed.cancelled = true;
      return failed;
    }
    // Collected before the message is looked at, so a failing cell's own warnings are returned
    // too.
    AddWarnings(warnings, created.warnings);
    if (created.message) {
      failed.message = std::move(created.message);
      failed.warnings = std::move(warnings);
      return failed;
    }
    if (afterCreate) afterCreate(model, created);
    Canvas canvas = figure::CanvasOf(model);
    // A breed skipped here adds neither a cell nor pixels to the total. In the other kinds an
    // empty figure keeps its place, so that cell k still stands for pose k.
    if (kind == SheetKind::kBreeds &&
        (canvas.empty() || !UsesOwnFile(created.record, cellRequest.breedOrMoniker.at(0)))) {
      continue;
    }
    // The figures wait here for their alignment, so together they keep within one picture's
    // limits.
    pixelsHeld += std::int64_t{canvas.width} * canvas.height;
    if (pixelsHeld > figure::kMaxCanvasPixels) {
      // The current figure is in the pixel total but not yet in `drawn`, hence the one added to
      // the count.
      failed.message =
          TooLargeMessage("The figures of " + std::to_string(drawn.size() + 1) + " cells, " +
                              std::to_string(pixelsHeld) + " pixels together, would be larger",
                          kFiguresTooFarApart);
      failed.warnings = std::move(warnings);
      return failed;
    }
    drawn.push_back({std::move(plan.caption), std::move(created.sizeLabel), std::move(canvas),
                     model.PartX[figure::kBody], model.PartY[figure::kBody]});
  }

  FigureCells cells = Align(drawn);
  // Set even when Align reports the cells as too large, so the warnings accompany that message as
  // well.
  cells.warnings = std::move(warnings);
  return cells;
}

SheetPicture LayOutSheet(FigureCells& cells, int columns) {
  SheetPicture sheet;
  const auto count = static_cast<std::int64_t>(cells.cells.size());
  // Also keeps `across` from being zero, which would divide by zero in the next step. The cells' x
  // and y are left untouched.
  if (count == 0 || cells.width <= 0 || cells.height <= 0) return sheet;
  const std::int64_t across = columns <= 0 ? count : std::min<std::int64_t>(columns, count);
  // Rounds up so that a partly filled last row counts: 26 cells in rows of 10 need (26 + 9) / 10 =
  // 3 rows. With cells of 48 by 40 the sheet is 10 * 48 + 9 * 4 = 516 wide and 3 * 40 + 2 * 4 =
  // 128 high.
  const std::int64_t down = (count + across - 1) / across;
  const std::int64_t width = across * cells.width + (across - 1) * kSheetGap;
  const std::int64_t height = down * cells.height + (down - 1) * kSheetGap;
  if (!figure::WithinCanvasLimits(width, height)) {
    // Width is tested first, so a sheet too large both ways is told to shorten its rows. The last
    // advice is for sides that fit while the pixels in all do not.
    const std::string change = width > figure::kMaxCanvasSide    ? "Put fewer cells in each row."
                               : height > figure::kMaxCanvasSide ? "Put more cells in each row."
                                                                 : "Put the cells in rows of "
                                                                   "another length.";
    sheet.message = TooLargeMessage("The sheet of " + std::to_string(count) + " cells in rows of " +
                                        std::to_string(across) + " would be " +
                                        PixelsText(width, height) + ", larger",
                                    change);
    return sheet;
  }

  sheet.canvas.width = static_cast<std::int32_t>(width);
  sheet.canvas.height = static_cast<std::int32_t>(height);
  // The zeros left uncopied form the gaps and the unused places of the last row.
  sheet.canvas.pixels.assign(static_cast<std::size_t>(width * height), 0);
  const auto cellWidth = static_cast<std::size_t>(cells.width);
  for (std::size_t i = 0; i < cells.cells.size(); ++i) {
    SheetCell& cell = cells.cells[i];
    // In rows of 10, cell 12 goes to column 2 of row 1; at 48 by 40 that is x = 2 * 52 = 104 and y
    // = 44.
    const auto column = static_cast<std::int64_t>(i) % across;
    const auto row = static_cast<std::int64_t>(i) / across;
    cell.x = static_cast<std::int32_t>(column * (cells.width + kSheetGap));
    cell.y = static_cast<std::int32_t>(row * (cells.height + kSheetGap));
    for (std::size_t line = 0; line < static_cast<std::size_t>(cells.height); ++line) {
      const std::size_t to =
          (static_cast<std::size_t>(cell.y) + line) * static_cast<std::size_t>(width) +
          static_cast<std::size_t>(cell.x);
      // Copies rather than moves, so the cells keep their pixels after the sheet is made.
      std::copy_n(cell.pixels.begin() + static_cast<std::ptrdiff_t>(line * cellWidth), cellWidth,
                  sheet.canvas.pixels.begin() + static_cast<std::ptrdiff_t>(to));
    }
  }
  return sheet;
}

}  // namespace limbrig::pictures
