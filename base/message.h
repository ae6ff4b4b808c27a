#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace limbrig::base {

enum class MessageKind {
  kStop,   // the stop icon and one OK button
  kPlain,  // no icon, one OK button
};

// A message the user must see. The core returns it; the window shows it in a modal box and the
// renderer prints it.
struct Message {
  std::string text;
  std::string title;
  MessageKind kind = MessageKind::kStop;

  bool operator==(const Message&) const = default;
};

// The most characters of a name or path that a message quotes.
inline constexpr std::size_t kMessageNameLength = 200;

// `name` as a message quotes it: unchanged up to kMessageNameLength characters (UTF-8), else its
// start and its end around an ellipsis, kMessageNameLength characters in all. A hostile batch
// line or file name thus never floods a terminal or a message box.
std::string NameForMessage(std::string_view name);

// Choices as a message lists them: "png, bmp, spr or gif"; one alone as it is.
std::string ListOfChoices(const std::vector<std::string>& choices);

}  // namespace limbrig::base
