#include "cli/batch.h"

#include <string>

#include "cli/shell_words.h"

namespace limbrig::cli {
namespace {

bool IsSkipped(const std::string& line) {
  const std::size_t first = line.find_first_not_of(" \t");
  return first == std::string::npos || line[first] == '#';
}

enum class LineRead {
  kLine,     // a whole line, without its end
  kTooLong,  // a line longer than kMaxBatchLineBytes, read to its end and dropped
  kNotText,  // a line longer than kMaxBatchLineBytes with a NUL byte; read no further
  kEnd,
};

// Reads the next line into `line` (LF or CR LF ends it; the last line may lack its end) while
// holding at most kMaxBatchLineBytes of it and the CR of its end.
LineRead ReadLine(std::istream& in, std::string& line) {
  constexpr std::size_t kHeld = kMaxBatchLineBytes + 1;
  line.clear();
  std::size_t length = 0;
  bool any = false;
  bool nul = false;
  for (int c = in.get(); c != std::char_traits<char>::eof(); c = in.get()) {
    any = true;
    if (c == '\n') break;
    nul = nul || c == 0;
    if (++length <= kHeld) {
      line += static_cast<char>(c);
    } else if (nul) {
      return LineRead::kNotText;
    }
  }
  if (!any) return LineRead::kEnd;
  // Batch files written on Windows end their lines with CR LF.
  if (length <= kHeld && !line.empty() && line.back() == '\r') {
    line.pop_back();
    --length;
  }
  if (length > kMaxBatchLineBytes) {
    line.clear();
    return LineRead::kTooLong;
  }
  return LineRead::kLine;
}

constexpr std::size_t kMiB = std::size_t{1} << 20;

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
  for (int number = 1;; ++number) {
    const LineRead read = ReadLine(lines, line);
    if (read == LineRead::kEnd) break;
    const std::string prefix = "line " + std::to_string(number) + ": ";
    if (read == LineRead::kNotText) {
      err << prefix << "a NUL byte in a line of more than " << kMaxBatchLineBytes / kMiB
          << " MiB: this is not a batch of text lines, so reading stopped\n";
      return 1;
    }
    if (read == LineRead::kTooLong) {
      err << prefix << "longer than " << kMaxBatchLineBytes / kMiB
          << " MiB; the line was skipped\n";
      status = 1;
      continue;
    }
    if (const std::size_t nul = line.find('\0'); nul != std::string::npos) {
      err << prefix << "a NUL byte at column " << nul + 1 << "; batch lines are text\n";
      status = 1;
      continue;
    }
    if (IsSkipped(line)) continue;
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
