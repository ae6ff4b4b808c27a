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
       "Cr\xE9"
       "atures"},  // Latin-1 kept
      {"\x1B[2J\x1B]0;owned\x07", R"(\x1b[2J\x1b]0;owned\x07)"},
      {std::string("a\0b", 3), R"(a\x00b)"},
      {"\t\n\r\x1F\x7F", R"(\x09\x0a\x0d\x1f\x7f)"},
      {"\xC2\x9B"
       "31m \xC2\x80 \xC2\x9F",
       R"(\xc2\x9b31m \xc2\x80 \xc2\x9f)"},               // C1 controls
      {"\xC2\xA0\xC2\x7F\xC2", "\xC2\xA0\xC2\\x7f\xC2"},  // U+00A0 and stray lead bytes kept
  };
  for (const Case& c : cases) EXPECT_EQ(TerminalText(c.text), c.shown) << c.shown;
}

bool HasControlByte(const std::string& text) {
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if ((byte < 0x20 && byte != '\n') || byte == 0x7F) return true;
  }
  return false;
}

// A game folder whose name and body attachment line carry terminal commands, and a damaged
// sprite file for a warning.
class HostileGameFolder : public ::testing::Test {
 protected:
  HostileGameFolder() : m_game(m_temp.path() / "Game\x1B]0;owned\x07") {
    m_game.WriteStandardBreed("032");
    std::string body = testsupport::AttachText(testsupport::StandardPart(2).lines);
    const std::size_t ninth = NthLineEnd(body, 9);
    body.insert(ninth, " \x1B[2J");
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
                             ", line 9: 10 0 4 16 16 16 0 4 20 4 \\x1b[2J\n"),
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

  // JSON carries the bytes as they are, escaped by the JSON writer.
  const RunResult json = RunRender({"--explain", "--json", m_game.GamePath(), "2", Output()});
  ASSERT_EQ(json.exitCode, 0) << json.err;
  const nlohmann::json document = nlohmann::json::parse(json.out);
  EXPECT_EQ(document["parts"][1]["attachment"]["text"], "10 0 4 16 16 16 0 4 20 4 \x1B[2J");
  EXPECT_EQ(document["parts"][1]["attachment"]["file"], m_game.AttachPath(2, "032").string());
  const RunResult listJson = RunRender({"--list", "--json", m_game.GamePath()});
  EXPECT_EQ(nlohmann::json::parse(listJson.out)["gameFolder"], m_game.GamePath());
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
