#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>

namespace limbrig::exporter {

struct WriteResult {
  bool ok = true;
  std::string error;  // why the write failed, naming the file
};

// How the new bytes are staged before they replace the old file.
enum class StagingFile {
  kUnnamedWhereSupported,  // a file without a name, linked in just before the rename
  kNamed,                  // a file with a short hidden name from the start
};

// Writes `bytes` to `path` without ever losing an older file of that name: the bytes go to a
// new file in the same folder, which is flushed to disk, given the old file's permission bits
// (and its owner and group where the writer may set them) and then renamed over it. On failure
// the old file is left as it was and nothing new remains.
//
// A symbolic link is written through: the file it leads to is replaced and the link stays; in
// a folder that anyone may write to and only owners delete from (/tmp), only a link of the
// writer or of the folder's owner is followed. A name that is a folder, a FIFO or a device, or
// a file without any write permission bit, is refused and left alone; so is a name that holds a
// NUL byte, which the system would read as the name of another file. A file with several hard
// links is replaced by a file of its own, so the other names keep the old bytes.
WriteResult WriteFileReplacing(const std::filesystem::path& path,
                               std::span<const std::uint8_t> bytes,
                               StagingFile staging = StagingFile::kUnnamedWhereSupported);

// Sets up the process so that saving behaves under signals: a file-size limit becomes an
// ordinary write error instead of ending the process, and an interrupt, termination or hang-up
// during a write removes the staging file before the process ends. Both programs call it once
// at start-up, before any thread starts.
void PrepareSignalsForSaving();

}  // namespace limbrig::exporter
