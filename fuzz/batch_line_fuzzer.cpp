// Batch lines over any bytes: the words SplitShellWords gives, each quoted again and joined,
// must split into the same words, and the render options read from them must never fail
// unsafely.
//
// Input: the bytes of one batch line.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "cli/render_options.h"
#include "cli/shell_words.h"
#include "fuzz/fuzz_check.h"

namespace {

using limbrig::cli::SplitShellWords;
using limbrig::cli::SplitWords;

// A word in single quotes, each single quote of it closed, escaped in double quotes, reopened.
std::string Quoted(const std::string& word) {
  std::string quoted = "'";
  for (const char c : word) {
    if (c == '\'') {
      quoted += "'\"'\"'";
    } else {
      quoted += c;
    }
  }
  quoted += '\'';
  return quoted;
}

bool HasSpecial(std::string_view line) {
  return line.find_first_of(" \t'\"") != std::string_view::npos;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view line(reinterpret_cast<const char*>(data), size);
  const SplitWords split = SplitShellWords(line);
  if (!split.error.empty()) return 0;

  LIMBRIG_FUZZ_CHECK(split.words.size() <= limbrig::cli::kMaxLineWords);
  std::size_t bytes = 0;
  for (const std::string& word : split.words) bytes += word.size();
  LIMBRIG_FUZZ_CHECK(bytes <= line.size());
  // Without blanks or quotes a line is one word, backslashes and all.
  if (!line.empty() && !HasSpecial(line)) {
    LIMBRIG_FUZZ_CHECK(split.words.size() == 1 && split.words[0] == line);
  }

  std::string joined;
  for (const std::string& word : split.words) joined += Quoted(word) + " ";
  const SplitWords again = SplitShellWords(joined);
  LIMBRIG_FUZZ_CHECK(again.error.empty());
  LIMBRIG_FUZZ_CHECK(again.words == split.words);

  const limbrig::cli::ParsedRender parsed = limbrig::cli::ParseRenderWords(split.words);
  LIMBRIG_FUZZ_CHECK(parsed.job.has_value() == parsed.error.empty());
  return 0;
}
