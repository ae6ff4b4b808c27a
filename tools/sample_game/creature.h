#pragma once

#include <cstdint>

#include "tools/sample_game/raster.h"

namespace limbrig::samplegame {

inline constexpr int kNorn = 0;
inline constexpr int kGrendel = 1;

// Who is drawn: species (0 Norn, 1 Grendel), sex, age (0 Baby to 3 Adult) and breed (0 to 2).
struct Look {
  int species = kNorn;
  bool female = false;
  int age = 3;
  int breed = 0;
};

// The palette indices of one breed: four tones of fur from the darkest, the lighter belly and
// muzzle, and the colours of hair or spikes, nose and eyes.
struct Colours {
  std::uint8_t deep = 0;
  std::uint8_t shade = 0;
  std::uint8_t fur = 0;
  std::uint8_t light = 0;
  std::uint8_t belly = 0;
  std::uint8_t bellyShade = 0;
  std::uint8_t hair = 0;
  std::uint8_t nose = 0;
  std::uint8_t iris = 0;
};

// The outline every part wears; no other pixel uses this index, so trimming it removes the
// outline and nothing else.
inline constexpr std::uint8_t kOutlineColour = 12;
// Pupils, mouths and closed eyelids.
inline constexpr std::uint8_t kInk = 11;
inline constexpr std::uint8_t kEyeWhite = 241;
inline constexpr std::uint8_t kTeeth = 242;
inline constexpr std::uint8_t kBow = 141;
inline constexpr std::uint8_t kBowKnot = 126;

Colours ColoursOf(const Look& look);

// Growth: the body and limbs grow more with age than the head does.
double BodyScale(int age);
double HeadScale(int age);

// Which way a pose looks: 0 to 3 face right at four angles, 4 to 7 the same angles facing left,
// 8 towards the viewer, 9 away.
enum class View { kSide, kFront, kBack };
struct PoseView {
  View view = View::kFront;
  bool facingLeft = false;
  int angle = 0;  // 0 to 3 in the side views
};
PoseView ViewOfPose(int pose);

// The frame of one part in one pose (head 0 to 25, others 0 to 9) with its attachment points in
// the order of its attachment line: the body's head, hips and shoulders; the head's neck and
// mouth; a limb's own joint and where the next part (or the tip) is.
Frame DrawHead(const Look& look, int pose);
Frame DrawBody(const Look& look, int pose);
Frame DrawLimb(const Look& look, int part, int pose);
Frame DrawPart(const Look& look, int part, int pose);

}  // namespace limbrig::samplegame
