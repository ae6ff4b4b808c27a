#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "figure/model.h"

namespace limbrig::figure {

// Reads the text of a part-editing box (pose, adjustments, trim colour) as the number it stores.
// Blanks, tabs and line feeds anywhere are ignored. "&H" or "&O" (either case) read the
// hexadecimal or octal digits that follow; otherwise the longest leading decimal number counts:
// a sign, digits with at most one point, and an exponent with E or D. A text with no number
// reads 0. The value is rounded to the nearest whole number, halves to the even one, and a
// result outside -32768 to 32767 gives nothing: the table keeps its entry.
std::optional<std::int16_t> ReadTypedNumber(std::string_view text);

// The parts a sub-limb command changes for `part`: the parts below it in its chain (the left hip
// gives the left leg and left foot). Empty for the head, the body, the feet and the arms.
std::vector<int> SubLimbsOf(int part);

// How a menu command ends. A command that stopped changed nothing and starts nothing; the
// others are followed by the automatic update and, for most of them, by a refill of the
// part-editing controls.
enum class CommandEnd {
  kStopped,
  kUpdate,
  kUpdateAndShowValues,
};

// The menu commands. `selectedPart` is the part chosen in the part list, 0 when none is.

// "Set all parts to this pose": every other part takes the selected part's pose. A head pose is
// first turned into a limb pose: the eye state is dropped and head-only positions count as 8.
CommandEnd AllPose(FigureModel& model, int selectedPart);

// "Set all sub-limbs to this pose": the parts below the selected limb take its pose; with the
// body selected, every other part does.
CommandEnd SubPose(FigureModel& model, int selectedPart);

// "Open/close eyes": switches the head between the two halves of its poses.
CommandEnd EyesPose(FigureModel& model);

// "Reset to 0,0": clears every part's adjustments.
CommandEnd AdjustReset(FigureModel& model);

// "Make all parts visible".
CommandEnd AllVisible(FigureModel& model);

// "Toggle visible/invisible parts": every shown part is hidden and every hidden one shown.
CommandEnd ToggleVisible(FigureModel& model);

// "Make sub-limbs visible/invisible": the parts below the selected limb take its visibility;
// with the body selected, every part becomes visible.
CommandEnd SubVisible(FigureModel& model, int selectedPart);

}  // namespace limbrig::figure
