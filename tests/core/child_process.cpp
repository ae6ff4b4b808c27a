/*
 * Runs a function in a forked child and brings back its result and memory growth through a pipe.
 * The child sends the growth in decimal, a newline and then the output, and exits with 0; any
 * other ending makes the parent return nothing.
 */
#include "tests/core/child_process.h"

#include <grp.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <exception>

namespace limbrig::testsupport {

namespace {

constexpr uid_t kNobody = 65534;

// This is a high-water mark that never falls, so the difference of two readings cannot be
// negative.
std::uint64_t PeakResidentBytes() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return static_cast<std::uint64_t>(usage.ru_maxrss) * 1024;  // Linux counts in KiB
}

bool WriteAll(int fd, const std::string& text) {
  for (std::size_t done = 0; done < text.size();) {
    const ssize_t wrote = write(fd, text.data() + done, text.size() - done);
    // A write may be interrupted or take only part of the text, so the loop goes on from `done`.
    if (wrote < 0 && errno == EINTR) continue;
    if (wrote <= 0) return false;
    done += static_cast<std::size_t>(wrote);
  }
  return true;
}

[[noreturn]] void RunChild(int out, const std::function<std::string()>& work, ChildUser user) {
  // The user is changed last, since without root the process could no longer change its groups.
  if (user == ChildUser::kWherePermissionsHold && geteuid() == 0 &&
      (setgroups(0, nullptr) != 0 || setgid(kNobody) != 0 || setuid(kNobody) != 0)) {
    _exit(3);
  }
  try {
    const std::uint64_t before = PeakResidentBytes();
    const std::string output = work();
    const std::uint64_t growth = PeakResidentBytes() - before;
    // _exit skips the exit handlers and stream buffers copied from the test process, which would
    // otherwise run or be flushed twice.
    _exit(WriteAll(out, std::to_string(growth) + "\n" + output) ? 0 : 4);
  } catch (const std::exception&) {
    _exit(5);
  }
}

}  // namespace

std::optional<ChildRun> RunInChild(const std::function<std::string()>& work, ChildUser user) {
  int pipeEnds[2];
  if (pipe(pipeEnds) != 0) return std::nullopt;
  const pid_t child = fork();
  if (child < 0) {
    close(pipeEnds[0]);
    close(pipeEnds[1]);
    return std::nullopt;
  }
  if (child == 0) {
    close(pipeEnds[0]);
    RunChild(pipeEnds[1], work, user);
  }
  // The read loop ends only once every write end is closed, this copy included.
  close(pipeEnds[1]);
  std::string text;
  char buffer[4096];
  // Reads to the end before waiting: a child with more output than the pipe holds would block in
  // write while the parent waited for it.
  for (ssize_t got; (got = read(pipeEnds[0], buffer, sizeof buffer)) != 0;) {
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) break;
    text.append(buffer, static_cast<std::size_t>(got));
  }
  close(pipeEnds[0]);
  int status = 0;
  while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return std::nullopt;
  // Only the first newline separates, so the output may hold its own: "4096\na\nb" gives 4096 and
  // "a\nb".
  const std::size_t newline = text.find('\n');
  if (newline == std::string::npos) return std::nullopt;
  return ChildRun{text.substr(newline + 1), std::stoull(text.substr(0, newline))};
}

}  // namespace limbrig::testsupport
