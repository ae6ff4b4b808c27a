// A whole Create command on the sample game: the checks, the loader reading one frame per part
// and the composition, as the window's Create button runs it.
#include <benchmark/benchmark.h>

#include "create/create.h"
#include "create/joint_edit.h"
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

// What the joint editor does for one arrow key: the head's joint moved a pixel in the edit, the
// figure drawn again with the edit laid over the files, and the line read back for the editor.
// The joint goes back and forth, so the figure stays the same size.
void BM_JointEditorKeyPress(benchmark::State& state) {
  FigureModel model;
  GameFiles files;
  CreateRequest request;
  request.gamePath = LIMBRIG_SAMPLE_GAME;
  const auto first = RunCreate(model, files, request);
  const limbrig::create::PartRecord& head = first.record.parts[limbrig::figure::kHead];
  const limbrig::create::AttachLineKey key{head.attach.path, head.line};
  limbrig::create::JointEdit edit;
  int step = 1;
  for (auto _ : state) {
    const limbrig::formats::Point at = edit.Line(key).pairs.at(0).point;
    edit.SetPoint(key, 0, {at.x + step, at.y});
    step = -step;
    request.attachEdits = edit.Edits();
    const auto result = RunCreate(model, files, request);
    if (result.message || model.PicWidth == 0) state.SkipWithError("the sample game did not load");
    benchmark::DoNotOptimize(edit.Line(key).pairs.data());
  }
}

BENCHMARK(BM_CreateSampleAdultBreed);
BENCHMARK(BM_CreateSampleAdultMoniker);
BENCHMARK(BM_JointEditorKeyPress);

}  // namespace
