#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "create/create.h"
#include "create/exported_load.h"
#include "export/picture_formats.h"
#include "figure/model.h"
#include "pictures/picture_export.h"
#include "pictures/sheet.h"

namespace limbrig::cli {

// Several figures in one file: a sheet of cells side by side, or the frames of an animation.
struct CellsChoice {
  pictures::SheetKind kind = pictures::SheetKind::kPoses;
  bool animate = false;  // an animated GIF instead of a sheet
};

inline constexpr int kDefaultFrameMs = pictures::kDefaultFrameMilliseconds;
inline constexpr int kMinFrameMs = pictures::kMinFrameMilliseconds;
inline constexpr int kMaxFrameMs = pictures::kMaxFrameMilliseconds;

// One render: the Create command's inputs, the part settings and where the picture goes.
struct RenderJob {
  create::CreateRequest request;
  figure::PartSettings parts;  // the start-up settings with the options applied
  // What the options chose of sex, species, age and poses, which an exported creature's own
  // values do not replace.
  create::LookChoices chosen;
  std::string output;  // a file name, or "-" for standard output
  exporter::PictureFormat format = exporter::PictureFormat::kPng;
  bool explain = false;              // tell which files, lines and frames each part came from
  bool json = false;                 // the explanation as JSON, in place of the size line
  bool joints = false;               // draw the joint points over the figure
  int scale = 1;                     // every pixel as a scale x scale block
  std::optional<CellsChoice> cells;  // --sheet or --animate
  int columns = 0;                   // cells per row of a sheet; 0 for one row
  int frameMs = kDefaultFrameMs;     // how long an animation shows each frame
  bool strict = false;               // a picture with nothing drawn is a failure
  int batchLine = 0;                 // the number of its batch line; 0 outside a batch

  bool ToStandardOutput() const { return output == "-"; }
};

struct ParsedRender {
  std::optional<RenderJob> job;
  std::string error;  // the usage error when there is no job
};

// Where the words of a render come from, for the messages about commands that are no render.
enum class WordSource {
  kBatchLine,    // a line of a --batch file
  kCommandLine,  // the program's own arguments
};

// Reads the words of one render: options, then GAME_FOLDER BREED_OR_MONIKER OUTPUT. Options end
// at the first word that does not start with "-" or after "--", so a breed or moniker text that
// starts with "-" still reaches the Create checks. --list, --help, -h, --version, --sample-game
// and --batch run on their own, so among a render's words they are usage errors that say so.
ParsedRender ParseRenderWords(const std::vector<std::string>& words,
                              WordSource source = WordSource::kBatchLine);

// A part as the options name it: 1 to 12, a file letter A to L, or a part name with blanks or
// hyphens, in any letter case. 0 if it names no part.
int ParsePart(std::string_view text);

// The format that OUTPUT's extension (after its last dot, any letter case) names.
std::optional<exporter::PictureFormat> FormatOfOutput(std::string_view output);

// What the options of a render's words have set so far, and the first misuse.
struct RenderWords {
  RenderJob job;
  std::optional<exporter::PictureFormat> format;  // --format, which wins over OUTPUT's extension
  bool columnsGiven = false;
  bool frameMsGiven = false;
  std::string error;
};

enum class OptionGroup {
  kFigure,      // the creature and its parts
  kPicture,     // what is written and how
  kReport,      // what is told about the figure
  kOwnCommand,  // a command that runs on its own, never among a render's words
};

struct RenderOption;

// Sets what `option` sets from its value (nothing for an option that takes none), or the error.
using OptionSetter = void (*)(RenderWords& words, const RenderOption& option,
                              std::string_view value);

// One option of limbrig-render as --help shows it and the words of a render read it.
struct RenderOption {
  std::string_view name;   // "--scale"
  std::string_view alias;  // another name for it, "-h"; empty for none
  std::string_view value;  // what its value is called, "N"; empty when it takes none
  OptionGroup group;
  OptionSetter set;  // what it sets in a render; none for a command of its own
  // Its --help text: the first line, then lines indented as in the text's own column;
  // "{formats}" stands for the formats --format names.
  std::string_view help;
};

// Every option, in the order --help shows them.
std::span<const RenderOption> RenderOptions();

// The option called `name` (or by its alias), if there is one.
const RenderOption* FindRenderOption(std::string_view name);

// The formats --format names, the default first: "png, bmp, spr or gif".
std::string FormatOptionChoices();

}  // namespace limbrig::cli
