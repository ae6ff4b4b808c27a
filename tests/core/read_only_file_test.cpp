/*
 * Exercises ReadOnlyFile on real files: reads inside, across and far past the end, paths it must
 * refuse to open, and a read the kernel fails. The checks keep two results apart: a count, which
 * is 0 at the end of the file and leaves Error() clear, and an empty result, for which Error()
 * holds the reason.
 */
#include "gamedata/read_only_file.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdint>
#include <filesystem>
#include <optional>
#include <system_error>
#include <vector>

#include "tests/support/game_folder_writer.h"

namespace limbrig::gamedata {
namespace {

namespace fs = std::filesystem;
using ::testing::ElementsAre;
using testsupport::TempFolder;

TEST(ReadOnlyFile, ReadsAtAnyOffsetAndFewerBytesOnlyWhereTheFileEnds) {
  TempFolder temp;
  testsupport::WriteBytes(temp.path() / "f", {1, 2, 3, 4, 5});
  ReadOnlyFile file(temp.path() / "f");
  ASSERT_TRUE(file.IsOpen());
  EXPECT_EQ(file.Size(), 5u);
  std::uint8_t out[3] = {};
  EXPECT_EQ(file.ReadAt(1, out), 3u);
  EXPECT_THAT(out, ElementsAre(2, 3, 4));
  EXPECT_EQ(file.ReadAt(3, out), 2u);
  // The last 4 is left over from the read before: a short read changes only the bytes it counts.
  EXPECT_THAT(out, ElementsAre(4, 5, 4));
  EXPECT_EQ(file.ReadAt(5, out), 0u);
  // 2^62 still fits a signed 64-bit file offset, while UINT64_MAX would become -1. Both must count
  // as past the end, not as an error.
  EXPECT_EQ(file.ReadAt(std::uint64_t{1} << 62, out), 0u);
  EXPECT_EQ(file.ReadAt(UINT64_MAX, out), 0u);
  EXPECT_FALSE(file.Error());
}

// Opening a pipe would wait for a writer and a device could be read without end: neither is
// opened, nor a folder.
TEST(ReadOnlyFile, OnlyAnOrdinaryFileIsOpened) {
  TempFolder temp;
  ASSERT_EQ(mkfifo((temp.path() / "pipe").c_str(), 0600), 0);
  struct Case {
    fs::path path;
    std::error_code error;
    const char* reason;
  };
  const Case cases[] = {
      {temp.path() / "missing", std::make_error_code(std::errc::no_such_file_or_directory),
       "No such file or directory"},
      {temp.path(), std::make_error_code(std::errc::is_a_directory), "Is a directory"},
      {temp.path() / "pipe", NotAnOrdinaryFile(), "not an ordinary file"},
      {"/dev/zero", NotAnOrdinaryFile(), "not an ordinary file"},
  };
  for (const Case& c : cases) {
    ReadOnlyFile file(c.path);
    EXPECT_FALSE(file.IsOpen()) << c.path;
    EXPECT_EQ(file.Error(), c.error) << c.path;
    EXPECT_EQ(ReasonOf(file.Error()), c.reason);
    std::uint8_t out[1];
    EXPECT_FALSE(file.ReadAt(0, out));
  }
}

TEST(ReadOnlyFile, FailedReadGivesNothingAndItsReason) {
  // An ordinary file of size 0 whose first bytes fail to read, even for root.
  ReadOnlyFile file("/proc/self/mem");
  // Opening succeeds, so the error below comes from the read: offset 0 stands for address 0, which
  // is not mapped.
  ASSERT_TRUE(file.IsOpen());
  std::uint8_t out[8];
  EXPECT_FALSE(file.ReadAt(0, out));
  EXPECT_EQ(file.Error(), std::errc::io_error);
  EXPECT_EQ(ReasonOf(file.Error()), "Input/output error");
}

}  // namespace
}  // namespace limbrig::gamedata
