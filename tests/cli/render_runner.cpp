/*
 * Runs the renderer as a child process and collects its result through files, and decodes the
 * bytes of files it wrote. RunRender forks; the child points its streams at files in a temporary
 * folder, applies the options and replaces itself with the program, while the parent waits and
 * only then reads those files. Files instead of pipes mean that a long output cannot block the
 * child. The number readers and the PNG decoder work on bytes already in memory.
 */
#include "tests/cli/render_runner.h"

#include <fcntl.h>
#include <png.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstring>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "base/little_endian.h"
#include "tests/support/failing_mode_changes.h"
#include "tests/support/game_folder_writer.h"

namespace limbrig::clitest {
namespace {

namespace fs = std::filesystem;

// A file that does not exist reads as an empty string, which is what RunResult::out becomes when
// standard output was sent elsewhere.
std::string ReadText(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// In the child: redirect the output streams, apply the limits, start the renderer.
[[noreturn]] void StartChild(const std::vector<std::string>& args, const RunOptions& options,
                             const fs::path& outFile, const fs::path& errFile,
                             const fs::path& peakFile) {
  const fs::path& outPath = options.standardOutput.empty() ? outFile : options.standardOutput;
  const int out = open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  const int err = open(errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  // Failures in the child leave through _exit, which runs no destructors or exit handlers and
  // flushes no stdio buffers copied from the test process. Code 126 means the setup failed, 127
  // that the program could not be started.
  if (out < 0 || err < 0 || dup2(out, STDOUT_FILENO) < 0 || dup2(err, STDERR_FILENO) < 0) {
    _exit(126);
  }
  if (!options.standardInput.empty()) {
    const int in = open(options.standardInput.c_str(), O_RDONLY);
    if (in < 0 || dup2(in, STDIN_FILENO) < 0) _exit(126);
  }
  // This comes after the stream files are opened, so relative stream paths start from the test's
  // own folder, while relative paths in the arguments start from the new one.
  if (!options.workingFolder.empty() && chdir(options.workingFolder.c_str()) != 0) _exit(126);
  for (const auto& [name, value] : options.environment) {
    if (setenv(name.c_str(), value.c_str(), 1) != 0) _exit(126);
  }
  if (options.fileSizeLimit > 0) {
    // The renderer itself turns SIGXFSZ into an ordinary write error; it is left as it is.
    const rlimit limit{static_cast<rlim_t>(options.fileSizeLimit),
                       static_cast<rlim_t>(options.fileSizeLimit)};
    setrlimit(RLIMIT_FSIZE, &limit);
  }
  if (options.modeChangesFail && !testsupport::MakeModeChangesFail()) {
    _exit(kModeChangesCannotFail);
  }
  // argv holds bare pointers into the strings below, so those must stay alive and unchanged until
  // execv. With measuring on, the words are the measuring tool, the peak file, the renderer and
  // then its arguments; argv[0] is the program started in both cases.
  std::vector<char*> argv;
  std::string measure = LIMBRIG_PEAK_MEMORY_PATH;
  std::string peak = peakFile.string();
  if (options.measureMemory) {
    argv.push_back(measure.data());
    argv.push_back(peak.data());
  }
  std::string program = LIMBRIG_RENDER_PATH;
  argv.push_back(program.data());
  std::vector<std::string> copies = args;
  for (std::string& arg : copies) argv.push_back(arg.data());
  argv.push_back(nullptr);
  execv(argv[0], argv.data());
  _exit(127);
}

}  // namespace

RunResult RunRender(const std::vector<std::string>& args, const RunOptions& options) {
  const testsupport::TempFolder streams;
  const fs::path outFile = streams.path() / "stdout";
  const fs::path errFile = streams.path() / "stderr";
  const fs::path peakFile = streams.path() / "peak";
  const pid_t child = fork();
  if (child < 0) throw std::runtime_error(std::string("fork: ") + std::strerror(errno));
  if (child == 0) StartChild(args, options, outFile, errFile, peakFile);
  int status = 0;
  if (waitpid(child, &status, 0) != child) throw std::runtime_error("waitpid failed");
  RunResult result;
  if (options.measureMemory) result.peakMemoryKiB = std::stol(ReadText(peakFile));
  // A run ended by a signal gets the shell's form of exit code: SIGKILL, number 9, gives 137.
  result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  result.out = ReadText(outFile);
  result.err = ReadText(errFile);
  return result;
}

fs::path SampleGame() { return LIMBRIG_SAMPLE_GAME; }

namespace {

// The bytes of a number that a file cut short does not hold fail the test, not the process.
void CheckHolds(const Bytes& bytes, std::size_t offset, std::size_t size) {
  // The offset is compared first because the subtraction would wrap around for an offset past the
  // end. With 10 bytes, a 4-byte number at 8 fails since 4 is more than the 2 left.
  if (offset > bytes.size() || size > bytes.size() - offset) {
    throw std::out_of_range("no " + std::to_string(size) + "-byte number at " +
                            std::to_string(offset) + " in " + std::to_string(bytes.size()) +
                            " bytes");
  }
}

}  // namespace

std::uint32_t U32At(const Bytes& bytes, std::size_t offset) {
  CheckHolds(bytes, offset, 4);
  return base::U32At(bytes, offset);
}

std::uint16_t U16At(const Bytes& bytes, std::size_t offset) {
  CheckHolds(bytes, offset, 2);
  return base::U16At(bytes, offset);
}

namespace {

struct MemoryReader {
  const Bytes* bytes;
  std::size_t offset;
};

void ReadFromMemory(png_structp png, png_bytep out, png_size_t length) {
  auto* reader = static_cast<MemoryReader*>(png_get_io_ptr(png));
  // png_error does not return: it jumps back to the setjmp in DecodePng, so the copy below is not
  // reached.
  if (reader->offset + length > reader->bytes->size()) png_error(png, "read past the end");
  std::memcpy(out, reader->bytes->data() + reader->offset, length);
  reader->offset += length;
}

}  // namespace

DecodedPng DecodePng(const Bytes& file) {
  DecodedPng decoded;
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  MemoryReader reader{&file, 0};
  // A libpng error lands here a second time with a nonzero value. The caller then gets a fresh
  // result with ok false, not the half-filled one.
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_read_struct(&png, &info, nullptr);
    return DecodedPng{};
  }
  png_set_read_fn(png, &reader, ReadFromMemory);
  png_read_info(png, info);
  decoded.width = png_get_image_width(png, info);
  decoded.height = png_get_image_height(png, info);
  decoded.bitDepth = png_get_bit_depth(png, info);
  decoded.colorType = png_get_color_type(png, info);
  png_colorp palette = nullptr;
  int paletteSize = 0;
  if (png_get_PLTE(png, info, &palette, &paletteSize) != 0) {
    for (int i = 0; i < paletteSize; ++i) {
      decoded.palette.push_back(std::uint32_t{palette[i].red} << 16 |
                                std::uint32_t{palette[i].green} << 8 | palette[i].blue);
    }
  }
  png_bytep alpha = nullptr;
  int alphaCount = 0;
  if (png_get_tRNS(png, info, &alpha, &alphaCount, nullptr) != 0) {
    decoded.alpha.assign(alpha, alpha + alphaCount);
  }
  // No transformations are requested, so rows stay packed as stored: one byte per pixel in an
  // 8-bit palette image, two pixels per byte in a 4-bit one.
  const std::size_t rowBytes = png_get_rowbytes(png, info);
  decoded.pixels.resize(rowBytes * decoded.height);
  for (std::uint32_t row = 0; row < decoded.height; ++row) {
    png_read_row(png, decoded.pixels.data() + row * rowBytes, nullptr);
  }
  png_read_end(png, nullptr);
  png_destroy_read_struct(&png, &info, nullptr);
  // Set only after the end of the file has been read, so damage behind the last row also counts as
  // a failure.
  decoded.ok = true;
  return decoded;
}

}  // namespace limbrig::clitest
