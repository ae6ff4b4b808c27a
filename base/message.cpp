#include "base/message.h"

namespace limbrig::base {
namespace {

bool IsContinuationByte(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

// How many continuation bytes the character that `lead` begins announces.
std::size_t AnnouncedContinuations(char lead) {
  const auto byte = static_cast<unsigned char>(lead);
  if (byte >= 0xF0) return 3;
  if (byte >= 0xE0) return 2;
  if (byte >= 0xC0) return 1;
  return 0;
}

// The offset just past the character at `offset`: its first byte and the continuation bytes it
// announces. A byte that begins no character counts as one, so that a name that is not UTF-8 is
// still cut at the same length.
std::size_t NextCharacter(std::string_view text, std::size_t offset) {
  std::size_t end = offset + 1;
  for (std::size_t left = AnnouncedContinuations(text[offset]);
       left > 0 && end < text.size() && IsContinuationByte(text[end]); --left) {
    ++end;
  }
  return end;
}

// The byte offset where the character `count` characters from the start begins.
std::size_t OffsetOfCharacter(std::string_view text, std::size_t count) {
  std::size_t offset = 0;
  for (std::size_t seen = 0; seen < count && offset < text.size(); ++seen) {
    offset = NextCharacter(text, offset);
  }
  return offset;
}

std::size_t CharacterCount(std::string_view text) {
  std::size_t count = 0;
  for (std::size_t offset = 0; offset < text.size(); offset = NextCharacter(text, offset)) ++count;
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

std::string ListOfChoices(const std::vector<std::string>& choices) {
  std::string list;
  for (std::size_t k = 0; k < choices.size(); ++k) {
    if (k > 0) list += k + 1 == choices.size() ? " or " : ", ";
    list += choices[k];
  }
  return list;
}

}  // namespace limbrig::base
