/*
 * Keeps one temporary directory per process, named by process id so that parallel runs stay apart.
 * Clearing and backdating reach it through the accessor, while the two writers take complete paths
 * from the caller. Backdating belongs after the writes, since adding an entry renews its folder's
 * time.
 */
#include "fuzz/scratch_folder.h"

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <system_error>

namespace limbrig::fuzz {

namespace {

struct Scratch {
  Scratch() {
    path = std::filesystem::temp_directory_path() /
           ("limbrig-fuzz-" + std::to_string(static_cast<long>(::getpid())));
    std::filesystem::create_directories(path);
  }
  ~Scratch() {
    // The error_code overload keeps a failed removal from throwing out of the destructor.
    std::error_code ignored;
    std::filesystem::remove_all(path, ignored);
  }
  Scratch(const Scratch&) = delete;
  Scratch& operator=(const Scratch&) = delete;

  std::filesystem::path path;
};

}  // namespace

const std::filesystem::path& ScratchFolder() {
  // Built on the first call and destroyed at normal exit; std::abort skips that, leaving the
  // folder behind.
  static const Scratch scratch;
  return scratch.path;
}

void ClearScratchFolder() {
  for (const auto& entry : std::filesystem::directory_iterator(ScratchFolder())) {
    std::filesystem::remove_all(entry.path());
  }
}

void BackdateScratchFolders() {
  const auto anHourAgo = std::filesystem::file_time_type::clock::now() - std::chrono::hours(1);
  for (const auto& entry : std::filesystem::recursive_directory_iterator(ScratchFolder())) {
    if (entry.is_directory()) std::filesystem::last_write_time(entry.path(), anHourAgo);
  }
}

void WriteScratchFile(const std::filesystem::path& file, std::span<const std::uint8_t> bytes) {
  std::filesystem::create_directories(file.parent_path());
  // Never write through a link that an earlier file of the same name left.
  std::filesystem::remove(file);
  std::FILE* out = std::fopen(file.c_str(), "wb");
  const bool written =
      out != nullptr &&
      (bytes.empty() || std::fwrite(bytes.data(), 1, bytes.size(), out) == bytes.size());
  // Closing flushes buffered bytes, so a full disk may show only here.
  const bool closed = out != nullptr && std::fclose(out) == 0;
  if (!written || !closed) {
    std::fprintf(stderr, "cannot write %s\n", file.c_str());
    std::abort();
  }
}

void WriteUnreadableScratchFile(const std::filesystem::path& file) {
  std::filesystem::create_directories(file.parent_path());
  // create_symlink fails if the name already exists.
  std::filesystem::remove(file);
  // Reading starts at address 0, which is normally unmapped, so opening succeeds but reading
  // fails.
  std::filesystem::create_symlink("/proc/self/mem", file);
}

}  // namespace limbrig::fuzz
