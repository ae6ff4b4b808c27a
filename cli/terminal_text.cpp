/*
 * Makes text printable on a terminal by spelling control bytes as visible \x escapes and passing
 * other well-formed UTF-8 through unchanged. TerminalText does this for a single line, escaping
 * even a newline; TerminalLines calls it per line and keeps the newlines.
 */
#include "cli/terminal_text.h"

#include "base/utf8.h"

namespace limbrig::cli {

namespace {

bool IsControl(unsigned char byte) { return byte < 0x20 || byte == 0x7F; }

// U+0080 to U+009F: the C1 controls, 0xC2 then 0x80 to 0x9F.
bool IsC1Control(std::string_view sequence) {
  // No lower bound is needed: the second byte of a well-formed sequence is at least 0x80.
  return sequence.size() == 2 && static_cast<unsigned char>(sequence[0]) == 0xC2 &&
         static_cast<unsigned char>(sequence[1]) <= 0x9F;
}

void AppendEscaped(std::string& text, unsigned char byte) {
  constexpr char kDigits[] = "0123456789abcdef";
  text += "\\x";
  // The high digit comes first, so 0x1B gives \x1b; an unsigned byte keeps both indexes within 0
  // to 15.
  text += kDigits[byte >> 4];
  text += kDigits[byte & 0x0F];
}

}  // namespace

std::string TerminalText(std::string_view text) {
  std::string shown;
  shown.reserve(text.size());
  for (std::size_t i = 0; i < text.size();) {
    const auto byte = static_cast<unsigned char>(text[i]);
    if (byte < 0x80) {
      if (IsControl(byte)) {
        AppendEscaped(shown, byte);
      } else {
        shown += text[i];
      }
      ++i;
      continue;
    }
    const std::size_t length = base::Utf8SequenceLength(text, i);
    if (length == 0) {
      // A byte outside well-formed UTF-8, such as 0x9B, which a terminal may read as CSI.
      AppendEscaped(shown, byte);
      // Steps over one byte only, so a valid character right after a stray byte is still shown.
      ++i;
      continue;
    }
    const std::string_view sequence = text.substr(i, length);
    if (IsC1Control(sequence)) {
      for (const char part : sequence) AppendEscaped(shown, static_cast<unsigned char>(part));
    } else {
      shown += sequence;
    }
    i += length;
  }
  return shown;
}

std::string TerminalLines(std::string_view text) {
  std::string lines;
  for (std::size_t start = 0;;) {
    const std::size_t end = text.find('\n', start);
    // The newline is left out of the piece, or it would come out as \x0a.
    lines += TerminalText(text.substr(start, end == std::string_view::npos ? end : end - start));
    if (end == std::string_view::npos) return lines;
    lines += '\n';
    start = end + 1;
  }
}

}  // namespace limbrig::cli
