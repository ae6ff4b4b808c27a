#pragma once

#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "base/message.h"
#include "create/load_record.h"
#include "formats/attach.h"
#include "gamefolder/game_files.h"

namespace limbrig::create {

// The mistakes a breed maker can make in a breed's files, each found by one check.
enum class BreedCheckKind {
  kAttLines,   // an attachment file with fewer lines than poses
  kAttValues,  // a line without the count of numbers its part needs, or a word that is not one
  kPointOutsideFrame,  // a joint or end point outside the frame of a pose its line serves
  kFrameCount,         // a sprite file without a frame for every pose
  kFrameDamaged,       // a frame the loader cannot read
  kFrameLayout,        // frames not packed one after the other in frame order
  kFrameWidth,         // a frame width that is not a multiple of 4
  kEyesClosedSize,     // a closed-eye head frame of another size than its open-eyed twin
  kReservedColour,     // pixels in the palette indices that Windows reserves
  kMissingFile,        // a part with an attachment file and no sprite file, or the reverse
  kFileUnreadable,     // a file that is there but cannot be read
  kNoFiles,            // a breed code that was asked for has no files of its own
};

enum class Severity {
  kError,    // the game or a Create loses a part or reads garbage
  kWarning,  // the breed loads but looks wrong or differs from what the game expects
};

// One row of the table of checks: its name as the user sees it, its severity and what it finds.
struct BreedCheckInfo {
  BreedCheckKind kind;
  std::string_view name;
  Severity severity;
  std::string_view finds;
};

// Every check, in the order the report lists them.
std::span<const BreedCheckInfo> BreedChecks();
const BreedCheckInfo& InfoOf(BreedCheckKind kind);
std::string_view SeverityName(Severity severity);  // "error", "warning"

// A point in the coordinates of a frame: its top-left pixel is 0, 0.
using FramePoint = formats::Point;

enum class BreedFileKind { kNone, kAttach, kSprite };

// One mistake in one file. Where a field does not apply it stays empty.
struct BreedProblem {
  BreedCheckKind check = BreedCheckKind::kAttLines;
  std::string code;            // the breed code whose file it is
  int part = 0;                // 1 to 12; 0 when it concerns the whole breed
  std::filesystem::path path;  // the file on the host; empty when it concerns the whole breed
  std::string file;            // the file as the report names it: relative to the game folder
  BreedFileKind fileKind = BreedFileKind::kNone;
  std::optional<int> line;          // the attachment file's line, counted from 1
  std::optional<int> pose;          // the pose of the part that the problem shows in
  std::optional<int> frame;         // the sprite frame, counted from 0
  std::optional<FramePoint> point;  // the point in the frame that the problem is about
  std::string message;              // a sentence saying what is wrong and what to do

  Severity severity() const { return InfoOf(check).severity; }
  std::string_view checkName() const { return InfoOf(check).name; }
};

// The outcome of checking some breeds of a game folder.
struct BreedCheckReport {
  // The folder cannot be checked (not there, no body-data or images folder); nothing else is set.
  std::optional<base::Message> message;
  std::vector<std::string> codes;      // the breed codes checked, in order
  std::vector<BreedProblem> problems;  // by code, then part, then file, then place
  std::vector<std::string> warnings;   // folders that exist but could not be listed

  bool HasErrors() const;
};

// Checks the breeds `codes` (three characters each, such as "032") of the game folder
// `gamePath`, or, when `codes` is empty, every code with files of its own. Each file is read once.
BreedCheckReport CheckBreeds(gamefolder::GameFiles& files, std::string_view gamePath,
                             const std::vector<std::string>& codes = {});

// The problems of one breed code's own files, for a game folder whose path test has passed and
// whose body-data folder piece is `bodyDataDir`.
std::vector<BreedProblem> CheckBreedFiles(gamefolder::GameFiles& files, std::string_view gamePath,
                                          std::string_view bodyDataDir, std::string_view code);

// The problems of the files a figure was drawn from, as its load record names them.
struct DrawnBreedCheck {
  std::vector<std::string> codes;      // the breed codes whose files the figure was drawn from
  std::vector<BreedProblem> problems;  // of those files, each kept for the part that used it
};
DrawnBreedCheck CheckDrawnBreeds(gamefolder::GameFiles& files, std::string_view gamePath,
                                 const LoadRecord& record);

// A breed code as the check takes it: three digits.
bool IsBreedCodeText(std::string_view text);

// How many numbers a line of the part's attachment file holds: 12 for the body (six points),
// 4 for every other part (its own joint and the point of the part below it, or its end point).
int AttachNumbersNeeded(int part);

// What is wrong with a line of the part's attachment file that the file has, and what a Create
// loses by it ("holds 3 numbers, not 4: the Left leg is not joined"); nothing when it is right.
std::optional<std::string> AttachLineFault(int part, std::string_view line);

// What a Create loses when the part's line is not there: "the Left leg is not joined", or
// "nothing is joined to the Body".
std::string NotJoinedText(int part);

}  // namespace limbrig::create
