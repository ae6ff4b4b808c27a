#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <system_error>

#include "gamefolder/byte_source.h"

namespace limbrig::formats {

// Body regions of a creature: 1 head, 2 body, 3 arms, 4 legs; index 0 unused.
using RegionCodes = std::array<std::string, 5>;

// Finds the breed of each body region in a genome that is searched in pieces: the first
// appearance gene of each region's own body part, wherever it lies in the file.
class RegionBreedSearch {
 public:
  // The bytes from a gene's first byte to its breed byte. A gene is seen in the piece it starts
  // in when the whole of it lies there, so each piece must begin kGeneBytes - 1 bytes before the
  // end of the last one (the last piece of the genome excepted: a gene cut by the end of the
  // file is no gene).
  static constexpr std::size_t kGeneBytes = 12;

  // Looks at every gene that starts in `piece` and ends within it.
  void Search(std::span<const std::uint8_t> piece);

  // Every region has its gene: the rest of the genome cannot change the codes.
  bool Complete() const;

  // Each region's breed code: `prefix` and the breed digit found, "0" for a region without a
  // gene.
  RegionCodes Codes(std::string_view prefix) const;

 private:
  std::array<char, 5> m_breeds = {'0', '0', '0', '0', '0'};
  std::array<bool, 5> m_found{};
};

// The breed code of each body region, from the genome's appearance genes (found by their own
// body-part byte) after the code prefix; "0" for a region without a gene.
RegionCodes ReadRegionBreeds(std::span<const std::uint8_t> genome, std::string_view prefix);

// A genome file is read in pieces, the first of kFirstGenomePiece bytes and each further one
// twice as large up to kLargestGenomePiece, so a file of any length costs only that much memory;
// the search stops early once every region has its gene.
inline constexpr std::size_t kFirstGenomePiece = 64 * 1024;
inline constexpr std::size_t kLargestGenomePiece = 1024 * 1024;

// The same codes read from `source` in those pieces; nothing when a read fails.
std::optional<RegionCodes> ReadRegionBreeds(gamefolder::ByteSource& source,
                                            std::string_view prefix);

// The most of a genome file that is searched: real genomes hold a few tens of KB.
inline constexpr std::uint64_t kMaxGenomeBytes = std::uint64_t{16} << 20;

// The same codes read from a genome file, searched up to its first kMaxGenomeBytes; `cut`, where
// given, tells whether the file held more that the search would have needed. A file that cannot
// be read gives every region breed "0" and sets `error` to the reason; otherwise `error` is
// cleared.
RegionCodes ReadGenomeFile(const std::filesystem::path& file, std::string_view prefix,
                           std::error_code& error, bool* cut = nullptr);

}  // namespace limbrig::formats
