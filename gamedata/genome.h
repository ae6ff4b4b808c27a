#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace limbrig::gamedata {

// Body regions of a creature: 1 head, 2 body, 3 arms, 4 legs; index 0 unused.
using RegionCodes = std::array<std::string, 5>;

// The breed code of each body region, from the genome's appearance genes (found by their own
// body-part byte) after the code prefix; "0" for a region without a gene.
RegionCodes ReadRegionBreeds(std::span<const std::uint8_t> genome, std::string_view prefix);

// The genome file's bytes; none when it cannot be read, so an unreadable genome has no genes.
std::vector<std::uint8_t> ReadGenomeFile(const std::filesystem::path& file);

}  // namespace limbrig::gamedata
