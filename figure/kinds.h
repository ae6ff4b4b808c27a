#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace limbrig::figure {

// An age a Create can ask for: the digit that breed codes carry, and its name.
struct Age {
  int number;
  std::string_view name;  // as the window's age list shows it
};

// The ages, youngest first. The game has no files of ages 4 and 5.
inline constexpr std::array<Age, 5> kAges = {
    {{0, "Baby"}, {1, "Child"}, {2, "Adolescent"}, {3, "Adult"}, {6, "Senior"}}};

// Whether `number` is one of the ages.
bool IsAge(int number);

// "Baby" for 0 to "Senior" for 6; empty for a number that is no age.
std::string_view AgeName(int number);

// The name in small letters, as the renderer's options and the sheet captions write it: "baby".
std::string AgeWord(const Age& age);

// The species by number: 0 Norn, 1 Grendel, and two without names of their own.
inline constexpr std::array<std::string_view, 4> kSpeciesNames = {"Norn", "Grendel", "(undef 2)",
                                                                  "(undef 3)"};
inline constexpr int kSpeciesCount = static_cast<int>(kSpeciesNames.size());

// The species' name as the window's species list shows it; empty for a number out of range.
std::string_view SpeciesName(int species);

// The two-character start of a breed code: the sex and species digit (the species, plus 4 for
// a female), then the age digit.
std::string CodePrefix(bool female, int species, int age);

// A breed code, the three digits of a part file's name after its letter ("032" in A032.att):
// sex and species, age, breed.
struct BreedCode {
  bool female = false;
  int species = 0;  // 0 to 3
  int age = 3;      // one of kAges
  int breed = 0;    // 0 to 9

  std::string Text() const;

  // The code of three digits that a Create can form (sex and species 0 to 7, one of the ages,
  // breed 0 to 9); nothing for any other text.
  static std::optional<BreedCode> Parse(std::string_view code);

  bool operator==(const BreedCode&) const = default;
};

}  // namespace limbrig::figure
