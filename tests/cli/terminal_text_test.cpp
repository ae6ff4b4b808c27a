// Text from game files and folder names on the terminal: control bytes are shown, not sent,
// and everything else is printed as it is.

#include "cli/terminal_text.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "tests/cli/render_runner.h"
#include "tests/support/game_folder_writer.h"

namespace limbrig::clitest {
namespace {

namespace fs = std::filesystem;
using cli::TerminalText;

TEST(TerminalText, ShowsEveryControlByteAndKeepsTheRest) {
  struct Case {
    std::string text;
    std::string shown;
  };
  const std::vector<Case> cases = {
      {"", ""},
      {"Body Data/A032.att", "Body Data/A032.att"},
      {R"(C:\Progra~1\Creatu~1 "x" 'y' ~!)", R"(C:\Progra~1\Creatu~1 "x" 'y' ~!)"},
      {"Cr\xC3\xA9"
       "atures \xE2\x9C\x93",
       "Cr\xC3\xA9"
       "atures \xE2\x9C\x93"},  // UTF-8 kept
      {"Cr\xE9"
       "atures",
       R"(Cr\xe9atures)"},  // Latin-1 is no UTF-8
      {"\xF0\x9F\x90\xA2 \xEF\xBF\xBD \xF4\x8F\xBF\xBF",
       "\xF0\x9F\x90\xA2 \xEF\xBF\xBD \xF4\x8F\xBF\xBF"},  // four-byte UTF-8 and U+10FFFF kept
      {"\x9B"
       "31m\x9D"
       "0;owned\x9C",
       R"(\x9b31m\x9d0;owned\x9c)"},  // 8-bit CSI, OSC and ST on their own
      {"\xC0\xAF \xE0\x80\xAF \xED\xA0\x80 \xF4\x90\x80\x80 \xF5\x80",
       // overlong, a surrogate, past U+10FFFF
       R"(\xc0\xaf \xe0\x80\xaf \xed\xa0\x80 \xf4\x90\x80\x80 \xf5\x80)"},
      {"\xE2\x9C"
       "a\xE2\x9B"
       "x \xE2\x9B\x9B",
       "\\xe2\\x9ca\\xe2\\x9bx \xE2\x9B\x9B"},  // cut short; U+269B, whose last byte is 0x9B, kept
      {"\x1B[2J\x1B]0;owned\x07", R"(\x1b[2J\x1b]0;owned\x07)"},
      {std::string("a\0b", 3), R"(a\x00b)"},
      {"\t\n\r\x1F\x7F", R"(\x09\x0a\x0d\x1f\x7f)"},
      {"\xC2\x9B"
       "31m \xC2\x80 \xC2\x9F",
       R"(\xc2\x9b31m \xc2\x80 \xc2\x9f)"},                 // C1 controls
      {"\xC2\xA0\xC2\x7F\xC2", "\xC2\xA0\\xc2\\x7f\\xc2"},  // U+00A0 kept, stray lead bytes not
  };
  for (const Case& c : cases) EXPECT_EQ(TerminalText(c.text), c.shown) << c.shown;
}

bool HasControlByte(const std::string& text) {
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    // 0x9B and 0x9D: CSI and OSC to a terminal that reads 8-bit controls.
    if ((byte < 0x20 && byte != '\n') || byte == 0x7F || byte == 0x9B || byte == 0x9D) return true;
  }
  return false;
}

// A game folder whose name and body attachment line carry terminal commands, in 7 and 8 bits,
// and a damaged sprite file for a warning.
class HostileGameFolder : public ::testing::Test {
 protected:
  HostileGameFolder()
      : m_game(m_temp.path() /
               "Game\x1B]0;owned\x07\x9D"
               "0;8bit\x9C") {
    m_game.WriteStandardBreed("032");
    std::string body = testsupport::AttachText(testsupport::StandardPart(2).lines);
    const std::size_t ninth = NthLineEnd(body, 9);
    body.insert(ninth,
                " \x1B[2J\x9B"
                "2J");
    testsupport::WriteText(m_game.AttachPath(2, "032"), body);
    Bytes leg = testsupport::SpriteBytes(testsupport::StandardPart(4).frames);
    testsupport::DamageFrame(leg, 8, testsupport::SpriteDamage::kPixelsPastEnd);
    testsupport::WriteBytes(m_game.SpritePath(4, "032"), leg);
  }

  static std::size_t NthLineEnd(const std::string& text, int n) {
    std::size_t end = 0;
    for (int i = 0; i < n; ++i) end = text.find('\r', i == 0 ? 0 : end + 1);
    return end;
  }

  std::string Shown(const fs::path& path) const { return TerminalText(path.string()); }
  std::string Output() const { return (m_temp.path() / "figure.png").string(); }

  testsupport::TempFolder m_temp;
  testsupport::GameFolderBuilder m_game;
};

TEST_F(HostileGameFolder, TextOutputShowsItsControlBytesAndJsonKeepsThem) {
  const RunResult explain = RunRender({"--explain", m_game.GamePath(), "2", Output()});
  ASSERT_EQ(explain.exitCode, 0) << explain.err;
  EXPECT_NE(explain.out.find("  attachment  " + Shown(m_game.AttachPath(2, "032")) +
                             ", line 9: 10 0 4 16 16 16 0 4 20 4 10 8 \\x1b[2J\\x9b2J\n"),
            std::string::npos)
      << explain.out;
  EXPECT_NE(explain.err.find("warning: "), std::string::npos);
  EXPECT_NE(explain.err.find(Shown(m_game.SpritePath(4, "032"))), std::string::npos) << explain.err;

  const RunResult list = RunRender({"--list", m_game.GamePath()});
  ASSERT_EQ(list.exitCode, 0) << list.err;
  EXPECT_TRUE(list.out.starts_with("Game folder: " + Shown(m_game.Root()) + "\n")) << list.out;

  // An output inside the folder: the message names it.
  const fs::path missing = m_game.Root() / "Gone" / "figure.png";
  const RunResult wrong = RunRender({m_game.GamePath(), "2", missing.string()});
  EXPECT_EQ(wrong.exitCode, 1);
  EXPECT_NE(wrong.err.find("Cannot write " + Shown(missing)), std::string::npos) << wrong.err;

  for (const RunResult* run : {&explain, &list, &wrong}) {
    EXPECT_FALSE(HasControlByte(run->out)) << run->out;
    EXPECT_FALSE(HasControlByte(run->err)) << run->err;
  }

  // JSON carries the control bytes as they are, escaped by the JSON writer; a byte outside
  // UTF-8 becomes U+FFFD there.
  const auto inJson = [](std::string text) {
    for (const std::string_view byte : {"\x9B", "\x9C", "\x9D"}) {
      for (std::size_t at; (at = text.find(byte)) != std::string::npos;) {
        text.replace(at, 1, "\xEF\xBF\xBD");
      }
    }
    return text;
  };
  const RunResult json = RunRender({"--explain", "--json", m_game.GamePath(), "2", Output()});
  ASSERT_EQ(json.exitCode, 0) << json.err;
  const nlohmann::json document = nlohmann::json::parse(json.out);
  EXPECT_EQ(document["parts"][1]["attachment"]["text"],
            inJson("10 0 4 16 16 16 0 4 20 4 10 8 \x1B[2J\x9B"
                   "2J"));
  EXPECT_EQ(document["parts"][1]["attachment"]["file"],
            inJson(m_game.AttachPath(2, "032").string()));
  const RunResult listJson = RunRender({"--list", "--json", m_game.GamePath()});
  EXPECT_EQ(nlohmann::json::parse(listJson.out)["gameFolder"], inJson(m_game.GamePath()));
}

TEST(TerminalText, MessagesShowTheControlBytesOfTheWordsTheyQuote) {
  testsupport::TempFolder temp;
  const std::string game = (temp.path() / "Game").string();
  const std::string output = (temp.path() / "figure\x1B[8m.jpg").string();
  const std::vector<std::pair<std::vector<std::string>, std::string>> cases = {
      {{"--hide", "tail\x1B[2J", game, "2", "x.png"}, R"(unknown part 'tail\x1b[2J')"},
      {{"--bogus\x07", game, "2", "x.png"}, R"(unknown option '--bogus\x07')"},
      {{game, "2", output}, "unknown output type '" + TerminalText(output) + "'"},
      {{game, "2", "x.png", "\x1B]0;owned\x07"}, R"(too many arguments from '\x1b]0;owned\x07')"},
      {{"--list", game, "x\x1B[8m"}, R"(not 'x\x1b[8m')"},
      {{"--batch", game + "\x1B[8m"}, R"(cannot read )" + TerminalText(game) + R"(\x1b[8m)"},
  };
  for (const auto& [args, message] : cases) {
    const RunResult run = RunRender(args);
    EXPECT_NE(run.exitCode, 0) << message;
    EXPECT_NE(run.err.find(message), std::string::npos) << run.err;
    EXPECT_FALSE(HasControlByte(run.err)) << run.err;
  }
}

}  // namespace
}  // namespace limbrig::clitest
