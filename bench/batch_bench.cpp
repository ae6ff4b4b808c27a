// Batches of renders through limbrig-render's batch runner: each line a whole Create of the
// sample game and a file written, one Renderer for the whole batch as `limbrig-render --batch`
// runs it. The time per render should not grow with the length of the batch.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "bench/batch_floor.h"
#include "bench/varied_batch.h"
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

void RunBatches(benchmark::State& state, const std::string& text, std::int64_t lines) {
  for (auto _ : state) {
    limbrig::cli::Renderer renderer;
    std::istringstream in(text);
    std::ostringstream out;
    std::ostringstream err;
    if (limbrig::cli::RunBatch(in, renderer, out, err) != 0) state.SkipWithError(err.str().c_str());
  }
  state.SetItemsProcessed(state.iterations() * lines);
}

void BM_BatchOfRenders(benchmark::State& state) {
  const fs::path output = fs::temp_directory_path() / "limbrig-batch-bench";
  fs::create_directories(output);
  RunBatches(state, BatchText(static_cast<int>(state.range(0)), output), state.range(0));
  fs::remove_all(output);
}

// The varied batch, whose fallback searches meet many missing files.
void BM_VariedBatch(benchmark::State& state) {
  const fs::path output = fs::temp_directory_path() / "limbrig-varied-bench";
  fs::create_directories(output);
  RunBatches(state, limbrig::bench::VariedBatchText(LIMBRIG_SAMPLE_GAME, output),
             limbrig::bench::kVariedBatchLines);
  fs::remove_all(output);
}

BENCHMARK(BM_BatchOfRenders)
    ->ArgName("lines")
    ->Arg(100)
    ->Arg(1000)
    ->Arg(5000)
    ->Unit(benchmark::kMillisecond);
// The varied batch's floor: its renders' opens, reads and writes by bare system calls.
void BM_VariedBatchFloor(benchmark::State& state) {
  const fs::path output = fs::temp_directory_path() / "limbrig-varied-floor-bench";
  fs::create_directories(output);
  const std::vector<limbrig::bench::RenderWork> work = limbrig::bench::CollectBatchWork(
      limbrig::bench::VariedBatchText(LIMBRIG_SAMPLE_GAME, output));
  if (work.empty()) state.SkipWithError("the varied batch did not run");
  for (auto _ : state) {
    if (!limbrig::bench::RunBatchFloor(work)) state.SkipWithError("a system call failed");
  }
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(work.size()));
  state.counters["calls_per_render"] = limbrig::bench::SystemCallsPerRender(work);
  fs::remove_all(output);
}

BENCHMARK(BM_VariedBatch)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_VariedBatchFloor)->Unit(benchmark::kMillisecond);

}  // namespace
