// How a batch line is split into words: quotes group as in a shell, and a Windows path typed
// without quotes keeps its backslashes.

#include "cli/shell_words.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace limbrig::cli {
namespace {

using Words = std::vector<std::string>;

TEST(SplitShellWords, LinesAndTheWordsTheyGive) {
  const struct {
    const char* line;
    Words words;
  } cases[] = {
      {"", {}},
      {" \t ", {}},
      {"a b\tc", {"a", "b", "c"}},
      {"  lead and trail  ", {"lead", "and", "trail"}},
      // Outside quotes a backslash is an ordinary character.
      {R"(C:\Progra~1\Creatu~1 2 out.bmp)", {R"(C:\Progra~1\Creatu~1)", "2", "out.bmp"}},
      {R"(a\ b)", {R"(a\)", "b"}},
      {R"(end\)", {R"(end\)"}},
      {R"(\\share\x)", {R"(\\share\x)"}},
      // Single quotes keep everything, backslashes and double quotes included.
      {R"('C:\Program Files\Creatures')", {R"(C:\Program Files\Creatures)"}},
      {R"('say "hi" \\')", {R"(say "hi" \\)"}},
      // Inside double quotes \" and \\ are escapes; any other backslash stays.
      {R"("C:\Program Files\Creatures")", {R"(C:\Program Files\Creatures)"}},
      {R"("a \"quoted\" word")", {R"(a "quoted" word)"}},
      {R"("two \\ one")", {R"(two \ one)"}},
      {R"("ends with \\")", {R"(ends with \)"}},
      {R"("\$HOME \`x\`")", {R"(\$HOME \`x\`)"}},
      // Quoted and unquoted pieces glue into one word; empty quotes make an empty word.
      {R"(My' 'Ga"me"s)", {"My Games"}},
      {R"(C:\"Program Files"\x)", {R"(C:\Program Files\x)"}},
      {R"('' "" x)", {"", "", "x"}},
      {"--pose 'right arm=3'", {"--pose", "right arm=3"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    const SplitWords split = SplitShellWords(c.line);
    EXPECT_EQ(split.error, "");
    EXPECT_EQ(split.words, c.words);
  }
}

TEST(SplitShellWords, LinesThatCannotBeSplit) {
  // A backslash before the closing quote, as in a folder typed with a trailing backslash.
  const std::string kEscapedQuoteHint =
      R"(unclosed double quote (inside double quotes \" is a quote character; end a folder )"
      R"(with \\"))";
  const struct {
    std::string line;
    std::string error;
  } cases[] = {
      {"'open", "unclosed single quote"},
      {R"(\"a)", "unclosed double quote"},  // the backslash outside quotes escapes nothing
      {R"("C:\Games\" 2 x.bmp)", kEscapedQuoteHint},
      {R"(a "open \")", kEscapedQuoteHint},
      {R"(a "open \\)", "unclosed double quote"},
      {R"("a" 'b)", "unclosed single quote"},
      {"w w w w", "more than 3 words in one line"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    const SplitWords split = SplitShellWords(c.line, 3);
    EXPECT_EQ(split.error, c.error);
  }
  EXPECT_EQ(SplitShellWords("w w w", 3).words, (Words{"w", "w", "w"}));
}

}  // namespace
}  // namespace limbrig::cli
