#pragma once

// Shows a message's text and title when an assertion on it fails.

#include <ostream>

#include "base/message.h"

namespace limbrig::figure {

inline void PrintTo(const base::Message& message, std::ostream* out) {
  *out << '"' << message.text << "\" titled \"" << message.title << '"'
       << (message.kind == base::MessageKind::kStop ? " with the stop icon" : " without an icon");
}

}  // namespace limbrig::figure
