#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "formats/attach.h"

namespace limbrig::formats {

// Where line `index` of an attachment file's text lies, its line end left out, by the rules
// AttachLineFinder reads it with (CR LF, LF or a lone CR end a line; the last may lack its end).
// Nothing when the text has no such line.
struct LineSpan {
  std::size_t begin = 0;
  std::size_t end = 0;
  std::size_t Size() const { return end - begin; }
};
std::optional<LineSpan> FindAttachLine(std::string_view text, int index);

// One pair of a line as the text writes it.
struct WrittenPair {
  Point point;  // as NextPair reads it
  // Both values begin with a number (a sign and digits), so a rewrite can put others in their
  // place; a value without one reads as 0 and is left alone.
  bool numbers = true;
};

// The pairs of a line (the text between its ends, spaces at the ends allowed) in the order
// NextPair takes them off; a last value without a partner is no pair.
std::vector<WrittenPair> WrittenPairs(std::string_view line);

// A new point for pair `pair` (counted from 0) of a line.
struct PairChange {
  int pair = 0;
  Point to;
};

// `line` with the numbers of the pairs that `changes` names written anew in plain decimal; the
// spaces, the text after a number within its word and after the last pair stay byte for byte,
// and so does a value that already reads as its new number. Nothing when a pair named is not on
// the line, one of its values does not begin with a number, or a new value lies outside
// -32768 to 32767.
std::optional<std::string> RewriteLinePairs(std::string_view line,
                                            std::span<const PairChange> changes);

// `text`, a whole attachment file, with line `index` rewritten as RewriteLinePairs does; every
// other byte, the line ends included, stays as it was. Nothing when the file has no such line,
// the line is longer than the loader reads, or RewriteLinePairs gives nothing.
std::optional<std::string> RewriteAttachLine(std::string_view text, int index,
                                             std::span<const PairChange> changes);

}  // namespace limbrig::formats
