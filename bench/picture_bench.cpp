// Sheets, scaling and GIF writing on the sample game: a sheet of all 26 head poses (26 Creates
// and the alignment), scaling a sheet, and encoding an animation of the ten poses.
#include <benchmark/benchmark.h>

#include <span>
#include <vector>

#include "export/gif_file.h"
#include "export/palette.h"
#include "figure/canvas.h"
#include "gamefolder/game_files.h"
#include "pictures/sheet.h"

namespace {

using limbrig::create::CreateRequest;
using limbrig::figure::FigureModel;
using limbrig::gamefolder::GameFiles;
using limbrig::pictures::BuildFigureCells;
using limbrig::pictures::FigureCells;
using limbrig::pictures::SheetKind;

// Only the game path is set, so all other choices of the figure stay at CreateRequest's defaults.
CreateRequest SampleRequest() {
  CreateRequest request;
  request.gamePath = LIMBRIG_SAMPLE_GAME;
  return request;
}

// Starts from a fresh FigureModel on each call, so a sheet takes nothing from a figure drawn
// before it.
FigureCells SampleCells(GameFiles& files, SheetKind kind) {
  return BuildFigureCells(kind, FigureModel{}, files, SampleRequest());
}

// `files` lives outside the loop, so folder indexes built in the first iteration serve the later
// ones. The cells are built anew in each iteration, so their renders are timed along with the
// layout.
void BM_HeadSheetOfTheSampleGame(benchmark::State& state) {
  GameFiles files;
  for (auto _ : state) {
    FigureCells cells = SampleCells(files, SheetKind::kHeads);
    if (cells.message || cells.cells.size() != 26) state.SkipWithError("no sheet");
    const auto sheet = limbrig::pictures::LayOutSheet(cells, 13);
    benchmark::DoNotOptimize(sheet.canvas.pixels.data());
  }
}

// The sheet is built once before the loop, which leaves only the scaling in the measured time.
void BM_ScaleTheHeadSheet(benchmark::State& state) {
  GameFiles files;
  FigureCells cells = SampleCells(files, SheetKind::kHeads);
  const auto sheet = limbrig::pictures::LayOutSheet(cells, 13);
  const int factor = static_cast<int>(state.range(0));
  for (auto _ : state) {
    const auto scaled = limbrig::figure::ScaleCanvas(sheet.canvas, factor);
    if (!scaled) state.SkipWithError("too large");
    benchmark::DoNotOptimize(scaled->pixels.data());
  }
  // The factor counts twice because width and height both grow by it: at factor 8 the result has
  // 64 times the sheet's pixels. The cast comes before the factors, so those products are formed
  // in double.
  state.counters["pixels"] =
      static_cast<double>(sheet.canvas.width * sheet.canvas.height) * factor * factor;
}

void BM_EncodeThePosesAnimation(benchmark::State& state) {
  GameFiles files;
  const FigureCells cells = SampleCells(files, SheetKind::kPoses);
  std::vector<std::span<const std::uint8_t>> frames;
  // The frames are views into the pixels of `cells`, not copies, so `cells` must stay alive and
  // unchanged while they are encoded.
  for (const auto& cell : cells.cells) frames.emplace_back(cell.pixels);
  // Declared outside the loop so that the size of the last GIF is still there for the counter.
  std::size_t bytes = 0;
  for (auto _ : state) {
    const auto gif = limbrig::exporter::EncodeAnimatedGif(limbrig::exporter::PaletteColors(),
                                                          cells.width, cells.height, frames, 20);
    if (gif.empty()) state.SkipWithError("no GIF");
    bytes = gif.size();
    benchmark::DoNotOptimize(gif.data());
  }
  state.counters["bytes"] = static_cast<double>(bytes);
}

BENCHMARK(BM_HeadSheetOfTheSampleGame)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ScaleTheHeadSheet)->Arg(2)->Arg(8)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EncodeThePosesAnimation)->Unit(benchmark::kMillisecond);

}  // namespace
