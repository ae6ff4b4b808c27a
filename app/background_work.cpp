#include "app/background_work.h"

#include <condition_variable>
#include <mutex>
#include <system_error>
#include <thread>
#include <utility>

namespace limbrig::app {

// What the window and the work's thread share. The thread runs the work, then marks it done
// under the lock; the window reads what the work made only after it has seen it done.
struct BackgroundWork::Shared {
  create::CreateProgress progress;
  Work work;
  mutable std::mutex lock;
  mutable std::condition_variable ended;
  bool done = false;
};

BackgroundWork::BackgroundWork(Work work, std::function<void(const create::CreateStep&)> onStep)
    : m_shared(std::make_shared<Shared>()) {
  m_shared->progress.onStep = std::move(onStep);
  m_shared->work = std::move(work);
  const auto run = [shared = m_shared] {
    shared->work(shared->progress);
    // The work's captures (the figure, the folders' view) go with the thread, not with the
    // window that may be long gone.
    shared->work = nullptr;
    const std::lock_guard<std::mutex> hold(shared->lock);
    shared->done = true;
    shared->ended.notify_all();
  };
  try {
    std::thread(run).detach();
  } catch (const std::system_error&) {
    // No thread to be had (the system's limit on threads): the work runs here, as it would if
    // it had no background to go to.
    run();
  }
}

BackgroundWork::~BackgroundWork() { Cancel(); }

bool BackgroundWork::WaitFor(std::chrono::milliseconds timeout) const {
  std::unique_lock<std::mutex> hold(m_shared->lock);
  return m_shared->ended.wait_for(hold, timeout, [&] { return m_shared->done; });
}

create::CreateStep BackgroundWork::Now() const { return m_shared->progress.Now(); }

void BackgroundWork::Cancel() { m_shared->progress.Cancel(); }

}  // namespace limbrig::app
