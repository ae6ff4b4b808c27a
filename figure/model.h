#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace limbrig::figure {

inline constexpr int kPartCount = 12;

// Part numbers, the index of every per-part table.
enum Part : int {
  kHead = 1,
  kBody = 2,
  kLeftHip = 3,
  kLeftLeg = 4,
  kLeftFoot = 5,
  kRightHip = 6,
  kRightLeg = 7,
  kRightFoot = 8,
  kLeftShoulder = 9,
  kLeftArm = 10,
  kRightShoulder = 11,
  kRightArm = 12,
};

// A per-part table, indexed by part number 1 to 12; slot 0 is never used.
template <typename T>
struct PartTable {
  std::array<T, kPartCount + 1> values{};

  T& operator[](int part) { return values[static_cast<std::size_t>(part)]; }
  const T& operator[](int part) const { return values[static_cast<std::size_t>(part)]; }
  bool operator==(const PartTable&) const = default;
};

using Pixels = std::vector<std::uint8_t>;

// The per-part settings, edited by the user and kept across Create commands. A new one holds
// the start-up values: pose 8, visible, no trim colour, no adjustment.
struct PartSettings {
  PartSettings();

  PartTable<std::int16_t> PartPose{};
  PartTable<std::int16_t> PartVisible{};
  PartTable<std::int16_t> PartTrimColor{};
  PartTable<std::int16_t> PartXadj{};
  PartTable<std::int16_t> PartYadj{};

  bool operator==(const PartSettings&) const = default;
};

// The one figure of a run: the user's per-part settings, the part images and positions the
// loaders fill, and the composed canvas. The window or the renderer owns it; every command
// changes it in place. The settings are its base, so that `model.PartPose[part]` reads as one
// table of the model and `model.Settings() = settings` takes all five at once.
struct FigureModel : PartSettings {
  PartSettings& Settings() { return *this; }
  const PartSettings& Settings() const { return *this; }

  // Per-part loaded data. Positions and sizes are 32-bit so large images never overflow.
  PartTable<std::int32_t> PartX{};
  PartTable<std::int32_t> PartY{};
  PartTable<std::int32_t> PartWidth{};
  PartTable<std::int32_t> PartHeight{};
  // PartWidth x PartHeight bytes, rows top-down. A hidden part's string is empty: missing bytes
  // are transparent, so it draws nothing while its size still counts for the canvas.
  PartTable<Pixels> PartPixels{};

  // The canvas: PicWidth is always a multiple of 4; a canvas 0 wide or high shows nothing.
  std::int32_t PicWidth = 0;
  std::int32_t PicHeight = 0;
  Pixels PicData;

  // The body-data folder piece of the last load: "\Bodyda~1" or "\Bodydata".
  std::string BodyDataDir;

  // Puts every per-part setting back to its start-up value.
  void ResetPartSettings() { Settings() = PartSettings(); }

  // Empties every part's position, size and pixels, as in a fresh figure; the settings, the
  // canvas and BodyDataDir stay.
  void ClearLoadedParts();
};

// A fresh figure, nothing loaded and no canvas, with the per-part settings of `settings`.
FigureModel FreshFigureWithSettingsOf(const PartSettings& settings);

// The name of a part as the part list shows it ("Head", "Left foot").
std::string_view PartName(int part);

// The part's file letter, "A" for the head to "L" for the right arm.
char PartLetter(int part);

// The part below `part` in its chain, or 0 at the end of a chain and for the head and body.
int NextPartOf(int part);

// The part that `part` joins: the body for the head, hips and shoulders, the part above it in
// its chain for the others; 0 for the body.
int ParentPartOf(int part);

}  // namespace limbrig::figure
