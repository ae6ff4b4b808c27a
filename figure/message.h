#pragma once

#include <string>

namespace limbrig::figure {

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

}  // namespace limbrig::figure
