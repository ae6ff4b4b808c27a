#include "formats/attach_edit.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <map>

namespace limbrig::formats {

namespace {

// One value of a line: where its word starts and where the number at its start ends.
struct WrittenValue {
  std::size_t begin = 0;
  std::size_t numberEnd = 0;  // begin when the word does not begin with a number
  std::int32_t value = 0;
  bool IsNumber() const { return numberEnd > begin; }
};

// The words of a line, split where NextPair splits them: at spaces only.
std::vector<WrittenValue> ValuesOf(std::string_view line) {
  std::vector<WrittenValue> values;
  for (std::size_t at = 0; at < line.size();) {
    if (line[at] == ' ') {
      ++at;
      continue;
    }
    const std::size_t end = std::min(line.find(' ', at), line.size());
    const std::string_view word = line.substr(at, end - at);
    std::size_t digits = word[0] == '-' || word[0] == '+' ? 1 : 0;
    const std::size_t sign = digits;
    while (digits < word.size() && word[digits] >= '0' && word[digits] <= '9') ++digits;
    values.push_back({at, digits > sign ? at + digits : at, ReadAttachValue(word)});
    at = end;
  }
  return values;
}

bool FitsAValue(std::int32_t value) {
  return value >= std::numeric_limits<std::int16_t>::min() &&
         value <= std::numeric_limits<std::int16_t>::max();
}

}  // namespace

std::optional<LineSpan> FindAttachLine(std::string_view text, int index) {
  if (index < 0) return std::nullopt;
  std::size_t at = 0;
  for (int line = 0;; ++line) {
    const std::size_t end = std::min(text.find_first_of("\r\n", at), text.size());
    if (line == index) {
      // Past the last line end there is no further line, only the end of the text.
      if (at == text.size()) return std::nullopt;
      return LineSpan{at, end};
    }
    if (end == text.size()) return std::nullopt;
    at = end + 1;
    if (text[end] == '\r' && at < text.size() && text[at] == '\n') ++at;
  }
}

std::vector<WrittenPair> WrittenPairs(std::string_view line) {
  const std::vector<WrittenValue> values = ValuesOf(line);
  std::vector<WrittenPair> pairs;
  for (std::size_t i = 0; i + 1 < values.size(); i += 2) {
    pairs.push_back(
        {{values[i].value, values[i + 1].value}, values[i].IsNumber() && values[i + 1].IsNumber()});
  }
  return pairs;
}

std::optional<std::string> RewriteLinePairs(std::string_view line,
                                            std::span<const PairChange> changes) {
  const std::vector<WrittenValue> values = ValuesOf(line);
  // Value index -> its new number; a later change of the same pair wins.
  std::map<std::size_t, std::int32_t> newValues;
  for (const PairChange& change : changes) {
    if (change.pair < 0) return std::nullopt;
    const auto x = static_cast<std::size_t>(change.pair) * 2;
    if (x + 1 >= values.size()) return std::nullopt;
    if (!values[x].IsNumber() || !values[x + 1].IsNumber()) return std::nullopt;
    if (!FitsAValue(change.to.x) || !FitsAValue(change.to.y)) return std::nullopt;
    newValues[x] = change.to.x;
    newValues[x + 1] = change.to.y;
  }
  std::string out;
  out.reserve(line.size() + 12 * newValues.size());
  std::size_t copied = 0;
  for (const auto& [index, value] : newValues) {
    const WrittenValue& old = values[index];
    if (old.value == value) continue;  // "05" stays "05"
    out.append(line.substr(copied, old.begin - copied));
    out.append(std::to_string(value));
    copied = old.numberEnd;
  }
  out.append(line.substr(copied));
  return out;
}

std::optional<std::string> RewriteAttachLine(std::string_view text, int index,
                                             std::span<const PairChange> changes) {
  const std::optional<LineSpan> span = FindAttachLine(text, index);
  if (!span || span->Size() > kMaxAttachLineBytes) return std::nullopt;
  const std::optional<std::string> line =
      RewriteLinePairs(text.substr(span->begin, span->Size()), changes);
  if (!line) return std::nullopt;
  std::string out;
  out.reserve(text.size() - span->Size() + line->size());
  out.append(text.substr(0, span->begin));
  out.append(*line);
  out.append(text.substr(span->end));
  return out;
}

}  // namespace limbrig::formats
