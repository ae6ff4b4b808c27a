/*
 * Checks that WriteFileReplacing either leaves exactly the given bytes at the path or reports
 * failure with a message naming the file and keeps what was there before. Each test works in its
 * own temporary folder and mostly lists it afterwards, so a leftover helper file would show up as
 * an extra name. A lowered file-size limit provokes a failure while data is being written.
 */
#include "export/file_write.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/game_folder_writer.h"

namespace limbrig::exporter {
namespace {

namespace fs = std::filesystem;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using testsupport::Bytes;
using testsupport::ReadBytes;
using testsupport::TempFolder;
using testsupport::WriteBytes;

// Directory order is unspecified, so an exact ElementsAre check on this result is dependable only
// for folders with a single entry, as in these tests.
std::vector<std::string> NamesIn(const fs::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) {
    names.push_back(entry.path().filename().string());
  }
  return names;
}

// Makes every write past `limit` bytes fail with "file too large", for root as well: neither
// permission bits nor root privileges lift a file-size limit.
class FileSizeLimit {
 public:
  explicit FileSizeLimit(rlim_t limit) {
    // Going over the limit raises SIGXFSZ, which ends the process by default. It is ignored before
    // the limit drops, so that the write returns an error instead.
    m_oldHandler = signal(SIGXFSZ, SIG_IGN);
    getrlimit(RLIMIT_FSIZE, &m_old);
    rlimit lowered = m_old;
    // Only the soft limit is lowered. The hard limit stays as it was, which lets the destructor
    // raise the soft one again without privileges.
    lowered.rlim_cur = limit;
    m_active = setrlimit(RLIMIT_FSIZE, &lowered) == 0;
  }
  ~FileSizeLimit() {
    // The limit goes back up before the signal regains its old handling, so no write can meet the
    // low limit with the default action in force.
    setrlimit(RLIMIT_FSIZE, &m_old);
    signal(SIGXFSZ, m_oldHandler);
  }
  // A copy would restore the process-wide limit and handler a second time, possibly while the
  // original still relies on them.
  FileSizeLimit(const FileSizeLimit&) = delete;
  FileSizeLimit& operator=(const FileSizeLimit&) = delete;
  bool active() const { return m_active; }

 private:
  rlimit m_old{};
  sighandler_t m_oldHandler = SIG_DFL;
  bool m_active = false;
};

TEST(WriteFileReplacing, WritesANewFile) {
  TempFolder temp;
  const fs::path file = temp.path() / "norn.bmp";
  const WriteResult result = WriteFileReplacing(file, Bytes{1, 2, 3});
  EXPECT_TRUE(result.ok) << result.error;
  EXPECT_THAT(ReadBytes(file), ElementsAre(1, 2, 3));
  EXPECT_THAT(NamesIn(temp.path()), ElementsAre("norn.bmp"));
}

TEST(WriteFileReplacing, ReplacingALongerFileLeavesExactlyTheNewBytes) {
  TempFolder temp;
  const fs::path file = temp.path() / "norn.spr";
  // With 5000 old bytes and 2 new ones, overwriting in place without truncation would leave 4998
  // stale bytes behind.
  WriteBytes(file, Bytes(5000, 0xAA));
  const WriteResult result = WriteFileReplacing(file, Bytes{9, 8});
  EXPECT_TRUE(result.ok) << result.error;
  EXPECT_THAT(ReadBytes(file), ElementsAre(9, 8));
  EXPECT_THAT(NamesIn(temp.path()), ElementsAre("norn.spr"));
}

TEST(WriteFileReplacing, WritesAnEmptyFile) {
  TempFolder temp;
  const fs::path file = temp.path() / "empty.spr";
  WriteBytes(file, Bytes{1});
  EXPECT_TRUE(WriteFileReplacing(file, {}).ok);
  EXPECT_TRUE(fs::exists(file));
  EXPECT_THAT(ReadBytes(file), IsEmpty());
}

TEST(WriteFileReplacing, FailsWithAReasonWhenTheFolderCannotHoldFiles) {
  TempFolder temp;
  WriteBytes(temp.path() / "plain", Bytes{7});
  const fs::path targets[] = {
      temp.path() / "plain" / "norn.bmp",    // the parent is a regular file
      temp.path() / "missing" / "norn.bmp",  // the parent does not exist
  };
  for (const fs::path& target : targets) {
    SCOPED_TRACE(target.string());
    const WriteResult result = WriteFileReplacing(target, Bytes{1, 2, 3});
    EXPECT_FALSE(result.ok);
    EXPECT_THAT(result.error, HasSubstr("norn.bmp"));
  }
  // The file standing in for a folder keeps its byte, and the missing folder has not been created
  // by the attempt.
  EXPECT_THAT(ReadBytes(temp.path() / "plain"), ElementsAre(7));
  EXPECT_THAT(NamesIn(temp.path()), ElementsAre("plain"));
}

TEST(WriteFileReplacing, FailedWriteKeepsTheOldFileAndLeavesNoNewOne) {
  TempFolder temp;
  const fs::path file = temp.path() / "norn.bmp";
  WriteBytes(file, Bytes{1, 2, 3, 4});
  // Declared outside the block so that the limit is lifted before the checks run; otherwise their
  // own output could hit the 100-byte cap when it goes to a file.
  WriteResult result;
  {
    FileSizeLimit limit(100);
    ASSERT_TRUE(limit.active());
    result = WriteFileReplacing(file, Bytes(5000, 0x55));
  }
  EXPECT_FALSE(result.ok);
  EXPECT_THAT(result.error, HasSubstr("norn.bmp"));
  EXPECT_THAT(ReadBytes(file), ElementsAre(1, 2, 3, 4));
  EXPECT_THAT(NamesIn(temp.path()), ElementsAre("norn.bmp"));
}

TEST(WriteFileReplacing, TargetThatIsAFolderIsReportedAndKept) {
  TempFolder temp;
  const fs::path folder = temp.path() / "norn.bmp";
  fs::create_directory(folder);
  // The inner file shows that the folder's contents survive too, not just its name.
  WriteBytes(folder / "inside", Bytes{5});
  const WriteResult result = WriteFileReplacing(folder, Bytes{1});
  EXPECT_FALSE(result.ok);
  EXPECT_THAT(result.error, HasSubstr("norn.bmp"));
  EXPECT_TRUE(fs::is_directory(folder));
  EXPECT_THAT(ReadBytes(folder / "inside"), ElementsAre(5));
  EXPECT_THAT(NamesIn(temp.path()), ElementsAre("norn.bmp"));
}

}  // namespace
}  // namespace limbrig::exporter
