#include "cli/shell_words.h"

namespace limbrig::cli {
namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

bool EscapableInDoubleQuotes(char c) { return c == '"' || c == '\\'; }

// Appends the text of a double-quoted part, which starts at `i` just past its opening quote, to
// `word` and moves `i` past the closing quote. Returns the error when the quote is not closed.
std::string ReadDoubleQuoted(std::string_view line, std::size_t& i, std::string& word) {
  bool escapedQuote = false;
  while (i < line.size()) {
    const char d = line[i++];
    if (d == '"') return {};
    if (d == '\\' && i < line.size() && EscapableInDoubleQuotes(line[i])) {
      escapedQuote = escapedQuote || line[i] == '"';
      word += line[i++];
    } else {
      word += d;
    }
  }
  // "C:\Games\" is the likely slip: its last backslash escapes the closing quote.
  return escapedQuote ? "unclosed double quote (inside double quotes \\\" is a "
                        "quote character; end a folder with \\\\\")"
                      : "unclosed double quote";
}

}  // namespace

SplitWords SplitShellWords(std::string_view line, std::size_t maxWords) {
  SplitWords result;
  std::string word;
  bool inWord = false;  // a quote pair makes a word even when it holds nothing
  std::size_t i = 0;
  const auto endWord = [&] {
    if (inWord) result.words.push_back(word);
    word.clear();
    inWord = false;
    if (result.words.size() > maxWords) {
      result.words.clear();
      result.error = "more than " + std::to_string(maxWords) + " words in one line";
    }
  };
  while (i < line.size() && result.error.empty()) {
    const char c = line[i++];
    if (IsBlank(c)) {
      endWord();
    } else if (c == '\'') {
      const std::size_t close = line.find('\'', i);
      if (close == std::string_view::npos) {
        result.error = "unclosed single quote";
        return result;
      }
      word.append(line.substr(i, close - i));
      i = close + 1;
      inWord = true;
    } else if (c == '"') {
      inWord = true;
      result.error = ReadDoubleQuoted(line, i, word);
      if (!result.error.empty()) return result;
    } else {
      word += c;
      inWord = true;
    }
  }
  if (result.error.empty()) endWord();
  return result;
}

}  // namespace limbrig::cli
