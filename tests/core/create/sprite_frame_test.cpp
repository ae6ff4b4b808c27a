/*
 * Checks how one frame of a sprite file is loaded into a figure model's entries for a part, and
 * which frame index belongs to a part and pose. The fixture writes the three-frame file into a
 * temporary folder, damages frame 0 on request and loads that frame as the left leg. Its tests may
 * fill the model's entries beforehand, so that they can tell what the load changed.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <system_error>

#include "create/file_names.h"
#include "create/loader.h"
#include "figure/model.h"
#include "tests/core/picture.h"
#include "tests/support/game_folder_writer.h"

namespace limbrig::create {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using testsupport::Bytes;
using testsupport::DamageFrame;
using testsupport::FrameOf;
using testsupport::Picture;
using testsupport::SpriteBytes;
using testsupport::SpriteDamage;
using testsupport::TempFolder;
using testsupport::WriteBytes;

// Three frames: a 3 x 2 picture, an empty frame and a 2 x 1 one.
Bytes ThreeFrames() {
  return SpriteBytes({FrameOf({{1, 2, 3}, {4, 5, 6}}), testsupport::Frame{}, FrameOf({{7, 8}})});
}

// Reads frame 0 of a left leg's sprite file, made from ThreeFrames with an optional damage.
class ReadSpriteFrameTest : public testing::Test {
 protected:
  bool ReadLeftLeg(std::optional<SpriteDamage> damage = std::nullopt) {
    Bytes bytes = ThreeFrames();
    if (damage) DamageFrame(bytes, 0, *damage);
    WriteBytes(m_file, bytes);
    std::error_code error;
    const bool read = ReadSpriteFrame(m_model, m_file, 0, kLeg, error);
    // Damage shows only in the return value: the error code has to stay clear even when the read
    // gives false, unlike for a missing file.
    EXPECT_FALSE(error) << error.message();
    return read;
  }

  static constexpr int kLeg = figure::kLeftLeg;
  TempFolder m_temp;
  // Declared after m_temp, whose path its initializer needs.
  std::filesystem::path m_file = m_temp.path() / "D032.spr";
  figure::FigureModel m_model;
};

TEST_F(ReadSpriteFrameTest, FillsThePartsEntries) {
  ASSERT_TRUE(ReadLeftLeg());
  EXPECT_EQ(m_model.PartWidth[kLeg], 3);
  EXPECT_EQ(m_model.PartHeight[kLeg], 2);
  // clang-format off
  EXPECT_THAT(Picture(m_model.PartPixels[kLeg], 3), ElementsAre("123",
                                                                "456"));
  // clang-format on
}

TEST_F(ReadSpriteFrameTest, HiddenPartGetsItsSizeAndNoPixels) {
  m_model.PartVisible[kLeg] = 0;
  // An old pixel, so that an empty result proves the load cleared the entry.
  m_model.PartPixels[kLeg] = {42};
  // The pixels of a hidden part are never looked at, and none are held for it.
  ASSERT_TRUE(ReadLeftLeg(SpriteDamage::kOffsetPastEnd));
  EXPECT_EQ(m_model.PartWidth[kLeg], 3);
  EXPECT_EQ(m_model.PartHeight[kLeg], 2);
  EXPECT_THAT(m_model.PartPixels[kLeg], IsEmpty());
}

TEST_F(ReadSpriteFrameTest, DamagedOrMissingFrameLeavesThePartUnchanged) {
  // Values that differ from the 3 x 2 frame, so that a half-done load would show.
  m_model.PartWidth[kLeg] = 1;
  m_model.PartHeight[kLeg] = 1;
  m_model.PartPixels[kLeg] = {42};
  EXPECT_FALSE(ReadLeftLeg(SpriteDamage::kPixelsPastEnd));
  std::error_code error;
  EXPECT_FALSE(ReadSpriteFrame(m_model, m_temp.path() / "missing.spr", 0, kLeg, error));
  EXPECT_EQ(error, std::errc::no_such_file_or_directory);
  EXPECT_EQ(m_model.PartWidth[kLeg], 1);
  EXPECT_EQ(m_model.PartHeight[kLeg], 1);
  EXPECT_THAT(m_model.PartPixels[kLeg], ElementsAre(42));
}

TEST(SpriteFrameOf, HeadUsesItsPoseAndTheOthersFollowInBlocksOfTen) {
  struct Case {
    int part;
    int pose;
    int frame;
  };
  // Part 1 has frames 0 to 25; a later part starts at 26 + (part - 2) * 10. Part 10 in pose 3
  // gives 26 + 80 + 3 = 109.
  const Case cases[] = {{1, 0, 0},  {1, 20, 20},  {1, 25, 25},  {2, 0, 26},  {2, 4, 30}, {2, 9, 35},
                        {3, 0, 36}, {4, 0, 46},   {5, 9, 65},   {6, 0, 66},  {7, 9, 85}, {8, 0, 86},
                        {9, 0, 96}, {10, 3, 109}, {11, 0, 116}, {12, 9, 135}};
  for (const Case& c : cases) {
    EXPECT_EQ(SpriteFrameOf(c.part, c.pose), c.frame) << c.part << " " << c.pose;
  }
}

}  // namespace
}  // namespace limbrig::create
