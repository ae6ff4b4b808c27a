#include "export/staging_cleanup.h"

#ifndef _WIN32
#include <fcntl.h>
#include <signal.h>
#include <unistd.h>
#endif

#include <atomic>
#include <cerrno>
#include <cstring>

namespace limbrig::exporter {
namespace {

constexpr int kSlotCount = 16;
constexpr std::size_t kNameCapacity = 32;

static_assert(std::atomic<int>::is_always_lock_free);
static_assert(std::atomic<bool>::is_always_lock_free);

enum SlotState : int { kFree, kFilling, kArmed };

// A signal handler may read a slot at any moment, so a slot is claimed and armed through an
// atomic state (lock-free, hence safe in a handler) and its fields change only while not armed.
struct Slot {
  std::atomic<int> state{kFree};
  int folder = -1;
  char name[kNameCapacity] = {};
};

Slot g_slots[kSlotCount];

// Set by a handler before it removes the covered files. Another thread may still be making a
// staging file at that moment; it sees this and removes its file itself.
std::atomic<bool> g_ending{false};

#ifndef _WIN32
extern "C" void RemoveStagingFilesAndEnd(int signal) {
  const int savedErrno = errno;
  g_ending.store(true);
  for (Slot& slot : g_slots) {
    if (slot.state.load() == kArmed) unlinkat(slot.folder, slot.name, 0);
  }
  errno = savedErrno;
  // The handler was reset to the default action on entry; the signal raised again ends the
  // process as soon as this handler returns.
  raise(signal);
}

void InstallIfDefault(int signal) {
  struct sigaction current {};
  if (sigaction(signal, nullptr, &current) != 0) return;
  if ((current.sa_flags & SA_SIGINFO) != 0 || current.sa_handler != SIG_DFL) return;
  struct sigaction handler {};
  handler.sa_handler = RemoveStagingFilesAndEnd;
  sigemptyset(&handler.sa_mask);
  handler.sa_flags = static_cast<int>(SA_RESETHAND);
  sigaction(signal, &handler, nullptr);
}
#endif

}  // namespace

StagingCleanup::StagingCleanup(int folder, const char* name) {
  if (std::strlen(name) >= kNameCapacity) return;
  for (int i = 0; i < kSlotCount; ++i) {
    int expected = kFree;
    if (!g_slots[i].state.compare_exchange_strong(expected, kFilling)) continue;
    g_slots[i].folder = folder;
    std::strcpy(g_slots[i].name, name);
    g_slots[i].state.store(kArmed);
    m_slot = i;
    return;
  }
}

StagingCleanup::~StagingCleanup() {
  if (m_slot >= 0) g_slots[m_slot].state.store(kFree);
}

bool ProcessEndingBySignal() { return g_ending.load(); }

void InstallStagingCleanup() {
#ifndef _WIN32
  signal(SIGXFSZ, SIG_IGN);
  InstallIfDefault(SIGINT);
  InstallIfDefault(SIGTERM);
  InstallIfDefault(SIGHUP);
#endif
}

}  // namespace limbrig::exporter
