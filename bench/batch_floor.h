// The floor of a batch of renders: the same opens, byte ranges and output writes that the
// renders perform, by bare system calls on paths collected from one run. Whatever a render
// costs beyond its floor is the project's own work.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace limbrig::bench {

struct FileRead {
  std::string path;
  // Byte ranges read, in order: offset and count.
  std::vector<std::pair<std::uint64_t, std::uint64_t>> ranges;
};

struct RenderWork {
  std::vector<FileRead> reads;
  std::string output;
  std::vector<std::uint8_t> outputBytes;
};

// Runs every line of a batch once and collects what each render read and wrote. Empty when a
// line cannot be run.
std::vector<RenderWork> CollectBatchWork(const std::string& batchText);

// Performs the collected work with open, pread, close and, for the output, the write, fsync
// and rename of a careful save; false if a call failed.
bool RunBatchFloor(const std::vector<RenderWork>& work);

// How many system calls RunBatchFloor makes for one render, on average.
double SystemCallsPerRender(const std::vector<RenderWork>& work);

}  // namespace limbrig::bench
