/*
 * Builds sheets that show one figure per head pose, pose, age or breed, and checks them pixel by
 * pixel against figures created one at a time. The fixture's game folder starts with one breed
 * whose head height depends on the pose, so lining the figures up by their bodies takes a
 * different offset from cell to cell. Render makes the figures to compare with, and
 * ExpectCellsAreSingleRenders checks size, place and pixels. Further tests cover messages, the
 * hook, cancelling and size limits. The LayOutSheet tests need no game folder: they fill cells by
 * hand and look at the sheet made from them.
 */
#include "pictures/sheet.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "create/file_names.h"
#include "formats/attach.h"
#include "tests/core/message_print.h"
#include "tests/core/picture.h"
#include "tests/support/game_folder_writer.h"

namespace limbrig::pictures {
namespace {

using base::Message;
using figure::Canvas;
using figure::FigureModel;
using figure::kHead;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::Field;
using testsupport::AttachLine;
using testsupport::Frame;
using testsupport::GameFolderBuilder;
using testsupport::SolidFrame;
using testsupport::TempFolder;

// A standard breed whose head grows one row taller with each attachment line, so that the
// body's place in the canvas differs from pose to pose.
void WriteGrowingHead(const GameFolderBuilder& game, std::string_view code) {
  // Line n puts the attachment point at (6, 10 + n), halfway across the 12-pixel head and level
  // with its lower edge, so that added rows raise the top and push the body down in the canvas.
  std::vector<AttachLine> lines;
  for (int line = 0; line < 10; ++line) lines.push_back({6, 10 + line});
  std::vector<Frame> frames;
  for (int pose = 0; pose <= 25; ++pose) {
    const auto height = static_cast<std::int16_t>(10 + create::AttachLineIndex(kHead, pose));
    // Each pose has a colour of its own, 30 to 55, so a cell with the wrong head pose fails the
    // pixel comparison even where both heads are equally tall.
    frames.push_back(SolidFrame(12, height, static_cast<std::uint8_t>(30 + pose)));
  }
  game.WritePart(kHead, code, {lines, frames});
}

class Sheet : public ::testing::Test {
 protected:
  Sheet() : m_game(m_temp.path() / "Game") {
    // The growing head is written second, so that it is the last head written under this code. In
    // a code the middle digit is the age and the last one the breed: 032 is breed 2 as an adult.
    m_game.WriteStandardBreed("032");
    WriteGrowingHead(m_game, "032");
    m_request.gamePath = m_game.GamePath();
  }

  // The single render of one cell's settings: its canvas and the body's place in it.
  struct Single {
    Canvas canvas;
    std::int32_t bodyX;
    std::int32_t bodyY;
  };
  // Works on a fresh model that takes over only the settings, so one render leaves nothing behind
  // for the next. The body's place is read after RunCreate, since it belongs to the finished
  // figure.
  Single Render(const FigureModel& settings, const create::CreateRequest& request) {
    FigureModel model = figure::FreshFigureWithSettingsOf(settings);
    EXPECT_FALSE(create::RunCreate(model, m_files, request).message);
    return {figure::CanvasOf(model), model.PartX[figure::kBody], model.PartY[figure::kBody]};
  }

  // Every cell holds exactly its single render at (figureX, figureY), nothing else, and the
  // body's top-left pixel lies at the same place in every cell.
  void ExpectCellsAreSingleRenders(const FigureCells& cells, const std::vector<Single>& singles) {
    // A failed ASSERT leaves only this helper, and the calling test goes on. The size checks are
    // fatal because the loops below index both pixel lists by these sizes.
    ASSERT_EQ(cells.cells.size(), singles.size());
    EXPECT_EQ(cells.width % 4, 0);
    // The body's place in the last cell that drew something; empty until there is one, so the
    // first such cell has nothing to be compared with.
    std::optional<std::pair<int, int>> body;
    for (std::size_t i = 0; i < singles.size(); ++i) {
      const SheetCell& cell = cells.cells[i];
      const Single& single = singles[i];
      SCOPED_TRACE(cell.caption);
      // The number is the cell's position in the sheet, not its age or breed: the cell for age 6
      // has number 4.
      EXPECT_EQ(cell.number, static_cast<int>(i));
      EXPECT_EQ(cell.sizeLabel, create::SizeLabel(single.canvas.width, single.canvas.height));
      ASSERT_EQ(cell.pixels.size(), static_cast<std::size_t>(cells.width * cells.height));
      ASSERT_EQ(cell.figureWidth, single.canvas.width);
      ASSERT_EQ(cell.figureHeight, single.canvas.height);
      ASSERT_LE(cell.figureX + cell.figureWidth, cells.width);
      ASSERT_LE(cell.figureY + cell.figureHeight, cells.height);
      // The figure's place in the cell plus the body's place in the figure gives the body's place
      // in the cell.
      const std::pair<int, int> bodyHere{cell.figureX + single.bodyX, cell.figureY + single.bodyY};
      // A cell that draws nothing has no body to line up.
      if (!single.canvas.empty()) {
        if (body) {
          EXPECT_EQ(bodyHere, *body);
        }
        body = bodyHere;
      }
      for (int y = 0; y < cells.height; ++y) {
        for (int x = 0; x < cells.width; ++x) {
          const int fx = x - cell.figureX;
          const int fy = y - cell.figureY;
          const bool inside =
              fx >= 0 && fy >= 0 && fx < single.canvas.width && fy < single.canvas.height;
          const std::uint8_t expected =
              inside ? single.canvas.pixels[static_cast<std::size_t>(fy * single.canvas.width + fx)]
                     : 0;
          // Stops at the first wrong pixel, which keeps one shifted figure from reporting a
          // failure for each of its pixels.
          ASSERT_EQ(cell.pixels[static_cast<std::size_t>(y * cells.width + x)], expected)
              << x << "," << y;
        }
      }
    }
  }

  TempFolder m_temp;
  GameFolderBuilder m_game;
  gamefolder::GameFiles m_files;
  create::CreateRequest m_request;
  FigureModel m_settings;
};

TEST_F(Sheet, HeadCellsAreTheSingleRendersWithTheBodiesLinedUp) {
  m_settings.PartXadj[figure::kLeftArm] = 5;  // the other settings apply to every cell
  const FigureCells cells = BuildFigureCells(SheetKind::kHeads, m_settings, m_files, m_request);
  ASSERT_FALSE(cells.message);
  std::vector<Single> singles;
  for (std::int16_t pose = 0; pose <= 25; ++pose) {
    // A copy for each pose, so that the renders differ in the head's pose alone and keep the arm's
    // adjustment.
    FigureModel settings = m_settings;
    settings.PartPose[kHead] = pose;
    singles.push_back(Render(settings, m_request));
  }
  ExpectCellsAreSingleRenders(cells, singles);
  EXPECT_EQ(cells.cells[15].caption, "head pose 15");
  // The tallest head (line 9: 19 rows) sets the cell's height: 43 + 9.
  EXPECT_EQ(cells.height, 52);
}

TEST_F(Sheet, PoseCellsPutEveryPartInTheCellsPose) {
  // Were this pose to get through, the heads would have the colour 50 in all ten cells instead of
  // 30 to 39.
  m_settings.PartPose[kHead] = 20;  // the cell's pose replaces every given pose
  const FigureCells cells = BuildFigureCells(SheetKind::kPoses, m_settings, m_files, m_request);
  ASSERT_FALSE(cells.message);
  std::vector<Single> singles;
  for (std::int16_t pose = 0; pose <= 9; ++pose) {
    FigureModel settings = m_settings;
    // Parts are numbered from 1, so the loop includes kPartCount.
    for (int part = 1; part <= figure::kPartCount; ++part) settings.PartPose[part] = pose;
    singles.push_back(Render(settings, m_request));
  }
  ExpectCellsAreSingleRenders(cells, singles);
  EXPECT_EQ(cells.cells[0].caption, "pose 0");
  EXPECT_EQ(cells.cells[9].caption, "pose 9");
}

TEST_F(Sheet, AgeCellsShowEveryAgeAndAnAgeWithoutFilesDrawsNothing) {
  // Ages above the adult's find its files through the search for a younger age; the younger
  // ages find nothing.
  const FigureCells cells = BuildFigureCells(SheetKind::kAges, m_settings, m_files, m_request);
  ASSERT_FALSE(cells.message);
  std::vector<Single> singles;
  // These are the ages a sheet shows, in cell order; 4 and 5 have no cell.
  for (int age : {0, 1, 2, 3, 6}) {
    create::CreateRequest request = m_request;
    request.age = age;
    singles.push_back(Render(m_settings, request));
  }
  ExpectCellsAreSingleRenders(cells, singles);
  EXPECT_THAT(cells.cells, ElementsAre(Field(&SheetCell::caption, "age 0 (baby)"),
                                       Field(&SheetCell::caption, "age 1 (child)"),
                                       Field(&SheetCell::caption, "age 2 (adolescent)"),
                                       Field(&SheetCell::caption, "age 3 (adult)"),
                                       Field(&SheetCell::caption, "age 6 (senior)")));
  EXPECT_EQ(cells.cells[0].sizeLabel, "(No image)");
  EXPECT_EQ(cells.cells[4].sizeLabel, "Image: 24\u00D751");  // head line 8 of pose 8
}

TEST_F(Sheet, BreedCellsAreTheBreedsWithFilesOfTheirOwn) {
  // Breed 5 at the child age only: the adult search steps down to it. Breed 7 has a head of its
  // own and takes the rest from breed 5. Breeds 3, 4, 6, 8 and 9 find only lower breeds' files,
  // and 0 and 1 find nothing.
  m_game.WriteStandardBreed("015");
  // Only the head exists under this code, which is enough for breed 7 to get a cell.
  m_game.WritePart(kHead, "037", testsupport::StandardPart(kHead));
  const FigureCells cells = BuildFigureCells(SheetKind::kBreeds, m_settings, m_files, m_request);
  ASSERT_FALSE(cells.message);
  EXPECT_THAT(cells.cells, ElementsAre(Field(&SheetCell::caption, "breed 2"),
                                       Field(&SheetCell::caption, "breed 5"),
                                       Field(&SheetCell::caption, "breed 7")));
  std::vector<Single> singles;
  // The breeds expected to have cells, in the order of the cells. The default breed of the request
  // is replaced each time, while the settings stay the same.
  for (const char* breed : {"2", "5", "7"}) {
    create::CreateRequest request = m_request;
    request.breedOrMoniker = breed;
    singles.push_back(Render(m_settings, request));
  }
  ExpectCellsAreSingleRenders(cells, singles);
}

TEST_F(Sheet, MessagesOfTheCellsCreateEndTheSheet) {
  const Message breedForMoniker = {
      "A sheet of breeds needs a breed number from 0 to 9, not a creature's moniker.",
      "Incorrect breed", base::MessageKind::kStop};
  const std::string nowhere = (m_temp.path() / "nowhere").string();
  const Message wrongFolder = {
      "The Creatures path you have entered is incorrect.\nNothing was found at " + nowhere + ".",
      "Creatures not found.", base::MessageKind::kStop};
  // An arm has the poses 0 to 9, so the 10 used below is the first one past the end.
  const Message badPose = {"Left arm pose number is invalid.", "Pose Invalid",
                           base::MessageKind::kStop};
  struct Case {
    SheetKind kind;
    std::string breed;
    std::string gamePath;
    std::int16_t leftArmPose;
    Message message;
  };
  const std::string game = m_game.GamePath();
  // Four letters are taken for a moniker and a single letter for a mistyped breed number, so the
  // two get different messages. The pose 8 in the first three cases is valid and leaves the breed
  // or the folder as the only mistake.
  const Case cases[] = {
      {SheetKind::kBreeds, "ABCD", game, 8, breedForMoniker},
      {SheetKind::kBreeds,
       "x",
       game,
       8,
       {"You must specify a number from 0 to 9 to use for the "
        "breed.",
        "Incorrect breed", base::MessageKind::kStop}},
      {SheetKind::kAges, "2", nowhere, 8, wrongFolder},
      {SheetKind::kHeads, "2", game, 10, badPose},
      {SheetKind::kBreeds, "2", game, 10, badPose},
  };
  for (const Case& c : cases) {
    FigureModel settings;
    settings.PartPose[figure::kLeftArm] = c.leftArmPose;
    create::CreateRequest request = m_request;
    request.breedOrMoniker = c.breed;
    request.gamePath = c.gamePath;
    const FigureCells cells = BuildFigureCells(c.kind, settings, m_files, request);
    EXPECT_EQ(cells.message, c.message) << SheetKindName(c.kind) << " " << c.breed;
    // A message comes without cells, so a caller never gets part of a sheet along with it.
    EXPECT_TRUE(cells.cells.empty());
  }
  // A pose sheet puts its own poses in, so the invalid pose given for the left arm is not used.
  m_settings.PartPose[figure::kLeftArm] = 10;
  EXPECT_FALSE(BuildFigureCells(SheetKind::kPoses, m_settings, m_files, m_request).message);
}

TEST_F(Sheet, TheHookDrawsOverEachCellsFigureBeforeItIsTaken) {
  int calls = 0;
  // Runs once the cell's figure is created and before its pixels are copied into the cell, so what
  // it draws has to turn up in the sheet.
  const CellHook markTopLeft = [&](FigureModel& model, const create::CreateResult& created) {
    ++calls;
    EXPECT_FALSE(created.message);
    // The ages without files have no pixels to mark, but the hook is called for them too, which is
    // why the count below is 5.
    if (!model.PicData.empty()) model.PicData[0] = 255;
  };
  const FigureCells cells =
      BuildFigureCells(SheetKind::kAges, m_settings, m_files, m_request, markTopLeft);
  ASSERT_FALSE(cells.message);
  EXPECT_EQ(calls, 5);
  for (const SheetCell& cell : cells.cells) {
    if (cell.figureWidth == 0) continue;
    // The figure's top-left pixel in the cell, whose rows are cells.width long and not
    // figureWidth.
    const auto at = static_cast<std::size_t>(cell.figureY * cells.width + cell.figureX);
    EXPECT_EQ(cell.pixels[at], 255) << cell.caption;
  }
}

TEST_F(Sheet, EachCellsCreateReportsItsCellAndTheSheetStopsWhenToldTo) {
  // -1 matches none of the cells 0 to 4, so that run goes through to the end.
  for (const int stopInCell : {-1, 0, 3}) {
    SCOPED_TRACE(stopInCell);
    create::CreateProgress progress;
    std::vector<int> cellsStarted;
    progress.onStep = [&](const create::CreateStep& step) {
      EXPECT_EQ(step.cells, 5);
      // A cell reports several stages; counting only the starting one lists each cell once.
      if (step.stage == create::CreateStage::kStarting) cellsStarted.push_back(step.cell);
      // Cancels from inside the callback, while the create of this cell is still under way.
      if (step.cell == stopInCell) progress.Cancel();
    };
    const FigureCells cells =
        BuildFigureCells(SheetKind::kAges, m_settings, m_files, m_request, {}, &progress);
    EXPECT_EQ(cells.cancelled, stopInCell >= 0);
    // Being cancelled is told by the flag alone and is not an error with a message.
    EXPECT_FALSE(cells.message);
    if (stopInCell < 0) {
      EXPECT_THAT(cellsStarted, ElementsAre(0, 1, 2, 3, 4));
      EXPECT_EQ(cells.cells.size(), 5u);
    } else {
      // No cell after the one told to stop begins, and none is kept.
      EXPECT_EQ(cellsStarted.back(), stopInCell);
      // Stopping in cell 3 also drops cells 0 to 2, which were already finished.
      EXPECT_TRUE(cells.cells.empty());
    }
  }
}

TEST_F(Sheet, CellsTooLargeTogetherSayHowManyAndWhatToChange) {
  // Each figure is about 3,000 x 1,000 pixels, within the limits; 26 of them are not.
  m_settings.PartXadj[kHead] = 3000;
  m_settings.PartYadj[kHead] = -1000;
  // The same settings pass with 5 cells, about 15 million pixels, and fail with 26, about 78
  // million against the 67,108,864 allowed. It is therefore the number of cells that makes the
  // difference, not the size of one figure.
  EXPECT_FALSE(BuildFigureCells(SheetKind::kAges, m_settings, m_files, m_request).message);
  const FigureCells cells = BuildFigureCells(SheetKind::kHeads, m_settings, m_files, m_request);
  ASSERT_TRUE(cells.message);
  EXPECT_EQ(cells.message->title, "Image too large");
  // Only the fixed parts of the text are compared, so the exact size of the figures may change
  // without breaking the test.
  EXPECT_EQ(cells.message->text.rfind("The figures of ", 0), 0u) << cells.message->text;
  EXPECT_NE(cells.message->text.find(" pixels together, would be larger than a picture may be "),
            std::string::npos)
      << cells.message->text;
  EXPECT_TRUE(
      cells.message->text.ends_with("Check the adjustments and the game's attachment "
                                    "files, which set how far apart the parts lie."));
  EXPECT_TRUE(cells.cells.empty());
}

TEST(LayOutSheet, RowsOfCellsFourTransparentPixelsApart) {
  FigureCells cells;
  cells.width = 4;
  cells.height = 2;
  // Cell i is filled with the value i, so the digits in the rows below show which cell lies where.
  for (std::uint8_t i = 1; i <= 5; ++i) {
    SheetCell cell;
    cell.number = i - 1;
    cell.pixels.assign(8, i);
    cells.cells.push_back(cell);
  }
  struct Case {
    int columns;
    std::vector<std::string> rows;
  };
  // 0 columns puts all cells in one row, and 9 columns for 5 cells gives the same sheet: unused
  // columns add no width. With 2 columns the sheet is 4 + 4 + 4 = 12 wide and 3 * 2 + 2 * 4 = 14
  // high, and the free place beside the fifth cell stays transparent.
  const Case cases[] = {
      {0,
       {"1111....2222....3333....4444....5555",  //
        "1111....2222....3333....4444....5555"}},
      {9,
       {"1111....2222....3333....4444....5555",  //
        "1111....2222....3333....4444....5555"}},
      {2,
       {"1111....2222",  //
        "1111....2222",  //
        "............",  //
        "............",  //
        "............",  //
        "............",  //
        "3333....4444",  //
        "3333....4444",  //
        "............",  //
        "............",  //
        "............",  //
        "............",  //
        "5555........",  //
        "5555........"}},
  };
  for (const Case& c : cases) {
    const SheetPicture sheet = LayOutSheet(cells, c.columns);
    ASSERT_FALSE(sheet.message);
    EXPECT_EQ(sheet.canvas.width % 4, 0);
    EXPECT_THAT(
        testsupport::Picture(sheet.canvas.pixels, static_cast<std::size_t>(sheet.canvas.width)),
        ElementsAreArray(c.rows))
        << c.columns << " columns";
  }
  // LayOutSheet writes the places into the cells, so these are from the last case, with 2 columns,
  // which has to stay last. The fifth cell is in the third row, at 2 * (2 + 4) = 12; the fourth is
  // in the second column, at 4 + 4 = 8.
  EXPECT_EQ(cells.cells[4].x, 0);
  EXPECT_EQ(cells.cells[4].y, 12);
  EXPECT_EQ(cells.cells[3].x, 8);
}

TEST(LayOutSheet, ASheetPastTheLimitsSaysHowLargeAndWhichWayToWrapIt) {
  const std::string limits =
      " than a picture may be (at most 32767 pixels wide or high and 67108864 pixels in all). ";
  FigureCells cells;
  cells.width = 8192;
  cells.height = 1;
  cells.cells.resize(4, SheetCell{});
  for (SheetCell& cell : cells.cells) cell.pixels.assign(8192, 1);
  // 4 x 8192 plus the gaps is wider than a side may be.
  EXPECT_EQ(
      LayOutSheet(cells, 0).message,
      (base::Message{"The sheet of 4 cells in rows of 4 would be 32780\u00D71 pixels, larger" +
                         limits + "Put fewer cells in each row.",
                     "Image too large", base::MessageKind::kStop}));
  // Two in a row are 2 * 8192 + 4 = 16388 wide, so following the advice in the message does help.
  EXPECT_FALSE(LayOutSheet(cells, 2).message);
  // Cells one above the other are too high.
  FigureCells tall;
  tall.width = 4;
  tall.height = 8192;
  tall.cells.resize(4, SheetCell{});
  for (SheetCell& cell : tall.cells) cell.pixels.assign(4 * 8192, 1);
  // 4 * 8192 + 3 * 4 = 32780 again, this time as the height, so the advice turns round: more cells
  // in a row make fewer rows.
  EXPECT_EQ(LayOutSheet(tall, 1).message->text,
            "The sheet of 4 cells in rows of 1 would be 4\u00D732780 pixels, larger" + limits +
                "Put more cells in each row.");
  EXPECT_FALSE(LayOutSheet(tall, 2).message);
  // No cells, or cells that draw nothing, are an empty sheet.
  FigureCells empty;
  // The three cells have neither size nor pixels, and the gaps between them must not make a
  // picture by themselves.
  empty.cells.resize(3, SheetCell{});
  const SheetPicture nothing = LayOutSheet(empty, 0);
  EXPECT_FALSE(nothing.message);
  EXPECT_TRUE(nothing.canvas.empty());
}

}  // namespace
}  // namespace limbrig::pictures
