// A Create whose every lookup goes through the folders' name indexes (the names on disk differ
// in letter case from the game's names), in an images folder of 50, 5,000 and 50,000 files:
// renders one after another with the indexes kept, and a first render that lists every folder,
// as one render per process does; and limbrig-render run once per process.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "bench/child_cpu.h"
#include "create/create.h"
#include "figure/model.h"
#include "gamefolder/game_files.h"

namespace {

namespace fs = std::filesystem;
using limbrig::create::CreateRequest;
using limbrig::create::RunCreate;
using limbrig::figure::FigureModel;
using limbrig::gamefolder::GameFiles;

std::string Lower(std::string text) {
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

// Copies the sample adult's files, into lower-case names unless `sameCase`, and fills the
// images folder up to `fileCount` files. The folders are dated in the past, as an installed
// game's are.
fs::path MakeGame(std::size_t fileCount, bool sameCase = false) {
  const fs::path sample = LIMBRIG_SAMPLE_GAME;
  const fs::path game = fs::temp_directory_path() / ("limbrig-bench-" + std::to_string(fileCount));
  fs::remove_all(game);
  const auto caseOf = [&](std::string name) { return sameCase ? name : Lower(name); };
  const fs::path bodyData = game / caseOf("Body Data");
  const fs::path images = game / caseOf("Images");
  fs::create_directories(bodyData);
  fs::create_directories(images);
  std::size_t count = 0;
  for (char letter = 'A'; letter <= 'L'; ++letter) {
    const std::string stem{letter, '0', '3', '2'};
    fs::copy_file(sample / "Body Data" / (stem + ".att"), bodyData / caseOf(stem + ".att"));
    fs::copy_file(sample / "Images" / (stem + ".spr"), images / caseOf(stem + ".spr"));
    ++count;
  }
  for (; count < fileCount; ++count) {
    std::string name = std::to_string(count);
    name += ".spr";
    std::ofstream(images / name);
  }
  const auto past = fs::file_time_type::clock::now() - std::chrono::minutes(1);
  for (const fs::path& folder : {game, bodyData, images}) fs::last_write_time(folder, past);
  return game;
}

void CreateOnce(benchmark::State& state, GameFiles& files, const CreateRequest& request) {
  FigureModel model;
  const auto result = RunCreate(model, files, request);
  if (result.message || model.PicWidth == 0) state.SkipWithError("the game did not load");
  benchmark::DoNotOptimize(model.PicData.data());
}

void BM_CreateThroughFolderIndex(benchmark::State& state) {
  const fs::path game = MakeGame(static_cast<std::size_t>(state.range(0)));
  GameFiles files;
  CreateRequest request;
  request.gamePath = game.string();
  for (auto _ : state) CreateOnce(state, files, request);
  fs::remove_all(game);
}

void BM_FirstCreateInFolder(benchmark::State& state) {
  const fs::path game = MakeGame(static_cast<std::size_t>(state.range(0)));
  CreateRequest request;
  request.gamePath = game.string();
  for (auto _ : state) {
    GameFiles files;
    CreateOnce(state, files, request);
  }
  fs::remove_all(game);
}

double Seconds(const timeval& time) {
  return static_cast<double>(time.tv_sec) + static_cast<double>(time.tv_usec) * 1e-6;
}

// One render per process, as a user's script runs limbrig-render: start-up, the render and the
// file written. With the names in the game's own letter case no folder needs to be listed.
void BM_RenderProcessInFolder(benchmark::State& state) {
  const fs::path game = MakeGame(static_cast<std::size_t>(state.range(0)), state.range(1) != 0);
  const std::string gamePath = game.string();
  const fs::path picture = fs::temp_directory_path() / "limbrig-bench-process.png";
  const std::string output = picture.string();
  std::vector<char*> argv = {const_cast<char*>(LIMBRIG_RENDER_PROGRAM),
                             const_cast<char*>(gamePath.c_str()), const_cast<char*>("2"),
                             const_cast<char*>(output.c_str()), nullptr};
  posix_spawn_file_actions_t quiet;
  posix_spawn_file_actions_init(&quiet);
  posix_spawn_file_actions_addopen(&quiet, 1, "/dev/null", O_WRONLY, 0);
  // The render's CPU time is the child's; the benchmark's own CPU time is only the spawn.
  double childSeconds = 0;
  for (auto _ : state) {
    pid_t child = 0;
    int status = 0;
    rusage usage{};
    if (posix_spawn(&child, argv[0], &quiet, nullptr, argv.data(), environ) != 0 ||
        wait4(child, &status, 0, &usage) != child || !WIFEXITED(status) ||
        WEXITSTATUS(status) != 0) {
      state.SkipWithError("limbrig-render failed");
      break;
    }
    childSeconds += Seconds(usage.ru_utime) + Seconds(usage.ru_stime);
  }
  state.counters[limbrig::bench::kChildCpuCounter] =
      benchmark::Counter(childSeconds, benchmark::Counter::kAvgIterations);
  posix_spawn_file_actions_destroy(&quiet);
  fs::remove(picture);
  fs::remove_all(game);
}

BENCHMARK(BM_CreateThroughFolderIndex)->Arg(50)->Arg(5000)->Arg(50000);
BENCHMARK(BM_FirstCreateInFolder)->Arg(50)->Arg(50000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RenderProcessInFolder)
    ->ArgNames({"files", "same_case"})
    ->ArgsProduct({{50, 50000}, {0, 1}})
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace
