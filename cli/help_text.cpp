/*
 * Supplies the short usage synopsis and the full help page of the command line. The page is put
 * together from three fixed texts with two generated lists between them: the picture formats after
 * the first and the render options after the second. Both lists are read from the tables of the
 * program, so a new entry there shows up here without a change to the text. The page is built at
 * the first call and kept, and callers get a view of it.
 */
#include "cli/help_text.h"

#include <algorithm>
#include <string>

#include "cli/render_options.h"
#include "create/breed_check.h"
#include "export/picture_formats.h"

// How a Windows path in GAME_FOLDER is found: on Windows its short names are worked out from
// the folders' own names; elsewhere drive C is the Wine prefix's.
#ifdef _WIN32
#define LIMBRIG_GAME_FOLDER_NOTE \
  "                  (short names such as C:\\Progra~1\\Creatu~1 are matched as well)\n"
#else
#define LIMBRIG_GAME_FOLDER_NOTE \
  "                  (C:\\Progra~1\\Creatu~1 is looked up under the Wine prefix)\n"
#endif

namespace limbrig::cli {

// The same synopsis opens kHelpStart as separate text, so a change to one has to be made in the
// other as well.
std::string_view UsageText() {
  return "Usage: limbrig-render [OPTIONS] GAME_FOLDER BREED_OR_MONIKER OUTPUT\n"
         "       limbrig-render --batch FILE|-\n"
         "       limbrig-render --list GAME_FOLDER [--json]\n"
         "       limbrig-render --check GAME_FOLDER [CODE...] [--json]\n"
         "       limbrig-render --sample-game | --help | -h | --version\n";
}

namespace {

// The help text around the list of formats and the list of options.
constexpr std::string_view kHelpStart =
    R"help(Usage: limbrig-render [OPTIONS] GAME_FOLDER BREED_OR_MONIKER OUTPUT
       limbrig-render --batch FILE|-
       limbrig-render --list GAME_FOLDER [--json]
       limbrig-render --check GAME_FOLDER [CODE...] [--json]
       limbrig-render --sample-game | --help | -h | --version

Builds the picture of one creature from a game folder, as the window's Create command does,
and writes it to OUTPUT. The extension of OUTPUT (any letter case) chooses the file type,
unless --format names one:
)help";

// The note in the middle has to be a macro that expands to a string literal: the compiler joins
// neighbouring literals into one, which it could not do with a named constant.
constexpr std::string_view kHelpMiddle =
    R"help(OUTPUT "-" writes the file to standard output (--format is needed then); the lines about the
picture then go to standard error.

GAME_FOLDER       the game's installation folder, as typed into Game Path
)help" LIMBRIG_GAME_FOLDER_NOTE
    R"help(BREED_OR_MONIKER  a breed digit 0 to 9, the four-character moniker of one creature, or
                  an exported creature's file (a name longer than 4 characters that ends
                  in .exp, any letter case): the creature in the game folder's breeds
                  that its genome names per body region, each part in the pose and at
                  the joints the export holds, with the export's sex, species and age
                  unless --female, --male, --species or --age choose others (a figure
                  drawn otherwise than the export's own is placed by the installed
                  attachment files); --pose changes one part's pose. Files larger than
                  1 MiB are refused unread.
                    limbrig-render GAME Pip.exp pip.png
                    limbrig-render --age adult GAME Pip.exp pip-grown-up.png

Options (they come before GAME_FOLDER; "--" ends them; each may repeat, the last one for a
part wins; --option=value works as well as --option value):
)help";

// The part names, exit statuses and size limits here are plain text and are not taken from
// constants, so they have to be kept in step with the code by hand. Raw string literals keep each
// line break and blank as typed.
constexpr std::string_view kHelpEnd = R"help(
PART is a number 1 to 12, a file letter A to L, or a name in any letter case with blanks or
hyphens: head, body, left-hip, left-leg, left-foot, right-hip, right-leg, right-foot,
left-shoulder, left-arm, right-shoulder, right-arm.

On success the size of the picture is printed ("Image: 96×121", or "(No image)" when nothing
was found to draw) and the exit status is 0. A picture that draws nothing is written as one
transparent pixel in a PNG or GIF, and as a bitmap or sprite frame of the canvas's own size,
0 wide or high (0 x 0 when nothing was found at all); an animation or a sprite file whose
cells all draw nothing holds one such frame per cell. A message of the Create command (a
wrong game folder, an invalid pose, a bad breed or moniker, a creature without sprites or
genetic code) is printed as "TITLE: TEXT", exits with 1 and writes nothing; so does a file
that cannot be written, and an older file of that name is kept. A wrong game folder's
message has a second line naming the path as typed. A game folder that is a file, or holds
no body-data or Images folder, gives "(No image)" and exit status 0, as the window's Create
does, with a warning of what is missing. Damaged game files, and game files and folders that
are there but cannot be read, are reported as warnings and the picture is made without them.
Usage errors exit with 2.
A picture (a sheet or an animation as a whole, after scaling) wider or higher than 32767
pixels or of more than 67108864 pixels is refused with "Image too large" and exit status 1;
the message says what was too large (the scaled picture, the sheet of N cells, the frames)
and what to change.
Any command whose standard output cannot take what it prints (a full disk) exits with 1.
)help";

// The column at which the options' texts start.
constexpr std::size_t kTextColumn = 22;

void AppendFormatLines(std::string& help) {
  for (const exporter::PictureFormatInfo& format : exporter::kPictureFormats) {
    std::string extension = "." + std::string(format.extension);
    // Pads to 7 characters, but by at least one blank: ".png" gets three, and an extension of 7
    // characters with its dot grows to 8, so it does not run into its description.
    extension.resize(std::max<std::size_t>(extension.size() + 1, 7), ' ');
    help += "  " + extension + std::string(format.about) + "\n";
  }
}

// The table of the breed checks, one wrapped entry each: "  att-lines (error): an ...".
std::string CheckLines() {
  // Counts the whole line, with the indent and the check's name. AppendOptionLines later puts
  // kTextColumn blanks in front, so on the page a line can reach column 92.
  constexpr std::size_t kWidth = 70;
  std::string lines;
  for (const create::BreedCheckInfo& check : create::BreedChecks()) {
    std::string line = "  " + std::string(check.name) + " (" +
                       std::string(create::SeverityName(check.severity)) + "):";
    std::string_view rest = check.finds;
    while (!rest.empty()) {
      // find gives npos at the last word, and min turns that into the length of what is left.
      const std::size_t word = std::min(rest.find(' '), rest.size());
      const std::size_t lastBreak = line.rfind('\n');
      // Characters since the last line break, or the whole length while the entry is still on its
      // first line.
      const std::size_t column =
          lastBreak == std::string::npos ? line.size() : line.size() - lastBreak - 1;
      // The 1 is the blank before the word. At column 65 a word of 4 letters makes exactly 70 and
      // stays; one of 5 starts a new line, indented by 6. Words are not split, so one that is too
      // long simply sticks out.
      line += column + 1 + word > kWidth ? "\n      " : " ";
      line.append(rest.substr(0, word));
      // Drops the word and the blank after it. The last word has no blank, and remove_prefix must
      // not go past the end, hence the min.
      rest.remove_prefix(std::min(word + 1, rest.size()));
    }
    lines += line + '\n';
  }
  return lines;
}

// "  --scale N           write every pixel as ...", the text's further lines in its column.
void AppendOptionLines(std::string& help, const RenderOption& option) {
  std::string label = "  " + std::string(option.name);
  if (!option.alias.empty()) label += ", " + std::string(option.alias);
  if (!option.value.empty()) label += " " + std::string(option.value);
  // A label needs at least one blank before its text, so one of 21 characters still fits and one
  // of 22 gets a line of its own.
  if (label.size() + 1 > kTextColumn) label += "\n";
  // "  --scale N" has 11 characters and is filled up to 22. A label that ends in a line break gets
  // 22 further blanks, so that the text starts in the same column on the next line.
  label.resize(label.back() == '\n' ? label.size() + kTextColumn : kTextColumn, ' ');
  std::string text(option.help);
  const std::string_view placeholder = "{formats}";
  // The placeholders are filled in before the text is cut into lines, so that line breaks in the
  // inserted text get the column's indent too. Only the first occurrence of each is replaced.
  if (const std::size_t at = text.find(placeholder); at != std::string::npos) {
    text.replace(at, placeholder.size(), FormatOptionChoices());
  }
  const std::string_view checks = "{checks}";
  if (const std::size_t at = text.find(checks); at != std::string::npos) {
    text.replace(at, checks.size(), CheckLines());
  }
  help += label;
  for (std::size_t start = 0; start < text.size();) {
    const std::size_t end = std::min(text.find('\n', start), text.size());
    // The first line stands right after the label, which is already padded; only the later ones
    // need the blanks.
    if (start > 0) help += std::string(kTextColumn, ' ');
    help.append(text, start, end - start);
    help += '\n';
    // Steps over the line break. If the text ends in one, as the table from CheckLines does, the
    // loop stops here and no empty line is added.
    start = end + 1;
  }
}

std::string BuildHelpText() {
  std::string help(kHelpStart);
  AppendFormatLines(help);
  help += kHelpMiddle;
  for (const RenderOption& option : RenderOptions()) AppendOptionLines(help, option);
  help += kHelpEnd;
  return help;
}

}  // namespace

std::string_view HelpText() {
  // A local static is built once, at the first call, even with several threads, and lives until
  // the program ends, so the returned view stays valid.
  static const std::string help = BuildHelpText();
  return help;
}

}  // namespace limbrig::cli
