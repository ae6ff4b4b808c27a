/*
 * Builds the batch in memory, one command line per line number. Every choice follows from that
 * number alone, so equal arguments give equal text, and the choices change at different intervals,
 * which mixes them.
 */
#include "bench/varied_batch.h"

#include <array>

namespace limbrig::bench {

namespace fs = std::filesystem;

std::string VariedBatchText(const fs::path& game, const fs::path& output, int lines) {
  static constexpr std::array<const char*, 3> kFormats = {"png", "bmp", "spr"};
  static constexpr std::array<const char*, 5> kAges = {"0", "1", "2", "3", "6"};
  static constexpr std::array<const char*, 3> kMonikers = {"ABCD", "GR3N", "KT5W"};
  std::string text;
  for (int line = 0; line < lines; ++line) {
    const auto pick = [line](int divisor, std::size_t count) {
      return static_cast<std::size_t>(line / divisor) % count;
    };
    const int species = line % 7 == 6 ? 2 : (line / 2) % 2;
    const std::string what = line % 8 == 7 ? std::string(kMonikers[pick(8, kMonikers.size())])
                                           : std::to_string(line % 10);
    if (line % 2 == 1) text += "--female ";
    text += "--species " + std::to_string(species) + " --age " + kAges[pick(3, kAges.size())];
    text += " --pose body=" + std::to_string(line % 10) +
            " --pose head=" + std::to_string(line * 7 % 26) +
            " --pose left-arm=" + std::to_string(line * 3 % 10) +
            " --pose right-leg=" + std::to_string(line * 9 % 10);
    text += " '" + game.string() + "' " + what + " '" + (output / "varied.").string() +
            kFormats[pick(1, kFormats.size())] + "'\n";
  }
  return text;
}

}  // namespace limbrig::bench
