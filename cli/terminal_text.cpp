#include "cli/terminal_text.h"

namespace limbrig::cli {

namespace {

bool IsControl(unsigned char byte) { return byte < 0x20 || byte == 0x7F; }

// U+0080 to U+009F in UTF-8: 0xC2 then 0x80 to 0x9F.
bool IsC1Control(std::string_view text, std::size_t at) {
  if (at + 1 >= text.size() || static_cast<unsigned char>(text[at]) != 0xC2) return false;
  const auto next = static_cast<unsigned char>(text[at + 1]);
  return next >= 0x80 && next <= 0x9F;
}

void AppendEscaped(std::string& text, unsigned char byte) {
  constexpr char kDigits[] = "0123456789abcdef";
  text += "\\x";
  text += kDigits[byte >> 4];
  text += kDigits[byte & 0x0F];
}

}  // namespace

std::string TerminalText(std::string_view text) {
  std::string shown;
  shown.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto byte = static_cast<unsigned char>(text[i]);
    if (IsC1Control(text, i)) {
      AppendEscaped(shown, byte);
      AppendEscaped(shown, static_cast<unsigned char>(text[++i]));
    } else if (IsControl(byte)) {
      AppendEscaped(shown, byte);
    } else {
      shown += text[i];
    }
  }
  return shown;
}

}  // namespace limbrig::cli
