#pragma once

// The input of the Create fuzz target: the window's settings for one Create and a small game
// folder, both cut out of the fuzzer's bytes. Every byte string parses, so each mutation still
// reaches the loaders; the seed writer packs real game folders into the same layout.
//
//   header (77 bytes, zeros where the input is shorter)
//     0       flags: bit 0 moniker mode, bit 1 female, bits 2-3 species, bit 4 a second Create
//             follows in the other mode, bits 5-6 the body-data folder's name, bit 7 unused
//     1       bits 0-2 the age entry (0 Baby to 4 Senior), bits 3-4 how the game path is typed
//     2       the breed digit (modulo 10)
//     3-14    the poses of parts 1 to 12 (modulo 26 for the head, 10 for the others)
//     15-16   bit n - 1 set: part n hidden
//     17-28   the trim colours of parts 1 to 12
//     29-76   the X and Y adjustments of parts 1 to 12, 16-bit little-endian
//   then files, each:
//     0       bits 0-1 the kind: attachment, part sprite, creature sprite, genome;
//             bit 2 set: the file's name in lower case; bit 3 set: the file is there but
//             cannot be read (its bytes are not used)
//     1-3     part letter (modulo 12), age character (modulo 7), breed character (modulo 10)
//     4-5     the length, 16-bit little-endian, cut to what remains
//     then the file's bytes

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace limbrig::fuzz {

inline constexpr std::string_view kMoniker = "ABCD";

enum class FileKind : std::uint8_t {
  kAttach = 0,          // <body-data folder>/<letter><code>.att
  kPartSprite = 1,      // Images/<letter><code>.spr
  kCreatureSprite = 2,  // Images/ABCD.spr
  kGenome = 3,          // Genetics/ABCD.gen
};

struct GameFile {
  FileKind kind = FileKind::kAttach;
  int part = 2;  // 1 to 12, for attachment and part sprite files
  char age = '3';
  char breed = '0';
  bool lowerCase = false;
  std::vector<std::uint8_t> bytes;
  bool unreadable = false;
};

// How the game path is typed: as the host writes it, with a separator at its end, or with the
// game's own "\" between the folders.
enum class PathStyle : std::uint8_t { kPlain = 0, kTrailingSeparator = 1, kBackslashes = 2 };

struct GameInput {
  bool moniker = false;
  bool female = false;
  int species = 0;  // 0 to 3
  // The position in the age list: 0 Baby, 1 Child, 2 Adolescent, 3 Adult, 4 Senior.
  int ageEntry = 3;
  char breed = '0';
  bool createTwice = false;
  // The body-data folder's name: "Body Data", "Bodydata", "BODYDATA" or "body data", as
  // copies of the game have it.
  int bodyDataName = 0;
  PathStyle pathStyle = PathStyle::kPlain;

  // Per-part settings, indexed by part number 1 to 12.
  std::array<std::int16_t, 13> pose{};
  std::array<bool, 13> hidden{};
  std::array<std::uint8_t, 13> trimColor{};
  std::array<std::int16_t, 13> xadj{};
  std::array<std::int16_t, 13> yadj{};

  std::vector<GameFile> files;
};

// The age number of an entry of the age list.
int AgeOfEntry(int ageEntry);

GameInput ParseGameInput(std::span<const std::uint8_t> data);
std::vector<std::uint8_t> PackGameInput(const GameInput& input);

// Where `file` lies inside the game folder ("Body Data/B032.att"). The sex and species
// character of a part file's code is the request's own.
std::string RelativePathOf(const GameInput& input, const GameFile& file);

}  // namespace limbrig::fuzz
