// limbrig-render --batch: one render per line, words split as a shell splits them, each render
// from start-up defaults, failures reported by line number while the other lines still run.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "cli/batch.h"
#include "cli/shell_words.h"
#include "tests/cli/render_runner.h"
#include "tests/support/game_folder_writer.h"

namespace limbrig::clitest {
namespace {

namespace fs = std::filesystem;
using testsupport::GameFolderBuilder;
using testsupport::ReadBytes;
using testsupport::TempFolder;

// Runs the renderer on batch files and checks its exit code, its two output streams and the
// pictures it leaves behind. RunBatch writes the text into the temp folder and runs there, so the
// relative names in the lines end up where Exists and Output look. Size lines are expected on
// standard output and errors on standard error, both with the line number in front, so most tests
// compare whole streams. Pictures are compared by their bytes with other pictures made in the same
// test, not with stored ones.
const std::string kStandardSize = "Image: 24\u00D743\n";

// The size line of batch line `number`.
std::string SizeOfLine(int number, const std::string& size = kStandardSize) {
  return "line " + std::to_string(number) + ": " + size;
}

class BatchCli : public ::testing::Test {
 protected:
  // A game folder whose name holds a blank, so that lines must quote it.
  BatchCli() : m_game(m_temp.path() / "My Game") { m_game.WriteStandardBreed("032"); }

  // Writes the batch file and runs it with the temp folder as the working folder, so that the
  // lines can name their outputs without folders.
  RunResult RunBatch(const std::string& text) {
    testsupport::WriteText(m_temp.path() / "batch.txt", text);
    RunOptions options;
    options.workingFolder = m_temp.path();
    return RunRender({"--batch", "batch.txt"}, options);
  }

  std::string Game() const { return m_game.GamePath(); }
  Bytes Output(const std::string& name) const { return ReadBytes(m_temp.path() / name); }
  bool Exists(const std::string& name) const { return fs::exists(m_temp.path() / name); }

  // Declared before m_game, because members are built in this order and the game folder is placed
  // inside this one.
  TempFolder m_temp;
  GameFolderBuilder m_game;
};

TEST_F(BatchCli, FailingLinesAreReportedByNumberAndTheOthersRun) {
  const RunResult run = RunBatch(
      "# renders of the standard figure\n"
      "\n"
      "'" +
      Game() +
      "' 2 one.spr\n"
      "--bogus '" +
      Game() +
      "' 2 two.spr\n"
      "\"" +
      Game() +
      "\" x three.spr\n"
      "   # an indented comment\n"
      "  \t \n"
      "--hide head \"" +
      Game() +
      "\" 2 four.spr\n"
      "'" +
      Game() +
      "' \"\" five.spr\n"
      "--pose 'right arm=3' '" +
      Game() + "' 2 six.bmp\n");
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_EQ(run.out, SizeOfLine(3) + SizeOfLine(8) + SizeOfLine(10));
  EXPECT_EQ(run.err,
            "line 4: unknown option '--bogus'\n"
            "line 5: Incorrect breed: You must specify a number from 0 to 9 to use for the "
            "breed.\n"
            "line 9: Incorrect breed/moniker: The breed number must be exactly 1 character long; "
            "if you use a creature's moniker, it must be 4 characters long.\n");
  EXPECT_TRUE(Exists("one.spr"));
  EXPECT_FALSE(Exists("two.spr"));
  EXPECT_FALSE(Exists("three.spr"));
  EXPECT_TRUE(Exists("four.spr"));
  EXPECT_FALSE(Exists("five.spr"));
  EXPECT_TRUE(Exists("six.bmp"));
  EXPECT_NE(Output("one.spr"), Output("four.spr"));
}

TEST_F(BatchCli, AllLinesSucceedingExitsWithZero) {
  // The lines end in CR and LF. The CR must not stay on the last word, or the file would be named
  // `a.png` plus a CR.
  const RunResult run = RunBatch("'" + Game() +
                                 "' 2 a.png\r\n"
                                 "--age=adult '" +
                                 Game() + "' 2 b.png\r\n");
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(run.out, SizeOfLine(1) + SizeOfLine(2));
  EXPECT_EQ(run.err, "");
  // Naming the adult age changes nothing, which makes it the age a render starts with.
  EXPECT_EQ(Output("a.png"), Output("b.png"));
}

TEST_F(BatchCli, QuotesGroupAndWindowsPathsKeepTheirBackslashes) {
  // The game path may use a backslash as its folder separator, quoted or not; inside double
  // quotes "\\" is one backslash.
  const std::string root = m_temp.path().string();
  // The first four lines spell the same folder in different ways: a quoted backslash, an unquoted
  // one with only the blank in quotes, quoted pieces joined into one word, and a doubled backslash
  // in double quotes. The last three must fail.
  const RunResult run = RunBatch("\"" + root + "\\My Game\" 2 backslash.spr\n" + root +
                                 "\\My\" \"Game 2 unquoted.spr\n" + root +
                                 "/My' 'Ga\"me\" 2 glued.spr\n"
                                 "\"" +
                                 root + "\\\\My Game\" 2 escaped.spr\n" + root +
                                 "/My\\ Game 2 split.spr\n"
                                 "'" +
                                 root +
                                 "/My Game 2 unclosed.spr\n"
                                 "\"" +
                                 root + "/My Game 2 unclosed.spr\n");
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_EQ(run.out, SizeOfLine(1) + SizeOfLine(2) + SizeOfLine(3) + SizeOfLine(4));
  EXPECT_EQ(run.err,
            "line 5: too many arguments from 'split.spr'\n"
            "line 6: unclosed single quote\n"
            "line 7: unclosed double quote\n");
  // Equal bytes show that the other three spellings reached the same game folder as the first.
  EXPECT_EQ(Output("backslash.spr"), Output("unquoted.spr"));
  EXPECT_EQ(Output("backslash.spr"), Output("glued.spr"));
  EXPECT_EQ(Output("backslash.spr"), Output("escaped.spr"));
}

TEST_F(BatchCli, EveryRenderStartsFromStartUpDefaults) {
  // The trailing blank matters: the quoted game path is joined on directly behind it.
  const std::string changed =
      "--female --species 1 --age baby --adjust body=5,-3 --hide 3 --trim body=102 --pose "
      "head=3 --pose body=2 ";
  // Built again, the same settings after a plain render must give the same picture; the plain
  // render after them must be untouched by them.
  const RunResult run =
      RunBatch("'" + Game() + "' 2 plain1.spr\n" + "--adjust body=5,-3 --hide 3 --trim body=102 '" +
               Game() + "' 2 changed1.spr\n" + "'" + Game() + "' 2 plain2.spr\n" +
               "--adjust body=5,-3 --hide 3 --trim body=102 '" + Game() + "' 2 changed2.spr\n" +
               changed + "'" + Game() + "' 2 other.spr\n" + "'" + Game() + "' 2 plain3.spr\n");
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(run.out, SizeOfLine(1) + SizeOfLine(2, "Image: 28\u00D743\n") + SizeOfLine(3) +
                         SizeOfLine(4, "Image: 28\u00D743\n") + SizeOfLine(5, "(No image)\n") +
                         SizeOfLine(6));
  EXPECT_EQ(Output("plain1.spr"), Output("plain2.spr"));
  // plain3 comes after the line with the most options, so settings left over from that line would
  // show here.
  EXPECT_EQ(Output("plain1.spr"), Output("plain3.spr"));
  EXPECT_EQ(Output("changed1.spr"), Output("changed2.spr"));
  // Without this difference, the equal pairs above would also hold if the options were ignored.
  EXPECT_NE(Output("plain1.spr"), Output("changed1.spr"));

  // And a batch render gives what a render of its own gives.
  const RunResult single = RunRender({Game(), "2", (m_temp.path() / "single.spr").string()});
  EXPECT_EQ(single.exitCode, 0);
  EXPECT_EQ(Output("single.spr"), Output("plain1.spr"));
}

TEST_F(BatchCli, WarningsAndWriteFailuresCarryTheLineNumber) {
  Bytes body = testsupport::SpriteBytes(testsupport::StandardPart(2).frames);
  // Frame 8 of the body sprite gets an offset beyond the end of the file. Both lines then read the
  // same damaged sprite.
  testsupport::DamageFrame(body, 8, testsupport::SpriteDamage::kOffsetPastEnd);
  testsupport::WriteBytes(m_game.SpritePath(2, "032"), body);
  const RunResult run = RunBatch("'" + Game() +
                                 "' 2 damaged.spr\n"
                                 "'" +
                                 Game() + "' 2 missing-folder/x.spr\n");
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_EQ(run.out, SizeOfLine(1, "(No image)\n"));
  // rfind with position 0 can match at the very start only, so this asks whether the text begins
  // with the warning.
  EXPECT_EQ(run.err.rfind("line 1: warning: ", 0), 0u) << run.err;
  EXPECT_NE(run.err.find("B032.spr"), std::string::npos) << run.err;
  // The second line warns again about the same sprite; a warning given for one line does not
  // silence the next. The leading line feed pins the match to the start of a line.
  EXPECT_NE(run.err.find("\nline 2: warning: "), std::string::npos) << run.err;
  EXPECT_NE(run.err.find("\nline 2: Cannot write missing-folder/x.spr: No such file or "
                         "directory\n"),
            std::string::npos)
      << run.err;
}

TEST_F(BatchCli, UnreadableBatchFile) {
  const fs::path missing = m_temp.path() / "no-batch.txt";
  const RunResult run = RunRender({"--batch", missing.string()});
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_EQ(run.out, "");
  // The message carries the program's name instead of a line number, because no line was read.
  EXPECT_EQ(run.err,
            "limbrig-render: cannot read " + missing.string() + ": No such file or directory\n");

  // On Linux a folder can be opened for reading and the error comes with the first read, so this
  // covers a failure after opening.
  const RunResult folder = RunRender({"--batch", m_temp.path().string()});
  EXPECT_EQ(folder.exitCode, 1);
  EXPECT_EQ(folder.err,
            "limbrig-render: cannot read " + m_temp.path().string() + ": Is a directory\n");
}

TEST_F(BatchCli, OverlongLinesNulBytesAndTooManyWordsAreLineErrors) {
  const std::string render = "'" + Game() + "' 2 ";
  std::string manyWords;
  // The `<=` makes one word more than the limit, 4097 in all, before the render's own words are
  // added.
  for (std::size_t i = 0; i <= cli::kMaxLineWords; ++i) manyWords += "--female ";
  const RunResult run = RunBatch(render + "a.spr\n" +                                    // 1
                                 std::string(cli::kMaxBatchLineBytes + 1, 'x') + "\n" +  // 2
                                 render + "b.spr\n" +                                    // 3
                                 render + std::string("c\0.spr\n", 7) +                  // 4
                                 manyWords + render + "e.spr\n" +                        // 5
                                 "#" + std::string(cli::kMaxBatchLineBytes - 1, 'y') + "\n" + "#" +
                                 std::string(cli::kMaxBatchLineBytes - 1, 'w') + "\r\n" +
                                 std::string(20 << 20, 'z') + "\n" +  // 8
                                 render + "d.spr");                   // 9, without a line end
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_EQ(run.out, SizeOfLine(1) + SizeOfLine(3) + SizeOfLine(9));
  // Columns count from 1: if the render text is 30 bytes long, `c` stands in column 31 and the NUL
  // in column 32, hence the + 2.
  EXPECT_EQ(run.err,
            "line 2: longer than 1 MiB; the line was skipped\n"
            "line 4: a NUL byte at column " +
                std::to_string(render.size() + 2) +
                "; batch lines are text\n"
                "line 5: more than 4096 words in one line\n"
                "line 8: longer than 1 MiB; the line was skipped\n");
  for (const char* written : {"a.spr", "b.spr", "d.spr"}) EXPECT_TRUE(Exists(written)) << written;
  // `c` is checked as well, because a name cut off at the NUL would have created that file.
  for (const char* refused : {"c", "c.spr", "e.spr"}) EXPECT_FALSE(Exists(refused)) << refused;
}

TEST_F(BatchCli, InputThatIsNotTextStopsAtOnceInBoundedMemory) {
  // Sparse files of 4 GiB cost no disk; they read as NUL bytes without a line end.
  const fs::path sparse = m_temp.path() / "sparse.txt";
  testsupport::WriteText(sparse, "");
  fs::resize_file(sparse, std::uintmax_t{4} << 30);
  // A real line comes before the NUL bytes. It must be rendered and reported even though reading
  // stops in the line after it.
  const fs::path afterALine = m_temp.path() / "after-a-line.txt";
  testsupport::WriteText(afterALine, "'" + Game() + "' 2 first.spr\n");
  fs::resize_file(afterALine, std::uintmax_t{4} << 30);
  const std::string stopped =
      ": a NUL byte in a line of more than 1 MiB: this is not a batch of text lines, so reading "
      "stopped\n";
  const struct {
    fs::path batch;
    std::string out;
    std::string err;
  } cases[] = {
      {"/dev/zero", "", "line 1" + stopped},
      {sparse, "", "line 1" + stopped},
      {afterALine, SizeOfLine(1), "line 2" + stopped},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.batch.string());
    RunOptions options;
    options.workingFolder = m_temp.path();
    options.measureMemory = true;
    const RunResult run = RunRender({"--batch", c.batch.string()}, options);
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.out, c.out);
    EXPECT_EQ(run.err, c.err);
    // A measurement that did not happen could leave 0 here and slip under the upper bound.
    EXPECT_GT(run.peakMemoryKiB, 0);
    // The bound is 64 MiB, a small part of the 4 GiB files, so holding such a line whole in memory
    // would fail.
    EXPECT_LT(run.peakMemoryKiB, 64 * 1024);
  }
  EXPECT_TRUE(Exists("first.spr"));
}

TEST_F(BatchCli, CommandsOfTheirOwnAreLineErrorsThatSaySo) {
  // Each line one command that runs on its own, then a render that still runs.
  const std::vector<std::pair<std::string, std::string>> lines = {
      {"--list '" + Game() + "'",
       "option --list is not for batch lines: run 'limbrig-render "
       "--list GAME_FOLDER' on its own"},
      {"--scale 2 --list='" + Game() + "' --json",
       "option --list is not for batch lines: run 'limbrig-render --list GAME_FOLDER' on its own"},
      {"--help", "option --help is not for batch lines: run 'limbrig-render --help' on its own"},
      {"-h '" + Game() + "' 2 help.spr",
       "option -h is not for batch lines: run 'limbrig-render -h' on its own"},
      {"--version",
       "option --version is not for batch lines: run 'limbrig-render --version' on its own"},
      {"--sample-game",
       "option --sample-game is not for batch lines: run 'limbrig-render "
       "--sample-game' on its own"},
      {"--batch batch.txt",
       "option --batch is not for batch lines: run 'limbrig-render --batch FILE' on its own"},
      {"--batch=-",
       "option --batch is not for batch lines: run 'limbrig-render --batch FILE' on its own"},
  };
  std::string text;
  std::string errors;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    text += lines[i].first + "\n";
    errors += "line " + std::to_string(i + 1) + ": " + lines[i].second + "\n";
  }
  const RunResult run = RunBatch(text + "'" + Game() + "' 2 after.spr\n");
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_EQ(run.err, errors);
  // The render stands behind the eight refused lines, so its size line is number 9.
  EXPECT_EQ(run.out, SizeOfLine(static_cast<int>(lines.size()) + 1));
  // Apart from `-h`, that line is a complete render, so a picture would mean the option had been
  // passed over.
  EXPECT_FALSE(Exists("help.spr"));
}

TEST_F(BatchCli, DashReadsTheBatchFromStandardInput) {
  testsupport::WriteText(m_temp.path() / "lines.txt",
                         "'" + Game() + "' 2 one.spr\n--bogus\n'" + Game() + "' 2 two.spr\n");
  // Both spellings of the option must give the same result: `-` as a word of its own and behind an
  // equals sign.
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"--batch", "-"}, std::vector<std::string>{"--batch=-"}}) {
    SCOPED_TRACE(args.size());
    // Removes the picture of the first round, so the second has to write it anew.
    fs::remove(m_temp.path() / "one.spr");
    RunOptions options;
    options.workingFolder = m_temp.path();
    options.standardInput = m_temp.path() / "lines.txt";
    const RunResult run = RunRender(args, options);
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.out, SizeOfLine(1) + SizeOfLine(3));
    EXPECT_EQ(run.err, "line 2: unknown option '--bogus'\n");
    EXPECT_EQ(Output("one.spr"), Output("two.spr"));
  }
}

// What a user of a batch meets: standard output as OUTPUT, the marks and encodings of Windows
// editors, --version and --batch with "=", and lines whose output must be told apart.
TEST_F(BatchCli, BatchFilesAsEditorsWriteThemAndOutputsThatCanBePaired) {
  const std::string game = "'" + Game() + "'";
  const std::string render = game + " 2 a.png\n";
  const std::string noDash =
      "OUTPUT '-' is not for batch lines: standard output carries every line's size lines, so "
      "the pictures would run into them and into each other; name a file\n";
  const std::string utf16 =
      "line 1: this batch file is UTF-16 text; save it as UTF-8 and run it "
      "again\n";
  // UTF-16 (little end first) of `text`, with or without its byte-order mark.
  const auto asUtf16 = [](const std::string& text, bool mark) {
    std::string wide = mark ? std::string("\xFF\xFE", 2) : std::string();
    for (char c : text) wide += std::string{c, '\0'};
    return wide;
  };
  // With exit code 2, `err` holds just the message, without the program's name or a line end; with
  // other codes it is the whole of standard error.
  struct Case {
    const char* name;
    std::vector<std::string> args;  // the batch file's name is batch.txt
    std::string batch;
    int exitCode;
    std::string out;
    std::string err;
  };
  const Case cases[] = {
      {"standard output as OUTPUT",
       {"--batch", "batch.txt"},
       game + " 2 -\n--format png " + game + " 2 -\n" + render,
       1,
       SizeOfLine(3),
       "line 1: " + noDash + "line 2: " + noDash},
      {"a UTF-8 byte-order mark",
       {"--batch", "batch.txt"},
       "\xEF\xBB\xBF" + render,
       0,
       SizeOfLine(1),
       ""},
      {"a UTF-8 mark before a comment",
       {"--batch", "batch.txt"},
       "\xEF\xBB\xBF# renders\n" + render,
       0,
       SizeOfLine(2),
       ""},
      {"UTF-16 with its mark",
       {"--batch", "batch.txt"},
       asUtf16(render + render, true),
       1,
       "",
       utf16},
      {"UTF-16 without a mark", {"--batch", "batch.txt"}, asUtf16(render, false), 1, "", utf16},
      {"--version=1", {"--version=1"}, "", 2, "", "option --version takes no value"},
      {"--sample-game=x", {"--sample-game=x"}, "", 2, "", "option --sample-game takes no value"},
      {"--batch=", {"--batch="}, "", 2, "", "option --batch needs a FILE"},
      {"--batch ''", {"--batch", ""}, "", 2, "", "option --batch needs a FILE"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    testsupport::WriteText(m_temp.path() / "batch.txt", c.batch);
    RunOptions options;
    options.workingFolder = m_temp.path();
    const RunResult run = RunRender(c.args, options);
    EXPECT_EQ(run.exitCode, c.exitCode);
    EXPECT_EQ(run.out, c.out);
    if (c.exitCode == 2) {
      // For a wrong command line only the first line of standard error is compared, with the
      // program's name put in front.
      EXPECT_EQ(run.err.substr(0, run.err.find('\n')), "limbrig-render: " + c.err);
    } else {
      EXPECT_EQ(run.err, c.err);
    }
  }

  // With --explain, each JSON document names its line and OUTPUT, and every text line its line.
  const RunResult explained = RunBatch("--explain --json " + game + " 2 one.png\n# between\n" +
                                       "--explain " + game + " 2 two.png\n");
  EXPECT_EQ(explained.exitCode, 0) << explained.err;
  // The JSON document takes a single line, so the first line feed separates it from the text of
  // the other render.
  const std::size_t documentEnd = explained.out.find('\n');
  ASSERT_NE(documentEnd, std::string::npos);
  // The 36 characters reach up to the colon after `size`, which fixes the order of the keys but
  // leaves the values behind it open.
  EXPECT_EQ(explained.out.substr(0, 36), "{\"line\":1,\"output\":\"one.png\",\"size\":");
  const std::string text = explained.out.substr(documentEnd + 1);
  EXPECT_EQ(text.substr(0, SizeOfLine(3).size()), SizeOfLine(3));
  std::size_t textLines = 0;
  // Steps from one line start to the next. The text ends with a line feed, so the last step lands
  // on text.size() and ends the loop.
  for (std::size_t start = 0; start < text.size(); start = text.find('\n', start) + 1) {
    EXPECT_EQ(text.compare(start, 8, "line 3: "), 0) << text.substr(start, 40);
    ++textLines;
  }
  EXPECT_GT(textLines, 12u);  // the size line and at least one line per part
  EXPECT_EQ(explained.out.back(), '\n');
}

TEST_F(BatchCli, MessagesQuoteHugeWordsAndNamesShortened) {
  const std::string hugeOption = "--" + std::string(100'000, 'o');
  const std::string hugeName(100'000, 'n');
  const RunResult run = RunBatch(hugeOption + "\n'" + Game() + "' 2 " + hugeName + ".spr\n");
  EXPECT_EQ(run.exitCode, 1);
  // A long word is cut to 200 characters: the first 100, an ellipsis and the last 99. For the
  // option the two dashes count among the first 100, leaving 98 letters; for the file name `.spr`
  // counts among the last 99, leaving 95.
  EXPECT_EQ(run.err, "line 1: unknown option '--" + std::string(98, 'o') + "\u2026" +
                         std::string(99, 'o') +
                         "'\n"
                         "line 2: Cannot write " +
                         std::string(100, 'n') + "\u2026" + std::string(95, 'n') +
                         ".spr: File name too long\n");

  // The name of the batch file itself is shortened in the same way, 100 characters in front and 99
  // behind.
  const RunResult missing = RunRender({"--batch", hugeName});
  EXPECT_EQ(missing.err, "limbrig-render: cannot read " + std::string(100, 'n') + "\u2026" +
                             std::string(99, 'n') + ": File name too long\n");
}

}  // namespace
}  // namespace limbrig::clitest
