// limbrig-render, one render at a time: exit codes, the exact lines it prints and the bytes of
// the files it writes, on small game folders made for each test.

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <png.h>

#include <filesystem>
#include <string>
#include <vector>

#include "figure/model.h"
#include "tests/cli/render_runner.h"
#include "tests/support/game_folder_writer.h"

namespace limbrig::clitest {
namespace {

namespace fs = std::filesystem;
using testsupport::GameFolderBuilder;
using testsupport::ReadBytes;
using testsupport::TempFolder;

using Args = std::vector<std::string>;

// Ends with the newline because tests compare it with the whole of standard output, so one extra
// line there fails them. The sign between the numbers is U+00D7, not the letter x: 24 and 43 give
// "Image: 24×43".
std::string SizeLine(int width, int height) {
  return "Image: " + std::to_string(width) + "\u00D7" + std::to_string(height) + "\n";
}

// The standard breed composes to 24 x 43: the left shoulder reaches 2 pixels left of the body
// and the head 10 above it, so the body's top-left lies at (2, 10) of the canvas.
constexpr int kStandardWidth = 24;
// Both sizes are int, so tests cast them to std::uint32_t before comparing them with header fields
// and avoid a signed/unsigned comparison.
constexpr int kStandardHeight = 43;

// A canvas position, counted from 0 at the top left, and the palette index expected there. Value 0
// means that no part painted the pixel or that trimming cleared it.
struct Pixel {
  int x;
  int y;
  std::uint8_t value;
};

// GoogleTest builds a new fixture object for each test, so each one starts with its own temp
// folder and an intact game. Tests may therefore damage or add game files without affecting one
// another.
class RenderCli : public ::testing::Test {
 protected:
  // "032" is the code that breed "2" selects when no sex, species or age is given, so a plain
  // Render({}, "2", ...) finds these parts.
  RenderCli() : m_game(m_temp.path() / "Game") { m_game.WriteStandardBreed("032"); }

  // Runs `options`, then the game folder, `breed` and the output file `name` in the temp folder.
  RunResult Render(Args options, const std::string& breed, const std::string& name) {
    // The three positional words go after the options, in the order game folder, breed, output.
    // `options` is the function's own copy, so a test table passed in stays unchanged. An empty
    // breed is still pushed as a word of its own, which the message tests need.
    options.push_back(m_game.GamePath());
    options.push_back(breed);
    options.push_back(Output(name).string());
    return RunRender(options);
  }

  // Builds the path without creating anything. The extension of `name` matters, because the
  // renderer picks the file format by it.
  fs::path Output(const std::string& name) const { return m_temp.path() / name; }

  // The canvas of an SPR file the renderer wrote: width, height and the top-down pixels.
  static std::uint8_t SprPixel(const Bytes& spr, int x, int y) {
    // The header takes 10 bytes and holds the width at offset 6; rows follow without padding. With
    // width 24, pixel (12, 18) is byte 10 + 18 * 24 + 12 = 454. at() catches a file that is too
    // short, but an x beyond the width would silently read from the next row.
    return spr.at(10 + static_cast<std::size_t>(y * U16At(spr, 6) + x));
  }

  // Must stay declared before m_game: members are constructed in declaration order, and m_game's
  // folder is built from m_temp.path(). Destruction runs the other way round, so the builder goes
  // before the folder it lies in.
  TempFolder m_temp;
  GameFolderBuilder m_game;
};

TEST_F(RenderCli, SprHoldsTheCanvasTopDown) {
  const RunResult run = Render({}, "2", "figure.spr");
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(run.out, SizeLine(kStandardWidth, kStandardHeight));
  EXPECT_EQ(run.err, "");
  const Bytes spr = ReadBytes(Output("figure.spr"));
  // 10 + 24 * 43 = 1042 bytes. This is an assertion that stops the test, because the header slice
  // and the pixel reads below rely on the size.
  ASSERT_EQ(spr.size(), 10u + kStandardWidth * kStandardHeight);
  // The numbers are little-endian: the 10 is the offset where the pixels start, and the last two
  // pairs are width 24 and height 43.
  EXPECT_EQ(Bytes(spr.begin(), spr.begin() + 10), (Bytes{1, 0, 10, 0, 0, 0, 24, 0, 43, 0}));
  // Each standard part is a block of colour 100 + its number.
  for (const Pixel& p :
       {Pixel{0, 0, 0}, Pixel{6, 0, 101}, Pixel{17, 9, 101}, Pixel{12, 18, 102}, Pixel{0, 14, 109},
        Pixel{21, 20, 112}, Pixel{4, 40, 105}, Pixel{21, 42, 108}, Pixel{23, 0, 0}}) {
    // The table mixes painted and empty places: 109 at (0, 14) is part 9, which reaches the left
    // edge, while both top corners are 0 because nothing covers them. A wrong pixel doesn't stop
    // the loop, so one run reports all that differ.
    EXPECT_EQ(SprPixel(spr, p.x, p.y), p.value) << "at " << p.x << ", " << p.y;
  }
}

// Renders the same figure twice and uses the sprite file as the reference for the bitmap's pixels.
// The upper-case extension also shows that the format is chosen without regard to case.
TEST_F(RenderCli, BmpHasTheHeadersPaletteAndRowsBottomUp) {
  ASSERT_EQ(Render({}, "2", "figure.spr").exitCode, 0);
  const RunResult run = Render({}, "2", "figure.BMP");
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(run.out, SizeLine(kStandardWidth, kStandardHeight));
  const Bytes bmp = ReadBytes(Output("figure.BMP"));
  const std::size_t pixelCount = kStandardWidth * kStandardHeight;
  // 1078 is 14 bytes of file header, 40 of info header and 256 colour entries of 4 bytes. Bitmap
  // rows are padded to a multiple of 4 bytes; width 24 needs no padding, so the pixel data is
  // exactly 24 * 43 = 1032 bytes. Another standard width could break this sum.
  ASSERT_EQ(bmp.size(), 1078 + pixelCount);
  EXPECT_EQ(bmp[0], 'B');
  EXPECT_EQ(bmp[1], 'M');
  EXPECT_EQ(U32At(bmp, 2), 1078 + pixelCount);  // bfSize
  EXPECT_EQ(U32At(bmp, 6), 0u);                 // reserved
  EXPECT_EQ(U32At(bmp, 10), 1078u);             // bfOffBits
  EXPECT_EQ(U32At(bmp, 14), 40u);               // biSize
  EXPECT_EQ(U32At(bmp, 18), static_cast<std::uint32_t>(kStandardWidth));
  // A positive height is what marks a bitmap as stored bottom-up; a top-down one would carry a
  // negative number here.
  EXPECT_EQ(U32At(bmp, 22), static_cast<std::uint32_t>(kStandardHeight));
  EXPECT_EQ(U16At(bmp, 26), 1);  // planes
  EXPECT_EQ(U16At(bmp, 28), 8);  // bits per pixel
  // biCompression: 0 is BI_RGB, plain uncompressed rows.
  EXPECT_EQ(U32At(bmp, 30), 0u);
  // biSizeImage, the pixel bytes without headers and colour table.
  EXPECT_EQ(U32At(bmp, 34), pixelCount);
  // biClrUsed, and biClrImportant after it: the full table of 256 colours is declared rather than
  // left at 0.
  EXPECT_EQ(U32At(bmp, 46), 256u);
  EXPECT_EQ(U32At(bmp, 50), 256u);
  // Colour table: entry 0 black, entry 1 0xFCFCFC, entry 165 0xD08818 as blue, green, red, 0.
  EXPECT_EQ(Bytes(bmp.begin() + 54, bmp.begin() + 62), (Bytes{0, 0, 0, 0, 0xFC, 0xFC, 0xFC, 0}));
  // Entry 165 starts at 54 + 4 * 165 = 714.
  EXPECT_EQ(Bytes(bmp.begin() + 714, bmp.begin() + 718), (Bytes{0x18, 0x88, 0xD0, 0}));

  const Bytes spr = ReadBytes(Output("figure.spr"));
  for (int row = 0; row < kStandardHeight; ++row) {
    // Turns a canvas row into its place in the bottom-up file. Canvas row 0 is the last row
    // stored, at 1078 + 42 * 24 = 2086, and canvas row 42 is the first, at 1078.
    const auto bmpRow = bmp.begin() + 1078 + (kStandardHeight - 1 - row) * kStandardWidth;
    const auto sprRow = spr.begin() + 10 + row * kStandardWidth;
    EXPECT_TRUE(std::equal(sprRow, sprRow + kStandardWidth, bmpRow)) << "canvas row " << row;
  }
}

TEST_F(RenderCli, PngIsIndexedWithTheGamePaletteAndIndexZeroTransparent) {
  // The sprite file and the bitmap are made first as references: the PNG's pixels are compared
  // with the former and its palette with the latter.
  ASSERT_EQ(Render({}, "2", "figure.spr").exitCode, 0);
  ASSERT_EQ(Render({}, "2", "figure.bmp").exitCode, 0);
  const RunResult run = Render({}, "2", "figure.Png");
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(run.out, SizeLine(kStandardWidth, kStandardHeight));
  EXPECT_EQ(run.err, "");

  const DecodedPng png = DecodePng(ReadBytes(Output("figure.Png")));
  ASSERT_TRUE(png.ok);
  EXPECT_EQ(png.width, static_cast<std::uint32_t>(kStandardWidth));
  EXPECT_EQ(png.height, static_cast<std::uint32_t>(kStandardHeight));
  EXPECT_EQ(png.bitDepth, 8);
  EXPECT_EQ(png.colorType, PNG_COLOR_TYPE_PALETTE);
  // Stops the test on a short palette, since entries up to 255 are indexed below.
  ASSERT_EQ(png.palette.size(), 256u);
  EXPECT_EQ(png.palette[0], 0x000000u);
  EXPECT_EQ(png.palette[11], 0x100808u);
  EXPECT_EQ(png.palette[165], 0xD08818u);
  EXPECT_EQ(png.palette[255], 0xFCFCFCu);
  const Bytes bmp = ReadBytes(Output("figure.bmp"));
  for (std::size_t i = 0; i < 256; ++i) {
    // Read as one little-endian number, the bytes blue, green, red, 0 become 0xRRGGBB, the form
    // DecodedPng uses. Entry 165 is stored as 18 88 D0 00 and reads as 0xD08818. The comparison
    // also proves that the fourth byte is 0.
    const std::uint32_t quad = U32At(bmp, 54 + 4 * i);
    EXPECT_EQ(png.palette[i], quad) << "palette entry " << i;
  }
  // Index 0 fully transparent; every other index opaque (missing tRNS entries count as 255).
  ASSERT_FALSE(png.alpha.empty());
  EXPECT_EQ(png.alpha[0], 0);
  for (std::size_t i = 1; i < png.alpha.size(); ++i) EXPECT_EQ(png.alpha[i], 255) << i;

  const Bytes spr = ReadBytes(Output("figure.spr"));
  // Compares size and content at once: the decoded pixels must be the 1032 bytes after the sprite
  // header, in the same top-down order.
  EXPECT_EQ(png.pixels, Bytes(spr.begin() + 10, spr.end()));
}

TEST_F(RenderCli, EmptyCanvasStillWritesItsFile) {
  // No breed is written into this game, so no part is found. Standard error must still be empty,
  // unlike for the folders of the next test, which lack the expected subfolders or aren't folders
  // at all.
  const GameFolderBuilder empty(m_temp.path() / "Empty");
  for (const char* name : {"empty.bmp", "empty.spr", "empty.png"}) {
    const RunResult run = RunRender({empty.GamePath(), "2", Output(name).string()});
    EXPECT_EQ(run.exitCode, 0) << name << ": " << run.err;
    EXPECT_EQ(run.out, "(No image)\n") << name;
    EXPECT_EQ(run.err, "") << name;
  }
  const Bytes bmp = ReadBytes(Output("empty.bmp"));
  // Headers and the whole colour table are written even with no pixels, so the file is still 1078
  // bytes long.
  ASSERT_EQ(bmp.size(), 1078u);
  EXPECT_EQ(U32At(bmp, 2), 1078u);
  EXPECT_EQ(U32At(bmp, 34), 0u);
  EXPECT_EQ(ReadBytes(Output("empty.spr")), (Bytes{1, 0, 10, 0, 0, 0, 0, 0, 0, 0}));
  // The PNG format doesn't allow a width or height of 0, so the test asks for a decodable file and
  // states no size.
  EXPECT_TRUE(DecodePng(ReadBytes(Output("empty.png"))).ok);
}

// A game folder that Create accepts but that holds nothing to draw keeps the classic "(No
// image)" and exit status; a warning names what is missing, and --list says it too.
TEST_F(RenderCli, AGameFolderWithNothingToDrawSaysWhatIsMissing) {
  const fs::path file = m_temp.path() / "a file";
  testsupport::WriteText(file, "not a folder");
  const fs::path bare = m_temp.path() / "Bare";
  fs::create_directories(bare);
  const fs::path imagesOnly = m_temp.path() / "Images only";
  // Creates the parent folder too. With Images present, the warning must name the missing
  // body-data folder alone, not both.
  fs::create_directories(imagesOnly / "Images");
  struct Case {
    fs::path game;
    std::string warning;
  };
  const Case cases[] = {
      {file, "is a file, not a folder, so no part can be found"},
      {bare,
       "holds neither a body-data folder (Body Data or Bodydata) nor an Images folder, so no "
       "part can be found"},
      {imagesOnly,
       "holds no body-data folder (Body Data or Bodydata), so no attachment file can be found"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.game.filename().string());
    const std::string warning = "warning: the game folder " + c.game.string() + " " + c.warning;
    const RunResult run = RunRender({c.game.string(), "2", Output("nothing.png").string()});
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.out, "(No image)\n");
    // Equality with the whole text means exactly one warning line, and nothing printed per part
    // that couldn't be found.
    EXPECT_EQ(run.err, warning + "\n");
    const RunResult list = RunRender({"--list", c.game.string()});
    EXPECT_EQ(list.exitCode, 0);
    EXPECT_EQ(list.err, warning + "\n");
    // Compares the part of the listing before the first blank line. Without a blank line find()
    // returns npos and substr() takes all of the output, so the comparison then covers everything.
    EXPECT_EQ(list.out.substr(0, list.out.find("\n\n")),
              "Game folder: " + c.game.string() + "\nBody data: \\Bodydata (no such folder)");
  }
}

// A figure whose only drawn part is 0 pixels wide and 13 high has a 0 x 13 canvas: its bitmap
// and sprite file carry those sizes, as the window's Save writes them, scaled with the picture.
TEST_F(RenderCli, AnEmptyCanvasKeepsItsOwnSizesInBitmapAndSpriteHeaders) {
  const GameFolderBuilder thin(m_temp.path() / "Thin");
  // The body is the single part written, so nothing else adds to the canvas. All ten frames are
  // alike, so whichever one the default pose draws is 0 x 13. The attachment lines are those of
  // the standard body.
  thin.WritePart(figure::kBody, "032",
                 {testsupport::StandardPart(figure::kBody).lines,
                  std::vector<testsupport::Frame>(10, testsupport::Frame{0, 13, {}})});
  // `width` and `height` are the sizes expected in the header after scaling: with --scale 3 the 0
  // x 13 canvas becomes 0 x 39.
  struct Case {
    Args options;
    const char* name;
    std::uint32_t width;
    std::uint32_t height;
  };
  const Case cases[] = {
      {{}, "thin.bmp", 0, 13},
      {{}, "thin.spr", 0, 13},
      {{"--scale", "3"}, "thin3.bmp", 0, 39},
      {{"--scale", "3"}, "thin3.spr", 0, 39},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Args args = c.options;
    args.insert(args.end(), {thin.GamePath(), "2", Output(c.name).string()});
    const RunResult run = RunRender(args);
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.out, "(No image)\n");
    const Bytes file = ReadBytes(Output(c.name));
    if (std::string_view(c.name).ends_with(".bmp")) {
      // Height 13 or 39 adds no bytes, because a row of width 0 is empty; the file ends after the
      // colour table.
      ASSERT_EQ(file.size(), 1078u);
      EXPECT_EQ(U32At(file, 18), c.width);   // biWidth
      EXPECT_EQ(U32At(file, 22), c.height);  // biHeight
      EXPECT_EQ(U32At(file, 34), 0u);        // biSizeImage
    } else {
      // The two-byte sizes are written here as a low byte and a fixed 0, so this holds for
      // expected sizes below 256. The largest in the table is 39.
      EXPECT_EQ(file, (Bytes{1, 0, 10, 0, 0, 0, static_cast<std::uint8_t>(c.width), 0,
                             static_cast<std::uint8_t>(c.height), 0}));
    }
  }
}

// `width` and `height` are the canvas size expected with these options, which an adjustment can
// change.
struct OptionCase {
  const char* name;
  Args options;
  int width;
  int height;
  std::vector<Pixel> pixels;  // canvas pixels the options decide
};

TEST_F(RenderCli, PartOptionsChangeTheFigure) {
  // The expected values follow from the solid blocks. Moving the left hip by 3 takes the foot
  // along: (4, 40) becomes empty and (7, 40) shows 105. Body pose 2 puts the body over the left
  // arm, so (2, 14) changes from 109 to 102. In the last case "3" and "C" both name the left hip,
  // so the later 0,0 replaces 9,9 although the names differ.
  const std::vector<OptionCase> cases{
      {"defaults", {}, 24, 43, {{6, 0, 101}, {12, 18, 102}, {2, 14, 109}}},
      {"hidden head keeps its room", {"--hide", "head"}, 24, 43, {{6, 0, 0}, {12, 18, 102}}},
      {"head hidden by letter", {"--hide", "a"}, 24, 43, {{6, 0, 0}}},
      {"trimming the body's colour clears the solid block",
       {"--trim", "body=102"},
       24,
       43,
       {{12, 18, 0}, {6, 0, 101}}},
      {"trimming another colour changes nothing", {"--trim", "2=103"}, 24, 43, {{12, 18, 102}}},
      {"left hip moves its whole chain",
       {"--adjust", "left-hip=3,0"},
       24,
       43,
       {{4, 40, 0}, {7, 40, 105}, {12, 40, 105}}},
      {"body adjustment moves the five parts on the body the other way",
       {"--adjust", "body=5,-3"},
       28,
       43,
       {{6, 0, 101}, {12, 18, 102}, {0, 14, 109}}},
      {"body pose 2 paints the left arm behind the body",
       {"--pose", "body=2"},
       24,
       43,
       {{2, 14, 102}, {20, 14, 111}}},
      {"options may repeat and the last one wins",
       {"--pose", "body=2", "--pose=body=8", "--adjust", "3=9,9", "--adjust", "C=0,0"},
       24,
       43,
       {{2, 14, 109}, {4, 40, 105}}},
  };
  for (const OptionCase& c : cases) {
    const RunResult run = Render(c.options, "2", "options.spr");
    // Every case writes to the same output name. Stopping at a failed run keeps the pixels of the
    // case before from being checked as if they were this one's.
    ASSERT_EQ(run.exitCode, 0) << c.name << ": " << run.err;
    EXPECT_EQ(run.out, SizeLine(c.width, c.height)) << c.name;
    const Bytes spr = ReadBytes(Output("options.spr"));
    for (const Pixel& p : c.pixels) {
      EXPECT_EQ(SprPixel(spr, p.x, p.y), p.value) << c.name << " at " << p.x << ", " << p.y;
    }
  }
}

// The code has three digits. The first is the species number, plus 4 for a female; the second is
// the age, 3 by default; the third is the breed. For example --female, GRENDEL and senior give 4 +
// 1 = 5, then 6, then breed 2: "562".
TEST_F(RenderCli, SexSpeciesAndAgeChooseTheBreedCode) {
  const std::vector<std::pair<Args, std::string>> cases{
      {{}, "032"},
      {{"--female"}, "432"},
      {{"--species", "grendel"}, "132"},
      {{"--species", "Norn", "--age", "child"}, "012"},
      {{"--species", "3", "--age", "0"}, "302"},
      {{"--age", "adolescent"}, "022"},
      {{"--age", "baby"}, "002"},
      {{"--age", "2", "--species=1"}, "122"},
      {{"--female", "--species", "GRENDEL", "--age", "senior"}, "562"},
      {{"--age", "6", "--species", "2"}, "262"},
  };
  for (const auto& [options, code] : cases) {
    // Each case gets a game that holds parts for its expected code alone. If the options led to
    // another code, no part would be found and the size line below wouldn't match. The codes in
    // the table differ, so no two cases share a folder.
    const GameFolderBuilder game(m_temp.path() / ("Game" + code));
    game.WriteStandardBreed(code);
    Args args = options;
    args.insert(args.end(), {game.GamePath(), "2", Output("code.spr").string()});
    const RunResult run = RunRender(args);
    EXPECT_EQ(run.exitCode, 0) << code << ": " << run.err;
    EXPECT_EQ(run.out, SizeLine(kStandardWidth, kStandardHeight)) << code;
  }
}

// `err` is the title, a colon and the text, without the final newline that the test adds.
struct MessageCase {
  Args options;
  std::string breed;
  std::string err;
};

TEST_F(RenderCli, CreateMessagesPrintTitleAndTextAndKeepTheOutput) {
  // Gives moniker "SPRI" sprites but no genetic code, so its case gets past the sprite check and
  // reaches the second message. "NONE" has neither and stops at the first.
  m_game.WriteStandardCreatureSprite("SPRI");
  // Some cases have two faults and so pin the order of the checks. Head pose -1 with breed "x"
  // reports the pose, so poses are checked before the breed. Left hip -1 with left foot 10 reports
  // the left hip. "ab-1" has the right length for a moniker and fails on its hyphen.
  const std::vector<MessageCase> cases{
      {{"--pose", "head=26"}, "2", "Pose Invalid: Head pose number is invalid."},
      {{"--pose", "head=-1"}, "x", "Pose Invalid: Head pose number is invalid."},
      {{"--pose", "right-arm=10"}, "2", "Pose Invalid: Right arm pose number is invalid."},
      {{"--pose", "3=-1", "--pose", "5=10"}, "2", "Pose Invalid: Left hip pose number is invalid."},
      {{},
       "12",
       "Incorrect breed/moniker: The breed number must be exactly 1 character long; if you use a "
       "creature's moniker, it must be 4 characters long."},
      {{},
       "",
       "Incorrect breed/moniker: The breed number must be exactly 1 character long; if you use a "
       "creature's moniker, it must be 4 characters long."},
      {{}, "x", "Incorrect breed: You must specify a number from 0 to 9 to use for the breed."},
      {{},
       "ab-1",
       "Incorrect moniker: A genetic moniker consists of alphanumeric characters (0-9, A-Z) only."},
      {{},
       "NONE",
       "Sprites not found.: The Norn with the moniker you specified does not have any sprites. If "
       "you have not yet hatched this Norn, please hatch it and try again."},
      {{},
       "SPRI",
       "Sprites not found.: The Norn with the moniker you specified does not have any genetic "
       "code. If you have not yet imported this Norn, please import it and try again."},
  };
  // Stands for a picture from an earlier run; no refused render may alter a byte of it.
  const Bytes old{'o', 'l', 'd'};
  testsupport::WriteBytes(Output("kept.png"), old);
  for (const MessageCase& c : cases) {
    const RunResult run = Render(c.options, c.breed, "kept.png");
    EXPECT_EQ(run.exitCode, 1) << c.err;
    EXPECT_EQ(run.out, "") << c.err;
    EXPECT_EQ(run.err, c.err + "\n");
    EXPECT_EQ(ReadBytes(Output("kept.png")), old) << c.err;
  }
  // A game folder that doesn't exist is an error with exit status 1, whereas one that exists but
  // holds nothing to draw gives a warning and status 0.
  const RunResult run =
      RunRender({(m_temp.path() / "nowhere").string(), "2", Output("new.bmp").string()});
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_EQ(run.err,
            "Creatures not found.: The Creatures path you have entered is incorrect.\nNothing was "
            "found at " +
                (m_temp.path() / "nowhere").string() + ".\n");
  // The counterpart of the kept file: where no output existed, a refused render doesn't create
  // one.
  EXPECT_FALSE(fs::exists(Output("new.bmp")));
}

TEST_F(RenderCli, EveryWayOfNamingAPartReachesIt) {
  // A part can be named by its number from 1, by its letter from A, or by its name with a hyphen
  // or a space, and letter case doesn't matter. Number and letter run in step: "c" is part 3, the
  // left hip, and "L" is part 12, the right arm.
  const std::vector<std::pair<std::string, std::string>> cases{
      {"1", "Head"},
      {"a", "Head"},
      {"HEAD", "Head"},
      {"B", "Body"},
      {"2", "Body"},
      {"left-hip", "Left hip"},
      {"Left Hip", "Left hip"},
      {"c", "Left hip"},
      {"4", "Left leg"},
      {"LEFT-FOOT", "Left foot"},
      {"e", "Left foot"},
      {"right-hip", "Right hip"},
      {"right leg", "Right leg"},
      {"G", "Right leg"},
      {"8", "Right foot"},
      {"Right-Foot", "Right foot"},
      {"left-shoulder", "Left shoulder"},
      {"i", "Left shoulder"},
      {"10", "Left arm"},
      {"left arm", "Left arm"},
      {"k", "Right shoulder"},
      {"Right Shoulder", "Right shoulder"},
      {"right-arm", "Right arm"},
      {"L", "Right arm"},
      {"12", "Right arm"},
  };
  for (const auto& [name, shown] : cases) {
    // 26 is no valid pose for any part, so the message names the part the option reached.
    const RunResult run = Render({"--pose", name + "=26"}, "2", "part.png");
    EXPECT_EQ(run.exitCode, 1) << name;
    EXPECT_EQ(run.err, "Pose Invalid: " + shown + " pose number is invalid.\n") << name;
  }
}

// Separates two kinds of refusal. A number that fits 16 bits is read and then rejected by the pose
// check with exit status 1; 32768 and -32769 don't fit and are usage errors with status 2, as the
// usage test below shows.
TEST_F(RenderCli, PosesTakeAnySixteenBitNumberAndTheChecksJudgeThem) {
  for (const char* pose : {"-32768", "32767", "+26"}) {
    const RunResult run = Render({"--pose", std::string("head=") + pose}, "2", "pose.png");
    EXPECT_EQ(run.exitCode, 1) << pose;
    EXPECT_EQ(run.err, "Pose Invalid: Head pose number is invalid.\n") << pose;
  }
  // 25 is the highest head pose, so 26 above lies just past the limit.
  EXPECT_EQ(Render({"--pose", "head=25"}, "2", "pose.png").exitCode, 0);
}

TEST_F(RenderCli, UsageErrorsExitWithTwoAndWriteNothing) {
  const std::string game = m_game.GamePath();
  const std::string out = Output("usage.png").string();
  // Each row has one fault, from unknown options and parts to a wrong count of words. Age 4 is
  // refused although 6 is accepted elsewhere, so ages aren't a plain range. "usage.png.txt" shows
  // that the last extension decides. An option after the output file is refused too, unlike
  // --help, which works anywhere.
  const std::vector<Args> cases{
      {},
      {"--bogus", game, "2", out},
      {"-x", game, "2", out},
      {"--female=yes", game, "2", out},
      {"--pose", "head", game, "2", out},
      {"--pose", "nose=3", game, "2", out},
      {"--pose", "13=3", game, "2", out},
      {"--pose", "0=3", game, "2", out},
      {"--pose", "head=abc", game, "2", out},
      {"--pose", "head=32768", game, "2", out},
      {"--pose", "head=-32769", game, "2", out},
      {"--pose", "head=3.5", game, "2", out},
      {"--adjust", "head=1", game, "2", out},
      {"--adjust", "head=1,x", game, "2", out},
      {"--adjust", "head=1,2,3", game, "2", out},
      {"--trim", "M=5", game, "2", out},
      {"--trim", "head=", game, "2", out},
      {"--hide", "tail", game, "2", out},
      {"--species", "ettin", game, "2", out},
      {"--species", "4", game, "2", out},
      {"--age", "4", game, "2", out},
      {"--age", "old", game, "2", out},
      {game, "2", Output("usage.jpg").string()},
      {game, "2", Output("usage").string()},
      {game, "2", Output("usage.png.txt").string()},
      {game, "2"},
      {game, "2", out, "extra"},
      {game, "2", out, "--female"},
      {"--pose"},
      {"--batch"},
      {"--batch", "a", "b"},
  };
  for (const Args& args : cases) {
    // Brackets around each word keep word limits visible in a failure message, so "--pose" "head"
    // can't be mistaken for one argument.
    std::string shown;
    for (const std::string& a : args) shown += "[" + a + "] ";
    const RunResult run = RunRender(args);
    EXPECT_EQ(run.exitCode, 2) << shown;
    EXPECT_EQ(run.out, "") << shown;
    // rfind() with position 0 can match at the very start and nowhere else, so this tests for a
    // prefix.
    EXPECT_EQ(run.err.rfind("limbrig-render: ", 0), 0u) << shown << run.err;
    EXPECT_NE(run.err.find("Usage: limbrig-render [OPTIONS] GAME_FOLDER BREED_OR_MONIKER OUTPUT"),
              std::string::npos)
        << shown;
  }
  // Checked once at the end: a picture written by any of the cases that name this output would
  // still be there.
  EXPECT_FALSE(fs::exists(Output("usage.png")));
}

TEST_F(RenderCli, CommandsOfTheirOwnAmongARendersWordsAreUsageErrorsThatSaySo) {
  const std::string game = m_game.GamePath();
  const std::string out = Output("usage.png").string();
  const std::vector<std::pair<Args, std::string>> cases = {
      {{"--sample-game", game, "2", out},
       "option --sample-game is not for a render's words: run 'limbrig-render --sample-game' on "
       "its own"},
      {{"--scale", "2", "--batch", "renders.txt"},
       "option --batch is not for a render's words: run 'limbrig-render --batch FILE' on its own"},
      {{"--female", "--batch=-", game, "2", out},
       "option --batch is not for a render's words: run 'limbrig-render --batch FILE' on its own"},
  };
  for (const auto& [args, message] : cases) {
    const RunResult run = RunRender(args);
    EXPECT_EQ(run.exitCode, 2) << message;
    // Compares the first line alone, since more text may follow it. The advice names the general
    // form "--batch FILE" even where the words were "--batch=-".
    EXPECT_EQ(run.err.substr(0, run.err.find('\n')), "limbrig-render: " + message);
  }
  EXPECT_FALSE(fs::exists(Output("usage.png")));
}

TEST_F(RenderCli, FailedWriteKeepsTheOlderFile) {
  const Bytes old{'o', 'l', 'd', ' ', 'f', 'i', 'l', 'e'};
  // A folder of its own, so that counting its entries later shows whether a temporary file was
  // left beside the kept one.
  const fs::path folder = m_temp.path() / "out";
  testsupport::WriteBytes(folder / "kept.bmp", old);
  RunOptions small;
  small.fileSizeLimit = 512;  // the new bitmap needs 1078 bytes and more
  const RunResult run = RunRender({m_game.GamePath(), "2", (folder / "kept.bmp").string()}, small);
  EXPECT_EQ(run.exitCode, 1);
  // The size line must not appear for a picture that wasn't saved.
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(run.err.rfind("Cannot write " + (folder / "kept.bmp").string() + ": ", 0), 0u)
      << run.err;
  // The system's own text for EFBIG, which shows that the size limit caused the failure and not
  // something else.
  EXPECT_NE(run.err.find("File too large"), std::string::npos) << run.err;
  EXPECT_EQ(ReadBytes(folder / "kept.bmp"), old);
  // Nothing is left behind beside it.
  EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 1);

  // The renderer doesn't create the parent folder of its output; the system's reason is passed on
  // in the message.
  const fs::path missing = m_temp.path() / "no such folder" / "new.png";
  const RunResult noFolder = RunRender({m_game.GamePath(), "2", missing.string()});
  EXPECT_EQ(noFolder.exitCode, 1);
  EXPECT_EQ(noFolder.err, "Cannot write " + missing.string() + ": No such file or directory\n");
}

TEST_F(RenderCli, ModeThatCannotBeKeptIsAWarningAndTheFileIsWritten) {
  const fs::path file = Output("shared.png");
  testsupport::WriteBytes(file, Bytes{'o', 'l', 'd'});
  // Read and write for the owner, read for group and others: the 0644 that the warning must quote.
  fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
                            fs::perms::others_read);
  RunOptions failing;
  failing.modeChangesFail = true;
  const RunResult run = RunRender({m_game.GamePath(), "2", file.string()}, failing);
  // Has to come before the checks below. This exit status comes from the test's runner when it
  // can't make mode changes fail here, and says nothing about the renderer.
  if (run.exitCode == kModeChangesCannotFail) GTEST_SKIP() << "the system cannot make chmod fail";
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_EQ(run.out, SizeLine(kStandardWidth, kStandardHeight));
  EXPECT_EQ(run.err, "warning: " + file.string() +
                         " was saved, but the mode 0644 of the file it replaced could not be "
                         "kept: Operation not permitted. The new file has mode 0600.\n");
  // The file on disk must agree with the warning: the new picture stays at 0600, readable by its
  // owner alone, when the older mode can't be applied.
  EXPECT_EQ(fs::status(file).permissions(), fs::perms::owner_read | fs::perms::owner_write);
  EXPECT_TRUE(DecodePng(ReadBytes(file)).ok);
}

// Every name is UTF-8 text from the command line to the file system and back into messages.
TEST_F(RenderCli, NamesOutsideAsciiReachTheGameTheOutputAndTheMessages) {
  GameFolderBuilder game(m_temp.path() / "game-\u732B");
  game.WriteStandardBreed("032");
  const RunResult run = RunRender({game.GamePath(), "2", Output("out-\u732B.png").string()});
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(run.out, SizeLine(kStandardWidth, kStandardHeight));
  EXPECT_TRUE(DecodePng(ReadBytes(Output("out-\u732B.png"))).ok);

  // Folder and file name each hold a character outside ASCII, so the message must bring both back
  // unchanged.
  const fs::path missing = m_temp.path() / "n\u00E4r" / "\u732B.bmp";
  const RunResult noFolder = RunRender({game.GamePath(), "2", missing.string()});
  EXPECT_EQ(noFolder.exitCode, 1);
  EXPECT_EQ(noFolder.err, "Cannot write " + missing.string() + ": No such file or directory\n");
}

TEST_F(RenderCli, DamagedGameFilesAreWarningsAndTheRenderGoesOn) {
  // Starts from the bytes of an intact sprite file and damages one frame, then replaces the file
  // the fixture wrote. Parts 4 and 12 are the files D032.spr and L032.spr that the warnings must
  // name.
  Bytes leg = testsupport::SpriteBytes(testsupport::StandardPart(4).frames);
  testsupport::DamageFrame(leg, 8, testsupport::SpriteDamage::kPixelsPastEnd);
  testsupport::WriteBytes(m_game.SpritePath(4, "032"), leg);
  Bytes arm = testsupport::SpriteBytes(testsupport::StandardPart(12).frames);
  testsupport::DamageFrame(arm, 8, testsupport::SpriteDamage::kNegativeWidth);
  testsupport::WriteBytes(m_game.SpritePath(12, "032"), arm);

  const RunResult run = Render({}, "2", "damaged.spr");
  EXPECT_EQ(run.exitCode, 0);
  // The left leg stays empty and its foot is not reached; the canvas keeps its size.
  EXPECT_EQ(run.out, SizeLine(kStandardWidth, kStandardHeight));
  const std::size_t lineEnd = run.err.find('\n');
  ASSERT_NE(lineEnd, std::string::npos);
  const std::string first = run.err.substr(0, lineEnd);
  // Everything after the first line. The warnings are expected in part order, the leg before the
  // arm, and the count of newlines below makes sure there is no third.
  const std::string second = run.err.substr(lineEnd + 1);
  EXPECT_EQ(first.rfind("warning: ", 0), 0u) << run.err;
  EXPECT_NE(first.find("D032.spr"), std::string::npos) << run.err;
  EXPECT_EQ(second.rfind("warning: ", 0), 0u) << run.err;
  EXPECT_NE(second.find("L032.spr"), std::string::npos) << run.err;
  EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 2);
  const Bytes spr = ReadBytes(Output("damaged.spr"));
  // 105 in an undamaged render. The foot's own file is intact, but it hangs on the leg, so it
  // isn't drawn when the leg can't be read.
  EXPECT_EQ(SprPixel(spr, 4, 40), 0);  // the left foot
  EXPECT_EQ(SprPixel(spr, 6, 0), 101);
}

TEST(RenderCliHelp, HelpShowsEveryOptionWithAnExample) {
  const RunResult run = RunRender({"--help"});
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_EQ(run.err, "");
  for (const char* option :
       {"--female", "--species", "--age", "--pose", "--adjust", "--hide", "--trim", "--batch",
        "--explain", "--joints", "--list", "--scale", "--sheet", "--columns", "--animate",
        "--frame-ms", "--strict", "--format"}) {
    // Looks for the program name directly followed by the option, so a mention in the option list
    // isn't enough: each of these needs an example line that begins with it.
    EXPECT_NE(run.out.find(std::string("limbrig-render ") + option), std::string::npos)
        << option << " has no example";
  }
  EXPECT_NE(run.out.find("--help"), std::string::npos);
  EXPECT_NE(run.out.find("--version"), std::string::npos);

  const RunResult version = RunRender({"--version"});
  EXPECT_EQ(version.exitCode, 0);
  EXPECT_EQ(version.out, std::string("limbrig-render ") + LIMBRIG_VERSION + "\n");
}

TEST(RenderCliHelp, HelpAndVersionWorkAnywhereOnTheLine) {
  // The help text of a plain run is the reference here; what it must contain is checked in the
  // test above.
  const std::string help = RunRender({"--help"}).out;
  const std::string version = std::string("limbrig-render ") + LIMBRIG_VERSION + "\n";
  struct Case {
    Args args;
    std::string out;
  };
  // Where both are given, the first one wins: "--help --version" prints the help and "--version
  // -h" the version. Either one also comes before complaints about other words, so "--bogus
  // --help" exits with 0.
  const Case cases[] = {
      {{"-h"}, help},
      {{"--pose", "head=3", "--help"}, help},
      {{"GAME", "2", "out.png", "-h"}, help},
      {{"--bogus", "--help"}, help},
      {{"--help", "--version"}, help},
      {{"--batch", "renders.txt", "--help"}, help},
      {{"--female", "--version"}, version},
      {{"--version", "-h"}, version},
  };
  for (const Case& c : cases) {
    const RunResult run = RunRender(c.args);
    EXPECT_EQ(run.exitCode, 0) << c.args.back();
    EXPECT_EQ(run.out, c.out) << c.args.front();
    EXPECT_EQ(run.err, "");
  }
  // After "--" the words are no options.
  EXPECT_EQ(RunRender({"--", "--help"}).exitCode, 2);
}

// What a command prints is what it was asked for: a full disk behind standard output fails it.
TEST(RenderCliOutput, AFullStandardOutputFailsTheCommand) {
  // A Linux device on which each write fails with "No space left on device"; other systems may
  // lack it.
  if (!fs::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
  const TempFolder temp;
  const std::string game = SampleGame().string();
  const std::string out = (temp.path() / "out.png").string();
  const fs::path batch = temp.path() / "renders.txt";
  // The single quotes keep each path one word when the batch line is split, even if the temp
  // folder's name contains a space.
  testsupport::WriteText(batch, "'" + game + "' 2 '" + out + "'\n");
  // Covers short and long texts, listings and renders, because a failure can show up during a
  // write or not until buffered output is flushed at the end.
  const Args cases[] = {
      {"--help"},
      {"--version"},
      {"--list", game},
      {"--list", game, "--json"},
      {game, "2", out},
      {"--explain", game, "2", out},
      {"--batch", batch.string()},
  };
  RunOptions full;
  full.standardOutput = "/dev/full";
  for (const Args& args : cases) {
    const RunResult run = RunRender(args, full);
    SCOPED_TRACE(args.front());
    EXPECT_EQ(run.exitCode, 1);
    // Why, when the final flush is the write that fails; either way one line.
    EXPECT_THAT(run.err, testing::AnyOf("limbrig-render: cannot write standard output: No space "
                                        "left on device\n",
                                        "limbrig-render: cannot write standard output: the "
                                        "write failed\n"));
  }
}

}  // namespace
}  // namespace limbrig::clitest
