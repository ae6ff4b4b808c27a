#pragma once

namespace limbrig::testsupport {

// From now on, in this process and the programs it starts, every change of a file's permission
// bits fails with "Operation not permitted", as on some FUSE and CIFS mounts. Cannot be undone,
// so it is for a child process. Returns false where the system cannot filter calls (Linux's
// seccomp only).
bool MakeModeChangesFail();

}  // namespace limbrig::testsupport
