#pragma once

#include <atomic>
#include <cstdint>
#include <functional>

#include "figure/model.h"

namespace limbrig::create {

// The stages of a Create, in the order it goes through them.
enum class CreateStage : std::uint8_t {
  kStarting,   // the game folder, and a creature's genome or export
  kPlacing,    // a part: its attachment line and its frame's size
  kReading,    // a shown part's pixels
  kComposing,  // the parts drawn onto the canvas
};

// Where a Create is: its stage, the part it works on (0 for none) and how many steps came
// before, out of CreateProgress::kSteps. Parts the load does not reach have no steps, so a
// Create may end before its last step. In a sheet or an animation, which runs one Create per
// cell, also the cell (from 0) out of `cells`; `cells` is 0 for a single Create.
struct CreateStep {
  CreateStage stage = CreateStage::kStarting;
  int part = 0;
  int number = 0;
  int cell = 0;
  int cells = 0;
};

// What a Create that runs on another thread shares with the thread that waits for it: how far
// it has come, and whether it is to stop. The Create asks at every step; once told to stop, it
// reads no further file and reports itself cancelled, its model half loaded.
class CreateProgress {
 public:
  // Starting, a placing and a reading step for every part, composing.
  static constexpr int kSteps = 2 + 2 * figure::kPartCount;

  // Any thread may ask the Create to stop.
  void Cancel() noexcept { m_cancelled.store(true, std::memory_order_relaxed); }
  bool Cancelled() const noexcept { return m_cancelled.load(std::memory_order_relaxed); }

  // The step the Create is at now, for any thread to show.
  CreateStep Now() const noexcept;

  // Called by the Create on its own thread as it begins a step: records the step, runs the
  // observer, and says whether to go on.
  bool Reach(CreateStage stage, int part = 0);

  // Called before the Create of cell `cell` of `cells` (up to 65,535), whose steps count
  // from the start again.
  void BeginCell(int cell, int cells);

  // Runs on the Create's thread at the start of every step, before it asks whether to stop. Set
  // it before the Create starts.
  std::function<void(const CreateStep&)> onStep;

 private:
  // Stage, part and number a byte each, cell and cells 16 bits each.
  std::atomic<std::uint64_t> m_now{0};
  std::atomic<bool> m_cancelled{false};
  int m_placed = 0;  // parts placed so far; only the Create's thread touches these
  int m_read = 0;
  int m_cell = 0;
  int m_cells = 0;
};

// Reach on a progress that may be absent: without one a Create always goes on.
inline bool Reach(CreateProgress* progress, CreateStage stage, int part = 0) {
  return progress == nullptr || progress->Reach(stage, part);
}

}  // namespace limbrig::create
