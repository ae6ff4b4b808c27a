/*
 * Installs a seccomp filter that answers the listed chmod calls with EPERM and lets other calls
 * through; outside Linux it just returns false.
 */
#include "tests/support/failing_mode_changes.h"

#ifdef __linux__
#include <linux/filter.h>
#include <linux/seccomp.h>
#include <sys/prctl.h>
#include <sys/syscall.h>

#include <cerrno>
#include <cstddef>
#endif

namespace limbrig::testsupport {

#ifdef __linux__

bool MakeModeChangesFail() {
  constexpr unsigned kFail = SECCOMP_RET_ERRNO | (EPERM & SECCOMP_RET_DATA);
  // A matching jump skips 3, 2 or 1 instructions, each time landing on the final return, past the
  // allow. The branch without chmod repeats fchmodat to keep those distances right.
  sock_filter program[] = {
      BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr)),
      BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, __NR_fchmod, 3, 0),
      BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, __NR_fchmodat, 2, 0),
#ifdef __NR_chmod
      BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, __NR_chmod, 1, 0),
#else
      BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, __NR_fchmodat, 1, 0),
#endif
      BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
      BPF_STMT(BPF_RET | BPF_K, kFail),
  };
  const sock_fprog filter{static_cast<unsigned short>(sizeof program / sizeof program[0]), program};
  // Without no_new_privs the kernel refuses a filter from an unprivileged process, so this comes
  // first.
  return prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) == 0 &&
         prctl(PR_SET_SECCOMP, SECCOMP_MODE_FILTER, &filter) == 0;
}

#else

bool MakeModeChangesFail() { return false; }

#endif

}  // namespace limbrig::testsupport
