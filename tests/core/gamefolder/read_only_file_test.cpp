#include "gamefolder/read_only_file.h"

#include <fcntl.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <system_error>
#include <vector>

#include "base/system_error.h"
#include "tests/core/child_process.h"
#include "tests/support/game_folder_writer.h"

namespace limbrig::gamefolder {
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
  EXPECT_THAT(out, ElementsAre(4, 5, 4));
  EXPECT_EQ(file.ReadAt(5, out), 0u);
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
    EXPECT_EQ(base::SystemErrorText(file.Error()), c.reason);
    std::uint8_t out[1];
    EXPECT_FALSE(file.ReadAt(0, out));
  }
}

TEST(ReadOnlyFile, FailedReadGivesNothingAndItsReason) {
  // An ordinary file of size 0 whose first bytes fail to read, even for root.
  ReadOnlyFile file("/proc/self/mem");
  ASSERT_TRUE(file.IsOpen());
  std::uint8_t out[8];
  EXPECT_FALSE(file.ReadAt(0, out));
  EXPECT_EQ(file.Error(), std::errc::io_error);
  EXPECT_EQ(base::SystemErrorText(file.Error()), "Input/output error");
}

// The descriptor that holds a lease in the test below; the signal that asks for the lease back
// gives it up at once.
int leaseHolder = -1;
extern "C" void GiveUpLease(int) { fcntl(leaseHolder, F_SETLEASE, F_UNLCK); }

// A file that another program holds a lease on (as a file server does) is read once that
// program has given it up, not refused.
TEST(ReadOnlyFile, AFileUnderALeaseIsReadOnceTheLeaseIsGivenUp) {
  TempFolder temp;
  const fs::path path = temp.path() / "leased";
  testsupport::WriteBytes(path, {1, 2, 3});
  leaseHolder = open(path.c_str(), O_WRONLY | O_CLOEXEC);
  ASSERT_GE(leaseHolder, 0);
  const auto previous = std::signal(SIGIO, GiveUpLease);
  if (fcntl(leaseHolder, F_SETLEASE, F_WRLCK) != 0) {
    std::signal(SIGIO, previous);
    close(leaseHolder);
    GTEST_SKIP() << "this file system takes no leases";
  }
  const std::optional<testsupport::ChildRun> run = testsupport::RunInChild([&] {
    ReadOnlyFile file(path);
    std::uint8_t out[3] = {};
    const std::optional<std::size_t> got = file.ReadAt(0, out);
    if (!got) return "cannot read: " + base::SystemErrorText(file.Error());
    return std::to_string(*got) + " bytes " + std::to_string(out[0]) + std::to_string(out[2]);
  });
  std::signal(SIGIO, previous);
  close(leaseHolder);
  ASSERT_TRUE(run);
  EXPECT_EQ(run->output, "3 bytes 13");
}

}  // namespace
}  // namespace limbrig::gamefolder
