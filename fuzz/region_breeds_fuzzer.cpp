// The breeds of the body regions from any genome bytes, searched whole and in pieces as a file
// is read.
//
// Input: bytes 0-1 are the code prefix (any characters), byte 2 the size of the pieces beyond
// the smallest that holds a gene, the rest is the genome.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include "formats/genome.h"
#include "fuzz/fuzz_check.h"

namespace {

using limbrig::formats::RegionBreedSearch;

// The codes found when the genome comes in pieces of `size` bytes, each beginning where the
// last one's final gene could begin.
limbrig::formats::RegionCodes SearchInPieces(std::span<const std::uint8_t> genome, std::size_t size,
                                             std::string_view prefix) {
  constexpr std::size_t kOverlap = RegionBreedSearch::kGeneBytes - 1;
  RegionBreedSearch search;
  for (std::size_t start = 0;; start += size - kOverlap) {
    search.Search(genome.subspan(start, std::min(size, genome.size() - start)));
    if (start + size >= genome.size() || search.Complete()) break;
  }
  return search.Codes(prefix);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 3) return 0;
  const std::string_view prefix(reinterpret_cast<const char*>(data), 2);
  const std::size_t pieceSize = RegionBreedSearch::kGeneBytes + data[2];
  const std::span<const std::uint8_t> genome(data + 3, size - 3);
  const auto codes = limbrig::formats::ReadRegionBreeds(genome, prefix);
  LIMBRIG_FUZZ_CHECK(SearchInPieces(genome, pieceSize, prefix) == codes);
  for (std::size_t region = 1; region < codes.size(); ++region) {
    // Every region gets a breed code: the prefix and one breed digit.
    LIMBRIG_FUZZ_CHECK(codes[region].size() == 3);
    LIMBRIG_FUZZ_CHECK(codes[region].starts_with(prefix));
    LIMBRIG_FUZZ_CHECK(codes[region][2] >= '0' && codes[region][2] <= '9');
  }
  return 0;
}
