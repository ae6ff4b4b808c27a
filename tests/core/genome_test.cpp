#include "gamedata/genome.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "tests/support/game_folder_writer.h"

namespace limbrig::gamedata {
namespace {

using testsupport::AppearanceGene;
using testsupport::AppearanceGeneBytes;
using testsupport::Bytes;
using testsupport::GenomeBytes;

// Body-part bytes of the appearance genes.
constexpr int kHeadGene = 0;
constexpr int kBodyGene = 1;
constexpr int kLegsGene = 2;
constexpr int kArmsGene = 3;
constexpr int kTailGene = 4;

RegionCodes Codes(const char* head, const char* body, const char* arms, const char* legs) {
  return {"", head, body, arms, legs};
}

TEST(ReadRegionBreeds, StockGenomeGivesEveryRegionTheBreedOfItsOwnBodyPart) {
  // Stock numbering: head 1, body 2, legs 3, arms 4. Read by sequence number, the arms would
  // get the legs' breed and the legs the arms'.
  const Bytes genome =
      GenomeBytes({{kHeadGene, 3}, {kBodyGene, 1}, {kLegsGene, 5}, {kArmsGene, 7}});
  EXPECT_EQ(ReadRegionBreeds(genome, "03"), Codes("033", "031", "037", "035"));
}

TEST(ReadRegionBreeds, SequenceNumbersAndGeneOrderDoNotMatter) {
  const Bytes genome =
      GenomeBytes({{kArmsGene, 2, 9}, {kLegsGene, 4, 1}, {kBodyGene, 6, 200}, {kHeadGene, 8, 3}});
  EXPECT_EQ(ReadRegionBreeds(genome, "56"), Codes("568", "566", "562", "564"));
}

TEST(ReadRegionBreeds, RegionWithoutAGeneGetsBreedZero) {
  EXPECT_EQ(ReadRegionBreeds(GenomeBytes({{kHeadGene, 4}}), "03"),
            Codes("034", "030", "030", "030"));
  EXPECT_EQ(ReadRegionBreeds(GenomeBytes({}), "41"), Codes("410", "410", "410", "410"));
  EXPECT_EQ(ReadRegionBreeds({}, "03"), Codes("030", "030", "030", "030"));
}

TEST(ReadRegionBreeds, FirstGeneOfEachBodyPartCounts) {
  const Bytes genome =
      GenomeBytes({{kBodyGene, 2}, {kBodyGene, 8}, {kHeadGene, 1}, {kHeadGene, 9}});
  EXPECT_EQ(ReadRegionBreeds(genome, "03"), Codes("031", "032", "030", "030"));
}

TEST(ReadRegionBreeds, TailGenesAndOtherBodyPartsAreIgnored) {
  const Bytes genome = GenomeBytes({{kTailGene, 6}, {5, 7}, {200, 8}, {255, 9}, {kArmsGene, 3}});
  EXPECT_EQ(ReadRegionBreeds(genome, "03"), Codes("030", "030", "033", "030"));
}

TEST(ReadRegionBreeds, BreedBytesAboveNineCountAsNine) {
  const Bytes genome =
      GenomeBytes({{kHeadGene, 10}, {kBodyGene, 207}, {kLegsGene, 208}, {kArmsGene, 255}});
  EXPECT_EQ(ReadRegionBreeds(genome, "03"), Codes("039", "039", "039", "039"));
}

TEST(ReadRegionBreeds, GeneNeedsTwelveBytesFromItsStart) {
  Bytes genome = GenomeBytes({{kHeadGene, 2}});
  const Bytes body = AppearanceGeneBytes({kBodyGene, 5});
  // A body gene cut one byte short of its breed at the very end of the file is no gene.
  genome.insert(genome.end(), body.begin(), body.end() - 1);
  EXPECT_EQ(ReadRegionBreeds(genome, "03"), Codes("032", "030", "030", "030"));
  // With its last byte it counts.
  genome.push_back(body.back());
  EXPECT_EQ(ReadRegionBreeds(genome, "03"), Codes("032", "035", "030", "030"));
}

TEST(ReadRegionBreeds, KeyIsGeneTwoTwoAndNothingElse) {
  Bytes genome = {'g', 'e', 'n', 'e', 2, 3, 1, 0, 0, 0, kHeadGene, 4,  // another gene type
                  'g', 'e', 'n', 'e', 1, 2, 1, 0, 0, 0, kHeadGene, 5,
                  'G', 'E', 'N', 'E', 2, 2, 1, 0, 0, 0, kHeadGene, 6};
  EXPECT_EQ(ReadRegionBreeds(genome, "03"), Codes("030", "030", "030", "030"));
  // A key right after a partial one ("gegene") and a key at offset 0 are both found.
  const Bytes atStart = AppearanceGeneBytes({kBodyGene, 7});
  const Bytes head = AppearanceGeneBytes({kHeadGene, 8});
  Bytes overlapped = atStart;
  overlapped.insert(overlapped.end(), {'g', 'e'});
  overlapped.insert(overlapped.end(), head.begin(), head.end());
  EXPECT_EQ(ReadRegionBreeds(overlapped, "03"), Codes("038", "037", "030", "030"));
}

TEST(ReadRegionBreeds, SearchesTheWholeGenomeWhateverItsLength) {
  Bytes genome(70000, 'g');
  const Bytes head = AppearanceGeneBytes({kHeadGene, 6});
  genome.insert(genome.end(), head.begin(), head.end());
  genome.insert(genome.end(), 50, 0);
  EXPECT_EQ(ReadRegionBreeds(genome, "03"), Codes("036", "030", "030", "030"));
}

}  // namespace
}  // namespace limbrig::gamedata
