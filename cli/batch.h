#pragma once

#include <cstddef>
#include <istream>
#include <ostream>

#include "cli/render.h"

namespace limbrig::cli {

// The longest batch line, in bytes without its end; a longer line is reported and skipped.
inline constexpr std::size_t kMaxBatchLineBytes = std::size_t{1} << 20;

// Runs every line of a batch that is not blank and is not a comment (first non-blank character
// "#") as one render. Size labels go to `out` in order; a failing line reports "line N: " and
// its message to `err` and the rest still run. A line longer than kMaxBatchLineBytes, with more
// than kMaxLineWords words or with a NUL byte is such a failing line; reading never holds more
// than one line of at most kMaxBatchLineBytes. A line that is both longer than that and holds a
// NUL byte is no text at all (a device such as /dev/zero, a sparse or binary file): reading
// stops there. Returns the exit status: 1 if any line failed,
// else kNothingDrawnStatus if any line drew nothing under --strict.
int RunBatch(std::istream& lines, Renderer& renderer, std::ostream& out, std::ostream& err);

// The exit status of a render that drew nothing under --strict (and wrote nothing).
inline constexpr int kNothingDrawnStatus = 3;

// Prints an outcome: the size label and the cell lines to `out` (to `err` when the file went to
// standard output), warnings and the error to `err`, each error line after `prefix`. Returns
// the exit status of that render: 0, 1 on failure, kNothingDrawnStatus.
int ReportOutcome(const RenderOutcome& outcome, const std::string& prefix, std::ostream& out,
                  std::ostream& err);

}  // namespace limbrig::cli
