#pragma once

// Shows a message's text and title when an assertion on it fails (found by argument-dependent
// lookup, so it lives in the message's own namespace).

#include <ostream>

#include "base/message.h"

namespace limbrig::base {

inline void PrintTo(const Message& message, std::ostream* out) {
  *out << '"' << message.text << "\" titled \"" << message.title << '"'
       << (message.kind == MessageKind::kStop ? " with the stop icon" : " without an icon");
}

}  // namespace limbrig::base
