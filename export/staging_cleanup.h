#pragma once

namespace limbrig::exporter {

// While it lives, the staging file `name` in the open folder `folder` is removed by the
// handlers of SIGINT, SIGTERM and SIGHUP that InstallStagingCleanup sets up, so that a process
// ended in the middle of a save leaves nothing behind. Names longer than 31 bytes, or more
// staging files at once than the handlers keep, are not covered.
class StagingCleanup {
 public:
  StagingCleanup(int folder, const char* name);
  ~StagingCleanup();
  StagingCleanup(const StagingCleanup&) = delete;
  StagingCleanup& operator=(const StagingCleanup&) = delete;

 private:
  int m_slot = -1;
};

// True once one of those handlers has begun to end the process. A thread that makes a staging
// file while another thread runs the handler may make it just after the handler looked, so it
// asks this once the file is there and removes the file itself.
bool ProcessEndingBySignal();

// Ignores SIGXFSZ and gives SIGINT, SIGTERM and SIGHUP, where they still have their default
// action, a handler that removes the covered staging files and then ends the process by the
// same signal.
void InstallStagingCleanup();

}  // namespace limbrig::exporter
