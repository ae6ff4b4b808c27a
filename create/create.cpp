/*
 * Turns a Create request into a composed picture and a result to show. RunCreate checks the poses
 * and the breed or moniker text, and the prepared text then decides which of three loads fills the
 * model before ComposeFigure draws it. The model stays unchanged until both checks pass; the
 * body's adjustment is then folded and the old picture and part tables are emptied before the
 * load. A message left by the load does not prevent composing, so a result can carry both a
 * message and a picture.
 */
#include "create/create.h"

#include <algorithm>
#include <array>
#include <limits>

#include "create/file_names.h"
#include "create/loader.h"
#include "figure/compose.h"
#include "figure/kinds.h"

namespace limbrig::create {

using base::Message;
using base::MessageKind;
using figure::FigureModel;

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

bool IsLetterOrDigit(char c) {
  return IsDigit(c) || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

// Typed text arrives as UTF-8; its length counts the characters, not the bytes that hold them.
std::size_t CharacterCount(std::string_view text) {
  return static_cast<std::size_t>(std::count_if(text.begin(), text.end(), [](char c) {
    // Continuation bytes in UTF-8 have 10 as their top two bits; skipping them counts each
    // character once, at its first byte.
    return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  }));
}

base::Message Stop(std::string text, std::string title) {
  return {std::move(text), std::move(title), base::MessageKind::kStop};
}

std::int16_t SaturatedDifference(std::int16_t value, std::int16_t minus) {
  // The subtraction is done in int, where two 16-bit values cannot overflow: 32767 minus -1 gives
  // 32768, which the clamp brings to 32767 instead of letting it wrap to a negative number.
  const int difference = int{value} - int{minus};
  return static_cast<std::int16_t>(std::clamp(difference,
                                              int{std::numeric_limits<std::int16_t>::min()},
                                              int{std::numeric_limits<std::int16_t>::max()}));
}

}  // namespace

std::optional<base::Message> CheckPoses(const figure::FigureModel& model) {
  // The head is tested apart because its poses run from 0 to 25; AttachLineIndex later folds 13 to
  // 25 back onto the lower lines.
  const int headPose = model.PartPose[figure::kHead];
  if (headPose < 0 || headPose > 25) {
    return Stop("Head pose number is invalid.", "Pose Invalid");
  }
  for (int part = 2; part <= figure::kPartCount; ++part) {
    const int pose = model.PartPose[part];
    if (pose < 0 || pose > 9) {
      return Stop(std::string(figure::PartName(part)) + " pose number is invalid.", "Pose Invalid");
    }
  }
  return std::nullopt;
}

bool NamesExportedCreature(std::string_view text) {
  constexpr std::string_view kExtension = ".exp";
  // There are never fewer bytes than characters, so passing this test also keeps the offset below
  // from wrapping under zero.
  if (CharacterCount(text) <= kExtension.size()) return false;
  const std::string_view end = text.substr(text.size() - kExtension.size());
  return std::equal(end.begin(), end.end(), kExtension.begin(), [](char a, char b) {
    return (a >= 'A' && a <= 'Z' ? static_cast<char>(a - 'A' + 'a') : a) == b;
  });
}

std::optional<base::Message> CheckBreedOrMoniker(const CreateRequest& request,
                                                 std::string& prepared) {
  const std::string& text = request.breedOrMoniker;
  if (NamesExportedCreature(text)) {
    prepared = text;
    return std::nullopt;
  }
  const std::size_t length = CharacterCount(text);
  if (length != 1 && length != 4) {
    return Stop(
        "The breed number must be exactly 1 character long; if you use a creature's moniker, it "
        "must be 4 characters long.",
        "Incorrect breed/moniker");
  }
  if (length == 1) {
    // A single character can still take several bytes, so the byte size is tested as well as the
    // digit.
    if (text.size() != 1 || !IsDigit(text[0])) {
      return Stop("You must specify a number from 0 to 9 to use for the breed.", "Incorrect breed");
    }
    prepared =
        figure::BreedCode{request.female, request.species, request.age, text[0] - '0'}.Text();
    return std::nullopt;
  }
  // Small letters pass as well, although the message names only capitals.
  if (!std::all_of(text.begin(), text.end(), IsLetterOrDigit)) {
    return Stop("A genetic moniker consists of alphanumeric characters (0-9, A-Z) only.",
                "Incorrect moniker");
  }
  // The test above ran over bytes, so any character outside ASCII has failed and an accepted
  // moniker is exactly four bytes long.
  prepared = text;
  return std::nullopt;
}

bool FoldBodyAdjustment(figure::FigureModel& model) {
  const std::int16_t dx = model.PartXadj[figure::kBody];
  const std::int16_t dy = model.PartYadj[figure::kBody];
  if (dx == 0 && dy == 0) return false;
  for (int part : {figure::kHead, figure::kLeftHip, figure::kRightHip, figure::kLeftShoulder,
                   figure::kRightShoulder}) {
    // The shift is subtracted: a body adjustment of 5 turns a head adjustment of 2 into -3. With
    // the body zeroed afterwards, a second call finds nothing to fold.
    model.PartXadj[part] = SaturatedDifference(model.PartXadj[part], dx);
    model.PartYadj[part] = SaturatedDifference(model.PartYadj[part], dy);
  }
  model.PartXadj[figure::kBody] = 0;
  model.PartYadj[figure::kBody] = 0;
  return true;
}

base::Message TooLargeMessage() {
  return Stop("The figure is too large to draw: its parts lie more than " +
                  std::to_string(figure::kMaxCanvasSide) +
                  " pixels apart, or it would need more than " +
                  std::to_string(figure::kMaxCanvasPixels) +
                  " pixels. Check the adjustments and the game's attachment files.",
              "Image too large");
}

std::string SizeLabel(std::int32_t width, std::int32_t height) {
  if (width == 0 || height == 0) return "(No image)";
  return "Image: " + SizeText(width, height);
}

std::string SizeText(std::int32_t width, std::int32_t height) {
  return std::to_string(width) + "\u00D7" + std::to_string(height);
}

CreateResult RunCreate(figure::FigureModel& model, gamefolder::GameFiles& files,
                       const CreateRequest& request, CreateProgress* progress) {
  CreateResult result;
  std::string prepared;
  result.message = CheckPoses(model);
  // A pose message takes precedence, and the breed text is examined only without one. Either
  // failure returns with checksPassed still false.
  if (!result.message) result.message = CheckBreedOrMoniker(request, prepared);
  if (result.message) return result;

  result.checksPassed = true;
  result.refillPartValues = FoldBodyAdjustment(model);
  model.PicWidth = 0;
  model.PicHeight = 0;
  model.PicData.clear();
  // The picture is what this Create loads and nothing else: a part it does not reach or cannot
  // read (a missing or damaged file, a short line, a wrong game folder) draws nothing, as on a
  // fresh figure, instead of what an earlier Create left in its tables.
  model.ClearLoadedParts();

  // One view of the game's folders for the whole load.
  const gamefolder::GameFiles::Pass pass(files);
  const std::string prefix = figure::CodePrefix(request.female, request.species, request.age);
  const AttachEdits* edits = request.attachEdits.get();
  LoadReport report;
  // The length of the prepared text separates the cases: an export's path has more than four
  // characters, a breed code has three, and what remains is a four-character moniker.
  if (NamesExportedCreature(prepared)) {
    report = LoadExported(model, files, request.gamePath, prepared, prefix, request.regionBreeds,
                          edits, progress);
  } else if (prepared.size() == 3) {
    formats::RegionCodes codes;
    // All regions start from the same breed code before the request's region choices are applied.
    codes.fill(prepared);
    report = LoadBreed(model, files, request.gamePath,
                       WithRegionBreeds(std::move(codes), request.regionBreeds), edits, progress);
  } else {
    report = LoadMoniker(model, files, request.gamePath, prepared, prefix, request.regionBreeds,
                         edits, progress);
  }
  result.message = std::move(report.message);
  result.warnings = std::move(report.warnings);
  result.record = std::move(report.record);
  for (std::string& warning : files.TakeWarnings()) result.warnings.push_back(std::move(warning));
  // If the load was already cancelled, the short circuit skips Reach, so no composing step is
  // reported.
  if (report.cancelled || !Reach(progress, CreateStage::kComposing)) {
    result.cancelled = true;
    return result;
  }

  if (report.tooLarge) {
    // An oversized figure replaces the loader's message and skips composing. When composing itself
    // fails, a message the loader left is kept.
    result.message = TooLargeMessage();
  } else if (!figure::ComposeFigure(model) && !result.message) {
    result.message = TooLargeMessage();
  }
  result.sizeLabel = SizeLabel(model.PicWidth, model.PicHeight);
  return result;
}

}  // namespace limbrig::create
