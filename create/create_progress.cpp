#include "create/create_progress.h"

#include <algorithm>

namespace limbrig::create {

namespace {

std::uint32_t Packed(const CreateStep& step) {
  return static_cast<std::uint32_t>(step.stage) << 16 |
         static_cast<std::uint32_t>(step.part & 0xFF) << 8 |
         static_cast<std::uint32_t>(step.number & 0xFF);
}

CreateStep Unpacked(std::uint32_t packed) {
  return {static_cast<CreateStage>(packed >> 16), static_cast<int>(packed >> 8 & 0xFF),
          static_cast<int>(packed & 0xFF)};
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
  const CreateStep step{stage, part, std::min(number, kSteps - 1)};
  m_now.store(Packed(step), std::memory_order_relaxed);
  if (onStep) onStep(step);
  return !Cancelled();
}

}  // namespace limbrig::create
