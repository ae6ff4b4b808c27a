#include "cli/batch.h"

#include <string>

#include "cli/shell_words.h"

namespace limbrig::cli {
namespace {

bool IsSkipped(const std::string& line) {
  const std::size_t first = line.find_first_not_of(" \t");
  return first == std::string::npos || line[first] == '#';
}

}  // namespace

int ReportOutcome(const RenderOutcome& outcome, const std::string& prefix, std::ostream& out,
                  std::ostream& err) {
  for (const std::string& warning : outcome.warnings) {
    err << prefix << "warning: " << warning << '\n';
  }
  if (!outcome.ok) {
    err << prefix << outcome.error << '\n';
    return 1;
  }
  // With the file on standard output, the lines about it go to standard error.
  std::ostream& lines = outcome.toStandardOutput ? err : out;
  if (!outcome.explanationIsJson) lines << outcome.sizeLabel << '\n';
  for (const std::string& cell : outcome.cellLines) lines << cell << '\n';
  lines << outcome.explanation;
  if (outcome.nothingDrawn) {
    err << prefix << "nothing was drawn, so --strict wrote no file\n";
    return kNothingDrawnStatus;
  }
  return 0;
}

int RunBatch(std::istream& lines, Renderer& renderer, std::ostream& out, std::ostream& err) {
  int status = 0;
  std::string line;
  for (int number = 1; std::getline(lines, line); ++number) {
    // Batch files written on Windows end their lines with CR LF.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (IsSkipped(line)) continue;
    const std::string prefix = "line " + std::to_string(number) + ": ";
    const SplitWords split = SplitShellWords(line);
    const ParsedRender parsed =
        split.error.empty() ? ParseRenderWords(split.words) : ParsedRender{{}, split.error};
    if (!parsed.job) {
      err << prefix << parsed.error << '\n';
      status = 1;
      continue;
    }
    // A failed line outweighs one that drew nothing under --strict.
    const int lineStatus = ReportOutcome(renderer.Render(*parsed.job), prefix, out, err);
    if (lineStatus == 1 || status == 0) status = lineStatus;
  }
  return status;
}

}  // namespace limbrig::cli
