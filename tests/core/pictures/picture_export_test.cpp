/*
 * Turns sheets of figure cells into picture files in memory and checks the bytes by reading them
 * back. The expected pictures come from calling BuildFigureCells, LayOutSheet and ScaleCanvas
 * directly, the written ones from PicturesIn, so that an encoder is not checked against its own
 * code. The fixture supplies a game folder with one breed, and a test changes the shared settings
 * or request before it calls Encode. Besides ordinary sheets and frames, the tests cover cells
 * without pixels and pictures too large to write.
 */
#include "pictures/picture_export.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "base/little_endian.h"
#include "tests/core/message_print.h"
#include "tests/support/game_folder_writer.h"
#include "tests/support/gif_reader.h"

namespace limbrig::pictures {
namespace {

using exporter::PictureFormat;
using figure::Canvas;
using figure::FigureModel;
using testsupport::DecodedGif;
using testsupport::DecodeGif;
using testsupport::GameFolderBuilder;
using testsupport::TempFolder;

// Reads a little-endian number of 2 bytes, or of 4 for any other size. The check comes first
// because the offsets are often taken from the file itself: a file cut short then fails the test
// with an exception instead of being read past its end.
std::uint32_t Le(const exporter::Bytes& bytes, std::size_t at, int size) {
  if (at + static_cast<std::size_t>(size) > bytes.size()) throw std::out_of_range("past the end");
  return size == 2 ? base::U16At(bytes, at) : base::U32At(bytes, at);
}

std::int32_t Side(std::uint32_t value) { return static_cast<std::int32_t>(value); }

// The pictures a file holds, read back without the encoders: a bitmap's one picture, a sprite
// file's frames, a GIF's images.
std::vector<Canvas> PicturesIn(const exporter::Bytes& bytes, PictureFormat format) {
  std::vector<Canvas> pictures;
  switch (format) {
    case PictureFormat::kBmp: {
      Canvas canvas{Side(Le(bytes, 18, 4)), Side(Le(bytes, 22, 4)), {}};
      const auto width = static_cast<std::size_t>(canvas.width);
      // Bitmap rows are padded to a multiple of 4 bytes: a width of 5 gives (5 + 3) / 4 * 4 = 8.
      const std::size_t stride = (width + 3) / 4 * 4;
      // The bitmap stores its bottom row first, so counting down puts the top row first in the
      // canvas. The test comes before the decrement because row is unsigned: a height of 0 runs no
      // pass at all.
      for (std::size_t row = static_cast<std::size_t>(canvas.height); row-- > 0;) {
        const std::size_t from = exporter::kBmpPixelOffset + row * stride;
        // Copies width bytes and not stride bytes, which leaves the padding out of the pixels.
        canvas.pixels.insert(canvas.pixels.end(), bytes.begin() + static_cast<std::ptrdiff_t>(from),
                             bytes.begin() + static_cast<std::ptrdiff_t>(from + width));
      }
      pictures.push_back(std::move(canvas));
      break;
    }
    case PictureFormat::kSpr:
      for (std::size_t k = 0; k < Le(bytes, 0, 2); ++k) {
        // The table follows the 2-byte frame count, 8 bytes per frame: a 4-byte offset of the
        // pixels, then width and height in 2 bytes each. Frame 1 is thus described from byte 10.
        const std::size_t entry = 2 + 8 * k;
        Canvas frame{Side(Le(bytes, entry + 4, 2)), Side(Le(bytes, entry + 6, 2)), {}};
        const auto from = static_cast<std::ptrdiff_t>(Le(bytes, entry, 4));
        // A frame's rows follow each other without padding, top row first, so width times height
        // bytes are the whole frame. A frame of 0 by 0 gives an empty canvas that still counts as
        // a picture.
        frame.pixels.assign(bytes.begin() + from,
                            bytes.begin() + from + frame.width * frame.height);
        pictures.push_back(std::move(frame));
      }
      break;
    case PictureFormat::kGif:
      for (const testsupport::GifFrame& frame : DecodeGif(bytes).frames) {
        pictures.push_back({frame.width, frame.height, frame.pixels});
      }
      break;
    case PictureFormat::kPng:
      // Records a failure and goes on, so the caller gets an empty list and not a crash.
      ADD_FAILURE() << "read PNG sheets through the renderer's tests";
      break;
  }
  return pictures;
}

class PictureExport : public ::testing::Test {
 protected:
  // m_game is built from m_temp's path, so m_temp has to stay declared before it: members are
  // initialised in the order of their declarations, not in the order written here.
  PictureExport() : m_game(m_temp.path() / "Game") {
    m_game.WriteStandardBreed("032");
    m_request.gamePath = m_game.GamePath();
  }

  // Uses the fixture's settings and request as they are at the time of the call, so a test has to
  // change them first.
  EncodedCells Encode(const CellsEncoding& encoding) {
    return EncodeFigureCells(encoding, m_settings, m_files, m_request);
  }

  TempFolder m_temp;
  GameFolderBuilder m_game;
  gamefolder::GameFiles m_files;
  create::CreateRequest m_request;
  FigureModel m_settings;
};

TEST_F(PictureExport, EveryFormatHoldsTheCellsScaledAsOneSheetOrAsFrames) {
  struct Case {
    SheetKind kind;
    bool animate;
    PictureFormat format;
    int columns;
    int scale;
  };
  const Case cases[] = {
      {SheetKind::kPoses, false, PictureFormat::kBmp, 0, 2},
      {SheetKind::kHeads, false, PictureFormat::kGif, 7, 3},
      {SheetKind::kAges, false, PictureFormat::kSpr, 0, 2},  // a sprite file: one frame per cell
      {SheetKind::kPoses, true, PictureFormat::kGif, 0, 1},
      {SheetKind::kHeads, true, PictureFormat::kGif, 0, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(SheetKindName(c.kind)) + (c.animate ? " animated" : ""));
    const EncodedCells encoded = Encode({c.kind, c.animate, c.format, c.columns, c.scale, 120});
    // What follows << is evaluated only when the assertion fails, and then there is a message to
    // read.
    ASSERT_FALSE(encoded.message) << encoded.message->text;

    // What the pieces make by themselves: the cells, laid out unless they are frames, scaled.
    FigureCells cells = BuildFigureCells(c.kind, m_settings, m_files, m_request);
    // A sprite file holds one frame per cell even when no animation is asked for, so the ages case
    // counts as frames with animate false.
    const bool frames = c.animate || c.format == PictureFormat::kSpr;
    std::vector<Canvas> expected;
    if (frames) {
      for (const SheetCell& cell : cells.cells) {
        expected.push_back(*figure::ScaleCanvas({cells.width, cells.height, cell.pixels}, c.scale));
      }
    } else {
      // LayOutSheet also stores each cell's place in cells, and the x and y compared further down
      // rely on this call. In the frames branch they stay as BuildFigureCells left them.
      expected.push_back(*figure::ScaleCanvas(LayOutSheet(cells, c.columns).canvas, c.scale));
    }
    const std::vector<Canvas> written = PicturesIn(encoded.bytes, c.format);
    ASSERT_EQ(written.size(), expected.size());
    for (std::size_t k = 0; k < written.size(); ++k) {
      EXPECT_EQ(written[k].width, expected[k].width) << k;
      EXPECT_EQ(written[k].height, expected[k].height) << k;
      EXPECT_TRUE(written[k].pixels == expected[k].pixels) << k;
    }

    // The records: sizes before scaling, each cell's place in a sheet, and no pixels kept.
    EXPECT_EQ(encoded.frames, frames);
    EXPECT_EQ(encoded.cellWidth, cells.width);
    EXPECT_EQ(encoded.cellHeight, cells.height);
    // The expected canvas is already scaled, so dividing by the scale gives back the unscaled
    // size, without a remainder.
    EXPECT_EQ(encoded.width, expected[0].width / c.scale);
    EXPECT_EQ(encoded.height, expected[0].height / c.scale);
    EXPECT_EQ(encoded.anyCellEmpty, c.kind == SheetKind::kAges);  // no young files here
    ASSERT_EQ(encoded.cells.size(), cells.cells.size());
    for (std::size_t k = 0; k < cells.cells.size(); ++k) {
      EXPECT_EQ(encoded.cells[k].caption, cells.cells[k].caption);
      EXPECT_EQ(encoded.cells[k].x, cells.cells[k].x);
      EXPECT_EQ(encoded.cells[k].y, cells.cells[k].y);
      EXPECT_TRUE(encoded.cells[k].pixels.empty());
    }
    if (c.animate) {
      const DecodedGif gif = DecodeGif(encoded.bytes);
      EXPECT_TRUE(gif.loopsForever);
      // The request gives the delay in milliseconds and a GIF counts hundredths of a second: 120
      // becomes 12.
      EXPECT_EQ(gif.frames.front().delayCentiseconds, 12);
    }
  }
}

TEST_F(PictureExport, CellsThatAllDrawNothingAreWrittenAsAnEmptyPictureIs) {
  // A game folder without creature files draws nothing in any cell, and has no breed to show.
  GameFolderBuilder empty(m_temp.path() / "Empty");
  // From here on the fixture's own folder, with its breed, is out of use for this test.
  m_request.gamePath = empty.GamePath();
  struct Case {
    SheetKind kind;
    bool animate;
    PictureFormat format;
    std::size_t cells;
    std::size_t frames;
    std::int32_t side;  // of every frame
  };
  // A GIF frame gets a side of 1 where sprite files and bitmaps keep 0. A breed sheet without any
  // cell still gives a file with one frame, so frames is 1 where cells is 0.
  const Case cases[] = {
      {SheetKind::kPoses, true, PictureFormat::kGif, 10, 10, 1},
      {SheetKind::kHeads, true, PictureFormat::kGif, 26, 26, 1},
      {SheetKind::kBreeds, true, PictureFormat::kGif, 0, 1, 1},
      {SheetKind::kPoses, false, PictureFormat::kSpr, 10, 10, 0},
      {SheetKind::kBreeds, false, PictureFormat::kSpr, 0, 1, 0},
      {SheetKind::kPoses, false, PictureFormat::kGif, 10, 1, 1},  // one sheet
      {SheetKind::kPoses, false, PictureFormat::kBmp, 10, 1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(SheetKindName(c.kind)) + (c.animate ? " animated" : ""));
    const EncodedCells encoded = Encode({c.kind, c.animate, c.format, 0, 3, 200});
    ASSERT_FALSE(encoded.message) << encoded.message->text;
    // Also true for the breed sheet, which has no cells at all.
    EXPECT_TRUE(encoded.anyCellEmpty);
    EXPECT_EQ(encoded.cells.size(), c.cells);
    // The record keeps the size 0 even where the GIF holds a frame of 1 by 1.
    EXPECT_EQ(encoded.width, 0);
    EXPECT_EQ(encoded.height, 0);
    const std::vector<Canvas> written = PicturesIn(encoded.bytes, c.format);
    ASSERT_EQ(written.size(), c.frames);
    for (const Canvas& frame : written) {
      EXPECT_EQ(frame.width, c.side);
      EXPECT_EQ(frame.height, c.side);
      // Each also accepts an empty list, so this tests a pixel only in the GIF cases, whose single
      // pixel has to be 0.
      EXPECT_THAT(frame.pixels, ::testing::Each(0));
    }
    if (c.animate) {
      const DecodedGif gif = DecodeGif(encoded.bytes);
      EXPECT_TRUE(gif.loopsForever);
      // Index 0 is the value of the frame's only pixel, so the frame shows nothing.
      EXPECT_EQ(gif.frames.front().transparentIndex, 0);
      EXPECT_EQ(gif.frames.front().delayCentiseconds, 20);
    }

    // Asked to stop at a cell that draws nothing, it writes nothing and says nothing.
    CellsEncoding strict{c.kind, c.animate, c.format, 0, 3, 200, true};
    const EncodedCells stopped = Encode(strict);
    // Without a message, a caller can tell this outcome from success only by the empty bytes
    // together with anyCellEmpty. The cells' records are still returned.
    EXPECT_FALSE(stopped.message);
    EXPECT_TRUE(stopped.bytes.empty());
    EXPECT_TRUE(stopped.anyCellEmpty);
    EXPECT_EQ(stopped.cells.size(), c.cells);
  }
}

TEST_F(PictureExport, TheLimitsHoldForTheScaledPictureAsAWhole) {
  // A head moved 1,300 pixels out makes figures about 1,350 by 50: 26 frames of them fit, but
  // not at 8 times; 13 in a row fit in a sheet, but not at twice the size.
  m_settings.PartXadj[figure::kHead] = 1300;
  struct Case {
    bool animate;
    int columns;
    int scale;
    bool tooLarge;
  };
  // 26 frames of 1,350 by 50 are about 1.8 million pixels; scale 8 multiplies that by 64 to about
  // 112 million, past the 67,108,864 allowed. A row of 13 cells is about 17,600 pixels wide with
  // its gaps, and twice that is past the 32,767 allowed for a side.
  const Case cases[] = {
      {true, 0, 1, false},
      {true, 0, 8, true},
      {false, 13, 1, false},
      {false, 13, 2, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.scale) + (c.animate ? " animated" : " sheet"));
    const EncodedCells encoded =
        Encode({SheetKind::kHeads, c.animate, c.animate ? PictureFormat::kGif : PictureFormat::kBmp,
                c.columns, c.scale, 200});
    EXPECT_EQ(encoded.message.has_value(), c.tooLarge);
    if (c.tooLarge) {
      // What was too large, at which scale, and that a smaller scale is the change to make.
      EXPECT_EQ(encoded.message->title, "Image too large");
      // rfind with start 0 can match only at the very beginning, so a result of 0 means that the
      // text starts with this phrase. The size that follows it is left unchecked.
      EXPECT_EQ(
          encoded.message->text.rfind(c.animate ? "The 26 frames at scale 8, each "
                                                : "The sheet of 26 cells at scale 2 would be ",
                                      0),
          0u)
          << encoded.message->text;
      EXPECT_TRUE(encoded.message->text.ends_with(" Choose a smaller scale."));
      EXPECT_TRUE(encoded.bytes.empty());
    } else {
      EXPECT_FALSE(encoded.bytes.empty());
    }
  }
  // 4000 * 9 = 36000 breaks the limit for a side, while 36000 * 90 = 3,240,000 pixels stay well
  // under the limit for the whole. Only the message is compared, so the PNG never has to be read
  // back.
  EXPECT_EQ(EncodeScaledPicture(Canvas{4000, 10, figure::Pixels(40000, 7)}, PictureFormat::kPng, 9)
                .message,
            (base::Message{"The picture at scale 9 would be 36000\u00D790 pixels, larger than a "
                           "picture may be (at most 32767 pixels wide or high and 67108864 "
                           "pixels in all). Choose a smaller scale.",
                           "Image too large", base::MessageKind::kStop}));
}

}  // namespace
}  // namespace limbrig::pictures
