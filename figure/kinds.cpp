/*
 * Converts ages, species and breed codes between numbers and text, with the age lookups sharing
 * one search of kAges so that they agree on which ages exist.
 */
#include "figure/kinds.h"

#include <algorithm>

namespace limbrig::figure {

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Searches rather than indexes, because the numbers skip 4 and 5: age 6 sits at index 4.
const Age* FindAge(int number) {
  const auto found = std::find_if(kAges.begin(), kAges.end(),
                                  [number](const Age& age) { return age.number == number; });
  return found == kAges.end() ? nullptr : &*found;
}

}  // namespace

bool IsAge(int number) { return FindAge(number) != nullptr; }

std::string_view AgeName(int number) {
  const Age* age = FindAge(number);
  return age ? age->name : std::string_view{};
}

std::string AgeWord(const Age& age) {
  std::string word(age.name);
  for (char& c : word) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return word;
}

std::string_view SpeciesName(int species) {
  return species >= 0 && species < kSpeciesCount ? kSpeciesNames[static_cast<std::size_t>(species)]
                                                 : std::string_view{};
}

// Checks no range, so the caller must keep species within 0 to 3 and age to one digit. A female of
// species 1 and age 3 gives "53".
std::string CodePrefix(bool female, int species, int age) {
  return {static_cast<char>('0' + species + (female ? 4 : 0)), static_cast<char>('0' + age)};
}

std::string BreedCode::Text() const {
  return CodePrefix(female, species, age) + static_cast<char>('0' + breed);
}

std::optional<BreedCode> BreedCode::Parse(std::string_view code) {
  if (code.size() != 3 || !std::all_of(code.begin(), code.end(), IsDigit)) return std::nullopt;
  const int sexAndSpecies = code[0] - '0';
  const int age = code[1] - '0';
  // The first digit splits at 4: "561" is female, species 1, age 6, breed 1, while "041" fails on
  // its age.
  if (sexAndSpecies > 7 || !IsAge(age)) return std::nullopt;
  return BreedCode{sexAndSpecies >= 4, sexAndSpecies % 4, age, code[2] - '0'};
}

}  // namespace limbrig::figure
