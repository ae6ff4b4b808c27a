#include "figure/part_editing.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>

namespace limbrig::figure {

namespace {

constexpr std::int64_t kLowest = -32768;
constexpr std::int64_t kHighest = 32767;

bool IsIgnored(char c) { return c == ' ' || c == '\t' || c == '\n'; }

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

std::string WithoutBlanks(std::string_view text) {
  std::string kept;
  kept.reserve(text.size());
  for (char c : text) {
    if (!IsIgnored(c)) kept.push_back(c);
  }
  return kept;
}

int DigitValue(char c, int base) {
  int value = base;
  if (IsDigit(c)) value = c - '0';
  if (c >= 'A' && c <= 'F') value = c - 'A' + 10;
  if (c >= 'a' && c <= 'f') value = c - 'a' + 10;
  return value < base ? value : -1;
}

// The digits after "&H" or "&O", up to the first that does not belong to the base.
std::optional<std::int16_t> ReadBased(std::string_view digits, int base) {
  std::int64_t value = 0;
  for (char c : digits) {
    const int digit = DigitValue(c, base);
    if (digit < 0) break;
    value = value * base + digit;
    if (value > kHighest) return std::nullopt;
  }
  return static_cast<std::int16_t>(value);
}

// A leading decimal number taken apart: its digits without the point, how many of them stand
// before the point, and the exponent (saturated, so no typed exponent overflows).
struct DecimalNumber {
  bool negative = false;
  std::string digits;
  std::size_t digitsBeforePoint = 0;
  std::int64_t exponent = 0;
};

std::size_t TakeDigits(std::string_view text, std::size_t at, std::string& digits) {
  while (at < text.size() && IsDigit(text[at])) digits.push_back(text[at++]);
  return at;
}

std::optional<DecimalNumber> SplitDecimal(std::string_view text) {
  DecimalNumber number;
  std::size_t at = 0;
  if (at < text.size() && (text[at] == '+' || text[at] == '-')) number.negative = text[at++] == '-';
  at = TakeDigits(text, at, number.digits);
  number.digitsBeforePoint = number.digits.size();
  if (at < text.size() && text[at] == '.') at = TakeDigits(text, at + 1, number.digits);
  if (number.digits.empty()) return std::nullopt;

  if (at < text.size() && std::string_view("EeDd").find(text[at]) != std::string_view::npos) {
    std::size_t exponentAt = at + 1;
    bool negativeExponent = false;
    if (exponentAt < text.size() && (text[exponentAt] == '+' || text[exponentAt] == '-')) {
      negativeExponent = text[exponentAt++] == '-';
    }
    std::string exponentDigits;
    TakeDigits(text, exponentAt, exponentDigits);
    for (char c : exponentDigits) {
      number.exponent = std::min<std::int64_t>(number.exponent * 10 + (c - '0'), 1'000'000);
    }
    if (negativeExponent) number.exponent = -number.exponent;
  }
  return number;
}

double RoundHalfToEven(double value) {
  const double below = std::floor(value);
  const double fraction = value - below;
  if (fraction > 0.5) return below + 1;
  if (fraction < 0.5) return below;
  return std::fmod(below, 2.0) == 0.0 ? below : below + 1;
}

std::optional<std::int16_t> ReadDecimal(std::string_view text) {
  const std::optional<DecimalNumber> number = SplitDecimal(text);
  if (!number) return 0;
  const std::size_t firstSignificant = number->digits.find_first_not_of('0');
  if (firstSignificant == std::string::npos) return 0;

  // The value is 0.ddd x 10^scale with a first digit that is not 0. Far outside the range the
  // answer is known without converting, which also keeps the conversion clear of overflow.
  const std::int64_t scale = static_cast<std::int64_t>(number->digitsBeforePoint) -
                             static_cast<std::int64_t>(firstSignificant) + number->exponent;
  if (scale > 5) return std::nullopt;
  if (scale < -1) return 0;

  const std::string normal =
      "0." + number->digits.substr(firstSignificant) + "e" + std::to_string(scale);
  double magnitude = 0;
  std::from_chars(normal.data(), normal.data() + normal.size(), magnitude);
  const double rounded = RoundHalfToEven(number->negative ? -magnitude : magnitude);
  if (rounded < static_cast<double>(kLowest) || rounded > static_cast<double>(kHighest)) {
    return std::nullopt;
  }
  return static_cast<std::int16_t>(rounded);
}

void CopyToSubLimbs(PartTable<std::int16_t>& table, int part) {
  for (int below : SubLimbsOf(part)) table[below] = table[part];
}

bool IsPart(int part) { return part >= 1 && part <= kPartCount; }

}  // namespace

std::optional<std::int16_t> ReadTypedNumber(std::string_view text) {
  const std::string kept = WithoutBlanks(text);
  if (kept.size() >= 2 && kept[0] == '&') {
    const char kind = kept[1];
    if (kind == 'H' || kind == 'h') return ReadBased(std::string_view(kept).substr(2), 16);
    if (kind == 'O' || kind == 'o') return ReadBased(std::string_view(kept).substr(2), 8);
  }
  return ReadDecimal(kept);
}

std::vector<int> SubLimbsOf(int part) {
  std::vector<int> below;
  if (part == kHead || part == kBody) return below;
  for (int next = NextPartOf(part); next != 0; next = NextPartOf(next)) below.push_back(next);
  return below;
}

CommandEnd AllPose(FigureModel& model, int selectedPart) {
  if (!IsPart(selectedPart)) return CommandEnd::kStopped;
  std::int16_t pose = model.PartPose[selectedPart];
  if (selectedPart == kHead) {
    // The second half of the head's poses is the first with the eyes in their other state, and
    // positions 10 to 12 have no limb counterpart.
    if (pose >= 13) pose = static_cast<std::int16_t>(pose - 13);
    if (pose >= 10) pose = 8;
  }
  for (int part = 1; part <= kPartCount; ++part) {
    if (part != selectedPart) model.PartPose[part] = pose;
  }
  return CommandEnd::kUpdateAndShowValues;
}

CommandEnd SubPose(FigureModel& model, int selectedPart) {
  if (selectedPart == kBody) return AllPose(model, selectedPart);
  if (SubLimbsOf(selectedPart).empty()) return CommandEnd::kStopped;
  CopyToSubLimbs(model.PartPose, selectedPart);
  return CommandEnd::kUpdate;
}

CommandEnd EyesPose(FigureModel& model) {
  const int head = model.PartPose[kHead];
  model.PartPose[kHead] = static_cast<std::int16_t>(head < 13 ? head + 13 : head - 13);
  return CommandEnd::kUpdateAndShowValues;
}

CommandEnd AdjustReset(FigureModel& model) {
  for (int part = 1; part <= kPartCount; ++part) {
    model.PartXadj[part] = 0;
    model.PartYadj[part] = 0;
  }
  return CommandEnd::kUpdateAndShowValues;
}

CommandEnd AllVisible(FigureModel& model) {
  for (int part = 1; part <= kPartCount; ++part) model.PartVisible[part] = 1;
  return CommandEnd::kUpdateAndShowValues;
}

CommandEnd ToggleVisible(FigureModel& model) {
  for (int part = 1; part <= kPartCount; ++part) {
    model.PartVisible[part] = static_cast<std::int16_t>(1 - model.PartVisible[part]);
  }
  return CommandEnd::kUpdateAndShowValues;
}

CommandEnd SubVisible(FigureModel& model, int selectedPart) {
  if (selectedPart == kBody) return AllVisible(model);
  if (SubLimbsOf(selectedPart).empty()) return CommandEnd::kStopped;
  CopyToSubLimbs(model.PartVisible, selectedPart);
  return CommandEnd::kUpdate;
}

}  // namespace limbrig::figure
