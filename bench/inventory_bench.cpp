// The inventory of a large game folder, as `limbrig-render --list` takes it in a fresh process:
// every breed code a Create can form (8 sexes and species, 5 ages, 10 breeds: 400 codes, 4,800
// part sprite and 4,800 attachment files) and 200 creatures, 5,000 files in the images folder.
// The names on disk are in small letters, so every lookup goes through the folder indexes.
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>

#include "create/inventory.h"
#include "gamefolder/game_files.h"

namespace {

namespace fs = std::filesystem;
using limbrig::create::TakeInventory;
using limbrig::gamefolder::GameFiles;

void Touch(const fs::path& file, std::string_view bytes) { std::ofstream(file) << bytes; }

fs::path MakeLargeGame() {
  const fs::path game = fs::temp_directory_path() / "limbrig-bench-inventory";
  fs::remove_all(game);
  const fs::path bodyData = game / "body data";
  const fs::path images = game / "images";
  const fs::path genetics = game / "genetics";
  for (const fs::path& folder : {bodyData, images, genetics}) fs::create_directories(folder);
  for (const char sex : std::string_view("01234567")) {
    for (const char age : std::string_view("01236")) {
      for (const char breed : std::string_view("0123456789")) {
        for (char letter = 'a'; letter <= 'l'; ++letter) {
          const std::string stem{letter, sex, age, breed};
          Touch(bodyData / (stem + ".att"), "0 0 0 0\r\n");
          Touch(images / (stem + ".spr"), "");
        }
      }
    }
  }
  for (int creature = 0; creature < 200; ++creature) {
    // "m000" to "m199", built without string concatenation, which GCC 12 warns about here.
    std::string moniker = std::to_string(1000 + creature);
    moniker[0] = 'm';
    fs::path sprite = images / moniker;
    fs::path genome = genetics / moniker;
    Touch(sprite.replace_extension(".spr"), "");
    Touch(genome.replace_extension(".gen"), "gene\x02\x02");
  }
  const auto past = fs::file_time_type::clock::now() - std::chrono::minutes(1);
  for (const fs::path& folder : {game, bodyData, images, genetics}) {
    fs::last_write_time(folder, past);
  }
  return game;
}

void BM_InventoryOfLargeGame(benchmark::State& state) {
  const fs::path game = MakeLargeGame();
  for (auto _ : state) {
    GameFiles files;
    const auto inventory = TakeInventory(files, game.string());
    if (inventory.breeds.size() != 400 || inventory.creatures.size() != 200) {
      state.SkipWithError("the large game was not listed whole");
    }
    benchmark::DoNotOptimize(inventory.breeds.data());
  }
  fs::remove_all(game);
}

BENCHMARK(BM_InventoryOfLargeGame)->Unit(benchmark::kMillisecond);

}  // namespace
