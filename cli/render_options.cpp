/*
 * Turns the words of a command line or a batch line into a render job, or into the message for the
 * first misuse met. WordParser walks the words and looks each option up in one table, whose setter
 * checks the value and stores it in a shared RenderWords or leaves an error there that ends the
 * walk. The positional words are read after the options, because the output's name supplies the
 * format only when no option did. Rules between options are checked last, once every word is
 * known. The same table is open to callers that list or look up options.
 */
#include "cli/render_options.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <limits>

#include "base/message.h"
#include "cli/terminal_text.h"
#include "figure/canvas.h"
#include "figure/kinds.h"

namespace limbrig::cli {
namespace {

// Only A to Z are changed, whatever the locale, so the bytes of UTF-8 names pass through as they
// are. std::tolower would follow the locale and must not be given a negative char.
std::string Lower(std::string_view text) {
  std::string lower(text);
  std::transform(lower.begin(), lower.end(), lower.begin(), [](char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
  });
  return lower;
}

// A whole decimal number within [low, high], the whole text and nothing else.
std::optional<int> ParseInt(std::string_view text, int low, int high) {
  // from_chars accepts a minus sign but no plus, so one leading plus is dropped first: "+5" reads
  // as 5.
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  int value = 0;
  const char* end = text.data() + text.size();
  const auto [stop, error] = std::from_chars(text.data(), end, value);
  // `stop != end` turns down "12px", where reading stops after two characters, and `error` covers
  // text without a number and numbers too large for int. All failures give the same empty result,
  // so the caller's message has to state the range.
  if (text.empty() || error != std::errc{} || stop != end || value < low || value > high) {
    return std::nullopt;
  }
  return value;
}

std::optional<std::int16_t> ParseInt16(std::string_view text) {
  // These are the limits of the 16-bit settings tables, so the cast below loses nothing: 32767
  // passes, 32768 gives no value.
  const auto value = ParseInt(text, std::numeric_limits<std::int16_t>::min(),
                              std::numeric_limits<std::int16_t>::max());
  if (!value) return std::nullopt;
  return static_cast<std::int16_t>(*value);
}

// A species by number or by name; only Norn and Grendel have names of their own.
std::optional<int> ParseSpecies(std::string_view text) {
  // Both the typed text and the species name are lowered before they are compared, so "GRENDEL" is
  // found as well as "grendel".
  const std::string lower = Lower(text);
  for (int species : {0, 1}) {
    if (lower == Lower(figure::SpeciesName(species))) return species;
  }
  // Text that is no name has to be a number. With species 0 to 3, "3" is taken and "4" gives no
  // value.
  return ParseInt(text, 0, figure::kSpeciesCount - 1);
}

std::optional<int> ParseAge(std::string_view text) {
  const std::string lower = Lower(text);
  for (const figure::Age& age : figure::kAges) {
    // Only the typed text is lowered here, so the match relies on AgeWord giving lower-case words.
    if (lower == figure::AgeWord(age)) return age.number;
  }
  const auto number = ParseInt(text, 0, figure::kAges.back().number);
  // The age numbers have a gap: 4 and 5 are below the last age, 6, and get through ParseInt, so
  // IsAge has to turn them down.
  if (number && figure::IsAge(*number)) return number;
  return std::nullopt;
}

// A word of the command line as a message quotes it, cut to a readable length. Words are often
// folder names, so their control bytes are shown, not sent to the terminal.
std::string Quoted(std::string_view text) {
  std::string quoted(1, '\'');
  // Cut first and escaped afterwards, so the cut cannot fall inside an escape such as \x1B and
  // leave half of it.
  quoted += TerminalText(base::NameForMessage(text));
  quoted += '\'';
  return quoted;
}

// "option --list is not for batch lines: run 'limbrig-render --list GAME_FOLDER' on its own"
std::string NotForARender(std::string_view typed, const RenderOption& command, WordSource source) {
  std::string words(typed);
  // The option is quoted as typed and its value by the table's name for it. "-h" has no value, so
  // the advice is just to run 'limbrig-render -h'.
  if (!command.value.empty()) words += " " + std::string(command.value);
  return "option " + std::string(typed) + " is not for " +
         (source == WordSource::kBatchLine ? "batch lines" : "a render's words") +
         ": run 'limbrig-render " + words + "' on its own";
}

// "bad value '17' for --scale", and in parentheses what the value may be when there is a rule.
std::string BadValue(std::string_view text, std::string_view option, std::string_view rule = {}) {
  std::string error = "bad value " + Quoted(text) + " for " + std::string(option);
  if (!rule.empty()) error += " (" + std::string(rule) + ")";
  return error;
}

// Stores a parsed value, or leaves `target` as it was and writes the error that ends the parse.
// `text` is the raw value, needed only for that message: --scale 17 gives "bad value '17' for
// --scale (must be 1 to 16)".
void Set(RenderWords& words, int& target, std::optional<int> parsed, const RenderOption& option,
         std::string_view text, std::string_view rule = {}) {
  if (parsed)
    target = *parsed;
  else
    words.error = BadValue(text, option.name, rule);
}

// "must be 1 to 16"
std::string Range(int low, int high) {
  return "must be " + std::to_string(low) + " to " + std::to_string(high);
}

// A number from `low` to `high`; the error names the range.
void SetInRange(RenderWords& words, int& target, const RenderOption& option, std::string_view text,
                int low, int high) {
  // The same two limits go to the check and to the message, so the range a user reads is the range
  // that is enforced.
  Set(words, target, ParseInt(text, low, high), option, text, Range(low, high));
}

std::string BadPart(std::string_view text) {
  return "unknown part " + Quoted(text) +
         " (a number 1 to 12, a letter A to L or a name such as left-arm)";
}

// PART=VALUE: the part, then the value handed to `assign`, which says whether it was good; a
// bad value's error gives `rule` when there is one.
template <typename Assign>
void PartValue(RenderWords& words, const RenderOption& option, std::string_view text, Assign assign,
               std::string_view rule = {}) {
  const std::string name(option.name);
  // The first equals sign splits the text: in "left-arm=3,-2" it is at index 8, which leaves
  // "left-arm" as the part and "3,-2" as the value. Any further sign stays in the value, for
  // `assign` to judge.
  const std::size_t equals = text.find('=');
  if (equals == std::string_view::npos) {
    words.error = "option " + name + " needs PART=VALUE, not " + Quoted(text);
    return;
  }
  const int part = ParsePart(text.substr(0, equals));
  // ParsePart gives 0 for an unknown part. It is caught before `assign` runs, so the setters below
  // index their tables with 1 to 12 only and need no check of their own.
  if (part == 0) {
    words.error = BadPart(text.substr(0, equals));
  } else if (!assign(part, text.substr(equals + 1))) {
    words.error = BadValue(text.substr(equals + 1), name, rule);
  }
}

// A PART=N option that stores N in one of the per-part tables.
void SetPartNumber(RenderWords& words, const RenderOption& option, std::string_view text,
                   figure::PartTable<std::int16_t>& table) {
  PartValue(words, option, text, [&](int part, std::string_view value) {
    // The table is touched only by a number that fits. Returning false makes PartValue write the
    // error, so the lambda itself reports nothing.
    const auto number = ParseInt16(value);
    if (number) table[part] = *number;
    return number.has_value();
  });
}

// What each option sets.

void SetFemale(RenderWords& words, const RenderOption&, std::string_view) {
  // Two things are stored: the sex, and that it was chosen. Renderer later hands the second to
  // ApplyLook with an exported creature's look, so that the typed sex can win over the creature's
  // own. Species, age and pose are marked in the same way.
  words.job.request.female = true;
  words.job.chosen.sex = true;
}

void SetMale(RenderWords& words, const RenderOption&, std::string_view) {
  // Stored even though male is the default, because an earlier --female on the same line may have
  // changed it; the last of the two counts.
  words.job.request.female = false;
  words.job.chosen.sex = true;
}

void SetSpecies(RenderWords& words, const RenderOption& option, std::string_view text) {
  // "must be 0 to 3, norn or grendel"
  const std::string rule = Range(0, figure::kSpeciesCount - 1) + ", " +
                           Lower(figure::SpeciesName(0)) + " or " + Lower(figure::SpeciesName(1));
  Set(words, words.job.request.species, ParseSpecies(text), option, text, rule);
  // Marked for a bad value too, which changes nothing: the error just written makes Parse drop the
  // whole job.
  words.job.chosen.species = true;
}

void SetAge(RenderWords& words, const RenderOption& option, std::string_view text) {
  // "must be baby, child, adolescent, adult or senior, or 0, 1, 2, 3 or 6"
  std::vector<std::string> names;
  // Both lists are built from kAges in one loop, so the rule in the message follows the table that
  // ParseAge searches.
  std::vector<std::string> numbers;
  for (const figure::Age& age : figure::kAges) {
    names.push_back(figure::AgeWord(age));
    numbers.push_back(std::to_string(age.number));
  }
  const std::string rule =
      "must be " + base::ListOfChoices(names) + ", or " + base::ListOfChoices(numbers);
  Set(words, words.job.request.age, ParseAge(text), option, text, rule);
  words.job.chosen.age = true;
}

void SetPose(RenderWords& words, const RenderOption& option, std::string_view text) {
  SetPartNumber(words, option, text, words.job.parts.PartPose);
  const std::size_t equals = text.find('=');
  // The part is read a second time only when SetPartNumber left no error, which proves that the
  // text has an equals sign and a known part. For "B=4" ParsePart gives 2, so pose[2] is marked.
  // Without the test, a text such as "x=4" would mark index 0, which is no part.
  if (words.error.empty()) words.job.chosen.pose[ParsePart(text.substr(0, equals))] = true;
}

// --breeds head=D,body=D,legs=D,arms=D: any of the four body regions, each from the breed
// digit D.
void SetBreeds(RenderWords& words, const RenderOption&, std::string_view text) {
  // The number beside each name is its index in `regionBreeds`, where arms come before legs. The
  // order in which the regions are typed does not matter.
  constexpr std::array<std::pair<std::string_view, std::size_t>, 4> kRegions{
      {{"head", 1}, {"body", 2}, {"arms", 3}, {"legs", 4}}};
  std::string_view rest = text;
  // The body runs before the test so that an empty value is still looked at once and turned down.
  // For "head=1,arms=0" the first round takes "head=1" and leaves "arms=0"; the second finds no
  // comma, takes the remainder and leaves nothing, which ends the loop.
  do {
    const std::size_t comma = rest.find(',');
    const std::string_view item = rest.substr(0, comma);
    rest = comma == std::string_view::npos ? std::string_view{} : rest.substr(comma + 1);
    const std::size_t equals = item.find('=');
    const std::string region = Lower(item.substr(0, equals));
    const auto named = std::find_if(kRegions.begin(), kRegions.end(),
                                    [&](const auto& entry) { return entry.first == region; });
    const std::string_view digit =
        equals == std::string_view::npos ? std::string_view{} : item.substr(equals + 1);
    // Catches an unknown region, a missing equals sign and a breed that is not exactly one digit.
    // "head" alone is a known region but has an empty `digit`, and "head=12" has two characters,
    // so both fail. The size is tested before digit[0] is read, which an empty view does not
    // allow.
    if (named == kRegions.end() || digit.size() != 1 || digit[0] < '0' || digit[0] > '9') {
      words.error = "bad value " + Quoted(item) +
                    " for --breeds (REGION=BREED: head, body, legs or arms and a digit 0 to 9, "
                    "separated by commas)";
      return;
    }
    // The breed is kept as a character, '1' and not the number 1. A region named twice keeps the
    // later breed.
    words.job.request.regionBreeds[named->second] = digit[0];
  } while (!rest.empty());
}

void SetAdjust(RenderWords& words, const RenderOption& option, std::string_view text) {
  PartValue(words, option, text, [&](int part, std::string_view value) {
    const std::size_t comma = value.find(',');
    if (comma == std::string_view::npos) return false;
    // For "3,-2" the comma is at index 1, giving 3 and -2. Only the first comma splits, so "3,4,5"
    // leaves "4,5" for `dy`, which ParseInt16 refuses because it wants the whole text.
    const auto dx = ParseInt16(value.substr(0, comma));
    const auto dy = ParseInt16(value.substr(comma + 1));
    // Both numbers are checked before either is stored, so a bad pair never moves the part in one
    // direction only.
    if (!dx || !dy) return false;
    words.job.parts.PartXadj[part] = *dx;
    words.job.parts.PartYadj[part] = *dy;
    return true;
  });
}

void SetHide(RenderWords& words, const RenderOption&, std::string_view text) {
  // The whole value is the part here, with no equals sign, so PartValue is not used and the
  // unknown part has to be caught by hand before it can index the table.
  const int part = ParsePart(text);
  if (part == 0)
    words.error = BadPart(text);
  else
    words.job.parts.PartVisible[part] = 0;
}

// A palette index: any other number would match no pixel and trim nothing.
void SetTrim(RenderWords& words, const RenderOption& option, std::string_view text) {
  PartValue(
      words, option, text,
      [&](int part, std::string_view value) {
        // The limits fit easily in the table's 16 bits, which makes the cast below exact.
        const auto index = ParseInt(value, 0, 255);
        if (index) words.job.parts.PartTrimColor[part] = static_cast<std::int16_t>(*index);
        return index.has_value();
      },
      Range(0, 255));
}

void SetScale(RenderWords& words, const RenderOption& option, std::string_view text) {
  SetInRange(words, words.job.scale, option, text, figure::kMinScale, figure::kMaxScale);
}

void SetFormat(RenderWords& words, const RenderOption&, std::string_view text) {
  // Kept beside the job and not in it: an empty `words.format` tells Positional that the output's
  // extension has to decide.
  words.format = exporter::FormatOfExtension(text);
  if (!words.format) {
    words.error = "bad value " + Quoted(text) + " for --format (" + FormatOptionChoices() + ")";
  }
}

void SetStrict(RenderWords& words, const RenderOption&, std::string_view) {
  words.job.strict = true;
}

// --sheet KIND or --animate KIND; only one of them, once.
void SetCells(RenderWords& words, const RenderOption& option, std::string_view text) {
  const auto kind = pictures::SheetKindNamed(text);
  // Both options share this setter, and the name tells them apart. After --sheet the job holds
  // `animate` false, so a later --animate differs from it and is refused; the reverse order is
  // refused in the same way.
  const bool animate = option.name == "--animate";
  if (!kind) {
    words.error = "bad value " + Quoted(text) + " for " + std::string(option.name) +
                  " (poses, heads, ages or breeds)";
  } else if (words.job.cells && words.job.cells->animate != animate) {
    words.error = "--sheet and --animate cannot be used together";
  } else {
    words.job.cells = CellsChoice{*kind, animate};
  }
}

void SetColumns(RenderWords& words, const RenderOption& option, std::string_view text) {
  SetInRange(words, words.job.columns, option, text, 1, 32767);
  // The number alone cannot show whether the option was typed, as a typed value may equal the
  // default. CheckCombinations needs to know, to refuse --columns without a sheet.
  words.columnsGiven = true;
}

void SetFrameMs(RenderWords& words, const RenderOption& option, std::string_view text) {
  SetInRange(words, words.job.frameMs, option, text, kMinFrameMs, kMaxFrameMs);
  // Serves CheckCombinations as `columnsGiven` does, here to refuse a frame time without an
  // animation.
  words.frameMsGiven = true;
}

void SetExplain(RenderWords& words, const RenderOption&, std::string_view) {
  words.job.explain = true;
}

void SetJson(RenderWords& words, const RenderOption&, std::string_view) { words.job.json = true; }

void SetJoints(RenderWords& words, const RenderOption&, std::string_view) {
  words.job.joints = true;
}

// Every option in the order --help shows them: name, another name, what its value is called,
// its group, what it sets and its help text.
constexpr RenderOption kRenderOptions[] = {
    {"--female", "", "", OptionGroup::kFigure, SetFemale,
     "a female creature (default: male)\n"
     "  limbrig-render --female GAME 2 norn.png"},
    {"--male", "", "", OptionGroup::kFigure, SetMale,
     "a male creature, the default; for an exported creature, which is\n"
     "otherwise drawn with its own sex\n"
     "  limbrig-render --male GAME Bess.exp bess-as-male.png"},
    {"--species", "", "S", OptionGroup::kFigure, SetSpecies,
     "0 to 3, or norn or grendel (default: 0, norn)\n"
     "  limbrig-render --species grendel GAME 1 grendel.png"},
    {"--age", "", "A", OptionGroup::kFigure, SetAge,
     "baby, child, adolescent, adult or senior, or the age number\n"
     "0, 1, 2, 3 or 6 (default: adult)\n"
     "  limbrig-render --age baby GAME 0 baby.png"},
    {"--breeds", "", "REGIONS", OptionGroup::kFigure, SetBreeds,
     "draw body regions from other breeds, as a genome would: REGIONS are\n"
     "REGION=D with REGION head, body, legs or arms and D a breed digit,\n"
     "separated by commas; the other regions take the breed of\n"
     "BREED_OR_MONIKER (or of the creature's genome)\n"
     "  limbrig-render --breeds head=1,arms=0 GAME 2 new-head.png"},
    {"--pose", "", "PART=N", OptionGroup::kFigure, SetPose,
     "the pose of PART: 0 to 25 for the head (13 to 25 with closed eyes),\n"
     "0 to 9 for the other parts; 0-3 face one way, 4-7 the other,\n"
     "8 the viewer, 9 away (default: 8)\n"
     "  limbrig-render --pose body=2 --pose head=15 GAME 2 side.png"},
    {"--adjust", "", "PART=DX,DY", OptionGroup::kFigure, SetAdjust,
     "shift PART and the parts below it by DX, DY pixels (default: 0,0)\n"
     "  limbrig-render --adjust left-arm=3,-2 GAME 2 wave.bmp"},
    {"--hide", "", "PART", OptionGroup::kFigure, SetHide,
     "leave PART out of the picture; it still counts for the size\n"
     "  limbrig-render --hide left-arm --hide right-arm GAME 2 out.png"},
    {"--trim", "", "PART=C", OptionGroup::kFigure, SetTrim,
     "remove the edge pixels of palette index C, 0 to 255, from PART\n"
     "(default: 0, none)\n"
     "  limbrig-render --trim head=12 GAME 2 trimmed.png"},
    {"--scale", "", "N", OptionGroup::kPicture, SetScale,
     "write every pixel as an N x N block, N = 1 to 16 (default: 1); the\n"
     "size line still gives the picture's size before scaling\n"
     "  limbrig-render --scale 4 GAME 2 big.png"},
    {"--format", "", "F", OptionGroup::kPicture, SetFormat,
     "{formats}: the file type, whatever OUTPUT's name (needed\n"
     "for OUTPUT \"-\")\n"
     "  limbrig-render --format gif GAME 2 - > norn.gif"},
    {"--strict", "", "", OptionGroup::kPicture, SetStrict,
     "when nothing is drawn (\"(No image)\"), or a cell of a sheet or a frame\n"
     "of an animation draws nothing, write no file, name the cells that\n"
     "drew nothing and exit with 3\n"
     "  limbrig-render --strict GAME 7 maybe.png || echo \"nothing drawn\""},
    {"--sheet", "", "KIND", OptionGroup::kPicture, SetCells,
     "several figures side by side in one picture, each drawn as its own\n"
     "render with every other option applied, aligned so that the body\n"
     "lies at the same place in every cell; cells are as large as the\n"
     "largest figure and 4 transparent pixels apart. KIND is one of\n"
     "  poses   every part in pose K, K = 0 to 9 (the head open-eyed)\n"
     "  heads   the head in poses 0 to 25, the rest as given\n"
     "  ages    baby, child, adolescent, adult and senior\n"
     "  breeds  the breeds 0 to 9 with files of their own in this game\n"
     "          folder (a breed digit, not a moniker)\n"
     "One line per cell follows the size line, for labelling the cells:\n"
     "  Cell 3 at 300,0 size 96×91: pose 3 (Image: 60×85)\n"
     "(its number from 0, its place and size in the sheet, what it shows\n"
     "and that figure's own size, or \"(No image)\" for a figure that draws\n"
     "nothing; before scaling). As .spr, a sheet is a sprite file with\n"
     "one frame per cell, frame N being cell N, and its lines read\n"
     "\"Frame N size W×H: ...\". --joints marks every cell; --explain is\n"
     "for one figure only.\n"
     "  limbrig-render --sheet poses GAME 2 poses.png"},
    {"--columns", "", "N", OptionGroup::kPicture, SetColumns,
     "wrap a sheet's cells into rows of N (default: all in one row); a\n"
     ".spr sheet holds frames, not rows, and ignores it\n"
     "  limbrig-render --columns 13 --sheet heads GAME 2 heads.png"},
    {"--animate", "", "KIND", OptionGroup::kPicture, SetCells,
     "an animated GIF of the same kinds as --sheet, one frame per cell,\n"
     "aligned as sheet cells, looping forever, each frame cleared to\n"
     "transparent before the next; OUTPUT must be a GIF\n"
     "  limbrig-render --animate poses GAME 2 turn.gif"},
    {"--frame-ms", "", "MS", OptionGroup::kPicture, SetFrameMs,
     "how long each frame of --animate shows, 20 to 655350 milliseconds\n"
     "(default: 200), rounded to the nearest hundredth of a second (web\n"
     "browsers show shorter frames for 100 milliseconds)\n"
     "  limbrig-render --frame-ms 120 --animate heads GAME 2 blink.gif"},
    {"--explain", "", "", OptionGroup::kReport, SetExplain,
     "after the size line, tell for each part the attachment file and line\n"
     "(lines counted from 1) that the fallback search took, the sprite file\n"
     "and frame, the part's position and size on the canvas and its joint\n"
     "points: its own joint and where the parts below it join. For an\n"
     "exported creature it starts with the creature (moniker, parents, sex,\n"
     "age, species, each region's breed, its pose) and gives each part's\n"
     "numbers from the export beside the installed file's line\n"
     "  limbrig-render --explain --age child GAME 1 child.png"},
    {"--json", "", "", OptionGroup::kReport, SetJson,
     "with --explain: one JSON document on one line in place of the size\n"
     "line and the text (a batch gives one document per line)\n"
     "  limbrig-render --explain --json GAME ABCD abcd.png"},
    {"--joints", "", "", OptionGroup::kPicture, SetJoints,
     "draw the joint points over the figure: each part's own joint as a\n"
     "plus in palette index 188 (lime green), the points where its children\n"
     "join as a hollow 5x5 square in index 151 (deep pink); a joint on its\n"
     "parent's point shows as a plus over a square. Hidden parts show none\n"
     "of their points; marks are cut at the picture's edge\n"
     "  limbrig-render --joints --pose body=2 GAME 2 joints.png"},
    {"--list", "", "GAME_FOLDER", OptionGroup::kOwnCommand, nullptr,
     "say what the game folder holds, with the same file lookup as a\n"
     "render: every breed code (species, sex, age, breed) with at least one\n"
     "file of its own and how complete it is (\"complete\": all 12 parts have\n"
     "their own attachment and sprite files; \"complete with fallback\": all\n"
     "12 are drawn, some from other codes; \"incomplete\": some are not\n"
     "drawn; \"damaged\": a file of its own has an error that --check finds),\n"
     "each part without files of its own with the files the fallback search\n"
     "takes; then every creature by moniker with its sprite file, its genome\n"
     "and the genome's breed of head, body, arms and legs; then every\n"
     "exported creature (.exp) in the game folder and the folders below it\n"
     "with its moniker, sex, species, age and breeds.\n"
     "The body-data folder shows as the game names it and as the folder it\n"
     "resolved to; what the game folder lacks is a warning. With --json,\n"
     "the same as one indented JSON document.\n"
     "  limbrig-render --list 'C:\\Progra~1\\Creatu~1'\n"
     "  limbrig-render --list GAME --json > inventory.json"},
    {"--check", "", "GAME_FOLDER", OptionGroup::kOwnCommand, nullptr,
     "[CODE...] [--json]: check the breeds' files for the mistakes that\n"
     "breed makers make, with the same file lookup as a render: every\n"
     "breed code with files of its own, or the codes given (three digits:\n"
     "sex and species, age, breed, such as 032). One line per problem:\n"
     "severity, check, code, part, file, and the line, pose or frame where\n"
     "it lies, then what is wrong; a last line counts them. Exit status 0\n"
     "when nothing was found, 4 when anything was, 1 when the folder cannot\n"
     "be checked (not there, or without its body-data or Images folder).\n"
     "With --json, one indented JSON document: gameFolder, codes, and\n"
     "problems with check, severity, code, part (1 to 12), file (from the\n"
     "game folder), line (from 1), pose, frame and message, each null where\n"
     "it does not apply. The checks:\n"
     "{checks}"
     "  limbrig-render --check GAME\n"
     "  error att-values 032 Left leg Body Data/D032.att line 5, pose 4: ...\n"
     "  limbrig-render --check GAME 032 432 --json > problems.json"},
    {"--batch", "", "FILE", OptionGroup::kOwnCommand, nullptr,
     "run every line of FILE (of standard input for \"-\") as one render:\n"
     "the words of the command line above without \"limbrig-render\". Blanks\n"
     "separate words; single quotes keep everything up to the next single\n"
     "quote; double quotes group too, and inside them \\\" is a double quote\n"
     "and \\\\ one backslash; outside quotes a backslash is an ordinary\n"
     "character, so a Windows path such as C:\\Progra~1\\Creatu~1 needs no\n"
     "quotes. Nothing is expanded. Blank lines and lines starting with # are\n"
     "skipped; a failing line is reported as \"line N: ...\" and the others\n"
     "still run. So is a line longer than 1 MiB, with more than 4096 words or\n"
     "with a NUL byte; a line that is both (as in /dev/zero or a binary\n"
     "file) shows the input is no text, and reading stops there. A line is\n"
     "one render: --list, --check, --help, --version, --sample-game and\n"
     "--batch run on their own, not in a line, and its OUTPUT is a file,\n"
     "not \"-\".\n"
     "What a line prints starts with \"line N: \" too, and its --json\n"
     "document begins with its \"line\" and \"output\". A UTF-8 byte-order\n"
     "mark before the first line is skipped; a UTF-16 file is refused.\n"
     "  limbrig-render --batch renders.txt\n"
     "  make-lines | limbrig-render --batch -\n"
     "where renders.txt holds lines such as\n"
     "  --age child --pose head=4 C:\\Progra~1\\Creatu~1 ABCD child.png\n"
     "  --female \"C:\\Program Files\\Creatures\" 3 \"female \\\"3\\\".png\""},
    {"--sample-game", "", "", OptionGroup::kOwnCommand, nullptr,
     "print the folder of the sample game that comes with Limbrig, to try\n"
     "it out:  limbrig-render \"$(limbrig-render --sample-game)\" 2 norn.png"},
    {"--help", "-h", "", OptionGroup::kOwnCommand, nullptr,
     "show this page (anywhere on the line)"},
    {"--version", "", "", OptionGroup::kOwnCommand, nullptr,
     "show the version (anywhere on the line)"},
};

// The words of a command line, one at a time, with the error of the first misuse.
class WordParser {
 public:
  // The words are kept by reference, so the caller's vector must live until Parse returns.
  WordParser(const std::vector<std::string>& words, WordSource source)
      : m_words(words), m_source(source) {}

  ParsedRender Parse() {
    std::vector<std::string> positional;
    bool optionsEnded = false;
    // The loop has no step of its own, because Option also moves `m_next` when it takes the
    // following word as a value. An error ends it at once, so the first misuse is the one
    // reported.
    for (m_next = 0; m_next < m_words.size() && m_set.error.empty();) {
      const std::string& word = m_words[m_next++];
      // A lone "-" is shorter than two characters and so counts as a positional word, which lets
      // it stand for OUTPUT. The first positional word also ends the options: in "GAME 2 out.png
      // --strict" the last word is no longer looked up but becomes a fourth positional.
      if (optionsEnded || word.size() < 2 || word[0] != '-') {
        optionsEnded = true;
        positional.push_back(word);
      } else if (word == "--") {
        // The "--" itself is dropped. What follows is positional even with a leading dash, so a
        // folder named "-old" can be given.
        optionsEnded = true;
      } else {
        Option(word);
      }
    }
    // Tested only after the walk, because --json may stand before the --explain it belongs to.
    if (m_set.error.empty() && m_set.job.json && !m_set.job.explain) {
      m_set.error = "option --json goes with --explain (or --list or --check)";
    }
    // Skipped after an error, so that a complaint about missing arguments does not replace the
    // real cause.
    if (m_set.error.empty()) Positional(positional);
    // A job is returned only without an error, so a caller can test `job` alone and never sees one
    // that is half filled.
    if (!m_set.error.empty()) return {std::nullopt, m_set.error};
    return {std::move(m_set.job), {}};
  }

 private:
  void Option(const std::string& word) {
    // "--age=baby" and "--age baby" both work.
    const std::size_t equals = word.find('=');
    // "--age=baby" has its sign at index 5, which leaves "--age". Without a sign `equals` is npos
    // and substr gives the whole word.
    const std::string name = word.substr(0, equals);
    const RenderOption* option = FindRenderOption(name);
    if (option == nullptr) {
      m_set.error = "unknown option " + Quoted(word);
      return;
    }
    // Options that are commands of their own have a null setter in the table, so they must be
    // turned away before any call through `set` below.
    if (option->group == OptionGroup::kOwnCommand || option->set == nullptr) {
      // "--version=1" was run on its own; what is wrong with it is the value.
      m_set.error = option->value.empty() && equals != std::string::npos
                        ? "option " + name + " takes no value"
                        : NotForARender(name, *option, m_source);
      return;
    }
    if (option->value.empty()) {
      if (equals != std::string::npos) m_set.error = "option " + name + " takes no value";
      // Runs even after the error above. The setters of options without a value only set flags, so
      // the error stays and Parse discards the job.
      option->set(m_set, *option, {});
      return;
    }
    std::string text;
    if (equals != std::string::npos) {
      // "--age=" gives an empty text here, which is passed on for the setter to judge and is not
      // replaced by the next word.
      text = word.substr(equals + 1);
    } else if (m_next < m_words.size()) {
      // The next word is the value whatever it looks like: "--pose --strict" tries "--strict" as a
      // pose. Moving `m_next` on keeps Parse from reading the word again as an option or a
      // positional.
      text = m_words[m_next++];
    } else {
      m_set.error = "option " + name + " needs a value";
      return;
    }
    option->set(m_set, *option, text);
  }

  void Positional(const std::vector<std::string>& positional) {
    RenderJob& job = m_set.job;
    // Checked first, since the code below reads the first three words by index.
    if (positional.size() < 3) {
      m_set.error = "missing argument: GAME_FOLDER BREED_OR_MONIKER OUTPUT expected";
      return;
    }
    if (positional.size() > 3) {
      const std::string& extra = positional[3];
      // A leading dash on the fourth word most likely means an option typed too late: "GAME 2
      // out.png --scale 4" gets the advice on order, while "GAME 2 out.png more" is told it has
      // too many arguments.
      m_set.error = extra.starts_with("-") ? "options go before GAME_FOLDER: " + Quoted(extra)
                                           : "too many arguments from " + Quoted(extra);
      return;
    }
    job.request.gamePath = positional[0];
    job.request.breedOrMoniker = positional[1];
    job.output = positional[2];
    if (m_source == WordSource::kBatchLine && job.ToStandardOutput()) {
      m_set.error =
          "OUTPUT '-' is not for batch lines: standard output carries every line's size lines, "
          "so the pictures would run into them and into each other; name a file";
      return;
    }
    // --format wins over the extension, so any file name can hold any format.
    const auto format = m_set.format ? m_set.format : FormatOfOutput(job.output);
    // "-" contains no dot, so FormatOfOutput finds nothing for it, and standard output always
    // needs --format. For a file the message lists the extensions that would have worked.
    if (!format) {
      m_set.error = job.ToStandardOutput()
                        ? "writing to standard output ('-') needs --format " + FormatOptionChoices()
                        : "unknown output type " + Quoted(job.output) + ": use " +
                              exporter::ExtensionChoices(exporter::AllFormats(), ".") +
                              ", or --format";
      return;
    }
    job.format = *format;
    // Comes last because the test for an animated format reads `job.format`, which was settled
    // only just above.
    CheckCombinations();
  }

  void CheckCombinations() {
    const RenderJob& job = m_set.job;
    // `cells` is empty for a single figure, so both flags are then false, and --columns and
    // --frame-ms are each refused.
    const bool sheet = job.cells && !job.cells->animate;
    const bool animation = job.cells && job.cells->animate;
    if (m_set.columnsGiven && !sheet) {
      m_set.error = "--columns needs --sheet";
    } else if (m_set.frameMsGiven && !animation) {
      // A sheet does not satisfy this either: with "--sheet poses --frame-ms 120" `animation` is
      // false.
      m_set.error = "--frame-ms needs --animate";
    } else if (job.cells && job.explain) {
      m_set.error = "--explain tells about one figure: it cannot be used with --sheet or --animate";
    } else if (animation && !exporter::FormatInfo(job.format).animates) {
      // Looks at the final format and not at the name, so "--format gif" lets an animation go to a
      // file with another ending or to "-".
      m_set.error =
          "--animate writes an animated GIF: OUTPUT must end in .gif, or use --format gif";
    }
  }

  const std::vector<std::string>& m_words;
  WordSource m_source;
  // Index of the first word not yet read, shared by Parse and Option.
  std::size_t m_next = 0;
  // The setters write here, both the job and the error. A non-empty error means that the job must
  // not be used.
  RenderWords m_set;
};

}  // namespace

// The parser lives for this one expression, within the life of `words`, so the reference it holds
// stays valid.
ParsedRender ParseRenderWords(const std::vector<std::string>& words, WordSource source) {
  return WordParser(words, source).Parse();
}

// Tries a number, then a letter, then a name, without regard to case. "12", "L" and "l" all give
// 12. The result is 1 to 12, or 0 for anything else, and callers must test for 0 before they use
// it as an index.
int ParsePart(std::string_view text) {
  if (const auto number = ParseInt(text, 1, figure::kPartCount)) return *number;
  const std::string lower = Lower(text);
  // With 12 parts the limit is 'a' + 12, which is 'm' and is itself excluded, so "m" falls through
  // to the names. 'c' - 'a' + 1 gives 3.
  if (lower.size() == 1 && lower[0] >= 'a' && lower[0] < 'a' + figure::kPartCount) {
    return lower[0] - 'a' + 1;
  }
  for (int part = 1; part <= figure::kPartCount; ++part) {
    std::string name = Lower(figure::PartName(part));
    if (lower == name) return part;
    // The name is tried with its spaces first and then with hyphens, so "left arm" in quotes and
    // "left-arm" without them name the same part.
    std::replace(name.begin(), name.end(), ' ', '-');
    if (lower == name) return part;
  }
  return 0;
}

std::optional<exporter::PictureFormat> FormatOfOutput(std::string_view output) {
  // The last dot counts: "turn.v2.gif" gives "gif". The whole path is searched, so for "a.b/out"
  // the text tried as an extension is "b/out".
  const std::size_t dot = output.rfind('.');
  if (dot == std::string_view::npos) return std::nullopt;
  return exporter::FormatOfExtension(output.substr(dot + 1));
}

// The span points into a table that lasts as long as the program, so it can be kept.
std::span<const RenderOption> RenderOptions() { return kRenderOptions; }

// Compares exactly, with case, and expects the name without "=value"; Option cuts that off first.
// The pointer leads into the table, so it stays valid and is not the caller's to delete. Null
// means that there is no such option.
const RenderOption* FindRenderOption(std::string_view name) {
  for (const RenderOption& option : kRenderOptions) {
    // Most options have an empty alias. Without the test for it, an empty `name` would match the
    // first of them.
    if (name == option.name || (!option.alias.empty() && name == option.alias)) return &option;
  }
  return nullptr;
}

std::string FormatOptionChoices() {
  return exporter::ExtensionChoices(exporter::AllFormats(exporter::PictureFormat::kPng));
}

}  // namespace limbrig::cli
