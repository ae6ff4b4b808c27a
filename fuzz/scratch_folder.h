#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <string_view>

namespace limbrig::fuzz {

// A folder of this process under the system's temporary folder, made on first use, emptied on
// request and removed when the process ends. Fuzz targets that must hand the core real files
// write them here, reusing the same folder for every input.
const std::filesystem::path& ScratchFolder();

// Removes everything inside the scratch folder.
void ClearScratchFolder();

// Sets the time of every folder in the scratch folder an hour back. Game files keep no index of
// a folder that changed within the last two seconds, because a change in the same clock tick
// would not move its time on; the folders a harness has only just written would otherwise be
// listed again at every lookup, which is not what a game folder on a user's disk costs.
void BackdateScratchFolders();

// Writes `bytes` to `file`, creating its folders and replacing whatever was there; aborts when
// the file cannot be written, since a harness that cannot set up its files tests nothing.
void WriteScratchFile(const std::filesystem::path& file, std::span<const std::uint8_t> bytes);

// Puts a file at `file` that is there but cannot be read: a link to /proc/self/mem, an ordinary
// file whose first bytes fail to read ("Input/output error").
void WriteUnreadableScratchFile(const std::filesystem::path& file);

}  // namespace limbrig::fuzz
