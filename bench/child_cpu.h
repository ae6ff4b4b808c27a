#pragma once

namespace limbrig::bench {

// The counter in which a benchmark that runs a child process reports the child's CPU seconds
// per iteration; the ratios count it as that benchmark's CPU time, beside its own.
inline constexpr char kChildCpuCounter[] = "child_cpu";

}  // namespace limbrig::bench
