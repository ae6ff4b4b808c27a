/*
 * Checks how a name is shortened for a message: up to 200 characters pass unchanged, and a longer
 * one keeps its first 100 and last 99 around an ellipsis, 200 in all.
 */
#include "base/message.h"

#include <gtest/gtest.h>

#include <string>

namespace limbrig::figure {
namespace {

// Repeats a whole string, since the std::string constructor that takes a count repeats a single
// byte and could not build a run of two-byte characters.
std::string Repeat(const std::string& piece, std::size_t times) {
  std::string text;
  for (std::size_t i = 0; i < times; ++i) text += piece;
  return text;
}

TEST(NameForMessage, KeepsShortNamesAndCutsLongOnesAroundAnEllipsis) {
  const std::string e = "\u00E9";  // two bytes in UTF-8, one character
  const struct {
    const char* label;
    std::string name;
    std::string shown;
  } cases[] = {
      {"empty", "", ""},
      {"short path", "/home/norn/pictures/norn.bmp", "/home/norn/pictures/norn.bmp"},
      {"exactly the limit", std::string(200, 'a'), std::string(200, 'a')},
      {"one past the limit", std::string(100, 'a') + "b" + std::string(100, 'c'),
       std::string(100, 'a') + "\u2026" + std::string(99, 'c')},
      {"huge name keeps both ends", "/start" + std::string(1'000'000, 'x') + "end.bmp",
       "/start" + std::string(94, 'x') + "\u2026" + std::string(92, 'x') + "end.bmp"},
      {"limit counts characters, not bytes", Repeat(e, 200), Repeat(e, 200)},
      {"a cut never splits a character", Repeat(e, 300), Repeat(e, 100) + "\u2026" + Repeat(e, 99)},
      {"bytes that begin no character count one each", std::string(1000, '\x80'),
       std::string(100, '\x80') + "\u2026" + std::string(99, '\x80')},
      {"a lead byte without its continuations counts one", Repeat("\xE2", 300),
       Repeat("\xE2", 100) + "\u2026" + Repeat("\xE2", 99)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    EXPECT_EQ(base::NameForMessage(c.name), c.shown);
  }
}

}  // namespace
}  // namespace limbrig::figure
