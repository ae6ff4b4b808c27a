// The breed check of a large game folder, as `limbrig-render --check` runs it: 208 breed codes,
// each with the sample game's twelve attachment and twelve sprite files of breed 032 (real
// frames, ten lines each), 4,992 files in all. Each file is read once, in one read.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "create/breed_check.h"
#include "gamefolder/game_files.h"

namespace {

namespace fs = std::filesystem;

fs::path MakeLargeGame() {
  const fs::path game = fs::temp_directory_path() / "limbrig-bench-breed-check";
  fs::remove_all(game);
  const fs::path sample = LIMBRIG_SAMPLE_GAME;
  fs::create_directories(game / "Body Data");
  fs::create_directories(game / "Images");
  int codes = 0;
  for (const char sex : std::string_view("01234567")) {
    for (const char age : std::string_view("01236")) {
      for (const char breed : std::string_view("0123456789")) {
        if (codes++ == 208) return game;
        for (char letter = 'A'; letter <= 'L'; ++letter) {
          const std::string from{letter, '0', '3', '2'};
          const std::string to{letter, sex, age, breed};
          fs::copy_file(sample / "Body Data" / (from + ".att"), game / "Body Data" / (to + ".att"));
          fs::copy_file(sample / "Images" / (from + ".spr"), game / "Images" / (to + ".spr"));
        }
      }
    }
  }
  return game;
}

void BM_CheckEveryBreedOfLargeGame(benchmark::State& state) {
  const fs::path game = MakeLargeGame();
  for (auto _ : state) {
    limbrig::gamefolder::GameFiles files;
    const auto report = limbrig::create::CheckBreeds(files, game.string());
    if (report.codes.size() != 208 || !report.problems.empty()) {
      state.SkipWithError("the large game was not checked whole, or not clean");
    }
    benchmark::DoNotOptimize(report.problems.data());
  }
  fs::remove_all(game);
}

BENCHMARK(BM_CheckEveryBreedOfLargeGame)->Unit(benchmark::kMillisecond);

}  // namespace
