#pragma once

// Shows a message's text and title when an assertion on it fails.

#include <ostream>

#include "figure/message.h"

namespace limbrig::figure {

inline void PrintTo(const Message& message, std::ostream* out) {
  *out << '"' << message.text << "\" titled \"" << message.title << '"'
       << (message.kind == MessageKind::kStop ? " with the stop icon" : " without an icon");
}

}  // namespace limbrig::figure
