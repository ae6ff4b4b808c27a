#pragma once

#include <chrono>
#include <functional>
#include <memory>

#include "create/create.h"
#include "create/create_progress.h"
#include "figure/model.h"
#include "gamefolder/game_files.h"

namespace limbrig::app {

// A Create that runs on a thread of its own, on a fresh figure with the window's settings and
// with a view of the game's folders that it takes along, so that the window can stop waiting
// for it at any moment: a Create left behind (cancelled, or stuck on a file system that does
// not answer) finishes on its own and nothing of it comes back.
class BackgroundCreate {
 public:
  // What a finished Create hands back.
  struct Outcome {
    figure::FigureModel model;
    create::CreateResult result;
    std::unique_ptr<gamefolder::GameFiles> files;
  };

  // Starts the Create. `onStep`, when given, runs on the Create's thread at each of its steps.
  BackgroundCreate(const figure::PartSettings& settings,
                   std::unique_ptr<gamefolder::GameFiles> files, create::CreateRequest request,
                   std::function<void(const create::CreateStep&)> onStep = {});
  // Tells a Create still running to stop, and leaves it behind.
  ~BackgroundCreate();
  BackgroundCreate(const BackgroundCreate&) = delete;
  BackgroundCreate& operator=(const BackgroundCreate&) = delete;

  // True once the Create has ended, waiting at most `timeout` for it.
  bool WaitFor(std::chrono::milliseconds timeout) const;
  bool Done() const { return WaitFor(std::chrono::milliseconds(0)); }

  // The step the Create is at.
  create::CreateStep Now() const;

  // Tells the Create to stop; it ends at its next step.
  void Cancel();

  // The outcome of a Create that has ended (Done); once.
  Outcome Take();

 private:
  struct Shared;
  std::shared_ptr<Shared> m_shared;  // also held by the Create's thread until it ends
};

}  // namespace limbrig::app
