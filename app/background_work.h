#pragma once

#include <chrono>
#include <functional>
#include <memory>

#include "create/create_progress.h"

namespace limbrig::app {

// A Create or an Export that runs on a thread of its own, so that the window can stop waiting
// for it at any moment. The work owns everything it touches (a fresh figure, a view of the
// game's folders taken along, its own copies of the choices), so that work left behind
// (cancelled, or stuck on a file system that does not answer) finishes on its own and nothing
// of it comes back.
class BackgroundWork {
 public:
  // The work: it reports its steps to the progress it is given and stops when told to. What
  // it makes it leaves where its owner finds it once Done.
  using Work = std::function<void(create::CreateProgress& progress)>;

  // Starts the work. `onStep`, when given, runs on the work's thread at each of its steps.
  explicit BackgroundWork(Work work, std::function<void(const create::CreateStep&)> onStep = {});
  // Tells work still running to stop, and leaves it behind.
  ~BackgroundWork();
  BackgroundWork(const BackgroundWork&) = delete;
  BackgroundWork& operator=(const BackgroundWork&) = delete;

  // True once the work has ended, waiting at most `timeout` for it. Whatever the work wrote
  // before it ended is then safe to read on this thread.
  bool WaitFor(std::chrono::milliseconds timeout) const;
  bool Done() const { return WaitFor(std::chrono::milliseconds(0)); }

  // The step the work is at.
  create::CreateStep Now() const;

  // Tells the work to stop; it ends at its next step.
  void Cancel();

 private:
  struct Shared;
  std::shared_ptr<Shared> m_shared;  // also held by the work's thread until it ends
};

}  // namespace limbrig::app
