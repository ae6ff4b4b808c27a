/*
 * Single frames are read out of sprite files that are built in memory, whole or with one frame
 * damaged on purpose. ReadFrame gets a byte source, a frame index, whether the pixels are wanted
 * and a limit on their number; it gives an empty optional for a missing or damaged frame. A read
 * without pixels stands for a hidden part and depends on the frame's table entry alone. Further
 * tests pin how MemorySource behaves at its end and read frames from files on disk.
 */
#include "formats/sprite.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <limits>
#include <optional>
#include <vector>

#include "figure/compose.h"
#include "tests/core/case_name.h"
#include "tests/core/picture.h"
#include "tests/support/game_folder_writer.h"

namespace limbrig::formats {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using testsupport::Bytes;
using testsupport::DamageFrame;
using testsupport::FrameOf;
using testsupport::Picture;
using testsupport::SolidFrame;
using testsupport::SpriteBytes;
using testsupport::SpriteDamage;
using testsupport::TempFolder;
using testsupport::WriteBytes;

// Every frame the sprite tests make is well within the largest canvas.
constexpr auto kMaxPixels = static_cast<std::uint64_t>(figure::kMaxCanvasPixels);

// Three frames: a 3 x 2 picture, an empty frame and a 2 x 1 one.
Bytes ThreeFrames() {
  return SpriteBytes({FrameOf({{1, 2, 3}, {4, 5, 6}}), testsupport::Frame{}, FrameOf({{7, 8}})});
}

// Counts the bytes that are read, to show that a frame is read without the rest of the file.
class CountingSource final : public gamefolder::ByteSource {
 public:
  explicit CountingSource(const Bytes& bytes) : m_inner(bytes) {}
  std::uint64_t Size() const override { return m_inner.Size(); }
  std::optional<std::size_t> ReadSome(std::uint64_t offset, std::span<std::uint8_t> out) override {
    // Counts the bytes asked for, before the read and whatever it delivers, so a short or failed
    // read counts in full.
    m_bytesRead += out.size();
    return m_inner.ReadSome(offset, out);
  }
  std::uint64_t bytesRead() const { return m_bytesRead; }

 private:
  gamefolder::MemorySource m_inner;
  std::uint64_t m_bytesRead = 0;
};

TEST(ReadFrame, ReadsSizeAndPixelsOfTheFrame) {
  const Bytes bytes = ThreeFrames();
  gamefolder::MemorySource source(bytes);
  const auto first = ReadFrame(source, 0, true, kMaxPixels);
  ASSERT_TRUE(first);
  EXPECT_EQ(first->width, 3);
  EXPECT_EQ(first->height, 2);
  // clang-format off
  EXPECT_THAT(Picture(first->pixels, 3), ElementsAre("123",
                                                     "456"));
  // clang-format on
  const auto last = ReadFrame(source, 2, true, kMaxPixels);
  ASSERT_TRUE(last);
  EXPECT_THAT(Picture(last->pixels, 2), ElementsAre("78"));
}

TEST(ReadFrame, FrameOfSizeZeroHasNoPixels) {
  const Bytes bytes = ThreeFrames();
  gamefolder::MemorySource source(bytes);
  const auto empty = ReadFrame(source, 1, true, kMaxPixels);
  ASSERT_TRUE(empty);
  EXPECT_EQ(empty->width, 0);
  EXPECT_EQ(empty->height, 0);
  EXPECT_THAT(empty->pixels, IsEmpty());
}

TEST(ReadFrame, WithoutPixelsGivesTheFramesSizeAndNoBytes) {
  const Bytes bytes = ThreeFrames();
  gamefolder::MemorySource source(bytes);
  const auto frame = ReadFrame(source, 0, false, kMaxPixels);
  ASSERT_TRUE(frame);
  EXPECT_EQ(frame->width, 3);
  EXPECT_EQ(frame->height, 2);
  EXPECT_THAT(frame->pixels, IsEmpty());
}

TEST(ReadFrame, ReadsOnlyTheEntryAndThePixelsOfTheFrame) {
  std::vector<testsupport::Frame> frames(136, SolidFrame(30, 30, 9));
  const Bytes bytes = SpriteBytes(frames);
  CountingSource source(bytes);
  ASSERT_TRUE(ReadFrame(source, 109, true, kMaxPixels));
  // 8 bytes of table entry and 30 x 30 = 900 of pixels, out of 136 such frames. The exact sum
  // leaves no room for reading a frame count, earlier entries or other frames' pixels.
  EXPECT_EQ(source.bytesRead(), 8u + 900u);
  CountingSource hidden(bytes);
  ASSERT_TRUE(ReadFrame(hidden, 109, false, kMaxPixels));
  EXPECT_EQ(hidden.bytesRead(), 8u);
}

// What a read without pixels makes of the damage; with pixels, the frame is refused in both cases.
enum class WhenHidden {
  kDamaged,   // the entry itself is damaged
  kReadable,  // only the pixels are damaged, and a hidden part's pixels are not looked at
};

struct DamageCase {
  const char* what;
  SpriteDamage damage;
  WhenHidden whenHidden;
};

class DamagedFrameTest : public testing::TestWithParam<DamageCase> {};

TEST_P(DamagedFrameTest, IsDamaged) {
  Bytes bytes = ThreeFrames();
  // Frame 2 is the last one and has pixels, unlike the empty frame 1.
  DamageFrame(bytes, 2, GetParam().damage);
  gamefolder::MemorySource source(bytes);
  EXPECT_FALSE(ReadFrame(source, 2, true, kMaxPixels));
  EXPECT_EQ(ReadFrame(source, 2, false, kMaxPixels).has_value(),
            GetParam().whenHidden == WhenHidden::kReadable);
}

// Damage to where the pixels lie goes unnoticed while they are not wanted, so those two cases are
// kReadable. A cut entry or an impossible size shows in the entry itself and is refused either
// way.
INSTANTIATE_TEST_SUITE_P(
    Damages, DamagedFrameTest,
    testing::Values(
        DamageCase{"EntryPastEnd", SpriteDamage::kEntryPastEnd, WhenHidden::kDamaged},
        DamageCase{"PixelsPastEnd", SpriteDamage::kPixelsPastEnd, WhenHidden::kReadable},
        DamageCase{"NegativeWidth", SpriteDamage::kNegativeWidth, WhenHidden::kDamaged},
        DamageCase{"NegativeHeight", SpriteDamage::kNegativeHeight, WhenHidden::kDamaged},
        DamageCase{"OffsetPastEnd", SpriteDamage::kOffsetPastEnd, WhenHidden::kReadable},
        // No canvas could hold 32767 x 32767 pixels, so not even zeros are made for them.
        DamageCase{"HugeSize", SpriteDamage::kHugeSize, WhenHidden::kDamaged}),
    testsupport::CaseName());

// Only the read with pixels is checked; what a hidden frame with such an offset gives is left
// open.
TEST(ReadFrame, NegativeDataOffsetIsDamaged) {
  Bytes bytes = ThreeFrames();
  DamageFrame(bytes, 0, SpriteDamage::kNegativeOffset);
  gamefolder::MemorySource source(bytes);
  EXPECT_FALSE(ReadFrame(source, 0, true, kMaxPixels));
}

TEST(ReadFrame, FramesPastTheTableAndOddFilesAreMissing) {
  const Bytes bytes = ThreeFrames();
  gamefolder::MemorySource source(bytes);
  EXPECT_FALSE(ReadFrame(source, 1000, true, kMaxPixels));
  EXPECT_FALSE(ReadFrame(source, 1000, false, kMaxPixels));
  EXPECT_FALSE(ReadFrame(source, -1, true, kMaxPixels));
  // At 8 bytes an entry, this index lies 17179869176 bytes into the table, more than 32 bits can
  // hold; an offset that wrapped round could land inside the file.
  EXPECT_FALSE(ReadFrame(source, std::numeric_limits<int>::max(), true, kMaxPixels));
  const Bytes tiny = {1};
  // One byte is too short for even a single table entry.
  gamefolder::MemorySource tinySource(tiny);
  EXPECT_FALSE(ReadFrame(tinySource, 0, true, kMaxPixels));
  gamefolder::MemorySource emptySource({});
  EXPECT_FALSE(ReadFrame(emptySource, 0, false, kMaxPixels));
}

TEST(ReadFrame, LaterFramesStayReadableWhenAnEarlierOneIsDamaged) {
  Bytes bytes = ThreeFrames();
  DamageFrame(bytes, 0, SpriteDamage::kHugeSize);
  gamefolder::MemorySource source(bytes);
  EXPECT_FALSE(ReadFrame(source, 0, true, kMaxPixels));
  // The same source is used again after the refusal: a frame is found through its own entry, so
  // neither the damage to frame 0 nor the failed read may affect it.
  const auto last = ReadFrame(source, 2, true, kMaxPixels);
  ASSERT_TRUE(last);
  EXPECT_THAT(Picture(last->pixels, 2), ElementsAre("78"));
}

// Read is all or nothing, while ReadSome gives a count that may be short. Reading 2 bytes at
// offset 2 ends exactly at the end and succeeds; at offset 3 it would need a fifth byte.
TEST(MemorySource, RefusesReadsPastTheEnd) {
  const Bytes bytes = {1, 2, 3, 4};
  gamefolder::MemorySource source(bytes);
  std::uint8_t out[2] = {};
  EXPECT_TRUE(source.Read(2, out));
  EXPECT_THAT(out, ElementsAre(3, 4));
  EXPECT_FALSE(source.Read(3, out));
  EXPECT_FALSE(source.Read(5, out));
  // The largest offset plus 2 wraps round to 1, so a bounds check that adds the two before
  // comparing would let this read through.
  EXPECT_FALSE(source.Read(std::numeric_limits<std::uint64_t>::max(), out));
  EXPECT_TRUE(source.Read(4, std::span<std::uint8_t>{}));
  // ReadSome gives what there is.
  EXPECT_EQ(source.ReadSome(3, out), 1u);
  EXPECT_EQ(out[0], 4);
  // At or beyond the end the answer is a count of 0, not an empty optional: reaching the end is no
  // read error.
  EXPECT_EQ(source.ReadSome(4, out), 0u);
  EXPECT_EQ(source.ReadSome(std::numeric_limits<std::uint64_t>::max(), out), 0u);
}

TEST(ReadSpriteFrameFile, ReadsAFrameOfARealFile) {
  TempFolder temp;
  WriteBytes(temp.path() / "B032.spr", ThreeFrames());
  const SpriteFileFrame read = ReadSpriteFrameFile(temp.path() / "B032.spr", 2, true, kMaxPixels);
  // ASSERT, because the lines below dereference the frame.
  ASSERT_TRUE(read.frame);
  EXPECT_FALSE(read.error);
  EXPECT_THAT(Picture(read.frame->pixels, 2), ElementsAre("78"));
}

// A damaged frame is told apart from a file that cannot be read (unreadable_files_test.cpp) by
// its empty reason.
TEST(ReadSpriteFrameFile, DamagedFrameGivesNoFrameAndNoReason) {
  TempFolder temp;
  Bytes damaged = ThreeFrames();
  DamageFrame(damaged, 0, SpriteDamage::kPixelsPastEnd);
  WriteBytes(temp.path() / "damaged.spr", damaged);
  const SpriteFileFrame read =
      ReadSpriteFrameFile(temp.path() / "damaged.spr", 0, true, kMaxPixels);
  EXPECT_FALSE(read.frame);
  EXPECT_FALSE(read.error) << read.error.message();
}

}  // namespace
}  // namespace limbrig::formats
