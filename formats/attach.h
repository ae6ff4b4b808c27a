#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "gamefolder/byte_source.h"

namespace limbrig::formats {

struct Point {
  std::int32_t x = 0;
  std::int32_t y = 0;
  bool operator==(const Point&) const = default;
};

// The longest attachment line that is read: a longer line reads as its first 64 KiB, before
// the spaces at its ends are removed, and the rest of it is passed over. No real line comes
// near it (ten pairs of numbers), and it keeps a damaged file of any size to a bounded cost.
inline constexpr std::size_t kMaxAttachLineBytes = 64 * 1024;

// The most of an attachment file that is read: real ones hold a few hundred bytes, and a file
// whose line is not found within this many bytes is read no further.
inline constexpr std::uint64_t kMaxAttachFileBytes = std::uint64_t{1} << 20;

// Finds line `index` of an attachment file's text fed to it in pieces, in order, so that a file
// is read only up to the line it needs. Lines end at CR LF, LF or a lone CR, a CR LF split
// between two pieces included; the last line may lack its end; a line past the last one is
// empty.
class AttachLineFinder {
 public:
  explicit AttachLineFinder(int index);

  // Takes the next piece of the text; false once the line is known, so no more text is needed.
  bool Feed(std::string_view piece);

  // The line as far as it has been fed, spaces at both ends removed.
  std::string_view Line() const;

  // Whether the text fed so far has the line: it has begun (anything before the text ends, its
  // own line end included). The line after a file's last line end is not there.
  bool Found() const { return m_found; }

 private:
  void Append(std::string_view bytes);

  int m_index;
  int m_line = 0;          // the line the next byte belongs to
  bool m_afterCr = false;  // the last piece ended in a CR, whose LF may start the next one
  bool m_done = false;
  bool m_found = false;
  std::string m_text;  // the wanted line, at most kMaxAttachLineBytes
};

// Line `index` of an attachment file's whole text (as AttachLineFinder finds it).
std::string AttachLineOf(std::string_view text, int index);

// One line of an attachment file: whether the file has it, and its text with the spaces at both
// ends removed (empty when the file has no such line).
struct AttachLine {
  bool found = false;
  std::string text;
  bool operator==(const AttachLine&) const = default;
};

// Reads `source` in pieces up to line `index` (counted from 0) and returns that line; nothing
// when a read fails.
std::optional<AttachLine> ReadAttachLine(gamefolder::ByteSource& source, int index);

// The same line read from a file, up to its first kMaxAttachFileBytes; `cut`, where given, tells
// whether the file held more that the line would have needed. A file that cannot be read gives
// no line and sets `error` to the reason; otherwise `error` is cleared.
AttachLine ReadAttachLine(const std::filesystem::path& file, int index, std::error_code& error,
                          bool* cut = nullptr);

// Reads lines 0 to `count` - 1 in one pass over the bytes, up to the last of them. False when a
// read fails.
bool ReadAttachLines(gamefolder::ByteSource& source, int count, std::vector<AttachLine>& lines);

// What a line holds as words between spaces, the way the reader takes them apart: how many
// there are, and the first that is no whole decimal number of 16 bits (an optional minus sign,
// then digits), if one is not.
struct AttachWords {
  int count = 0;
  std::optional<std::string_view> notANumber;
};
AttachWords WordsOf(std::string_view line);

// A value of a line read from the start of its word: an optional sign and digits; anything else
// ends it, and no digits read as 0. Values beyond the 16-bit range are held at its ends.
std::int32_t ReadAttachValue(std::string_view word);

// Takes the next (x, y) pair off `rest`, a trimmed line. A value without a partner ends the
// pairs: it returns nothing and leaves `rest` empty.
std::optional<Point> NextPair(std::string_view& rest);

}  // namespace limbrig::formats
