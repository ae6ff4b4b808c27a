/*
 * Pins how sex, species and age numbers turn into display names and into the digits of a breed
 * code, and how that text is parsed back. Sex and species share the first digit, the age is the
 * second and a full code adds a breed digit. Numbers outside the known ranges give an empty name,
 * and text that breaks the pattern parses to nothing.
 */
#include "figure/kinds.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace limbrig::figure {
namespace {

TEST(Kinds, SpeciesAndAgesReadAsTheWindowShowsThem) {
  EXPECT_EQ(SpeciesName(0), "Norn");
  EXPECT_EQ(SpeciesName(1), "Grendel");
  EXPECT_EQ(SpeciesName(3), "(undef 3)");
  EXPECT_EQ(SpeciesName(4), "");
  EXPECT_EQ(SpeciesName(-1), "");
  EXPECT_EQ(AgeName(0), "Baby");
  EXPECT_EQ(AgeName(6), "Senior");
  EXPECT_EQ(AgeName(4), "");
  EXPECT_EQ(AgeName(7), "");
  EXPECT_TRUE(IsAge(3));
  EXPECT_FALSE(IsAge(5));
  EXPECT_EQ(AgeWord(kAges[2]), "adolescent");
}

TEST(CodePrefix, SexAndSpeciesDigitThenAgeDigit) {
  struct Case {
    bool female;
    int species;
    int age;
    const char* prefix;
  };
  // The first digit is the species plus 4 for a female: female, species 1, age 6 gives 4 + 1 = 5
  // and then 6, so "56".
  const Case cases[] = {
      {false, 0, 3, "03"}, {true, 1, 6, "56"}, {false, 3, 0, "30"},
      {true, 0, 1, "41"},  {true, 3, 2, "72"}, {false, 1, 6, "16"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(CodePrefix(c.female, c.species, c.age), c.prefix) << c.prefix;
  }
}

TEST(BreedCode, SexAndSpeciesThenAgeThenTheBreedDigitBothWays) {
  struct Case {
    BreedCode code;
    const char* text;
  };
  const Case cases[] = {
      {{false, 0, 3, 2}, "032"}, {{true, 1, 6, 5}, "565"}, {{false, 3, 0, 0}, "300"},
      {{true, 2, 2, 9}, "629"},  {{true, 0, 1, 4}, "414"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.code.Text(), c.text);
    EXPECT_EQ(BreedCode::Parse(c.text), c.code) << c.text;
  }
}

TEST(BreedCode, ParseRefusesCodesACreateCannotForm) {
  // An 8 is one above the largest first digit, 4 + 3 = 7. Ages 4, 5 and 7 are refused because the
  // age numbers have gaps.
  for (const char* text : {"832", "042", "052", "072", "03a", "0 2", "03", "0320", ""}) {
    EXPECT_EQ(BreedCode::Parse(text), std::nullopt) << text;
  }
}

}  // namespace
}  // namespace limbrig::figure
