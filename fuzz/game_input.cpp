/*
 * Turns fuzzer bytes into settings and a list of game files, and packs such a value back into
 * bytes. Parsing reduces numbers by mask or remainder instead of rejecting them, so damaged input
 * still yields a usable GameInput. The header is read first, then file records until too few bytes
 * remain for another. Packing writes the same offsets and bits, so both directions must change
 * together. RelativePathOf needs the whole input as well as the file, because sex, species and the
 * body-data folder's spelling are shared settings.
 */
#include "fuzz/game_input.h"

#include <algorithm>
#include <cctype>

#include "figure/kinds.h"

namespace limbrig::fuzz {

namespace {

// The blocks join without gaps: 12 poses from 3, 2 hidden bytes from 15, 12 trim bytes from 17,
// then 12 x 4 adjustment bytes from 29, which end at 77.
constexpr std::size_t kHeaderSize = 77;
constexpr std::size_t kFileHeaderSize = 6;
constexpr std::size_t kPosesAt = 3;
constexpr std::size_t kHiddenAt = 15;
constexpr std::size_t kTrimAt = 17;
constexpr std::size_t kAdjustAt = 29;
constexpr std::array<std::string_view, 4> kBodyDataNames = {"Body Data", "Bodydata", "BODYDATA",
                                                            "body data"};

// Going through the unsigned type keeps the bit pattern: bytes FF FF give -1.
std::int16_t S16At(const std::uint8_t* at) {
  return static_cast<std::int16_t>(static_cast<std::uint16_t>(at[0] | at[1] << 8));
}

void PutS16(std::uint8_t* at, std::int16_t value) {
  const auto bits = static_cast<std::uint16_t>(value);
  at[0] = static_cast<std::uint8_t>(bits & 0xFF);
  at[1] = static_cast<std::uint8_t>(bits >> 8);
}

// The modulo must not exceed 10, or the result leaves the digits.
char DigitOf(std::uint8_t byte, int modulo) { return static_cast<char>('0' + byte % modulo); }

void ParseHeader(const std::array<std::uint8_t, kHeaderSize>& h, GameInput& input) {
  input.moniker = (h[0] & 1) != 0;
  input.female = (h[0] & 2) != 0;
  input.species = (h[0] >> 2) & 3;
  input.createTwice = (h[0] & 16) != 0;
  input.bodyDataName = (h[0] >> 5) & 3;
  // The remainder keeps the entry a valid index for AgeOfEntry, which does not check it: with five
  // ages, 6 becomes 1.
  input.ageEntry = (h[1] & 7) % static_cast<int>(figure::kAges.size());
  // Two bits can hold 3, which names no style; the remainder turns it into kPlain.
  input.pathStyle = static_cast<PathStyle>(((h[1] >> 3) & 3) % 3);
  input.breed = DigitOf(h[2], 10);
  for (int part = 1; part <= 12; ++part) {
    const auto i = static_cast<std::size_t>(part);
    input.pose[i] = static_cast<std::int16_t>(h[kPosesAt + i - 1] % (part == 1 ? 26 : 10));
    // Part 9 is bit 8, the lowest bit of the second byte; the top four bits are not read.
    const int hiddenBits = h[kHiddenAt] | h[kHiddenAt + 1] << 8;
    input.hidden[i] = (hiddenBits >> (part - 1) & 1) != 0;
    input.trimColor[i] = h[kTrimAt + i - 1];
    input.xadj[i] = S16At(&h[kAdjustAt + 4 * (i - 1)]);
    input.yadj[i] = S16At(&h[kAdjustAt + 4 * (i - 1) + 2]);
  }
}

// Nothing is masked here, so fields must lie in the ranges ParseHeader gives: a species of 4 would
// set the createTwice bit.
std::array<std::uint8_t, kHeaderSize> PackHeader(const GameInput& input) {
  std::array<std::uint8_t, kHeaderSize> h{};
  h[0] = static_cast<std::uint8_t>((input.moniker ? 1 : 0) | (input.female ? 2 : 0) |
                                   input.species << 2 | (input.createTwice ? 16 : 0) |
                                   input.bodyDataName << 5);
  h[1] = static_cast<std::uint8_t>(input.ageEntry | static_cast<int>(input.pathStyle) << 3);
  h[2] = static_cast<std::uint8_t>(input.breed - '0');
  int hiddenBits = 0;
  for (int part = 1; part <= 12; ++part) {
    const auto i = static_cast<std::size_t>(part);
    h[kPosesAt + i - 1] = static_cast<std::uint8_t>(input.pose[i]);
    if (input.hidden[i]) hiddenBits |= 1 << (part - 1);
    h[kTrimAt + i - 1] = input.trimColor[i];
    PutS16(&h[kAdjustAt + 4 * (i - 1)], input.xadj[i]);
    PutS16(&h[kAdjustAt + 4 * (i - 1) + 2], input.yadj[i]);
  }
  h[kHiddenAt] = static_cast<std::uint8_t>(hiddenBits & 0xFF);
  h[kHiddenAt + 1] = static_cast<std::uint8_t>(hiddenBits >> 8);
  return h;
}

}  // namespace

int AgeOfEntry(int ageEntry) { return figure::kAges[static_cast<std::size_t>(ageEntry)].number; }

GameInput ParseGameInput(std::span<const std::uint8_t> data) {
  // Zeros stand in for missing bytes, so empty input gives age entry 0, not the struct's default
  // of 3.
  std::array<std::uint8_t, kHeaderSize> header{};
  const std::size_t headerBytes = std::min(data.size(), kHeaderSize);
  std::copy_n(data.begin(), headerBytes, header.begin());
  GameInput input;
  ParseHeader(header, input);

  std::span<const std::uint8_t> rest = data.subspan(headerBytes);
  // Each pass consumes at least the 6 header bytes, so the loop ends; a shorter tail is dropped.
  while (rest.size() >= kFileHeaderSize) {
    GameFile file;
    file.kind = static_cast<FileKind>(rest[0] & 3);
    file.lowerCase = (rest[0] & 4) != 0;
    file.unreadable = (rest[0] & 8) != 0;
    file.part = 1 + rest[1] % 12;
    file.age = DigitOf(rest[2], 7);
    file.breed = DigitOf(rest[3], 10);
    // A record claiming 500 bytes with 100 left takes those 100 and becomes the last file.
    const std::size_t length = std::min<std::size_t>(
        static_cast<std::size_t>(rest[4] | rest[5] << 8), rest.size() - kFileHeaderSize);
    const auto bytes = rest.subspan(kFileHeaderSize, length);
    file.bytes.assign(bytes.begin(), bytes.end());
    input.files.push_back(std::move(file));
    rest = rest.subspan(kFileHeaderSize + length);
  }
  return input;
}

std::vector<std::uint8_t> PackGameInput(const GameInput& input) {
  const auto header = PackHeader(input);
  std::vector<std::uint8_t> out(header.begin(), header.end());
  for (const GameFile& file : input.files) {
    // The length field holds 16 bits. Cutting the bytes to the same limit keeps the next record
    // where the parser looks for it.
    const std::size_t length = std::min<std::size_t>(file.bytes.size(), 0xFFFF);
    out.push_back(static_cast<std::uint8_t>(static_cast<int>(file.kind) | (file.lowerCase ? 4 : 0) |
                                            (file.unreadable ? 8 : 0)));
    out.push_back(static_cast<std::uint8_t>(file.part - 1));
    out.push_back(static_cast<std::uint8_t>(file.age - '0'));
    out.push_back(static_cast<std::uint8_t>(file.breed - '0'));
    out.push_back(static_cast<std::uint8_t>(length & 0xFF));
    out.push_back(static_cast<std::uint8_t>(length >> 8));
    out.insert(out.end(), file.bytes.begin(),
               file.bytes.begin() + static_cast<std::ptrdiff_t>(length));
  }
  return out;
}

std::string RelativePathOf(const GameInput& input, const GameFile& file) {
  // A female of species 2 gives '6', a male '2'.
  const char sexAndSpecies = static_cast<char>('0' + input.species + (input.female ? 4 : 0));
  const std::string code = {static_cast<char>('A' + file.part - 1), sexAndSpecies, file.age,
                            file.breed};
  std::string path;
  switch (file.kind) {
    case FileKind::kAttach:
      path = std::string(kBodyDataNames[static_cast<std::size_t>(input.bodyDataName)]) + "/" +
             code + ".att";
      break;
    case FileKind::kPartSprite:
      path = "Images/" + code + ".spr";
      break;
    // Part, age and breed play no role for this kind or the genome, so several records can name
    // the same path.
    case FileKind::kCreatureSprite:
      path = "Images/" + std::string(kMoniker) + ".spr";
      break;
    case FileKind::kGenome:
      path = "Genetics/" + std::string(kMoniker) + ".gen";
      break;
  }
  if (file.lowerCase) {
    // Only the name after the last slash changes; the folder keeps its spelling.
    const auto name = path.begin() + static_cast<std::ptrdiff_t>(path.rfind('/') + 1);
    // The unsigned parameter matters because std::tolower is undefined for negative values other
    // than EOF.
    std::transform(name, path.end(), name,
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  }
  return path;
}

}  // namespace limbrig::fuzz
