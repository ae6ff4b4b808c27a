#pragma once

#include <cstddef>
#include <string_view>

namespace limbrig::base {

// The length of the well-formed UTF-8 sequence at `at` of `text` (1 for an ASCII byte, 2 to 4
// otherwise), or 0 when the bytes there are none: a stray continuation byte, a lead byte without
// its continuations, an overlong form, a surrogate or a code point past U+10FFFF.
std::size_t Utf8SequenceLength(std::string_view text, std::size_t at);

}  // namespace limbrig::base
