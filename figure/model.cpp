/*
 * Gives figures their starting settings and finds a part's neighbours by arithmetic on part
 * numbers, which works because each limb's parts are numbered consecutively from the top.
 */
#include "figure/model.h"

#include <array>

namespace limbrig::figure {

namespace {

constexpr std::array<std::string_view, kPartCount + 1> kPartNames = {
    "",          "Head",           "Body",      "Left hip",   "Left leg",
    "Left foot", "Right hip",      "Right leg", "Right foot", "Left shoulder",
    "Left arm",  "Right shoulder", "Right arm",
};

bool IsPart(int part) { return part >= 1 && part <= kPartCount; }

}  // namespace

PartSettings::PartSettings() {
  for (int part = 1; part <= kPartCount; ++part) {
    // Pose 8 on the body is neither a side view nor the back view 9, so DrawOrder falls through to
    // its last order.
    PartPose[part] = 8;
    PartVisible[part] = 1;
  }
}

// Poses, visibility and the composed canvas stay as they were.
void FigureModel::ClearLoadedParts() {
  PartX = {};
  PartY = {};
  PartWidth = {};
  PartHeight = {};
  PartPixels = {};
}

FigureModel FreshFigureWithSettingsOf(const PartSettings& settings) {
  FigureModel model;
  model.Settings() = settings;
  return model;
}

std::string_view PartName(int part) {
  return IsPart(part) ? kPartNames[static_cast<std::size_t>(part)] : std::string_view{};
}

char PartLetter(int part) { return static_cast<char>(64 + part); }

int NextPartOf(int part) {
  // The hips, legs and shoulders carry the next part of their chain; the chains end at the
  // feet and the arms.
  const bool hasNext = part >= 3 && part <= 11 && part != 5 && part != 8 && part != 10;
  return hasNext ? part + 1 : 0;
}

int ParentPartOf(int part) {
  if (part < 1 || part > kPartCount || part == kBody) return 0;
  // Part 5 follows 4, so its parent is 4; nothing leads from 5 to 6, so 6 hangs on the body.
  return NextPartOf(part - 1) == part ? part - 1 : kBody;
}

}  // namespace limbrig::figure
