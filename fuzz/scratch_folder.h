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

// Writes `bytes` to `file`, creating its folders; aborts when the file cannot be written, since
// a harness that cannot set up its files tests nothing.
void WriteScratchFile(const std::filesystem::path& file, std::span<const std::uint8_t> bytes);

}  // namespace limbrig::fuzz
