#include "formats/genome.h"

#include <algorithm>
#include <cstring>
#include <optional>
#include <vector>

namespace limbrig::formats {

namespace {

constexpr std::uint8_t kAppearanceKey[] = {'g', 'e', 'n', 'e', 2, 2};
constexpr std::size_t kBodyPartOffset = 10;
constexpr std::size_t kBreedOffset = 11;
static_assert(RegionBreedSearch::kGeneBytes == kBreedOffset + 1);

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

void RegionBreedSearch::Search(std::span<const std::uint8_t> piece) {
  if (piece.size() < kGeneBytes) return;
  // The last place a whole gene can start.
  const std::size_t lastStart = piece.size() - kGeneBytes;
  for (std::size_t at = 0; at <= lastStart && !Complete(); ++at) {
    // Every key starts with "g", which the C library finds fastest.
    const void* g = std::memchr(piece.data() + at, kAppearanceKey[0], lastStart + 1 - at);
    if (g == nullptr) return;
    at = static_cast<std::size_t>(static_cast<const std::uint8_t*>(g) - piece.data());
    if (!std::equal(std::begin(kAppearanceKey), std::end(kAppearanceKey),
                    piece.begin() + static_cast<std::ptrdiff_t>(at))) {
      continue;
    }
    const auto region = static_cast<std::size_t>(RegionOfBodyPart(piece[at + kBodyPartOffset]));
    if (region == 0 || m_found[region]) continue;
    m_found[region] = true;
    // Breeds run from 0 to 9; a larger byte counts as the highest breed.
    const std::uint8_t breed = std::min<std::uint8_t>(piece[at + kBreedOffset], 9);
    m_breeds[region] = static_cast<char>('0' + breed);
  }
}

bool RegionBreedSearch::Complete() const {
  return std::all_of(m_found.begin() + 1, m_found.end(), [](bool found) { return found; });
}

RegionCodes RegionBreedSearch::Codes(std::string_view prefix) const {
  RegionCodes codes;
  for (std::size_t region = 1; region < codes.size(); ++region) {
    codes[region] = std::string(prefix) + m_breeds[region];
  }
  return codes;
}

RegionCodes ReadRegionBreeds(std::span<const std::uint8_t> genome, std::string_view prefix) {
  RegionBreedSearch search;
  search.Search(genome);
  return search.Codes(prefix);
}

std::optional<RegionCodes> ReadRegionBreeds(gamefolder::ByteSource& source,
                                            std::string_view prefix) {
  RegionBreedSearch search;
  std::vector<std::uint8_t> piece(kFirstGenomePiece);
  constexpr std::size_t kOverlap = RegionBreedSearch::kGeneBytes - 1;
  // The first kOverlap bytes of every piece after the first repeat the end of the last one:
  // the genes that start there were cut by that end and are looked at now.
  std::size_t kept = 0;
  for (std::uint64_t offset = 0; !search.Complete();) {
    const std::optional<std::size_t> got = source.ReadSome(offset, std::span(piece).subspan(kept));
    if (!got) return std::nullopt;
    if (*got == 0) break;
    offset += *got;
    const std::size_t filled = kept + *got;
    search.Search(std::span(piece).first(filled));
    kept = std::min(filled, kOverlap);
    std::memmove(piece.data(), piece.data() + filled - kept, kept);
    piece.resize(std::min(piece.size() * 2, kLargestGenomePiece));
  }
  return search.Codes(prefix);
}

RegionCodes ReadGenomeFile(const std::filesystem::path& file, std::string_view prefix,
                           std::error_code& error, bool* cut) {
  error.clear();
  gamefolder::FileSource source(file);
  gamefolder::LimitedSource limited(source, kMaxGenomeBytes);
  std::optional<RegionCodes> codes;
  if (source.IsOpen()) codes = ReadRegionBreeds(limited, prefix);
  if (cut != nullptr) *cut = limited.Cut();
  if (!codes) {
    error = source.Error();
    return RegionBreedSearch{}.Codes(prefix);
  }
  return std::move(*codes);
}

}  // namespace limbrig::formats
