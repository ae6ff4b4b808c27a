#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace limbrig::exporter {

// A save's staging file is named ".limbrig-" + 8 lowercase hex digits + ".tmp", 21 bytes
// whatever the target is called, so that it fits in any folder that holds the target.
std::string StagingName(std::uint32_t random);
bool IsStagingName(std::string_view name);

// How old a staging file must be before a later save may take it for one left behind.
inline constexpr int kStaleStagingSeconds = 60;

// The writer of a staging file holds a lock on it (flock) until the file is renamed or removed.
// Returns whether the lock was taken; where the file system has no locks it is not.
bool LockStagingFile(int file);

// Removes the staging files in the open folder `folder` that a save killed outright left
// behind: regular files of the staging pattern that belong to the writer, whose contents have
// not changed for kStaleStagingSeconds and whose lock no process holds. A file whose lock
// cannot be tried (a file system without locks) is left alone. A folder that has not changed
// since this process's last save there is looked through at most once a minute, so that many
// saves into a large folder do not read it again and again.
void RemoveStaleStagingFiles(int folder);

// Notes how the open folder `folder` is after a save there ended, for RemoveStaleStagingFiles.
void NoteSaveEnded(int folder);

}  // namespace limbrig::exporter
