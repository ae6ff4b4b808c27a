#include "cli/batch.h"

#include <algorithm>
#include <string>
#include <string_view>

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

// Whether the first line of a batch is UTF-16 text, as PowerShell and Notepad may save it: a
// byte-order mark of UTF-16, or its first characters each a byte and a NUL (in either order).
bool IsUtf16(std::string_view line) {
  if (line.starts_with("\xFF\xFE") || line.starts_with("\xFE\xFF")) return true;
  const std::size_t pairs = std::min<std::size_t>(line.size() / 2, 4);
  if (pairs == 0) return false;
  const auto allPairs = [&](std::size_t zero) {
    for (std::size_t k = 0; k < pairs; ++k) {
      if (line[2 * k + zero] != '\0' || line[2 * k + 1 - zero] == '\0') return false;
    }
    return true;
  };
  return allPairs(1) || allPairs(0);
}

// The byte-order mark that Notepad and PowerShell put before UTF-8 text.
constexpr std::string_view kUtf8Mark = "\xEF\xBB\xBF";

}  // namespace

int ReportOutcome(const RenderOutcome& outcome, const std::string& prefix, std::ostream& out,
                  std::ostream& err) {
  for (const std::string& warning : outcome.warnings) {
    err << prefix << "warning: " << warning << '\n';
  }
  if (!outcome.ok) {
    // A message of several lines carries the prefix on each.
    for (std::size_t start = 0; start <= outcome.error.size();) {
      const std::size_t end = std::min(outcome.error.find('\n', start), outcome.error.size());
      err << prefix << std::string_view(outcome.error).substr(start, end - start) << '\n';
      start = end + 1;
    }
    return 1;
  }
  // With the file on standard output, the lines about it go to standard error. In a batch
  // every text line carries its batch line's number; a JSON document names it inside.
  std::ostream& lines = outcome.toStandardOutput ? err : out;
  if (!outcome.explanationIsJson) lines << prefix << outcome.sizeLabel << '\n';
  for (const std::string& cell : outcome.cellLines) lines << prefix << cell << '\n';
  if (outcome.explanationIsJson) {
    lines << outcome.explanation;
  } else {
    for (std::size_t start = 0; start < outcome.explanation.size();) {
      const std::size_t end = outcome.explanation.find('\n', start);
      const std::size_t next = end == std::string::npos ? outcome.explanation.size() : end + 1;
      lines << prefix;
      lines.write(outcome.explanation.data() + start, static_cast<std::streamsize>(next - start));
      start = next;
    }
  }
  if (outcome.nothingDrawn) {
    err << prefix << (outcome.emptyCells.empty() ? "nothing was drawn" : outcome.emptyCells)
        << ", so --strict wrote no file\n";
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
    if (number == 1) {
      if (IsUtf16(line)) {
        err << prefix << "this batch file is UTF-16 text; save it as UTF-8 and run it again\n";
        return 1;
      }
      if (line.starts_with(kUtf8Mark)) line.erase(0, kUtf8Mark.size());
    }
    if (const std::size_t nul = line.find('\0'); nul != std::string::npos) {
      err << prefix << "a NUL byte at column " << nul + 1 << "; batch lines are text\n";
      status = 1;
      continue;
    }
    if (IsSkipped(line)) continue;
    const SplitWords split = SplitShellWords(line);
    ParsedRender parsed =
        split.error.empty() ? ParseRenderWords(split.words) : ParsedRender{{}, split.error};
    if (!parsed.job) {
      err << prefix << parsed.error << '\n';
      status = 1;
      continue;
    }
    // A failed line outweighs one that drew nothing under --strict.
    RenderJob& job = *parsed.job;
    job.batchLine = number;
    const int lineStatus = ReportOutcome(renderer.Render(job), prefix, out, err);
    if (lineStatus == 1 || status == 0) status = lineStatus;
  }
  return status;
}

}  // namespace limbrig::cli
