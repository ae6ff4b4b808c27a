#pragma once

// Work run in a child process of the test, where what it costs and the user it runs as can be
// measured and chosen without touching the test process itself. POSIX only.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace limbrig::testsupport {

enum class ChildUser {
  kSame,
  // Root reads every file whatever its permission bits, so a child of root becomes the user
  // "nobody" first; a child of any other user stays who it is.
  kWherePermissionsHold,
};

struct ChildRun {
  std::string output;  // what the work returned
  // How far the child's peak resident memory rose while the work ran (ru_maxrss).
  std::uint64_t peakGrowthBytes = 0;
};

// Runs `work` in a child process and returns what it returned; nothing if the child could not
// be made, could not become the user asked for, or did not finish normally.
std::optional<ChildRun> RunInChild(const std::function<std::string()>& work,
                                   ChildUser user = ChildUser::kSame);

}  // namespace limbrig::testsupport
