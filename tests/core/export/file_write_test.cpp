/*
 * Checks that a save through WriteFileReplacing either puts exactly the new bytes in place or
 * keeps what was there and gives a reason, without leaving a staging file. A typical test builds a
 * temporary folder, saves into it, and compares the result, the bytes and the folder's names;
 * several repeat this for both kinds of staging file. Saves that are to be ended by a signal, or
 * that run with failing mode changes, happen in a child process, so that the test process stays as
 * it was. Cases that need files or links of another user run only as root.
 */
#include "export/file_write.h"

#include <fcntl.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <stdio.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <functional>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "tests/core/child_process.h"
#include "tests/support/failing_mode_changes.h"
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

// Lists the direct entries, names with a leading dot included, so a staging file left behind shows
// up. The order is whatever the system gives; compare more than one name without regard to order.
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
    // By default SIGXFSZ ends the process at the first write past the limit. Ignored, it lets that
    // write return an error instead.
    m_oldHandler = signal(SIGXFSZ, SIG_IGN);
    getrlimit(RLIMIT_FSIZE, &m_old);
    rlimit lowered = m_old;
    // Only the soft limit goes down. With the hard limit unchanged, the destructor may raise it
    // again without being root.
    lowered.rlim_cur = limit;
    m_active = setrlimit(RLIMIT_FSIZE, &lowered) == 0;
  }
  ~FileSizeLimit() {
    // The limit goes back before the handler, so that there is no moment with the low limit and a
    // deadly signal.
    setrlimit(RLIMIT_FSIZE, &m_old);
    signal(SIGXFSZ, m_oldHandler);
  }
  // A copy would put the old limit back when it ends, while the first object is still meant to
  // hold the low one.
  FileSizeLimit(const FileSizeLimit&) = delete;
  FileSizeLimit& operator=(const FileSizeLimit&) = delete;
  // False when the limit could not be set; a test must check it, as the write would then succeed.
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
  // Much longer than the new content, so that writing over it without cutting it off would leave a
  // visible tail.
  WriteBytes(file, Bytes(5000, 0xAA));
  const WriteResult result = WriteFileReplacing(file, Bytes{9, 8});
  EXPECT_TRUE(result.ok) << result.error;
  EXPECT_THAT(ReadBytes(file), ElementsAre(9, 8));
  EXPECT_THAT(NamesIn(temp.path()), ElementsAre("norn.spr"));
}

TEST(WriteFileReplacing, WritesAnEmptyFile) {
  TempFolder temp;
  const fs::path file = temp.path() / "empty.spr";
  // The old byte makes sure that an empty file afterwards comes from the save.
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
  // The file that stood in the parent's place keeps its byte, and the missing parent folder is not
  // created.
  EXPECT_THAT(ReadBytes(temp.path() / "plain"), ElementsAre(7));
  EXPECT_THAT(NamesIn(temp.path()), ElementsAre("plain"));
}

TEST(WriteFileReplacing, FailedWriteKeepsTheOldFileAndLeavesNoNewOne) {
  TempFolder temp;
  const fs::path file = temp.path() / "norn.bmp";
  WriteBytes(file, Bytes{1, 2, 3, 4});
  WriteResult result;
  {
    // The limit ends with this block, before the results are read. Of the 5000 bytes at most 100
    // fit, so the save fails after it has begun to write.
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
  WriteBytes(folder / "inside", Bytes{5});
  const WriteResult result = WriteFileReplacing(folder, Bytes{1});
  EXPECT_FALSE(result.ok);
  EXPECT_THAT(result.error, HasSubstr("norn.bmp"));
  EXPECT_TRUE(fs::is_directory(folder));
  EXPECT_THAT(ReadBytes(folder / "inside"), ElementsAre(5));
  EXPECT_THAT(NamesIn(temp.path()), ElementsAre("norn.bmp"));
}

// Every name under `folder`, its subfolders included, that a save may have left behind.
std::vector<std::string> StagingFilesUnder(const fs::path& folder) {
  std::vector<std::string> found;
  for (const auto& entry : fs::recursive_directory_iterator(folder)) {
    const std::string name = entry.path().filename().string();
    // Wider than the exact form of a staging name, so that a leftover with a slightly different
    // name is caught too.
    if (name.starts_with(".limbrig-") || name.find(".tmp") != std::string::npos) {
      found.push_back(entry.path().string());
    }
  }
  return found;
}

// Follows links and includes the set-ID and sticky bits. A path that leads nowhere gives 0, the
// same as a file without any permission.
unsigned ModeOf(const fs::path& file) {
  struct stat info {};
  if (stat(file.c_str(), &info) != 0) return 0;
  return info.st_mode & 07777;
}

// The order matters to the test of failing mode changes, which picks its staging kind by index.
const StagingFile kStagings[] = {StagingFile::kUnnamedWhereSupported, StagingFile::kNamed};

std::string StagingLabel(StagingFile staging) {
  return staging == StagingFile::kNamed ? "named staging file" : "unnamed staging file";
}

// New files get 0666 less this mask, whatever the mask of the shell that runs the tests.
class UmaskFixed {
 public:
  // With 022, a new file gets 0666 less 022 = 0644, the mode that the table below expects for
  // targets that did not exist.
  UmaskFixed() : m_old(umask(022)) {}
  ~UmaskFixed() { umask(m_old); }
  UmaskFixed(const UmaskFixed&) = delete;
  UmaskFixed& operator=(const UmaskFixed&) = delete;

 private:
  mode_t m_old;
};

// The two differ in length as well as in bytes, so a mix of old and new content equals neither.
const Bytes kOld{1, 2, 3, 4};
const Bytes kNew{9, 8, 7};

// One row of the table of targets. `make` runs once for each staging kind, each time in a fresh
// folder, so it cannot count on anything from an earlier run.
struct TargetKind {
  const char* label;
  // Makes the target in `folder` and returns the path a save names.
  std::function<fs::path(const fs::path& folder)> make;
  const char* refusal;      // the reason after "Cannot write PATH: "; nullptr when it is replaced
  fs::file_type kindAfter;  // what the saved path is afterwards (links not followed)
  unsigned modeAfter;       // the permission bits of what it leads to afterwards; 0 for none
  // Made with a link of another user, which only root can give away; skipped for others.
  bool othersLink = false;
};

constexpr uid_t kOtherUser = 4321;

// A folder in `parent` that every user, or every member of its group, may write to.
fs::path SharedFolder(const fs::path& parent, mode_t mode) {
  const fs::path shared = parent / "shared";
  fs::create_directory(shared);
  // A separate chmod, because the umask cuts the mode of a folder as it is made: under 022, 0777
  // would become 0755.
  EXPECT_EQ(chmod(shared.c_str(), mode), 0) << std::strerror(errno);
  return shared;
}

// A link at `link` to `to` that another user made.
void OthersLink(const fs::path& to, const fs::path& link) {
  fs::create_symlink(to, link);
  // lchown changes the link itself; chown would change the file it leads to. A failed assertion
  // leaves only this function, and the caller carries on.
  ASSERT_EQ(lchown(link.c_str(), kOtherUser, kOtherUser), 0) << std::strerror(errno);
}

fs::path RegularFile(const fs::path& folder, const std::string& name, fs::perms mode) {
  // The bytes go in before the mode is set, since a mode such as 0444 would keep anyone but root
  // from writing them. Setting the mode afterwards also makes it independent of the umask.
  WriteBytes(folder / name, kOld);
  fs::permissions(folder / name, mode);
  return folder / name;
}

const TargetKind kTargetKinds[] = {
    {"no file yet", [](const fs::path& f) { return f / "new.bmp"; }, nullptr,
     fs::file_type::regular, 0644},
    {"regular 0600",
     [](const fs::path& f) {
       return RegularFile(f, "private.bmp", fs::perms::owner_read | fs::perms::owner_write);
     },
     nullptr, fs::file_type::regular, 0600},
    {"regular 0644",
     [](const fs::path& f) {
       return RegularFile(f, "plain.bmp",
                          fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
                              fs::perms::others_read);
     },
     nullptr, fs::file_type::regular, 0644},
    {"regular 0750",
     [](const fs::path& f) {
       return RegularFile(f, "group.bmp",
                          fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec);
     },
     nullptr, fs::file_type::regular, 0750},
    {"regular 0444, read-only",
     [](const fs::path& f) {
       return RegularFile(f, "locked.bmp",
                          fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
     },
     "the file is read-only", fs::file_type::regular, 0444},
    {"symlink to a 0640 file in another folder",
     [](const fs::path& f) {
       fs::create_directory(f / "real");
       RegularFile(f / "real", "norn.bmp",
                   fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
       // A relative link is resolved from the folder that holds it, not from the working
       // directory. A staging file left beside the real file would be found too, as the search
       // covers subfolders.
       fs::create_symlink("real/norn.bmp", f / "link.bmp");
       return f / "link.bmp";
     },
     nullptr, fs::file_type::symlink, 0640},
    {"chain of two symlinks",
     [](const fs::path& f) {
       RegularFile(f, "end.bmp", fs::perms::owner_read | fs::perms::owner_write);
       // One link of the chain is absolute and the next relative, so both ways of resolving a
       // target are covered.
       fs::create_symlink(f / "end.bmp", f / "middle.bmp");
       fs::create_symlink("middle.bmp", f / "start.bmp");
       return f / "start.bmp";
     },
     nullptr, fs::file_type::symlink, 0600},
    {"dangling symlink",
     [](const fs::path& f) {
       // The save has to create the file the link names and keep the link. As there is no old mode
       // to take over, the result is 0644 from the umask.
       fs::create_symlink("not-yet.bmp", f / "dangling.bmp");
       return f / "dangling.bmp";
     },
     nullptr, fs::file_type::symlink, 0644},
    {"dangling symlink into a missing folder",
     [](const fs::path& f) {
       // Nothing exists at the end of this link, so modeAfter is 0 and the mode check is left out.
       fs::create_symlink("missing/not-yet.bmp", f / "nowhere.bmp");
       return f / "nowhere.bmp";
     },
     "No such file or directory", fs::file_type::symlink, 0},
    {"symlink loop",
     [](const fs::path& f) {
       fs::create_symlink("loop-b.bmp", f / "loop-a.bmp");
       fs::create_symlink("loop-a.bmp", f / "loop-b.bmp");
       return f / "loop-a.bmp";
     },
     "Too many levels of symbolic links", fs::file_type::symlink, 0},
    {"symlink to a 0440 file",
     [](const fs::path& f) {
       RegularFile(f, "kept.bmp", fs::perms::owner_read | fs::perms::group_read);
       fs::create_symlink("kept.bmp", f / "to-kept.bmp");
       return f / "to-kept.bmp";
     },
     "the file is read-only", fs::file_type::symlink, 0440},
    {"FIFO",
     [](const fs::path& f) {
       // Opening a FIFO for writing normally waits for a reader, so a save that did not refuse it
       // first could hang here.
       mkfifo((f / "pipe.bmp").c_str(), 0644);
       return f / "pipe.bmp";
     },
     "it is a FIFO, not a regular file", fs::file_type::fifo, 0644},
    {"folder",
     [](const fs::path& f) {
       // The expected 0755 is the 0777 of a new folder less the umask 022.
       fs::create_directory(f / "folder.bmp");
       WriteBytes(f / "folder.bmp" / "inside", kOld);
       return f / "folder.bmp";
     },
     "it is a folder, not a file", fs::file_type::directory, 0755},
    {"symlink to a device",
     [](const fs::path& f) {
       // The expected 0666 is the mode of the device itself, because ModeOf follows the link.
       fs::create_symlink("/dev/null", f / "null.bmp");
       return f / "null.bmp";
     },
     "it is a device, not a regular file", fs::file_type::symlink, 0666},
    {"255-byte name",
     [](const fs::path& f) {
       // 251 + 4 = 255 bytes is the longest name that common Linux file systems allow. A staging
       // name made by adding to the target's name would be too long.
       return RegularFile(f, std::string(251, 'n') + ".bmp",
                          fs::perms::owner_read | fs::perms::owner_write);
     },
     nullptr, fs::file_type::regular, 0600},
    {"name with a NUL byte after that of a file",
     [](const fs::path& f) {
       RegularFile(f, "norn.bmp", fs::perms::owner_read | fs::perms::owner_write);
       // The explicit length keeps what follows the NUL, where a plain C string would end. System
       // calls would see just "norn.bmp", so without a check the save would replace that other
       // file. The checks after the save read that file for the same reason.
       return f / std::string("norn.bmp\0.png", 12);
     },
     "a file name cannot hold a NUL byte", fs::file_type::regular, 0600},
    {"another user's link in a shared folder without the sticky bit",
     [](const fs::path& f) {
       const fs::path victim =
           RegularFile(f, "victim.bmp", fs::perms::owner_read | fs::perms::owner_write);
       // The tests run this row as root, whom permission bits do not stop. The refusal thus
       // depends on who owns the link, not on the mode of the victim.
       OthersLink(victim, SharedFolder(f, 0777) / "norn.bmp");
       return f / "shared" / "norn.bmp";
     },
     "Permission denied", fs::file_type::symlink, 0600, true},
    {"another user's link to a folder, in the folder part of the path",
     [](const fs::path& f) {
       fs::create_directory(f / "private");
       RegularFile(f / "private", "norn.bmp", fs::perms::owner_read | fs::perms::owner_write);
       // Here the link is in the middle of the path. Looking at the path without following its
       // last part still passes through the link, so the kind afterwards is a regular file.
       OthersLink(f / "private", SharedFolder(f, 02775) / "mdir");
       return f / "shared" / "mdir" / "norn.bmp";
     },
     "Permission denied", fs::file_type::regular, 0600, true},
};

TEST(WriteFileReplacing, TargetKindsAreReplacedOrRefusedAndKeepTheirMode) {
  // Held over the whole test, because both making the targets and saving them take modes from the
  // umask.
  const UmaskFixed umaskFixed;
  for (const StagingFile staging : kStagings) {
    for (const TargetKind& kind : kTargetKinds) {
      if (kind.othersLink && geteuid() != 0) continue;
      SCOPED_TRACE(std::string(kind.label) + ", " + StagingLabel(staging));
      TempFolder temp;
      const fs::path target = kind.make(temp.path());
      // With an error code, a path that cannot be resolved, such as the link loop, gives false
      // instead of an exception.
      std::error_code noFile;
      // Taken before the save, which might change the answer. Folders, FIFOs and devices give
      // false and are not read below; reading the FIFO would block.
      const bool hadBytes = fs::is_regular_file(target, noFile);

      const WriteResult result = WriteFileReplacing(target, kNew, staging);

      if (kind.refusal == nullptr) {
        EXPECT_TRUE(result.ok) << result.error;
        EXPECT_EQ(ReadBytes(target), kNew);
      } else {
        EXPECT_FALSE(result.ok);
        // The message has to name the path as the caller gave it: for a link, the link and not the
        // file it leads to.
        EXPECT_EQ(result.error, "Cannot write " + target.string() + ": " + kind.refusal);
        if (hadBytes) {
          EXPECT_EQ(ReadBytes(target), kOld);
        }
      }
      // Links are not followed here, so a link that was itself replaced by a file would show as
      // regular.
      EXPECT_EQ(fs::symlink_status(target).type(), kind.kindAfter);
      if (kind.modeAfter != 0) {
        EXPECT_EQ(ModeOf(target), kind.modeAfter) << std::oct << ModeOf(target);
      }
      EXPECT_THAT(StagingFilesUnder(temp.path()), IsEmpty());
    }
  }
}

TEST(WriteFileReplacing, KeepsTheOwnerAndGroupWhereTheWriterMaySetThem) {
  if (geteuid() != 0) GTEST_SKIP() << "only root may give a file to another user";
  TempFolder temp;
  const fs::path file = temp.path() / "theirs.bmp";
  WriteBytes(file, kOld);
  ASSERT_EQ(chown(file.c_str(), 4321, 4322), 0);
  ASSERT_EQ(chmod(file.c_str(), 0640), 0);
  // The second round replaces the file that the first one made, so owner, group and mode have to
  // survive two saves in a row.
  for (const StagingFile staging : kStagings) {
    SCOPED_TRACE(StagingLabel(staging));
    ASSERT_TRUE(WriteFileReplacing(file, kNew, staging).ok);
    struct stat info {};
    ASSERT_EQ(stat(file.c_str(), &info), 0);
    EXPECT_EQ(info.st_uid, 4321u);
    EXPECT_EQ(info.st_gid, 4322u);
    EXPECT_EQ(info.st_mode & 07777, 0640u);
  }
}

TEST(WriteFileReplacing, FollowsALinkInASharedFolderOnlyWhenItsOwnerIsTrusted) {
  if (geteuid() != 0) GTEST_SKIP() << "only root may give a link to another user";
  constexpr uid_t kOther = kOtherUser;
  const struct {
    const char* label;
    mode_t folderMode;
    uid_t folderOwner;
    uid_t linkOwner;
    bool followed;
  } cases[] = {
      {"another user's link in a shared folder", 01777, 0, kOther, false},
      {"the writer's own link in a shared folder", 01777, 0, 0, true},
      {"the folder owner's link in a shared folder", 01777, kOther, kOther, true},
      {"another user's link in a folder without the sticky bit", 0777, 0, kOther, false},
      {"another user's link in a folder its group may write to", 02775, 0, kOther, false},
      {"the folder owner's link in a folder its group may write to", 02775, kOther, kOther, true},
      {"another user's link in a folder only its owner may write to", 0755, 0, kOther, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    TempFolder temp;
    // Root could write to this file directly, so if it stays unchanged, that is because the link
    // was refused.
    const fs::path victim = RegularFile(temp.path(), "victim.bmp", fs::perms::owner_all);
    const fs::path shared = temp.path() / "shared";
    fs::create_directory(shared);
    ASSERT_EQ(chown(shared.c_str(), c.folderOwner, 0), 0);
    ASSERT_EQ(chmod(shared.c_str(), c.folderMode), 0);
    const fs::path link = shared / "norn.bmp";
    fs::create_symlink(victim, link);
    ASSERT_EQ(lchown(link.c_str(), c.linkOwner, 0), 0);

    const WriteResult result = WriteFileReplacing(link, kNew);

    EXPECT_EQ(result.ok, c.followed) << result.error;
    EXPECT_EQ(ReadBytes(victim), c.followed ? kNew : kOld);
    if (!c.followed) {
      EXPECT_EQ(result.error, "Cannot write " + link.string() + ": Permission denied");
    }
    // Followed or refused, the link must still be there: a save replaces what it leads to.
    EXPECT_TRUE(fs::is_symlink(link));
  }
}

TEST(WriteFileReplacing, FolderSwappedForALinkDuringSavesNeverLeadsThere) {
  if (geteuid() != 0) GTEST_SKIP() << "only root may give a link to another user";
  TempFolder temp;
  const fs::path victim = temp.path() / "victim";
  fs::create_directory(victim);
  const fs::path shared = SharedFolder(temp.path(), 0777);
  fs::create_directory(shared / "mdir");
  OthersLink(victim, shared / "swap");
  // The other user swaps the folder and the link, each time at once, while the saves run.
  std::atomic<bool> saving{true};
  std::thread swapper([&] {
    while (saving) {
      // The exchange is a single step, so "mdir" exists at each moment, either as the real folder
      // or as the link to the victim. A save can meet the change between any two of its own steps.
      renameat2(AT_FDCWD, (shared / "mdir").c_str(), AT_FDCWD, (shared / "swap").c_str(),
                RENAME_EXCHANGE);
    }
  });
  int saved = 0;
  for (int run = 0; run < 300; ++run) {
    // Each run uses a name of its own, so a single save that went through the link would leave its
    // trace. A run that meets the link may fail, and only the successes are counted.
    saved +=
        WriteFileReplacing(shared / "mdir" / ("norn-" + std::to_string(run) + ".bmp"), kNew).ok;
  }
  saving = false;
  // Joined before the checks, so that nothing moves while the folder is read, and before the paths
  // the thread refers to go away.
  swapper.join();
  EXPECT_THAT(NamesIn(victim), IsEmpty());
  // At least one save must succeed, or an empty victim folder would prove nothing.
  EXPECT_GT(saved, 0);
}

// Sets the time `entry` last changed (not where it leads) to `seconds` ago.
void MakeOlder(const fs::path& entry, int seconds) {
  // The first entry is the access time, the second the modification time; both get the same value.
  // Call this after the last write to a file, which would make it new again.
  timespec times[2];
  clock_gettime(CLOCK_REALTIME, &times[0]);
  times[0].tv_sec -= seconds;
  times[1] = times[0];
  // Without this flag the call would age the file a link leads to and leave the link itself new.
  utimensat(AT_FDCWD, entry.c_str(), times, AT_SYMLINK_NOFOLLOW);
}

TEST(WriteFileReplacing, RemovesOnlyTheStagingFilesAKilledSaveLeftBehind) {
  TempFolder temp;
  const fs::path folder = temp.path();
  const auto stagingFile = [&](const std::string& name, int age) {
    WriteBytes(folder / name, kOld);
    MakeOlder(folder / name, age);
    return folder / name;
  };
  stagingFile(".limbrig-0badf00d.tmp", 120);  // left by a killed save: removed
  stagingFile(".limbrig-00c0ffee.tmp", 10);   // a save may still be writing it
  const fs::path locked = stagingFile(".limbrig-10c4ed00.tmp", 120);
  // flock ties the lock to this one opening of the file, so even a save in the same process, which
  // opens the file anew, finds it held. A descriptor for reading is enough for an exclusive lock.
  const int writer = open(locked.c_str(), O_RDONLY);  // a save that still holds it
  ASSERT_EQ(flock(writer, LOCK_EX), 0);
  stagingFile(".limbrig-0000000G.tmp", 120);  // not the pattern: upper-case digit
  stagingFile(".limbrig-1234567.tmp", 120);   // seven digits
  stagingFile(".limbrig-12345678.tmp.bak", 120);
  stagingFile("limbrig-12345678.tmp", 120);
  const fs::path elsewhere = RegularFile(temp.path(), "elsewhere.bmp", fs::perms::owner_all);
  // The name and the age fit, but this is a link and the next entry a folder; both have to stay,
  // as does the file the link leads to.
  fs::create_symlink(elsewhere, folder / ".limbrig-11111111.tmp");
  MakeOlder(folder / ".limbrig-11111111.tmp", 120);
  fs::create_directory(folder / ".limbrig-22222222.tmp");
  MakeOlder(folder / ".limbrig-22222222.tmp", 120);
  std::vector<std::string> kept = {".limbrig-00c0ffee.tmp",
                                   ".limbrig-10c4ed00.tmp",
                                   ".limbrig-0000000G.tmp",
                                   ".limbrig-1234567.tmp",
                                   ".limbrig-12345678.tmp.bak",
                                   "limbrig-12345678.tmp",
                                   "elsewhere.bmp",
                                   ".limbrig-11111111.tmp",
                                   ".limbrig-22222222.tmp",
                                   "norn.bmp"};
  // Root could delete another user's file, so its survival shows that the save looks at the owner.
  if (geteuid() == 0) {
    ASSERT_EQ(chown(stagingFile(".limbrig-33333333.tmp", 120).c_str(), kOtherUser, kOtherUser), 0)
        << std::strerror(errno);
    MakeOlder(folder / ".limbrig-33333333.tmp", 120);
    kept.push_back(".limbrig-33333333.tmp");  // another user's
  }

  ASSERT_TRUE(WriteFileReplacing(folder / "norn.bmp", kNew).ok);
  // Closing drops the lock, so it has to come after the save.
  close(writer);

  EXPECT_THAT(NamesIn(folder), ::testing::UnorderedElementsAreArray(kept));
  EXPECT_EQ(ReadBytes(elsewhere), kOld);
}

TEST(WriteFileReplacing, StagingFileOfASaveKilledOutrightIsRemovedByALaterSave) {
  TempFolder temp;
  const fs::path file = temp.path() / "norn.bmp";
  WriteBytes(file, kOld);
  std::vector<fs::path> left;
  // A fixed seed gives the same delays in each test run, though the moment of the save they hit
  // still varies.
  std::minstd_rand delays(11);
  // A kill -9 leaves the staging file when it comes between its making and the rename.
  for (int run = 0; run < 200 && left.empty(); ++run) {
    const pid_t child = fork();
    if (child == 0) {
      // 4 MiB make the writing take up a good part of each save, so a kill is likely to come in
      // the middle. The child never leaves the loop below and so never runs the rest of the test.
      const Bytes large(std::size_t{4} << 20, 0x42);
      while (true) WriteFileReplacing(file, large, StagingFile::kNamed);
    }
    // Between 2000 and 6999 microseconds.
    std::this_thread::sleep_for(std::chrono::microseconds(2000 + delays() % 5000));
    kill(child, SIGKILL);
    // The child has to be gone before the folder is read, or a staging file of a save still
    // running would count as left behind.
    waitpid(child, nullptr, 0);
    for (const auto& entry : fs::directory_iterator(temp.path())) {
      if (entry.path() != file) left.push_back(entry.path());
    }
  }
  ASSERT_FALSE(left.empty()) << "no kill came in the middle of a save";
  // Ages the files instead of waiting. The test above shows that a staging file only 10 seconds
  // old is kept.
  for (const fs::path& staging : left) MakeOlder(staging, 61);

  ASSERT_TRUE(WriteFileReplacing(file, kNew).ok);

  EXPECT_THAT(NamesIn(temp.path()), ElementsAre("norn.bmp"));
  EXPECT_EQ(ReadBytes(file), kNew);
}

TEST(WriteFileReplacing, ModeThatCannotBeKeptIsAWarningThatNamesIt) {
  const UmaskFixed umaskFixed;
  TempFolder temp;
  const auto shared = [&](int i) { return temp.path() / ("shared-" + std::to_string(i) + ".bmp"); };
  const auto own = [&](int i) { return temp.path() / ("private-" + std::to_string(i) + ".bmp"); };
  // Each staging kind gets files of its own, because after the first round the replaced 0644 file
  // has mode 0600 and would give no warning again.
  for (const int i : {0, 1}) {
    RegularFile(temp.path(), shared(i).filename(),
                fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
                    fs::perms::others_read);
    RegularFile(temp.path(), own(i).filename(), fs::perms::owner_read | fs::perms::owner_write);
  }
  // Only the child loses the ability to change modes. It hands back its findings as text, which
  // the parent compares.
  const auto run = testsupport::RunInChild([&] {
    if (!testsupport::MakeModeChangesFail()) return std::string("no filter");
    std::string seen;
    for (const int i : {0, 1}) {
      for (const fs::path& target : {shared(i), own(i), temp.path() / "new.bmp"}) {
        const WriteResult result = WriteFileReplacing(target, kNew, kStagings[i]);
        seen += (result.ok ? "ok" : result.error) + " | " +
                (result.warning ? result.warning->title + ": " + result.warning->text : "-") + "\n";
      }
      // The second round has to meet a missing file here as well.
      fs::remove(temp.path() / "new.bmp");
    }
    return seen;
  });
  ASSERT_TRUE(run.has_value());
  if (run->output == "no filter") GTEST_SKIP() << "the system cannot make chmod fail";
  std::string expected;
  for (const int i : {0, 1}) {
    // Three lines for each round. Only the 0644 file loses something: the 0600 file already has
    // the mode the new one gets, and the new file has no earlier mode to keep.
    expected += "ok | Saved with a warning: " + shared(i).string() +
                " was saved, but the mode 0644 of the file it replaced could not be kept: "
                "Operation not permitted. The new file has mode 0600.\nok | -\nok | -\n";
    EXPECT_EQ(ReadBytes(shared(i)), kNew);
    // When the mode cannot be kept, the result is the narrower 0600 and not a wider one.
    EXPECT_EQ(ModeOf(shared(i)), 0600u);
    EXPECT_EQ(ModeOf(own(i)), 0600u);
  }
  EXPECT_EQ(run->output, expected);
}

TEST(WriteFileReplacing, ReplacingAFileWithTwoNamesGivesItsNameAFileOfItsOwn) {
  TempFolder temp;
  WriteBytes(temp.path() / "norn.bmp", kOld);
  // Both names lead to one file, so writing into it in place would change the other name's content
  // too.
  fs::create_hard_link(temp.path() / "norn.bmp", temp.path() / "other-name.bmp");
  ASSERT_TRUE(WriteFileReplacing(temp.path() / "norn.bmp", kNew).ok);
  EXPECT_EQ(ReadBytes(temp.path() / "norn.bmp"), kNew);
  EXPECT_EQ(ReadBytes(temp.path() / "other-name.bmp"), kOld);
}

TEST(WriteFileReplacing, MessageQuotesALongPathShortened) {
  TempFolder temp;
  // Each part is below the usual limit of 255 bytes for a name, so the save fails because of the
  // missing folder and not because of a name that is too long.
  const fs::path target = temp.path() / std::string(240, 'd') / std::string(240, 'f');
  const WriteResult result = WriteFileReplacing(target, kNew);
  EXPECT_FALSE(result.ok);
  EXPECT_THAT(result.error, HasSubstr(temp.path().string().substr(0, 20)));
  // The ellipsis stands directly before the "f" characters, so exactly the last 99 of the 240 are
  // quoted.
  EXPECT_THAT(result.error, HasSubstr("\u2026" + std::string(99, 'f') + ": No such file"));
  EXPECT_LT(result.error.size(), 260u);
}

// Runs `work` in a child process and returns its wait status.
int StatusOfChild(const std::function<int()>& work) {
  const pid_t child = fork();
  // _exit skips the exit handlers and the output buffers copied from the parent, which would
  // otherwise run or be written twice. The result of `work` becomes the exit code, so it has to be
  // from 0 to 255.
  if (child == 0) _exit(work());
  int status = 0;
  waitpid(child, &status, 0);
  return status;
}

TEST(WriteFileReplacing, FileSizeLimitIsAnOrdinaryErrorOnceSignalsArePrepared) {
  for (const StagingFile staging : kStagings) {
    SCOPED_TRACE(StagingLabel(staging));
    TempFolder temp;
    const fs::path file = temp.path() / "norn.bmp";
    WriteBytes(file, kOld);
    // The child does not ignore SIGXFSZ itself: without the preparation it would die of it.
    const int status = StatusOfChild([&] {
      PrepareSignalsForSaving();
      // The hard limit goes down as well; nothing has to be put back, since the child ends with
      // it.
      const rlimit limit{100, 100};
      if (setrlimit(RLIMIT_FSIZE, &limit) != 0) return 10;
      const WriteResult result = WriteFileReplacing(file, Bytes(5000, 0x55), staging);
      if (result.ok) return 11;
      return result.error == "Cannot write " + file.string() + ": File too large" ? 0 : 12;
    });
    // Checked first, because the exit code means something only after a normal exit.
    ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_EQ(ReadBytes(file), kOld);
    EXPECT_THAT(NamesIn(temp.path()), ElementsAre("norn.bmp"));
  }
}

// True once process `pid` holds a file in `folder` open (not the folder itself).
bool HoldsFileIn(pid_t pid, const fs::path& folder) {
  std::error_code error;
  // The slash at the end keeps out the folder itself and folders whose names merely begin the same
  // way.
  const std::string prefix = folder.string() + "/";
  // Each entry in this folder is a link to an open file. An unnamed file also appears there with a
  // path in its folder, so both staging kinds are seen. For a process that has ended, the listing
  // fails and the answer is false.
  for (const auto& fd : fs::directory_iterator("/proc/" + std::to_string(pid) + "/fd", error)) {
    const fs::path opened = fs::read_symlink(fd.path(), error);
    // A descriptor can be closed between the listing and the reading of its link; the error then
    // just skips it.
    if (!error && opened.string().starts_with(prefix)) return true;
  }
  return false;
}

TEST(WriteFileReplacing, ProcessEndedBySignalDuringAWriteLeavesNoStagingFile) {
  // 256 MiB, so that the write is usually still going on when the signal arrives.
  constexpr std::size_t kLarge = std::size_t{256} << 20;
  for (const int signal : {SIGINT, SIGTERM, SIGHUP}) {
    for (const StagingFile staging : kStagings) {
      SCOPED_TRACE(std::string(strsignal(signal)) + ", " + StagingLabel(staging));
      TempFolder temp;
      const fs::path file = temp.path() / "norn.bmp";
      WriteBytes(file, kOld);
      bool endedMidWrite = false;
      // A child that finishes before the signal arrives proves nothing; it is tried again.
      for (int attempt = 0; attempt < 5 && !endedMidWrite; ++attempt) {
        const pid_t child = fork();
        if (child == 0) {
          PrepareSignalsForSaving();
          const Bytes large(kLarge, 0x42);
          _exit(WriteFileReplacing(file, large, staging).ok ? 0 : 1);
        }
        // Waits until the child has a file open in the folder. A return value other than 0 from
        // waitpid means that the child has already ended, which stops the wait too.
        while (!HoldsFileIn(child, temp.path()) && waitpid(child, nullptr, WNOHANG) == 0) {
          std::this_thread::yield();
        }
        kill(child, signal);
        // Stays 0 when the loop above has already collected the child. That reads as a normal
        // exit, so the attempt is repeated.
        int status = 0;
        waitpid(child, &status, 0);
        // The child has to die of the very signal it was sent: a save that cleans up and then
        // exits normally would not count.
        endedMidWrite = WIFSIGNALED(status) && WTERMSIG(status) == signal;
        // A child that finished has replaced the file, so the next attempt needs the old bytes
        // back.
        if (!endedMidWrite) WriteBytes(file, kOld);
      }
      EXPECT_TRUE(endedMidWrite);
      EXPECT_THAT(NamesIn(temp.path()), ElementsAre("norn.bmp"));
      // The signal may also come just after the replacement, so both complete sizes are right: 4
      // bytes or 268435456. Anything between would be a half-written file.
      const auto size = fs::file_size(file);
      EXPECT_TRUE(size == kOld.size() || size == kLarge) << size;
    }
  }
}

TEST(WriteFileReplacing, SignalTakenByAnotherThreadDuringSavesLeavesNoStagingFile) {
  // A window has threads besides the one that saves, and the system hands a signal for the
  // process to any thread that does not hold it back, at any moment of a save.
  std::minstd_rand delays(7);
  for (const StagingFile staging : kStagings) {
    SCOPED_TRACE(StagingLabel(staging));
    TempFolder temp;
    const fs::path file = temp.path() / "norn.bmp";
    // Delays from 500 to 3499 microseconds spread the signals over many moments of a save.
    for (int run = 0; run < 100; ++run) {
      const pid_t child = fork();
      if (child == 0) {
        PrepareSignalsForSaving();
        // Started after the preparation, because a new thread takes over the signal mask of the
        // thread that makes it. pause returns once a handler has run, hence the loop.
        std::thread idle([] {
          while (true) pause();
        });
        while (true) WriteFileReplacing(file, kNew, staging);
      }
      std::this_thread::sleep_for(std::chrono::microseconds(500 + delays() % 3000));
      kill(child, SIGTERM);
      // The child saves without end, so this returns only when SIGTERM really ends it.
      waitpid(child, nullptr, 0);
    }
    // Checked once after all the runs. They take far less time than a staging file needs to count
    // as old, so a later save would not hide a leftover. The target did not exist at first, so its
    // name also shows that at least one save was completed.
    EXPECT_THAT(NamesIn(temp.path()), ElementsAre("norn.bmp"));
  }
}

}  // namespace
}  // namespace limbrig::exporter
