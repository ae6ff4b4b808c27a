#include "app/background_create.h"

#include <condition_variable>
#include <mutex>
#include <system_error>
#include <thread>
#include <utility>

namespace limbrig::app {

// What the window and the Create's thread share. The thread writes the outcome, then marks it
// done under the lock; the window reads the outcome only after it has seen it done.
struct BackgroundCreate::Shared {
  create::CreateProgress progress;
  create::CreateRequest request;
  Outcome outcome;
  mutable std::mutex lock;
  mutable std::condition_variable ended;
  bool done = false;
};

BackgroundCreate::BackgroundCreate(const figure::PartSettings& settings,
                                   std::unique_ptr<gamefolder::GameFiles> files,
                                   create::CreateRequest request,
                                   std::function<void(const create::CreateStep&)> onStep)
    : m_shared(std::make_shared<Shared>()) {
  m_shared->progress.onStep = std::move(onStep);
  m_shared->request = std::move(request);
  m_shared->outcome.model = figure::FreshFigureWithSettingsOf(settings);
  m_shared->outcome.files = std::move(files);
  const auto run = [shared = m_shared] {
    Outcome& outcome = shared->outcome;
    outcome.result =
        create::RunCreate(outcome.model, *outcome.files, shared->request, &shared->progress);
    const std::lock_guard<std::mutex> hold(shared->lock);
    shared->done = true;
    shared->ended.notify_all();
  };
  try {
    std::thread(run).detach();
  } catch (const std::system_error&) {
    // No thread to be had (the system's limit on threads): the Create runs here, as it would
    // if it had no background to go to.
    run();
  }
}

BackgroundCreate::~BackgroundCreate() { Cancel(); }

bool BackgroundCreate::WaitFor(std::chrono::milliseconds timeout) const {
  std::unique_lock<std::mutex> hold(m_shared->lock);
  return m_shared->ended.wait_for(hold, timeout, [&] { return m_shared->done; });
}

create::CreateStep BackgroundCreate::Now() const { return m_shared->progress.Now(); }

void BackgroundCreate::Cancel() { m_shared->progress.Cancel(); }

BackgroundCreate::Outcome BackgroundCreate::Take() {
  const std::lock_guard<std::mutex> hold(m_shared->lock);
  return std::move(m_shared->outcome);
}

}  // namespace limbrig::app
