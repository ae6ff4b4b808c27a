#pragma once

// Runs the real limbrig-render executable and reads what it wrote.

#include <cstdint>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace limbrig::clitest {

using Bytes = std::vector<std::uint8_t>;

struct RunResult {
  int exitCode = -1;
  std::string out;         // everything written to stdout
  std::string err;         // everything written to stderr
  long peakMemoryKiB = 0;  // the most memory it held at once, with RunOptions::measureMemory
};

struct RunOptions {
  std::filesystem::path workingFolder;  // empty: the test's own
  long fileSizeLimit = 0;               // bytes a file may grow to; 0 for no limit
  std::filesystem::path standardInput;  // the file read as standard input; empty: inherited
  bool measureMemory = false;           // run it through limbrig-peak-memory
  // A file standard output goes to in place of `RunResult::out`, such as /dev/full.
  std::filesystem::path standardOutput;
  std::vector<std::pair<std::string, std::string>> environment;  // variables set for the run
  // Every change of a file's permission bits fails in the run, as on some FUSE and CIFS mounts;
  // where the system cannot arrange that, the run ends at once with kModeChangesCannotFail.
  bool modeChangesFail = false;
};

inline constexpr int kModeChangesCannotFail = 125;

// Runs limbrig-render with `args` (without the program name) and waits for it.
RunResult RunRender(const std::vector<std::string>& args, const RunOptions& options = {});

// The sample game folder the build generates.
std::filesystem::path SampleGame();

// Little-endian numbers inside a file's bytes.
std::uint32_t U32At(const Bytes& bytes, std::size_t offset);
std::uint16_t U16At(const Bytes& bytes, std::size_t offset);

// A PNG as libpng decodes it.
struct DecodedPng {
  bool ok = false;
  std::uint32_t width = 0;
  std::uint32_t height = 0;
  int bitDepth = 0;
  int colorType = 0;
  std::vector<std::uint32_t> palette;  // 0xRRGGBB
  std::vector<std::uint8_t> alpha;     // the tRNS entries
  Bytes pixels;                        // palette indices, rows top-down
};

DecodedPng DecodePng(const Bytes& file);

}  // namespace limbrig::clitest
