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

// Writes `bytes` to `path` without ever losing an older file of that name: the bytes go to a
// new file beside it, which is then renamed over it. On failure the old file is left as it was
// and the new one is removed.
WriteResult WriteFileReplacing(const std::filesystem::path& path,
                               std::span<const std::uint8_t> bytes);

}  // namespace limbrig::exporter
