// The breeds of the body regions from any genome bytes.
//
// Input: bytes 0-1 are the code prefix (any characters), the rest is the genome.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include "fuzz/fuzz_check.h"
#include "gamedata/genome.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 2) return 0;
  const std::string_view prefix(reinterpret_cast<const char*>(data), 2);
  const auto codes = limbrig::gamedata::ReadRegionBreeds(std::span(data + 2, size - 2), prefix);
  for (std::size_t region = 1; region < codes.size(); ++region) {
    // Every region gets a breed code: the prefix and one breed digit.
    LIMBRIG_FUZZ_CHECK(codes[region].size() == 3);
    LIMBRIG_FUZZ_CHECK(codes[region].starts_with(prefix));
    LIMBRIG_FUZZ_CHECK(codes[region][2] >= '0' && codes[region][2] <= '9');
  }
  return 0;
}
