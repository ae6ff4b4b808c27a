#pragma once

#include <istream>
#include <ostream>

#include "cli/render.h"

namespace limbrig::cli {

// Runs every line of a batch that is not blank and is not a comment (first non-blank character
// "#") as one render. Size labels go to `out` in order; a failing line reports "line N: " and
// its message to `err` and the rest still run. Returns the exit status: 1 if any line failed.
int RunBatch(std::istream& lines, Renderer& renderer, std::ostream& out, std::ostream& err);

// Prints an outcome: the size label to `out`, warnings and the error to `err`, each error line
// after `prefix`. Returns the exit status of that render.
int ReportOutcome(const RenderOutcome& outcome, const std::string& prefix, std::ostream& out,
                  std::ostream& err);

}  // namespace limbrig::cli
