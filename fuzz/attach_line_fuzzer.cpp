// Attachment lines over any bytes: the line for any part and pose, taken apart into pairs, the
// same line found when the text comes in pieces, and the same line read from a real file.
//
// Input: byte 0 picks the part (modulo 12), byte 1 is the pose (signed, so poses outside 0 to 25
// are met as well), byte 2 the size of the pieces (1 to 256), the rest is the file's text.

#include <cstddef>
#include <cstdint>
#include <limits>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <system_error>

#include "create/file_names.h"
#include "formats/attach.h"
#include "fuzz/fuzz_check.h"
#include "fuzz/scratch_folder.h"

namespace {

using limbrig::formats::Point;

bool FitsInt16(std::int32_t value) {
  return value >= std::numeric_limits<std::int16_t>::min() &&
         value <= std::numeric_limits<std::int16_t>::max();
}

// The values of a line are its pieces between spaces.
std::size_t CountValues(std::string_view line) {
  std::size_t count = 0;
  bool inValue = false;
  for (char c : line) {
    if (c != ' ' && !inValue) ++count;
    inValue = c != ' ';
  }
  return count;
}

void CheckLine(std::string_view line) {
  LIMBRIG_FUZZ_CHECK(line.find_first_of("\r\n") == std::string_view::npos);
  LIMBRIG_FUZZ_CHECK(line.size() <= limbrig::formats::kMaxAttachLineBytes);
  LIMBRIG_FUZZ_CHECK(line.empty() || (line.front() != ' ' && line.back() != ' '));

  // Every pair takes two values off the line; a lone value at the end ends the pairs.
  std::string_view rest = line;
  std::size_t pairs = 0;
  while (!rest.empty()) {
    const std::size_t before = rest.size();
    const std::optional<Point> point = limbrig::formats::NextPair(rest);
    LIMBRIG_FUZZ_CHECK(rest.size() < before);
    if (!point) {
      LIMBRIG_FUZZ_CHECK(rest.empty());
      break;
    }
    LIMBRIG_FUZZ_CHECK(FitsInt16(point->x) && FitsInt16(point->y));
    ++pairs;
  }
  LIMBRIG_FUZZ_CHECK(pairs == CountValues(line) / 2);
}

// The line found when the text comes in pieces of `size` bytes.
std::string LineInPieces(std::string_view text, int index, std::size_t size) {
  limbrig::formats::AttachLineFinder finder(index);
  for (std::size_t at = 0; at < text.size() && finder.Feed(text.substr(at, size)); at += size) {
  }
  return std::string(finder.Line());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 3) return 0;
  const int part = 1 + data[0] % 12;
  const int pose = static_cast<std::int8_t>(data[1]);
  const std::size_t pieceSize = 1 + std::size_t{data[2]};
  const std::span<const std::uint8_t> bytes(data + 3, size - 3);
  const std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());

  const int index = limbrig::create::AttachLineIndex(part, pose);
  const std::string line = limbrig::formats::AttachLineOf(text, index);
  CheckLine(line);
  LIMBRIG_FUZZ_CHECK(LineInPieces(text, index, pieceSize) == line);

  // The file reader must give the very same line.
  const std::filesystem::path file = limbrig::fuzz::ScratchFolder() / "line.att";
  limbrig::fuzz::WriteScratchFile(file, bytes);
  std::error_code error;
  LIMBRIG_FUZZ_CHECK(limbrig::formats::ReadAttachLine(file, index, error).text == line);
  LIMBRIG_FUZZ_CHECK(!error);
  return 0;
}
