#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace limbrig::cli {

// The most words one line may hold; a render needs a few dozen at most.
inline constexpr std::size_t kMaxLineWords = 4096;

struct SplitWords {
  std::vector<std::string> words;
  std::string error;  // set when the line cannot be split (an unclosed quote, too many words)
};

// Splits one line into words much as a POSIX shell does, without any expansion, but keeping
// Windows paths as players type them: blanks (spaces and tabs) separate words; single quotes
// keep everything up to the next single quote; double quotes keep everything up to the next
// unescaped double quote, where a backslash escapes only " and \; outside quotes a backslash is
// an ordinary character, so C:\Progra~1\Creatu~1 stays one word as it is. "" is an empty word.
// A line of more than `maxWords` words is an error.
SplitWords SplitShellWords(std::string_view line, std::size_t maxWords = kMaxLineWords);

}  // namespace limbrig::cli
