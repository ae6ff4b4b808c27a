// The rewriting of an attachment line over any bytes: every byte outside the line stays, the
// line reads back with the new point where the old one was and every other pair as it was, and
// a rewrite is refused only where the line or the pair cannot take it.
//
// Input: byte 0 is the line (0 to 15), byte 1 the pair (0 to 7), bytes 2-5 the new x and y (two
// signed 16-bit values, low byte first), the rest is the file's text.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "formats/attach.h"
#include "formats/attach_edit.h"
#include "fuzz/fuzz_check.h"

namespace {

using limbrig::formats::PairChange;
using limbrig::formats::WrittenPair;

std::int16_t Int16At(const std::uint8_t* data) {
  return static_cast<std::int16_t>(static_cast<std::uint16_t>(data[0] | (data[1] << 8)));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 6) return 0;
  const int index = data[0] % 16;
  const PairChange change{data[1] % 8, {Int16At(data + 2), Int16At(data + 4)}};
  const std::string_view text(reinterpret_cast<const char*>(data + 6), size - 6);

  const std::optional<limbrig::formats::LineSpan> span =
      limbrig::formats::FindAttachLine(text, index);
  const std::optional<std::string> rewritten =
      limbrig::formats::RewriteAttachLine(text, index, {&change, 1});
  if (!span || span->Size() > limbrig::formats::kMaxAttachLineBytes) {
    LIMBRIG_FUZZ_CHECK(!rewritten);
    return 0;
  }
  const std::string_view line = text.substr(span->begin, span->Size());
  LIMBRIG_FUZZ_CHECK(limbrig::formats::AttachLineOf(text, index) ==
                     limbrig::formats::AttachLineOf(line, 0));
  const std::vector<WrittenPair> before = limbrig::formats::WrittenPairs(line);
  const auto pair = static_cast<std::size_t>(change.pair);
  const bool editable = pair < before.size() && before[pair].numbers;
  LIMBRIG_FUZZ_CHECK(rewritten.has_value() == editable);
  if (!rewritten) return 0;

  // The bytes before and after the line are those of the file.
  LIMBRIG_FUZZ_CHECK(rewritten->size() >= text.size() - span->Size());
  const std::size_t lineEnd = rewritten->size() - (text.size() - span->end);
  LIMBRIG_FUZZ_CHECK(std::string_view(*rewritten).substr(0, span->begin) ==
                     text.substr(0, span->begin));
  LIMBRIG_FUZZ_CHECK(std::string_view(*rewritten).substr(lineEnd) == text.substr(span->end));

  // The new line holds the same pairs, one of them moved.
  const std::string_view newLine =
      std::string_view(*rewritten).substr(span->begin, lineEnd - span->begin);
  const std::vector<WrittenPair> after = limbrig::formats::WrittenPairs(newLine);
  LIMBRIG_FUZZ_CHECK(after.size() == before.size());
  for (std::size_t i = 0; i < after.size(); ++i) {
    LIMBRIG_FUZZ_CHECK(after[i].numbers == before[i].numbers);
    LIMBRIG_FUZZ_CHECK(after[i].point == (i == pair ? change.to : before[i].point));
  }
  // The new point is what the loader reads from the rewritten file.
  LIMBRIG_FUZZ_CHECK(limbrig::formats::FindAttachLine(*rewritten, index).has_value());
  return 0;
}
