// The colours and growth of the sample creatures.
#include <array>

#include "tools/sample_game/creature.h"

namespace limbrig::samplegame {
namespace {

// Per breed: deep, shade, fur, light, belly, belly shade, hair or spikes, nose, iris.
constexpr std::array<Colours, 3> kNornBreeds{{
    {117, 173, 179, 191, 233, 231, 116, 219, 99},  // golden
    {54, 113, 124, 174, 217, 160, 53, 215, 82},    // chestnut brown
    {72, 74, 195, 207, 211, 201, 68, 216, 99},     // blue-grey
}};

constexpr std::array<Colours, 3> kGrendelBreeds{{
    {30, 82, 86, 164, 228, 158, 29, 51, 140},     // leaf green
    {27, 52, 84, 158, 187, 161, 49, 28, 182},     // olive
    {47, 145, 149, 216, 239, 234, 48, 144, 163},  // plum
}};

constexpr std::array<double, 4> kBodyScales{0.55, 0.7, 0.85, 1.0};
constexpr std::array<double, 4> kHeadScales{0.7, 0.8, 0.9, 1.0};

}  // namespace

Colours ColoursOf(const Look& look) {
  const auto& breeds = look.species == kGrendel ? kGrendelBreeds : kNornBreeds;
  return breeds.at(static_cast<std::size_t>(look.breed));
}

double BodyScale(int age) { return kBodyScales.at(static_cast<std::size_t>(age)); }
double HeadScale(int age) { return kHeadScales.at(static_cast<std::size_t>(age)); }

PoseView ViewOfPose(int pose) {
  if (pose < 4) return {View::kSide, false, pose};
  if (pose < 8) return {View::kSide, true, pose - 4};
  return {pose == 9 ? View::kBack : View::kFront, false, 0};
}

Frame DrawPart(const Look& look, int part, int pose) {
  if (part == 1) return DrawHead(look, pose);
  if (part == 2) return DrawBody(look, pose);
  return DrawLimb(look, part, pose);
}

}  // namespace limbrig::samplegame
