// A whole Create command on the sample game: the checks, the loader reading one frame per part
// and the composition, as the window's Create button runs it.
#include <benchmark/benchmark.h>

#include "create/create.h"
#include "figure/model.h"
#include "gamefolder/game_files.h"

namespace {

using limbrig::create::CreateRequest;
using limbrig::create::RunCreate;
using limbrig::figure::FigureModel;
using limbrig::gamefolder::GameFiles;

void RunCreates(benchmark::State& state, const char* breedOrMoniker) {
  FigureModel model;
  GameFiles files;
  CreateRequest request;
  request.gamePath = LIMBRIG_SAMPLE_GAME;
  request.breedOrMoniker = breedOrMoniker;
  for (auto _ : state) {
    const auto result = RunCreate(model, files, request);
    if (result.message || model.PicWidth == 0) state.SkipWithError("the sample game did not load");
    benchmark::DoNotOptimize(model.PicData.data());
  }
  state.counters["pixels"] = static_cast<double>(model.PicWidth * model.PicHeight);
}

void BM_CreateSampleAdultBreed(benchmark::State& state) { RunCreates(state, "2"); }
void BM_CreateSampleAdultMoniker(benchmark::State& state) { RunCreates(state, "ABCD"); }

BENCHMARK(BM_CreateSampleAdultBreed);
BENCHMARK(BM_CreateSampleAdultMoniker);

}  // namespace
