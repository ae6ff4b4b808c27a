// Runs the benchmarks, then prints how far each measure is from its floor or its peer, so that
// the figures can be read on any machine without a second run.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "bench/child_cpu.h"

namespace {

// Keeps the real and CPU time per iteration of every benchmark while the console shows it as
// usual; with --benchmark_repetitions the median of the repetitions counts. The CPU time of a
// benchmark that runs a child process includes the child's.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) {
      const bool aggregate = run.run_type == Run::RT_Aggregate;
      if (run.error_occurred || (aggregate && run.aggregate_name != "median")) continue;
      if (!aggregate && run.iterations == 0) continue;
      const double unit = TimeUnitSeconds(run);
      double cpu = run.GetAdjustedCPUTime() * unit;
      if (const auto child = run.counters.find(limbrig::bench::kChildCpuCounter);
          child != run.counters.end()) {
        cpu += child->second.value;
      }
      m_seconds[run.run_name.str()] = {run.GetAdjustedRealTime() * unit, cpu};
    }
    ConsoleReporter::ReportRuns(runs);
  }

  void PrintRatios() const {
    std::printf("\nRatios%*s real      CPU\n", 67, "");
    Ratio("varied batch / its bare system-call floor", "BM_VariedBatch", "BM_VariedBatchFloor",
          "x");
    Ratio("ComposeFigure of twelve untrimmed parts / memcpy of the same bytes",
          "BM_CopyCompositionBytes", "BM_ComposeFigureLargeParts/trimmed:0", "% of memcpy's speed",
          100.0);
    Ratio("first render, 50,000-file Images folder / 50-file", "BM_FirstCreateInFolder/50000",
          "BM_FirstCreateInFolder/50", "x");
    Ratio("one limbrig-render process, 50,000-file Images folder / 50-file",
          "BM_RenderProcessInFolder/files:50000/same_case:0/real_time",
          "BM_RenderProcessInFolder/files:50/same_case:0/real_time", "x");
    Ratio("the same, names in the game's own letter case",
          "BM_RenderProcessInFolder/files:50000/same_case:1/real_time",
          "BM_RenderProcessInFolder/files:50/same_case:1/real_time", "x");
    Ratio("later renders, 5,000-file Images folder / 50-file", "BM_CreateThroughFolderIndex/5000",
          "BM_CreateThroughFolderIndex/50", "x");
    Ratio("later renders, 50,000-file Images folder / 50-file", "BM_CreateThroughFolderIndex/50000",
          "BM_CreateThroughFolderIndex/50", "x");
  }

 private:
  static double TimeUnitSeconds(const Run& run) {
    switch (run.time_unit) {
      case benchmark::kNanosecond:
        return 1e-9;
      case benchmark::kMicrosecond:
        return 1e-6;
      case benchmark::kMillisecond:
        return 1e-3;
      default:
        return 1.0;
    }
  }

  // Prints `top` / `bottom` times `scale`, when both ran.
  void Ratio(const char* what, const std::string& top, const std::string& bottom, const char* unit,
             double scale = 1.0) const {
    const auto a = m_seconds.find(top);
    const auto b = m_seconds.find(bottom);
    if (a == m_seconds.end() || b == m_seconds.end()) return;
    if (b->second.real <= 0 || b->second.cpu <= 0) return;
    std::printf("  %-70s %8.2f %8.2f %s\n", what, a->second.real / b->second.real * scale,
                a->second.cpu / b->second.cpu * scale, unit);
  }

  struct Seconds {
    double real;
    double cpu;
  };
  std::map<std::string, Seconds> m_seconds;
};

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  reporter.PrintRatios();
  benchmark::Shutdown();
  return 0;
}
