// limbrig-render's scaled, sheet and animated pictures, through the real executable on the
// sample game: every file is decoded and compared with single renders, never with stored files.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "tests/cli/render_runner.h"
#include "tests/support/game_folder_writer.h"
#include "tests/support/gif_reader.h"

namespace limbrig::clitest {
namespace {

namespace fs = std::filesystem;
using testsupport::ReadBytes;
using testsupport::TempFolder;

using Args = std::vector<std::string>;

// A picture as palette indices, rows top-down, whatever file it came from.
struct Decoded {
  // A default-made picture is 0 by 0 with no pixels. Callers can tell a file that could not be
  // decoded by that, since DecodeFile returns it early for a bad GIF.
  int width = 0;
  int height = 0;
  // Holds width * height indices with no padding between rows, so row y starts at y * width. Index
  // 0 stands for transparent in the comparisons below.
  Bytes pixels;

  // The bounds check of at() covers the whole vector, not the row. In a picture 10 wide, At(12, 0)
  // reads pixel (2, 1) without complaint, while an index past the last row throws
  // std::out_of_range.
  std::uint8_t At(int x, int y) const {
    return pixels.at(static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                     static_cast<std::size_t>(x));
  }
  // Width and height take part in the comparison, so a 2 by 6 picture never equals a 3 by 4 one
  // even when their twelve indices agree.
  bool operator==(const Decoded&) const = default;
};

// The first (or only) picture of a file, by its type.
Decoded DecodeFile(const std::string& type, const Bytes& file) {
  Decoded decoded;
  // The layout follows the caller's type and not the file's content, and any type other than the
  // three named here is read as a GIF.
  if (type == "png") {
    const DecodedPng png = DecodePng(file);
    EXPECT_TRUE(png.ok);
    EXPECT_EQ(png.bitDepth, 8);
    decoded = {static_cast<int>(png.width), static_cast<int>(png.height), png.pixels};
  } else if (type == "bmp") {
    // The BMP info header keeps the width at byte 18 and the height at byte 22. A positive height
    // means that the rows are stored bottom-up, so the loop below starts at the last stored row to
    // give rows top-down.
    decoded.width = static_cast<int>(U32At(file, 18));
    decoded.height = static_cast<int>(U32At(file, 22));
    const auto width = static_cast<std::size_t>(decoded.width);
    for (int row = decoded.height - 1; row >= 0; --row) {
      // 1078 is where the pixels start: 14 bytes of file header, 40 of info header and 256 palette
      // entries of 4 bytes. The rows are taken as exactly width bytes apart. BMP pads rows to 4
      // bytes, so this reading needs a width that is a multiple of 4.
      const auto start =
          file.begin() + 1078 + static_cast<std::ptrdiff_t>(width * static_cast<std::size_t>(row));
      decoded.pixels.insert(decoded.pixels.end(), start,
                            start + static_cast<std::ptrdiff_t>(width));
    }
  } else if (type == "spr") {
    // Frame 0 has its entry right after the 2-byte frame count: the data offset at byte 2, the
    // width at 6 and the height at 8. SpriteFrames reads the same layout for the later frames.
    decoded.width = U16At(file, 6);
    decoded.height = U16At(file, 8);
    const auto start = file.begin() + U32At(file, 2);
    decoded.pixels.assign(start, start + decoded.width * decoded.height);
  } else {
    const testsupport::DecodedGif gif = testsupport::DecodeGif(file);
    EXPECT_TRUE(gif.ok);
    EXPECT_FALSE(gif.frames.empty());
    // A function that returns a value cannot use gtest's ASSERT macros, so the checks above do not
    // stop it. This return keeps frames[0] from being read when there is none.
    if (!gif.ok || gif.frames.empty()) return decoded;
    // Later frames are ignored here. The animation test calls DecodeGif itself to see them.
    decoded = {gif.frames[0].width, gif.frames[0].height, gif.frames[0].pixels};
  }
  return decoded;
}

// The frames of a sprite file the renderer wrote.
std::vector<Decoded> SpriteFrames(const Bytes& file) {
  std::vector<Decoded> frames;
  // The file starts with a 2-byte frame count, followed by one 8-byte entry per frame. Entry k
  // therefore has its offset at 2 + 8k, its width at 6 + 8k and its height at 8 + 8k: for frame 1
  // these are bytes 10, 14 and 16.
  for (std::size_t k = 0; k < U16At(file, 0); ++k) {
    Decoded frame;
    frame.width = U16At(file, 6 + 8 * k);
    frame.height = U16At(file, 8 + 8 * k);
    const auto start = file.begin() + U32At(file, 2 + 8 * k);
    frame.pixels.assign(start, start + frame.width * frame.height);
    frames.push_back(std::move(frame));
  }
  return frames;
}

// Copies the rectangle whose top left pixel is (x, y). It must lie inside the picture: below the
// last row At throws, but past the right edge it would read on into the next row.
Decoded Region(const Decoded& picture, int x, int y, int width, int height) {
  Decoded region{width, height, {}};
  for (int row = y; row < y + height; ++row) {
    for (int column = x; column < x + width; ++column) {
      region.pixels.push_back(picture.At(column, row));
    }
  }
  return region;
}

// Where `figure` lies in `cell` with every other pixel of the cell transparent, if anywhere.
std::optional<std::pair<int, int>> PlaceOf(const Decoded& figure, const Decoded& cell) {
  // Counts the pixels that are not index 0, the transparent one.
  const auto opaque = [](const Decoded& picture) {
    return std::count_if(picture.pixels.begin(), picture.pixels.end(),
                         [](std::uint8_t value) { return value != 0; });
  };
  // Equal counts are what prove the rest of the cell empty. If the figure then matches some
  // rectangle of the cell, that rectangle already holds as many opaque pixels as the whole cell,
  // so none can lie outside it.
  if (opaque(figure) != opaque(cell)) return std::nullopt;
  // The bounds let the figure touch the cell's right and bottom edges. A figure larger than the
  // cell in either direction gives no place to try, and the result is nullopt.
  for (int y = 0; y + figure.height <= cell.height; ++y) {
    for (int x = 0; x + figure.width <= cell.width; ++x) {
      if (Region(cell, x, y, figure.width, figure.height) == figure) return std::pair{x, y};
    }
  }
  return std::nullopt;
}

// Integer division maps each block of factor by factor target pixels to one source pixel: at
// factor 3, columns 0 to 2 read source column 0 and columns 3 to 5 read column 1.
Decoded Scaled(const Decoded& picture, int factor) {
  Decoded scaled{picture.width * factor, picture.height * factor, {}};
  for (int y = 0; y < scaled.height; ++y) {
    for (int x = 0; x < scaled.width; ++x) {
      scaled.pixels.push_back(picture.At(x / factor, y / factor));
    }
  }
  return scaled;
}

// Takes a line only when a newline ends it, so "a\nb" gives just "a". Empty lines are kept, which
// lets the tests compare the number of lines exactly.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  for (std::size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1) {
    lines.push_back(text.substr(start, end - start));
  }
  return lines;
}

// One parsed line of the renderer's report on a sheet cell or an animation or sprite frame. The x
// and y stay 0 when the line names no position. The width and height are those of the cell, while
// sizeLabel is about the figure drawn in it.
struct CellLine {
  int number;
  int x;
  int y;
  int width;
  int height;
  std::string caption;
  std::string sizeLabel;
};

// Lines that do not fit the pattern are skipped without a failure, so callers check the number of
// cells returned. The word goes into the regular expression unescaped and must hold no special
// characters.
std::vector<CellLine> CellLines(const std::string& out, const std::string& word) {
  const std::regex pattern("^" + word +
                           R"( (\d+)(?: at (\d+),(\d+))? size (\d+)×(\d+): (.*) \((.*)\)$)");
  std::vector<CellLine> cells;
  for (const std::string& line : Lines(out)) {
    // The caption group is greedy, so the last parenthesis becomes the size label. "Cell 0 at 0,0
    // size 40×50: age 0 (baby) (Image: 38×47)" gives the caption "age 0 (baby)" and the label
    // "Image: 38×47".
    std::smatch match;
    if (!std::regex_match(line, match, pattern)) continue;
    // The "at x,y" part is optional, and std::stoi would throw on the empty text of a group that
    // did not take part in the match.
    const auto number = [&](std::size_t i) { return match[i].matched ? std::stoi(match[i]) : 0; };
    cells.push_back({number(1), number(2), number(3), number(4), number(5), match[6], match[7]});
  }
  return cells;
}

// gtest makes a new fixture for each test, so the output names of one test do not meet those of
// another, and the counter starts again at 0.
class PictureCli : public ::testing::Test {
 protected:
  fs::path Output(const std::string& name) const { return m_temp.path() / name; }

  // Renders the sample game with `options`, `breed` and an output `name`; expects success.
  RunResult Render(Args options, const std::string& breed, const std::string& name) {
    // The game folder, the breed and the output must follow in this order. The options are taken
    // by value because these three words are appended to them.
    options.push_back(SampleGame().string());
    options.push_back(breed);
    options.push_back(Output(name).string());
    const RunResult run = RunRender(options);
    EXPECT_EQ(run.exitCode, 0) << run.err;
    return run;
  }

  // The type serves both as the extension from which the renderer picks the format and as the
  // layout DecodeFile reads. The options should therefore carry no --format of another type.
  Decoded RenderPicture(Args options, const std::string& breed, const std::string& type) {
    // The counter gives each single render a file of its own: "single-0.png", then "single-1.png".
    const std::string name = "single-" + std::to_string(m_count++) + "." + type;
    Render(std::move(options), breed, name);
    return DecodeFile(type, ReadBytes(Output(name)));
  }

  TempFolder m_temp;
  int m_count = 0;
};

// Has no newline at the end, so it can be compared both with a line from Lines and with the size
// label inside a cell's parenthesis.
std::string SizeLine(int width, int height) {
  return "Image: " + std::to_string(width) + "\u00D7" + std::to_string(height);
}

TEST_F(PictureCli, ScaledPictureIsTheSinglePictureWithEveryPixelRepeated) {
  for (const std::string type : {"png", "bmp", "spr", "gif"}) {
    const Decoded single = RenderPicture({"--pose", "body=2"}, "2", type);
    // An empty picture equals its scaled self, so without this check a failed decode could let the
    // comparisons below pass.
    ASSERT_GT(single.width, 0) << type;
    // 16 is the largest scale the option accepts.
    for (int factor : {2, 3, 16}) {
      const std::string name = "scaled-" + std::to_string(factor) + "." + type;
      const RunResult run =
          Render({"--pose", "body=2", "--scale", std::to_string(factor)}, "2", name);
      // The size line keeps the picture's own size.
      EXPECT_EQ(run.out, SizeLine(single.width, single.height) + "\n") << type;
      EXPECT_TRUE(DecodeFile(type, ReadBytes(Output(name))) == Scaled(single, factor))
          << type << " at " << factor;
    }
  }
}

// Each sheet cell holds exactly the single render of that cell's settings, and a sheet of
// the other formats is the same picture.
TEST_F(PictureCli, EverySheetCellIsTheSingleRenderOfItsSettings) {
  // The options are given to the sheet once and to each of its single renders, so that the two
  // differ just in what the sheet itself varies.
  struct Case {
    std::string kind;
    std::string breed;
    Args options;                                       // for the sheet and every single render
    std::vector<std::pair<Args, std::string>> singles;  // options and breed of each cell
  };
  const Args adjust = {"--adjust", "left-arm=2,1"};
  // The order matters: the loops below fill the singles by index, 0 for poses, 1 for heads, 2 for
  // ages and 3 for breeds.
  std::vector<Case> cases = {{"poses", "2", {"--joints"}, {}},
                             {"heads", "2", adjust, {}},
                             {"ages", "ABCD", adjust, {}},
                             {"breeds", "1", adjust, {}}};
  // A cell of the poses sheet has all twelve parts in the same pose, so its single render needs
  // twelve --pose options, numbered by part from 1 to 12.
  for (int pose = 0; pose <= 9; ++pose) {
    Args options;
    for (int part = 1; part <= 12; ++part) {
      options.push_back("--pose");
      options.push_back(std::to_string(part) + "=" + std::to_string(pose));
    }
    cases[0].singles.push_back({options, "2"});
  }
  // The head has 26 poses, 0 to 25, where the poses sheet goes from 0 to 9.
  for (int pose = 0; pose <= 25; ++pose) {
    cases[1].singles.push_back({{"--pose", "head=" + std::to_string(pose)}, "2"});
  }
  for (const char* age : {"0", "1", "2", "3", "6"})
    cases[2].singles.push_back({{"--age", age}, "ABCD"});
  // The sample game holds breeds 0, 1 and 2 of every age; 3 to 9 only reach them by the search.
  for (const char* breed : {"0", "1", "2"}) cases[3].singles.push_back({{}, breed});

  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    Args options = {"--sheet", c.kind};
    options.insert(options.end(), c.options.begin(), c.options.end());
    // Seven columns put the 26 heads in rows of 7, 7, 7 and 5, and two columns put the three
    // breeds in rows of 2 and 1. Both leave the last row unfilled, which the checks of the sheet's
    // edge below have to allow for.
    if (c.kind == "heads") options.insert(options.end(), {"--columns", "7"});
    if (c.kind == "breeds") options.insert(options.end(), {"--columns", "2"});
    const RunResult run = Render(options, c.breed, c.kind + ".png");
    const Decoded sheet = DecodeFile("png", ReadBytes(Output(c.kind + ".png")));
    EXPECT_EQ(Lines(run.out).front(), SizeLine(sheet.width, sheet.height));
    const std::vector<CellLine> cells = CellLines(run.out, "Cell");
    // This has to be fatal, because the loop below uses the cell's index to read the singles.
    ASSERT_EQ(cells.size(), c.singles.size());
    // One size line and one line per cell. As CellLines drops what it cannot parse, this is the
    // check that notices a surplus or malformed line.
    EXPECT_EQ(Lines(run.out).size(), cells.size() + 1);
    for (std::size_t i = 0; i < cells.size(); ++i) {
      const CellLine& cell = cells[i];
      Args singleOptions = c.singles[i].first;
      singleOptions.insert(singleOptions.end(), c.options.begin(), c.options.end());
      const Decoded single = RenderPicture(singleOptions, c.singles[i].second, "png");
      EXPECT_EQ(cell.number, static_cast<int>(i));
      // The label gives the figure's own size, which can be smaller than the cell that holds it.
      EXPECT_EQ(cell.sizeLabel, SizeLine(single.width, single.height)) << cell.caption;
      // The figure may lie anywhere in its cell, but the cell must hold nothing else. PlaceOf
      // gives the place, and just its existence is tested.
      EXPECT_TRUE(PlaceOf(single, Region(sheet, cell.x, cell.y, cell.width, cell.height)))
          << cell.caption << " is not its single render";
    }
    // Cells 4 transparent pixels apart, the last column and row at the sheet's edge.
    EXPECT_LE(cells.back().x + cells.back().width, sheet.width);
    EXPECT_EQ(cells.back().y + cells.back().height, sheet.height);
    if (c.kind != "breeds") {
      EXPECT_EQ(cells[1].x, cells[0].width + 4);
    }
  }
}

TEST_F(PictureCli, SheetCaptionsAndTheRowsThatColumnsMake) {
  const RunResult run = Render({"--sheet", "heads", "--columns", "13"}, "2", "heads.png");
  const std::vector<CellLine> cells = CellLines(run.out, "Cell");
  ASSERT_EQ(cells.size(), 26u);
  EXPECT_EQ(cells[0].caption, "head pose 0");
  EXPECT_EQ(cells[25].caption, "head pose 25");
  // With 13 columns cell 12 ends the first row and cell 13 begins the second, so cell 25 lies
  // below cell 12.
  EXPECT_EQ(cells[12].y, 0);
  EXPECT_EQ(cells[13].x, 0);
  EXPECT_EQ(cells[13].y, cells[0].height + 4);
  EXPECT_EQ(cells[25].x, 12 * (cells[0].width + 4));
  const Decoded sheet = DecodeFile("png", ReadBytes(Output("heads.png")));
  // The gaps lie between cells and not around them: 13 columns have 12 gaps, and two rows have
  // one.
  EXPECT_EQ(sheet.width, 13 * cells[0].width + 12 * 4);
  EXPECT_EQ(sheet.height, 2 * cells[0].height + 4);
  // The width is 13w + 48 for cells w wide, which is a multiple of 4 exactly when w is. DecodeFile
  // relies on such widths when it reads a BMP.
  EXPECT_EQ(sheet.width % 4, 0);

  const RunResult ages = Render({"--sheet", "ages"}, "2", "ages.png");
  std::vector<std::string> captions;
  for (const CellLine& cell : CellLines(ages.out, "Cell")) captions.push_back(cell.caption);
  EXPECT_EQ(captions,
            (std::vector<std::string>{"age 0 (baby)", "age 1 (child)", "age 2 (adolescent)",
                                      "age 3 (adult)", "age 6 (senior)"}));
}

TEST_F(PictureCli, TheBodyLiesAtTheSamePlaceInEveryCell) {
  // With every part but the body hidden, the head poses' cells show the one body alone, and
  // the figures of different sizes must put it at the same place.
  Args hideAllButBody;
  for (const char* part :
       {"head", "left-hip", "left-leg", "left-foot", "right-hip", "right-leg", "right-foot",
        "left-shoulder", "left-arm", "right-shoulder", "right-arm"}) {
    hideAllButBody.insert(hideAllButBody.end(), {"--hide", part});
  }
  Args options = hideAllButBody;
  options.insert(options.end(), {"--sheet", "heads"});
  const RunResult run = Render(options, "2", "bodies.png");
  const Decoded sheet = DecodeFile("png", ReadBytes(Output("bodies.png")));
  const std::vector<CellLine> cells = CellLines(run.out, "Cell");
  ASSERT_EQ(cells.size(), 26u);
  // Guards the test itself: if the figures all had one size, the body would lie at the same place
  // even without being aligned, and the comparison below would prove nothing.
  std::set<std::string> sizes;
  for (const CellLine& cell : cells) sizes.insert(cell.sizeLabel);
  EXPECT_GT(sizes.size(), 1u) << "the head poses should give figures of different sizes";
  // Comparing whole cells suffices because just the body is visible: the same body one pixel away,
  // or a cell of another size, makes the regions unequal.
  const Decoded first = Region(sheet, cells[0].x, cells[0].y, cells[0].width, cells[0].height);
  for (const CellLine& cell : cells) {
    EXPECT_TRUE(Region(sheet, cell.x, cell.y, cell.width, cell.height) == first) << cell.caption;
  }
}

TEST_F(PictureCli, SheetFormatsScaleAndSpriteFramesAgreeWithThePngSheet) {
  const RunResult png = Render({"--sheet", "ages"}, "2", "ages.png");
  const Decoded sheet = DecodeFile("png", ReadBytes(Output("ages.png")));
  const std::vector<CellLine> cells = CellLines(png.out, "Cell");
  for (const std::string type : {"bmp", "gif"}) {
    Render({"--sheet", "ages"}, "2", "ages." + type);
    EXPECT_TRUE(DecodeFile(type, ReadBytes(Output("ages." + type))) == sheet) << type;
  }
  Render({"--sheet", "ages", "--scale", "3"}, "2", "ages3.png");
  EXPECT_TRUE(DecodeFile("png", ReadBytes(Output("ages3.png"))) == Scaled(sheet, 3));

  // As a sprite file: one frame per cell, in the game's layout, frame N being cell N.
  const RunResult spr = Render({"--sheet", "ages", "--scale", "2"}, "2", "ages.spr");
  const Bytes file = ReadBytes(Output("ages.spr"));
  const std::vector<Decoded> frames = SpriteFrames(file);
  ASSERT_EQ(frames.size(), cells.size());
  // The first frame's pixels follow the entries directly: five ages give 2 + 8 * 5 = 42.
  EXPECT_EQ(U32At(file, 2), 2 + 8 * frames.size());
  // Adding up the header and the pixels of the frames shows that the file has no padding between
  // frames and nothing after the last one.
  std::size_t expectedSize = 2 + 8 * frames.size();
  for (std::size_t k = 0; k < frames.size(); ++k) {
    const CellLine& cell = cells[k];
    EXPECT_TRUE(frames[k] == Scaled(Region(sheet, cell.x, cell.y, cell.width, cell.height), 2))
        << k;
    expectedSize += frames[k].pixels.size();
  }
  EXPECT_EQ(file.size(), expectedSize);
  // A sprite file has no sheet size to report, so its size line gives the size of a cell, before
  // scaling.
  EXPECT_EQ(Lines(spr.out).front(), SizeLine(cells[0].width, cells[0].height));
  EXPECT_EQ(CellLines(spr.out, "Frame").size(), frames.size());
  // Frames have no rows to wrap.
  Render({"--sheet", "ages", "--scale", "2", "--columns", "2"}, "2", "ages-columns.spr");
  EXPECT_EQ(ReadBytes(Output("ages-columns.spr")), file);
}

TEST_F(PictureCli, AnimationFramesAreTheSheetCellsLoopingForever) {
  // The animation below gets the same --pose option, so that cell i and frame i show the same
  // figure.
  const RunResult sheetRun = Render({"--sheet", "poses", "--pose", "head=20"}, "2", "poses.png");
  const Decoded sheet = DecodeFile("png", ReadBytes(Output("poses.png")));
  const std::vector<CellLine> cells = CellLines(sheetRun.out, "Cell");
  ASSERT_EQ(cells.size(), 10u);

  // An empty frameMs leaves the option out and so tests the default of 200 ms.
  struct Timing {
    std::string frameMs;
    int centiseconds;
  };
  // GIF delays count in hundredths of a second, and the milliseconds are rounded to the nearest
  // one, with halves going up: 154 gives 15 and 155 gives 16. 20 ms is the shortest time the
  // option accepts.
  for (const Timing& timing : {Timing{"", 20}, {"150", 15}, {"155", 16}, {"154", 15}, {"20", 2}}) {
    Args options = {"--animate", "poses", "--pose", "head=20"};
    if (!timing.frameMs.empty()) options.insert(options.end(), {"--frame-ms", timing.frameMs});
    const RunResult run = Render(options, "2", "poses.gif");
    const testsupport::DecodedGif gif = testsupport::DecodeGif(ReadBytes(Output("poses.gif")));
    ASSERT_TRUE(gif.ok);
    EXPECT_TRUE(gif.loopsForever);
    EXPECT_EQ(gif.width, cells[0].width);
    EXPECT_EQ(gif.height, cells[0].height);
    EXPECT_EQ(Lines(run.out).front(), SizeLine(gif.width, gif.height));
    EXPECT_EQ(CellLines(run.out, "Frame").size(), 10u);
    ASSERT_EQ(gif.frames.size(), cells.size());
    for (std::size_t i = 0; i < cells.size(); ++i) {
      const testsupport::GifFrame& frame = gif.frames[i];
      EXPECT_EQ(frame.delayCentiseconds, timing.centiseconds) << timing.frameMs;
      // Index 0 is transparent, so without clearing to the background the pixels of the frame
      // before would show through wherever the next figure has none.
      EXPECT_EQ(frame.disposal, 2) << "disposal to background";
      EXPECT_EQ(frame.transparentIndex, 0);
      const Decoded pixels{frame.width, frame.height, frame.pixels};
      EXPECT_TRUE(pixels == Region(sheet, cells[i].x, cells[i].y, cells[i].width, cells[i].height))
          << "frame " << i;
    }
  }
}

TEST_F(PictureCli, StandardOutputGetsTheFileAndStandardErrorTheLines) {
  for (const std::string type : {"png", "bmp", "spr", "gif"}) {
    const RunResult file = Render({"--scale", "2"}, "2", "norn." + type);
    // A dash has no extension to tell the type, so --format must name it.
    const RunResult piped =
        RunRender({"--format", type, "--scale", "2", SampleGame().string(), "2", "-"});
    EXPECT_EQ(piped.exitCode, 0) << piped.err;
    // The captured output is a string that may hold zero bytes. Building the vector from its
    // iterators keeps them, which going through c_str() would not.
    const Bytes bytes(piped.out.begin(), piped.out.end());
    EXPECT_EQ(bytes, ReadBytes(Output("norn." + type))) << type;
    // The lines must be the same ones in the other stream, as anything extra on standard output
    // would become part of the picture file.
    EXPECT_EQ(piped.err, file.out);
  }
  const RunResult sheet =
      RunRender({"--format", "png", "--sheet", "ages", SampleGame().string(), "2", "-"});
  EXPECT_EQ(sheet.exitCode, 0);
  EXPECT_EQ(CellLines(sheet.err, "Cell").size(), 5u);
  EXPECT_TRUE(DecodePng(Bytes(sheet.out.begin(), sheet.out.end())).ok);

  // --format wins over the extension.
  Render({"--format", "bmp"}, "2", "really-a-bitmap.png");
  const Bytes bitmap = ReadBytes(Output("really-a-bitmap.png"));
  ASSERT_GE(bitmap.size(), 2u);
  EXPECT_EQ(bitmap[0], 'B');
  EXPECT_EQ(bitmap[1], 'M');
}

TEST_F(PictureCli, StrictWritesNothingAndExitsWithThreeWhenNothingIsDrawn) {
  // A game folder with no creature files draws nothing; one with only adults draws nothing
  // for the younger ages.
  testsupport::GameFolderBuilder empty(m_temp.path() / "Empty");
  testsupport::GameFolderBuilder adults(m_temp.path() / "Adults");
  adults.WriteStandardBreed("032");
  // An out without a value means that standard output is not checked, while an empty string means
  // that it must be empty. drewNothing is compared just for the cases that exit with 3.
  struct Case {
    Args args;
    int exitCode;
    std::optional<std::string> out;
    std::string drewNothing;  // before ", so --strict wrote no file"
  };
  // The strict cases that write a PNG share this path, and no other case writes to it, so one look
  // at the end shows that none of them left a file.
  const std::string none = Output("none.png").string();
  // A sheet or animation names the cells that drew nothing, not the ones drawn.
  const std::string young =
      "(cell 0: age 0 (baby), cell 1: age 1 (child), cell 2: age 2 (adolescent))";
  const std::vector<Case> cases = {
      {{"--strict", empty.GamePath(), "2", none}, 3, "(No image)\n", "nothing was drawn"},
      // With the file on standard output, the size line goes to standard error.
      {{"--strict", "--format", "gif", empty.GamePath(), "2", "-"},
       3,
       "",
       "(No image)\nnothing was drawn"},
      {{"--strict", "--sheet", "ages", adults.GamePath(), "2", none},
       3,
       {},
       "3 of 5 cells drew nothing " + young},
      {{"--strict", "--animate", "ages", adults.GamePath(), "2", Output("none.gif").string()},
       3,
       {},
       "3 of 5 frames drew nothing (frame 0: age 0 (baby), frame 1: age 1 (child), frame 2: age 2 "
       "(adolescent))"},
      {{"--strict", "--sheet", "breeds", empty.GamePath(), "2", none},
       3,
       "(No image)\n",
       "nothing was drawn"},
      {{empty.GamePath(), "2", Output("empty.png").string()}, 0, "(No image)\n", ""},
      {{"--sheet", "ages", adults.GamePath(), "2", Output("some.png").string()}, 0, {}, ""},
  };
  for (const Case& c : cases) {
    const RunResult run = RunRender(c.args);
    EXPECT_EQ(run.exitCode, c.exitCode) << c.args[1] << run.err;
    if (c.out) {
      EXPECT_EQ(run.out, *c.out) << c.args[1];
    }
    if (c.exitCode == 3) {
      EXPECT_EQ(run.err, c.drewNothing + ", so --strict wrote no file\n");
    }
  }
  EXPECT_FALSE(fs::exists(Output("none.png")));
  EXPECT_FALSE(fs::exists(Output("none.gif")));
  // Without --strict an empty picture is still written and the run succeeds.
  EXPECT_TRUE(fs::exists(Output("empty.png")));
  EXPECT_TRUE(fs::exists(Output("some.png")));

  // In a batch a failed line outweighs one that drew nothing.
  testsupport::WriteText(Output("strict.txt"),
                         "--strict '" + empty.GamePath() + "' 2 '" + none + "'\n");
  EXPECT_EQ(RunRender({"--batch", Output("strict.txt").string()}).exitCode, 3);
  // The second line asks for head pose 99, past the last pose 25, so it fails where the first one
  // merely draws nothing, and the result is 1 instead of 3.
  testsupport::WriteText(Output("mixed.txt"), "--strict '" + empty.GamePath() + "' 2 '" + none +
                                                  "'\n--pose head=99 '" + empty.GamePath() +
                                                  "' 2 '" + none + "'\n");
  EXPECT_EQ(RunRender({"--batch", Output("mixed.txt").string()}).exitCode, 1);
}

TEST_F(PictureCli, ACellThatDrawsNothingSaysNoImageInOneParenthesis) {
  // A game folder with only adults draws nothing for the younger ages.
  testsupport::GameFolderBuilder adults(m_temp.path() / "Adults");
  adults.WriteStandardBreed("032");
  // This single render supplies the size expected in the sheet. The senior cell must show the same
  // size, since the adult's files are the ones it can draw from.
  const RunResult adult =
      RunRender({"--age", "adult", adults.GamePath(), "2", Output("adult.png").string()});
  ASSERT_EQ(adult.exitCode, 0) << adult.err;
  const std::string size = adult.out.substr(0, adult.out.find('\n'));
  const std::vector<std::string> endings = {
      ": age 0 (baby) (No image)",       ": age 1 (child) (No image)",
      ": age 2 (adolescent) (No image)", ": age 3 (adult) (" + size + ")",
      ": age 6 (senior) (" + size + ")",
  };
  // Both kinds can write a GIF, so one output name serves for both runs.
  for (const std::string kind : {"--sheet", "--animate"}) {
    const RunResult run =
        RunRender({kind, "ages", adults.GamePath(), "2", Output("ages.gif").string()});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const std::vector<std::string> lines = Lines(run.out);
    ASSERT_EQ(lines.size(), endings.size() + 1) << run.out;
    for (std::size_t i = 0; i < endings.size(); ++i) {
      const std::string& line = lines[i + 1];
      EXPECT_TRUE(line.ends_with(endings[i])) << kind << ": " << line;
    }
  }
}

TEST_F(PictureCli, PicturesPastTheLimitsAreImageTooLargeAsAWhole) {
  const std::string game = SampleGame().string();
  // The pixel limit equals 8192 * 8192 and applies along with the limit on each side, so a picture
  // can be refused for either one.
  const std::string limits =
      " than a picture may be (at most 32767 pixels wide or high and 67108864 pixels in all). ";
  const std::string apart =
      "Check the adjustments and the game's attachment files, which set how far apart the parts "
      "lie.\n";
  // The numbers in the messages follow from cells of 1352 by 94. In one row they take 26 * 1352 +
  // 25 * 4 = 35252. In rows of 13 at scale 2 they take (13 * 1352 + 12 * 4) * 2 = 35248. For the
  // far larger figures the count stops at the cell that passes the limit: 21 of them reach
  // 69848120, about 3.3 million each, while 20 would still fit.
  struct Case {
    Args args;
    std::string message;  // after "Image too large: "; empty when the picture is written
  };
  // A head moved 1,300 pixels out makes figures about 1,350 wide: one fits, 26 side by side do
  // not, 13 in a row do; one 2,150 wide is too wide at 16 times; 26 frames of a figure 3,000 by
  // 1,000 are too many pixels. Each message says what was too large and what to change.
  const std::vector<Case> cases = {
      {{"--adjust", "head=1300,0", "--scale", "2"}, ""},
      {{"--adjust", "head=2100,0", "--scale", "16"},
       "The picture at scale 16 would be 34368\u00D71456 pixels, larger" + limits +
           "Choose a smaller scale.\n"},
      {{"--adjust", "head=1300,0", "--sheet", "heads"},
       "The sheet of 26 cells in rows of 26 would be 35252\u00D794 pixels, larger" + limits +
           "Put fewer cells in each row.\n"},
      {{"--adjust", "head=1300,0", "--sheet", "heads", "--columns", "13"}, ""},
      {{"--adjust", "head=1300,0", "--sheet", "heads", "--columns", "13", "--scale", "2"},
       "The sheet of 26 cells at scale 2 would be 35248\u00D7384 pixels, larger" + limits +
           "Choose a smaller scale.\n"},
      {{"--adjust", "head=1300,0", "--animate", "heads", "--scale", "8"},
       "The 26 frames at scale 8, each 10816\u00D7752 pixels, would be larger together" + limits +
           "Choose a smaller scale.\n"},
      {{"--adjust", "head=3000,-1000", "--sheet", "ages"}, ""},
      {{"--adjust", "head=3000,-1000", "--animate", "heads"},
       "The figures of 21 cells, 69848120 pixels together, would be larger" + limits + apart},
      {{"--adjust", "head=3000,-1000", "--sheet", "heads", "--columns", "1"},
       "The figures of 21 cells, 69848120 pixels together, would be larger" + limits + apart},
  };
  for (const Case& c : cases) {
    Args args = c.args;
    // An animation is written just as a GIF, so with a PNG name the run would end in a usage error
    // and not in the size check.
    const bool gif = std::find(args.begin(), args.end(), "--animate") != args.end();
    const fs::path out = Output(gif ? "large.gif" : "large.png");
    args.insert(args.end(), {game, "2", out.string()});
    const RunResult run = RunRender(args);
    std::string shown;
    for (const std::string& a : c.args) shown += a + " ";
    // A refusal must come before anything is written: no size line on standard output and no file.
    if (!c.message.empty()) {
      EXPECT_EQ(run.exitCode, 1) << shown;
      EXPECT_EQ(run.out, "") << shown;
      EXPECT_EQ(run.err, "Image too large: " + c.message) << shown;
      EXPECT_FALSE(fs::exists(out)) << shown;
    } else {
      EXPECT_EQ(run.exitCode, 0) << shown << run.err;
    }
    // The cases share two output names. Removing the file here keeps a picture written by one case
    // from failing the next one's check that no file exists.
    fs::remove(out);
  }
}

// A picture near the limits is held once on its way to the file: the composed canvas is moved
// on to the encoder, not copied for scaling by 1.
TEST_F(PictureCli, ALargePictureIsHeldOnceOnItsWayToTheFile) {
  // The head 7,900 and 7,000 pixels out: a canvas of 7,948 x 7,006, 53 MiB of pixels.
  constexpr long kPictureKiB = 7948L * 7006 / 1024;
  RunOptions options;
  options.measureMemory = true;
  // Under AddressSanitizer freed blocks would otherwise wait in quarantine and count.
  options.environment = {{"ASAN_OPTIONS", "quarantine_size_mb=0"}};
  const RunResult run = RunRender(
      {"--adjust", "head=7900,7000", SampleGame().string(), "2", Output("large.png").string()},
      options);
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(run.out, SizeLine(7948, 7006) + "\n");
  // The lower bound shows that the measurement took in the picture at all; a reading of 0 would
  // otherwise pass the upper one.
  EXPECT_GT(run.peakMemoryKiB, kPictureKiB);
  // The picture takes about 54,378 KiB, so the program and its encoder have less than that again
  // for themselves. A second full copy would go past the bound.
  EXPECT_LT(run.peakMemoryKiB, 2 * kPictureKiB);
}

TEST_F(PictureCli, MisusedPictureOptionsAreUsageErrors) {
  // The game and the breed are valid, so the option is the one thing wrong with each command.
  const std::string game = SampleGame().string();
  const std::string png = Output("misuse.png").string();
  const std::string gif = Output("misuse.gif").string();
  struct Case {
    Args args;
    // Compared with the beginning of the error output. An entry that ends in a newline therefore
    // pins its whole first line, while the others leave the rest of the line open.
    std::string error;
  };
  const std::vector<Case> cases = {
      {{"--scale", "0", game, "2", png}, "bad value '0' for --scale (must be 1 to 16)\n"},
      {{"--scale", "17", game, "2", png}, "bad value '17' for --scale (must be 1 to 16)\n"},
      {{"--scale", "x", game, "2", png}, "bad value 'x' for --scale (must be 1 to 16)\n"},
      {{"--sheet", "legs", game, "2", png}, "bad value 'legs' for --sheet"},
      {{"--animate", "", game, "2", gif}, "bad value '' for --animate"},
      {{"--sheet", "poses", "--animate", "poses", game, "2", gif},
       "--sheet and --animate cannot be used together"},
      {{"--columns", "0", "--sheet", "poses", game, "2", png},
       "bad value '0' for --columns (must be 1 to 32767)\n"},
      {{"--columns", "3", game, "2", png}, "--columns needs --sheet"},
      {{"--columns", "3", "--animate", "poses", game, "2", gif}, "--columns needs --sheet"},
      {{"--frame-ms", "9", "--animate", "poses", game, "2", gif},
       "bad value '9' for --frame-ms (must be 20 to 655350)\n"},
      // Web browsers show frames of 10 ms and less for 100.
      {{"--frame-ms", "19", "--animate", "poses", game, "2", gif},
       "bad value '19' for --frame-ms (must be 20 to 655350)\n"},
      {{"--frame-ms", "655351", "--animate", "poses", game, "2", gif},
       "bad value '655351' for --frame-ms (must be 20 to 655350)\n"},
      // No pixel holds a palette index outside 0 to 255, so such a trim would do nothing.
      {{"--trim", "head=300", game, "2", png}, "bad value '300' for --trim (must be 0 to 255)\n"},
      {{"--trim", "head=-1", game, "2", png}, "bad value '-1' for --trim (must be 0 to 255)\n"},
      {{"--species", "5", game, "2", png},
       "bad value '5' for --species (must be 0 to 3, norn or grendel)\n"},
      {{"--age", "4", game, "2", png},
       "bad value '4' for --age (must be baby, child, adolescent, adult or senior, or 0, 1, 2, 3 "
       "or 6)\n"},
      {{"--frame-ms", "100", game, "2", gif}, "--frame-ms needs --animate"},
      {{"--animate", "poses", game, "2", png}, "--animate writes an animated GIF"},
      {{"--animate", "poses", "--format", "png", game, "2", gif},
       "--animate writes an animated GIF"},
      {{"--format", "jpg", game, "2", png}, "bad value 'jpg' for --format"},
      {{"--strict=yes", game, "2", png}, "option --strict takes no value"},
      {{"--explain", "--sheet", "poses", game, "2", png}, "--explain tells about one figure"},
      {{game, "2", "-"}, "writing to standard output ('-') needs --format"},
  };
  for (const Case& c : cases) {
    const RunResult run = RunRender(c.args);
    EXPECT_EQ(run.exitCode, 2) << c.error;
    EXPECT_EQ(run.out, "") << c.error;
    EXPECT_EQ(run.err.rfind("limbrig-render: " + c.error, 0), 0u) << run.err;
  }
  // Checked once after the loop, as no case may write to either name.
  EXPECT_FALSE(fs::exists(png));
  EXPECT_FALSE(fs::exists(gif));
}

TEST_F(PictureCli, BreedSheetOfAMonikerIsRefused) {
  const RunResult run =
      RunRender({"--sheet", "breeds", SampleGame().string(), "ABCD", Output("b.png").string()});
  // The options themselves are well formed, so this is a failed run with 1 and not a usage error
  // with 2.
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_EQ(run.err,
            "Incorrect breed: A sheet of breeds needs a breed number from 0 to 9, not a "
            "creature's moniker.\n");
  EXPECT_FALSE(fs::exists(Output("b.png")));
}

TEST_F(PictureCli, SheetsAndAnimationsOfAGameReachedThroughAWinePrefix) {
  // C:\Progra~1\Creatu~1 under a prefix whose drive C holds the sample game as
  // "Program Files/Creatures".
  const fs::path prefix = m_temp.path() / "prefix";
  fs::create_directories(prefix / "dosdevices");
  fs::create_directories(prefix / "drive_c" / "Program Files");
  // Linking to the sample game avoids a copy and lets both runs below read the same files.
  fs::create_directory_symlink(SampleGame(), prefix / "drive_c" / "Program Files" / "Creatures");
  // A relative link is resolved from the folder that holds it, so from dosdevices it leads to the
  // drive_c beside it.
  fs::create_directory_symlink("../drive_c", prefix / "dosdevices" / "c:");
  RunOptions wine;
  wine.environment = {{"WINEPREFIX", prefix.string()}};

  for (const Args& options : {Args{"--sheet", "breeds"}, Args{"--animate", "ages"}}) {
    const std::string name = options[0] == "--sheet" ? "wine.png" : "wine.gif";
    const std::string type = options[0] == "--sheet" ? "png" : "gif";
    Args args = options;
    // No folder on the drive is named Progra~1 or Creatu~1. The renderer has to match the short
    // names to "Program Files" and "Creatures".
    args.insert(args.end(), {"C:\\Progra~1\\Creatu~1", "2", Output(name).string()});
    const RunResult run = RunRender(args, wine);
    EXPECT_EQ(run.exitCode, 0) << run.err;
    Args direct = options;
    direct.insert(direct.end(), {SampleGame().string(), "2", Output("direct." + type).string()});
    // Runs without the WINEPREFIX setting on the plain path, so its lines and its file are what
    // the run through the drive letter must reproduce byte for byte.
    const RunResult directRun = RunRender(direct);
    EXPECT_EQ(run.out, directRun.out);
    EXPECT_EQ(ReadBytes(Output(name)), ReadBytes(Output("direct." + type))) << name;
  }
}

}  // namespace
}  // namespace limbrig::clitest
