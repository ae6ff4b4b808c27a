// ComposeFigure on large parts: twelve 512 x 512 images, each a disc ringed in its own outline
// colour, half of them trimmed; and memcpy of the same bytes, the floor of any composition.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>

#include "figure/compose.h"
#include "figure/model.h"

namespace {

using limbrig::figure::FigureModel;
using limbrig::figure::kPartCount;
using limbrig::figure::Pixels;

constexpr std::int32_t kSide = 512;

// A disc of colour `fill` with a two-pixel ring of `ring`, on a transparent square.
Pixels Disc(std::uint8_t fill, std::uint8_t ring) {
  Pixels pixels(static_cast<std::size_t>(kSide) * kSide, 0);
  const std::int64_t centre = kSide / 2;
  const std::int64_t outer = (kSide / 2 - 4) * (kSide / 2 - 4);
  const std::int64_t inner = (kSide / 2 - 6) * (kSide / 2 - 6);
  for (std::int64_t y = 0; y < kSide; ++y) {
    for (std::int64_t x = 0; x < kSide; ++x) {
      const std::int64_t d = (x - centre) * (x - centre) + (y - centre) * (y - centre);
      if (d <= outer) pixels[static_cast<std::size_t>(y * kSide + x)] = d <= inner ? fill : ring;
    }
  }
  return pixels;
}

FigureModel LargeFigure(bool trimmed) {
  FigureModel model;
  for (int part = 1; part <= kPartCount; ++part) {
    const auto fill = static_cast<std::uint8_t>(100 + part);
    const auto ring = static_cast<std::uint8_t>(200 + part);
    model.PartWidth[part] = kSide;
    model.PartHeight[part] = kSide;
    model.PartPixels[part] = Disc(fill, ring);
    // Four columns of three rows, overlapping by a quarter, so painting order matters.
    model.PartX[part] = (part - 1) % 4 * kSide * 3 / 4;
    model.PartY[part] = (part - 1) / 4 * kSide * 3 / 4;
    if (trimmed && part % 2 == 0) model.PartTrimColor[part] = static_cast<std::int16_t>(ring);
  }
  return model;
}

void BM_ComposeFigureLargeParts(benchmark::State& state) {
  FigureModel model = LargeFigure(state.range(0) != 0);
  for (auto _ : state) {
    benchmark::DoNotOptimize(limbrig::figure::ComposeFigure(model));
    benchmark::DoNotOptimize(model.PicData.data());
  }
  state.SetBytesProcessed(state.iterations() * kPartCount * kSide * kSide);
  state.counters["canvas"] = static_cast<double>(model.PicWidth) * model.PicHeight;
}

void BM_CopyCompositionBytes(benchmark::State& state) {
  const FigureModel model = LargeFigure(false);
  constexpr auto kPartBytes = static_cast<std::size_t>(kSide) * kSide;
  Pixels target(kPartBytes * kPartCount);
  for (auto _ : state) {
    for (int part = 1; part <= kPartCount; ++part) {
      std::memcpy(target.data() + kPartBytes * static_cast<std::size_t>(part - 1),
                  model.PartPixels[part].data(), kPartBytes);
    }
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(state.iterations() * kPartCount * kSide * kSide);
}

BENCHMARK(BM_CopyCompositionBytes)->Unit(benchmark::kMillisecond);

BENCHMARK(BM_ComposeFigureLargeParts)
    ->ArgName("trimmed")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond);

}  // namespace
