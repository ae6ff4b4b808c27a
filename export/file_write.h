#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>

#include "base/message.h"

namespace limbrig::exporter {

struct WriteResult {
  bool ok = true;
  std::string error;  // why the write failed, naming the file
  // The file was written, but something the user should know about it is not as asked: the
  // old file's permission bits could not be given to the new one.
  std::optional<base::Message> warning;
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
// A symbolic link is written through: the file it leads to is replaced and the link stays. In
// a folder that others than its owner may write to (/tmp, a group's shared folder), a link on
// the way, to the file or to a folder of the path, is followed only when the writer or the
// folder's owner made it. The path is walked once, folder by folder without following links
// the system would follow unchecked, and the file is written in the folder so reached, so a
// folder swapped for a link meanwhile leads the save nowhere else.
//
// Before staging, staging files of this pattern that a killed save left in the folder are
// removed (see RemoveStaleStagingFiles). A name that is a folder, a FIFO or a device, or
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
