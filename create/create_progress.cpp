/*
 * Tracks a Create's progress for other threads by packing the current step into one atomic word.
 * Reach numbers and publishes each step, while BeginCell restarts the counts for the next cell; a
 * cancel request survives BeginCell, so it also stops the cells that follow.
 */
#include "create/create_progress.h"

#include <algorithm>

namespace limbrig::create {

namespace {

std::uint64_t Packed(const CreateStep& step) {
  // One word keeps the fields of a step consistent for a reader. Stage 2, part 3, number 15 pack
  // to 0x2030F.
  return std::uint64_t(step.cells & 0xFFFF) << 40 | std::uint64_t(step.cell & 0xFFFF) << 24 |
         std::uint64_t(step.stage) << 16 | std::uint64_t(step.part & 0xFF) << 8 |
         std::uint64_t(step.number & 0xFF);
}

CreateStep Unpacked(std::uint64_t packed) {
  return {static_cast<CreateStage>(packed >> 16 & 0xFF), static_cast<int>(packed >> 8 & 0xFF),
          static_cast<int>(packed & 0xFF), static_cast<int>(packed >> 24 & 0xFFFF),
          static_cast<int>(packed >> 40 & 0xFFFF)};
}

}  // namespace

CreateStep CreateProgress::Now() const noexcept {
  return Unpacked(m_now.load(std::memory_order_relaxed));
}

bool CreateProgress::Reach(CreateStage stage, int part) {
  int number = 0;
  switch (stage) {
    case CreateStage::kStarting:
      number = 0;
      break;
    case CreateStage::kPlacing:
      number = 1 + m_placed++;
      break;
    case CreateStage::kReading:
      number = 1 + figure::kPartCount + m_read++;
      break;
    case CreateStage::kComposing:
      number = kSteps - 1;
      break;
  }
  // A load that reaches a part twice (it never should) stays within its stage's steps.
  const CreateStep step{stage, part, std::min(number, kSteps - 1), m_cell, m_cells};
  m_now.store(Packed(step), std::memory_order_relaxed);
  // The observer runs before the cancel test, so a Cancel it makes takes effect at this same step.
  if (onStep) onStep(step);
  return !Cancelled();
}

void CreateProgress::BeginCell(int cell, int cells) {
  m_cells = std::clamp(cells, 0, 0xFFFF);
  // The upper bound is the count just clamped, so m_cells must be set first.
  m_cell = std::clamp(cell, 0, m_cells);
  m_placed = 0;
  m_read = 0;
  m_now.store(Packed({CreateStage::kStarting, 0, 0, m_cell, m_cells}), std::memory_order_relaxed);
}

}  // namespace limbrig::create
