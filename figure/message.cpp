#include "figure/message.h"

namespace limbrig::figure {
namespace {

bool IsContinuationByte(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

// The byte offset where the character `count` characters from the start begins.
std::size_t OffsetOfCharacter(std::string_view text, std::size_t count) {
  std::size_t offset = 0;
  for (std::size_t seen = 0; offset < text.size(); ++offset) {
    if (!IsContinuationByte(text[offset]) && seen++ == count) return offset;
  }
  return text.size();
}

std::size_t CharacterCount(std::string_view text) {
  std::size_t count = 0;
  for (const char c : text) {
    if (!IsContinuationByte(c)) ++count;
  }
  return count;
}

}  // namespace

std::string NameForMessage(std::string_view name) {
  const std::size_t length = CharacterCount(name);
  if (length <= kMessageNameLength) return std::string(name);
  // The start shows where a path lies, the end which file it names; both are kept.
  const std::size_t kept = kMessageNameLength - 1;
  const std::size_t headEnd = OffsetOfCharacter(name, kept / 2 + kept % 2);
  const std::size_t tailStart = OffsetOfCharacter(name, length - kept / 2);
  std::string shown(name.substr(0, headEnd));
  shown += "\u2026";
  shown += name.substr(tailStart);
  return shown;
}

}  // namespace limbrig::figure
