#include "gamedata/attach.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <limits>

#include "figure/model.h"

namespace limbrig::gamedata {

namespace {

std::string_view TrimSpaces(std::string_view text) {
  const std::size_t first = text.find_first_not_of(' ');
  if (first == std::string_view::npos) return {};
  const std::size_t last = text.find_last_not_of(' ');
  return text.substr(first, last - first + 1);
}

// The position after the line end that starts at `at` (CR LF, LF or a lone CR).
std::size_t SkipLineEnd(std::string_view text, std::size_t at) {
  if (text[at] == '\r' && at + 1 < text.size() && text[at + 1] == '\n') return at + 2;
  return at + 1;
}

// A value is read from the start of its token: an optional minus sign and digits; anything
// else ends it, and no digits read as 0. Values beyond the 16-bit range are held at its ends.
std::int32_t ReadValue(std::string_view token) {
  std::size_t i = 0;
  const bool hasSign = !token.empty() && (token[0] == '-' || token[0] == '+');
  if (hasSign) i = 1;
  const bool minus = hasSign && token[0] == '-';
  std::int32_t value = 0;
  constexpr std::int32_t kLimit = std::numeric_limits<std::int16_t>::max() + 1;
  for (; i < token.size() && token[i] >= '0' && token[i] <= '9'; ++i) {
    value = std::min(kLimit, value * 10 + (token[i] - '0'));
  }
  value = minus ? -value : value;
  return std::clamp<std::int32_t>(value, std::numeric_limits<std::int16_t>::min(),
                                  std::numeric_limits<std::int16_t>::max());
}

}  // namespace

int AttachLineIndex(int part, int pose) {
  if (part != figure::kHead) return pose;
  int line = pose >= 13 ? pose - 13 : pose;
  if (line >= 10) line = 8;
  return line;
}

std::string_view AttachLineOf(std::string_view text, int index) {
  if (index < 0) return {};
  std::size_t start = 0;
  for (int line = 0; line < index; ++line) {
    const std::size_t end = text.find_first_of("\r\n", start);
    if (end == std::string_view::npos) return {};
    start = SkipLineEnd(text, end);
  }
  if (start >= text.size()) return {};
  const std::size_t end = text.find_first_of("\r\n", start);
  return TrimSpaces(text.substr(start, end == std::string_view::npos ? end : end - start));
}

std::string ReadAttachLine(const std::filesystem::path& file, int part, int pose) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return {};
  std::string text;
  try {
    text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  } catch (const std::ios_base::failure&) {
    // The file opened but its bytes cannot be read (a folder, an I/O error): no line.
    return {};
  }
  return std::string(AttachLineOf(text, AttachLineIndex(part, pose)));
}

std::optional<Point> NextPair(std::string_view& rest) {
  rest = TrimSpaces(rest);
  const std::size_t space = rest.find(' ');
  if (space == std::string_view::npos) {
    // A lone value has no partner: the line's pairs end here.
    rest = {};
    return std::nullopt;
  }
  Point point;
  point.x = ReadValue(rest.substr(0, space));
  rest = TrimSpaces(rest.substr(space + 1));
  const std::size_t next = rest.find(' ');
  point.y = ReadValue(rest.substr(0, next));
  rest = next == std::string_view::npos ? std::string_view{} : TrimSpaces(rest.substr(next + 1));
  return point;
}

}  // namespace limbrig::gamedata
