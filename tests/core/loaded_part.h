#pragma once

// What a loader writes for one part, to compare parts before and after a load.

#include <cstdint>
#include <ostream>

#include "figure/model.h"

namespace limbrig::testsupport {

struct LoadedPart {
  std::int32_t x = 0;
  std::int32_t y = 0;
  std::int32_t width = 0;
  std::int32_t height = 0;
  figure::Pixels pixels;
  bool operator==(const LoadedPart&) const = default;
};

inline LoadedPart LoadedOf(const figure::FigureModel& model, int part) {
  return {model.PartX[part], model.PartY[part], model.PartWidth[part], model.PartHeight[part],
          model.PartPixels[part]};
}

inline std::ostream& operator<<(std::ostream& out, const LoadedPart& part) {
  out << "at (" << part.x << ", " << part.y << ") size " << part.width << " x " << part.height
      << " pixels";
  for (std::size_t i = 0; i < part.pixels.size() && i < 8; ++i) out << ' ' << int{part.pixels[i]};
  if (part.pixels.size() > 8) out << " ...";
  return out;
}

// Gives every part loaded data that no loader writes, so that a test sees which parts a load
// reached.
inline void FillWithMarkers(figure::FigureModel& model) {
  for (int part = 1; part <= figure::kPartCount; ++part) {
    model.PartX[part] = 1000 + part;
    model.PartY[part] = 2000 + part;
    model.PartWidth[part] = 1;
    model.PartHeight[part] = 1;
    model.PartPixels[part] = {static_cast<std::uint8_t>(200 + part)};
  }
}

}  // namespace limbrig::testsupport
