/*
 * Replays the file traffic of a batch without the rendering. Collection runs each line for real,
 * then turns the record of a Create into byte ranges and keeps the finished output in memory. The
 * replay then needs just those paths, ranges and bytes, so collection must come first and the game
 * files must stay unchanged in between. The call count is computed from the same data, not
 * measured.
 */
#include "bench/batch_floor.h"

#include <fcntl.h>
#include <unistd.h>

#include <fstream>
#include <iterator>
#include <sstream>

#include "base/little_endian.h"
#include "cli/render.h"
#include "cli/render_options.h"
#include "cli/shell_words.h"
#include "create/create.h"
#include "create/file_names.h"
#include "gamefolder/game_files.h"

namespace limbrig::bench {

namespace {

namespace fs = std::filesystem;

std::vector<std::uint8_t> FileBytes(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The bytes up to the end of zero-based line `line`, its line end included ("\r\n", "\n" or a
// lone "\r"), or the whole file when it has fewer lines.
std::uint64_t BytesThroughLine(const std::vector<std::uint8_t>& text, int line) {
  int seen = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '\r' && text[i] != '\n') continue;
    if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
    if (seen++ == line) return i + 1;
  }
  return text.size();
}

// A sprite frame is its 8-byte entry, then width x height pixels from the entry's offset.
FileRead SpriteRead(const fs::path& file, int frame) {
  const std::vector<std::uint8_t> bytes = FileBytes(file);
  // Entries begin after two bytes, so frame 3 has its entry at 2 + 24 = 26.
  const std::size_t entry = 2 + 8 * static_cast<std::size_t>(frame);
  FileRead read{file.string(), {{entry, 8}}};
  if (entry + 8 > bytes.size()) return read;
  // The entry holds the pixel offset in bytes 0 to 3, the width in 4 and 5 and the height in 6 and
  // 7. The product is taken in 64 bits, since 65535 x 65535 would overflow an int.
  const std::uint16_t width = base::U16At(bytes, entry + 4);
  const std::uint16_t height = base::U16At(bytes, entry + 6);
  read.ranges.emplace_back(static_cast<std::uint64_t>(base::S32At(bytes, entry)),
                           std::uint64_t{width} * height);
  return read;
}

RenderWork WorkOf(const cli::RenderJob& job, const create::LoadRecord& record,
                  gamefolder::GameFiles& files) {
  RenderWork work;
  // The genome file counts as a read only when the record names a creature's sprite file.
  if (!record.creatureSprites.empty()) {
    const std::string genome =
        create::GenomeFileName(job.request.gamePath, job.request.breedOrMoniker);
    if (auto path = files.Find(genome, gamefolder::Want::kRegularFile)) {
      work.reads.push_back({path->string(), {{0, fs::file_size(*path)}}});
    }
  }
  for (int number = 1; number <= figure::kPartCount; ++number) {
    const create::PartRecord& part = record.parts[number];
    if (part.attach.Found()) {
      const std::vector<std::uint8_t> text = FileBytes(part.attach.path);
      work.reads.push_back({part.attach.path.string(), {{0, BytesThroughLine(text, part.line)}}});
    }
    if (part.imageRead) {
      // A part without a sprite file of its own takes its frame from the creature's shared file.
      const fs::path sprite = part.sprite.Found() ? part.sprite.path : record.creatureSprites;
      work.reads.push_back(SpriteRead(sprite, part.frame));
    }
  }
  work.output = job.output;
  // The output is copied now because a later line of the batch may write to the same path.
  work.outputBytes = FileBytes(job.output);
  return work;
}

bool ReadRanges(const FileRead& read, std::vector<std::uint8_t>& buffer) {
  const int fd = open(read.path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  bool ok = true;
  for (const auto& [offset, count] : read.ranges) {
    // The buffer is shared by all reads and only grows, so repeated runs soon stop allocating.
    if (buffer.size() < count) buffer.resize(count);
    // A short read counts as a failure. After one, the remaining ranges are skipped, but the file
    // is still closed below.
    ok = ok &&
         pread(fd, buffer.data(), count, static_cast<off_t>(offset)) == static_cast<ssize_t>(count);
  }
  return close(fd) == 0 && ok;
}

// As a careful save writes: an unnamed file in the target's folder, synced, linked under a
// staging name, renamed over the target, and the folder synced.
bool WriteReplacing(const RenderWork& work) {
  const fs::path target(work.output);
  // The output path needs a folder part: for a bare file name the parent is empty and this open
  // fails.
  const int folder = open(target.parent_path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (folder < 0) return false;
  const int fd = openat(folder, ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, 0644);
  bool ok = fd >= 0 && write(fd, work.outputBytes.data(), work.outputBytes.size()) ==
                           static_cast<ssize_t>(work.outputBytes.size());
  const std::string self = "/proc/self/fd/" + std::to_string(fd);
  // The data is synced before the file gets any name. Linking through /proc needs the symlink
  // followed, so that the open file itself is linked. An existing ".floor" makes linkat fail; the
  // rename below frees the name for the next render.
  ok = ok && fsync(fd) == 0 &&
       linkat(AT_FDCWD, self.c_str(), folder, ".floor", AT_SYMLINK_FOLLOW) == 0;
  // close stands before `ok` so that it runs even after an earlier step failed.
  ok = fd >= 0 && close(fd) == 0 && ok;
  ok = ok && renameat(folder, ".floor", folder, target.filename().c_str()) == 0 &&
       fsync(folder) == 0;
  return close(folder) == 0 && ok;
}

}  // namespace

std::vector<RenderWork> CollectBatchWork(const std::string& batchText) {
  std::vector<RenderWork> work;
  cli::Renderer renderer;
  gamefolder::GameFiles files;
  std::istringstream lines(batchText);
  for (std::string line; std::getline(lines, line);) {
    const cli::ParsedRender parsed = cli::ParseRenderWords(cli::SplitShellWords(line).words);
    // Rendering writes the output file that WorkOf reads back, so it must come first. One bad line
    // discards everything collected so far.
    if (!parsed.job || !renderer.Render(*parsed.job).ok) return {};
    figure::FigureModel model;
    model.Settings() = parsed.job->parts;
    // The line's Create runs a second time, on a fresh model, to obtain the record of files and
    // frames used. The part settings must be in the model before it.
    const create::CreateResult created = create::RunCreate(model, files, parsed.job->request);
    work.push_back(WorkOf(*parsed.job, created.record, files));
  }
  return work;
}

bool RunBatchFloor(const std::vector<RenderWork>& work) {
  std::vector<std::uint8_t> buffer;
  for (const RenderWork& render : work) {
    for (const FileRead& read : render.reads) {
      // The replay stops at the first failure, leaving later renders undone.
      if (!ReadRanges(read, buffer)) return false;
    }
    if (!WriteReplacing(render)) return false;
  }
  return true;
}

double SystemCallsPerRender(const std::vector<RenderWork>& work) {
  if (work.empty()) return 0;
  std::size_t calls = 0;
  for (const RenderWork& render : work) {
    // A render with a genome read of one range and a sprite read of two costs 3 + 4 + 9 = 16
    // calls. These constants must follow any change to ReadRanges or WriteReplacing.
    for (const FileRead& read : render.reads) calls += 2 + read.ranges.size();  // open, close
    calls += 9;  // open the folder, open, write, fsync, link, close, rename, fsync, close
  }
  return static_cast<double>(calls) / static_cast<double>(work.size());
}

}  // namespace limbrig::bench
