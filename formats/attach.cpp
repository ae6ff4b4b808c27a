#include "formats/attach.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <vector>

namespace limbrig::formats {

namespace {

std::string_view TrimSpaces(std::string_view text) {
  const std::size_t first = text.find_first_not_of(' ');
  if (first == std::string_view::npos) return {};
  const std::size_t last = text.find_last_not_of(' ');
  return text.substr(first, last - first + 1);
}

// Finds the line ends of one piece from left to right; each byte is looked at once.
class LineEnds {
 public:
  explicit LineEnds(std::string_view text) : m_text(text) {}

  // The first CR or LF at or after `at`, or npos.
  std::size_t Next(std::size_t at) {
    if (!m_searched || m_cr < at) m_cr = Find('\r', at);
    if (!m_searched || m_lf < at) m_lf = Find('\n', at);
    m_searched = true;
    return std::min(m_cr, m_lf);
  }

 private:
  std::size_t Find(char c, std::size_t at) const {
    if (at >= m_text.size()) return std::string_view::npos;
    const void* found = std::memchr(m_text.data() + at, c, m_text.size() - at);
    return found == nullptr
               ? std::string_view::npos
               : static_cast<std::size_t>(static_cast<const char*>(found) - m_text.data());
  }

  std::string_view m_text;
  // Where the next CR and LF were last found (npos: there is none after).
  std::size_t m_cr = 0;
  std::size_t m_lf = 0;
  bool m_searched = false;
};

// An attachment file is read in pieces until its line is complete: the first piece holds a
// whole file of the game's own, and each further one is twice as large, up to a limit, so that
// a damaged file of gigabytes is read in few calls.
constexpr std::size_t kFirstReadPiece = 4 * 1024;
constexpr std::size_t kLargestReadPiece = 1024 * 1024;

}  // namespace

std::int32_t ReadAttachValue(std::string_view token) {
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

AttachLineFinder::AttachLineFinder(int index) : m_index(index), m_done(index < 0) {}

bool AttachLineFinder::Feed(std::string_view piece) {
  if (m_done) return false;
  std::size_t at = 0;
  if (m_afterCr && !piece.empty()) {
    // The LF of a CR LF that the last piece cut in two.
    if (piece[0] == '\n') at = 1;
    m_afterCr = false;
  }
  LineEnds ends(piece);
  while (at < piece.size()) {
    const std::size_t end = ends.Next(at);
    if (m_line == m_index) {
      m_found = true;
      Append(piece.substr(at, end == std::string_view::npos ? end : end - at));
      m_done = end != std::string_view::npos || m_text.size() == kMaxAttachLineBytes;
      return !m_done;
    }
    if (end == std::string_view::npos) return true;
    ++m_line;
    at = end + 1;
    if (piece[end] == '\r') {
      if (at == piece.size()) {
        m_afterCr = true;
      } else if (piece[at] == '\n') {
        ++at;
      }
    }
  }
  return true;
}

void AttachLineFinder::Append(std::string_view bytes) {
  m_text.append(bytes.substr(0, kMaxAttachLineBytes - m_text.size()));
}

std::string_view AttachLineFinder::Line() const { return TrimSpaces(m_text); }

std::string AttachLineOf(std::string_view text, int index) {
  AttachLineFinder finder(index);
  finder.Feed(text);
  return std::string(finder.Line());
}

namespace {

// Feeds the bytes to every finder, in pieces, until each has its line or the bytes end.
bool FeedFinders(gamefolder::ByteSource& source, std::vector<AttachLineFinder>& finders) {
  std::vector<std::uint8_t> piece(kFirstReadPiece);
  for (std::uint64_t offset = 0;;) {
    const std::optional<std::size_t> got = source.ReadSome(offset, piece);
    if (!got) return false;
    if (*got == 0) return true;
    bool more = false;
    for (AttachLineFinder& finder : finders) {
      more = finder.Feed({reinterpret_cast<const char*>(piece.data()), *got}) || more;
    }
    if (!more) return true;
    offset += *got;
    piece.resize(std::min(piece.size() * 2, kLargestReadPiece));
  }
}

AttachLine LineOf(const AttachLineFinder& finder) {
  return {finder.Found(), std::string(finder.Line())};
}

// A whole decimal number of the format: an optional minus sign, digits, within 16 bits.
bool IsNumber(std::string_view word) {
  const bool minus = word.starts_with('-');
  if (minus) word.remove_prefix(1);
  if (word.empty()) return false;
  std::int32_t value = 0;
  for (const char c : word) {
    if (c < '0' || c > '9') return false;
    value = std::min<std::int32_t>(value * 10 + (c - '0'), 1 << 16);
  }
  return minus ? -value >= std::numeric_limits<std::int16_t>::min()
               : value <= std::numeric_limits<std::int16_t>::max();
}

}  // namespace

std::optional<AttachLine> ReadAttachLine(gamefolder::ByteSource& source, int index) {
  std::vector<AttachLineFinder> finders{AttachLineFinder(index)};
  if (!FeedFinders(source, finders)) return std::nullopt;
  return LineOf(finders.front());
}

AttachLine ReadAttachLine(const std::filesystem::path& file, int index, std::error_code& error,
                          bool* cut) {
  error.clear();
  gamefolder::FileSource source(file);
  gamefolder::LimitedSource limited(source, kMaxAttachFileBytes);
  std::optional<AttachLine> line;
  if (source.IsOpen()) line = ReadAttachLine(limited, index);
  if (cut != nullptr) *cut = limited.Cut();
  if (!line) {
    error = source.Error();
    return {};
  }
  return std::move(*line);
}

bool ReadAttachLines(gamefolder::ByteSource& source, int count, std::vector<AttachLine>& lines) {
  std::vector<AttachLineFinder> finders;
  for (int index = 0; index < count; ++index) finders.emplace_back(index);
  lines.clear();
  if (!FeedFinders(source, finders)) return false;
  for (const AttachLineFinder& finder : finders) lines.push_back(LineOf(finder));
  return true;
}

AttachWords WordsOf(std::string_view line) {
  AttachWords words;
  for (std::size_t at = 0; at < line.size();) {
    const std::size_t start = line.find_first_not_of(' ', at);
    if (start == std::string_view::npos) break;
    const std::size_t end = std::min(line.find(' ', start), line.size());
    const std::string_view word = line.substr(start, end - start);
    ++words.count;
    if (!words.notANumber && !IsNumber(word)) words.notANumber = word;
    at = end;
  }
  return words;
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
  point.x = ReadAttachValue(rest.substr(0, space));
  rest = TrimSpaces(rest.substr(space + 1));
  const std::size_t next = rest.find(' ');
  point.y = ReadAttachValue(rest.substr(0, next));
  rest = next == std::string_view::npos ? std::string_view{} : TrimSpaces(rest.substr(next + 1));
  return point;
}

}  // namespace limbrig::formats
