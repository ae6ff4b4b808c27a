// Batches of renders through limbrig-render's batch runner: each line a whole Create of the
// sample game in other poses and a file written. The time per render should not grow with the
// length of the batch.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <sstream>
#include <string>

#include "cli/batch.h"
#include "cli/render.h"

namespace {

namespace fs = std::filesystem;

std::string BatchText(int lines, const fs::path& output) {
  static const char* const kFormats[] = {"png", "bmp", "spr"};
  std::string text;
  for (int line = 0; line < lines; ++line) {
    const int pose = line % 10;
    text += "--pose body=" + std::to_string(pose) + " --pose head=" + std::to_string(line % 26) +
            " --pose left-arm=" + std::to_string(9 - pose) + " --age " + std::to_string(line % 4) +
            " '" + LIMBRIG_SAMPLE_GAME + "' " + std::to_string(line % 3) + " '" +
            (output / "render.").string() + kFormats[line % 3] + "'\n";
  }
  return text;
}

void BM_BatchOfRenders(benchmark::State& state) {
  const fs::path output = fs::temp_directory_path() / "limbrig-batch-bench";
  fs::create_directories(output);
  const std::string text = BatchText(static_cast<int>(state.range(0)), output);
  for (auto _ : state) {
    limbrig::cli::Renderer renderer;
    std::istringstream lines(text);
    std::ostringstream out;
    std::ostringstream err;
    if (limbrig::cli::RunBatch(lines, renderer, out, err) != 0)
      state.SkipWithError(err.str().c_str());
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
  fs::remove_all(output);
}

BENCHMARK(BM_BatchOfRenders)
    ->ArgName("lines")
    ->Arg(100)
    ->Arg(1000)
    ->Arg(5000)
    ->Unit(benchmark::kMillisecond);

}  // namespace
