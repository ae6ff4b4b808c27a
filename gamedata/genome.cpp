#include "gamedata/genome.h"

#include <algorithm>
#include <fstream>
#include <iterator>

namespace limbrig::gamedata {

namespace {

constexpr std::uint8_t kAppearanceKey[] = {'g', 'e', 'n', 'e', 2, 2};
constexpr std::size_t kBodyPartOffset = 10;
constexpr std::size_t kBreedOffset = 11;

// The region whose joints each appearance gene's body part gives: 0 head, 1 body, 2 legs,
// 3 arms; tail genes (4) and other values name no region.
int RegionOfBodyPart(std::uint8_t bodyPart) {
  switch (bodyPart) {
    case 0:
      return 1;
    case 1:
      return 2;
    case 2:
      return 4;
    case 3:
      return 3;
    default:
      return 0;
  }
}

}  // namespace

RegionCodes ReadRegionBreeds(std::span<const std::uint8_t> genome, std::string_view prefix) {
  std::array<char, 5> breeds = {'0', '0', '0', '0', '0'};
  std::array<bool, 5> found{};
  auto at = genome.begin();
  while (true) {
    at = std::search(at, genome.end(), std::begin(kAppearanceKey), std::end(kAppearanceKey));
    if (at == genome.end()) break;
    const auto start = static_cast<std::size_t>(at - genome.begin());
    ++at;
    if (genome.size() - start <= kBreedOffset) break;
    const int region = RegionOfBodyPart(genome[start + kBodyPartOffset]);
    if (region == 0 || found[static_cast<std::size_t>(region)]) continue;
    found[static_cast<std::size_t>(region)] = true;
    // Breeds run from 0 to 9; a larger byte counts as the highest breed.
    const std::uint8_t breed = std::min<std::uint8_t>(genome[start + kBreedOffset], 9);
    breeds[static_cast<std::size_t>(region)] = static_cast<char>('0' + breed);
  }

  RegionCodes codes;
  for (std::size_t region = 1; region < codes.size(); ++region) {
    codes[region] = std::string(prefix) + breeds[region];
  }
  return codes;
}

std::vector<std::uint8_t> ReadGenomeFile(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  try {
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  } catch (const std::ios_base::failure&) {
    return {};
  }
}

}  // namespace limbrig::gamedata
