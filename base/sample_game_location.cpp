/*
 * Starts from the running executable's own path and tests a fixed list of folders around it.
 * Filesystem failures land in an error code and end as an empty result instead of an exception.
 */
#include "base/sample_game_location.h"

#include <array>
#include <system_error>

#ifdef _WIN32
#include <windows.h>

#include <string>
#endif

namespace limbrig::base {

namespace fs = std::filesystem;

fs::path InstalledSampleGame() { return fs::path(LIMBRIG_INSTALLED_SAMPLE_GAME); }

std::optional<fs::path> FindSampleGame(const fs::path& executable) {
  std::error_code error;
  const fs::path folder = fs::absolute(executable, error).parent_path();
  if (error) return std::nullopt;
  // Joining with an absolute right-hand path would drop `folder`, so the first candidate depends
  // on the executable only while InstalledSampleGame() is relative.
  const std::array<fs::path, 3> candidates{
      folder / InstalledSampleGame(),
      folder / "sample-game",
      folder.parent_path() / "sample-game",
  };
  // The executable's folder is a real one, so ".." may be taken lexically.
  for (const fs::path& candidate : candidates) {
    const fs::path game = candidate.lexically_normal();
    // A failed lookup yields false, so the next candidate is still tried.
    if (fs::is_directory(game / "Images", error)) return game;
  }
  return std::nullopt;
}

std::optional<fs::path> RunningExecutable() {
#ifdef _WIN32
  // Long paths need more than MAX_PATH characters; grow the buffer until the name fits.
  std::wstring buffer(MAX_PATH, L'\0');
  for (;;) {
    const DWORD size =
        GetModuleFileNameW(nullptr, buffer.data(), static_cast<DWORD>(buffer.size()));
    if (size == 0) return std::nullopt;
    // A complete name is reported without its null, hence below the buffer size; a cut one fills
    // the buffer.
    if (size < buffer.size()) return fs::path(buffer.substr(0, size));
    // Doubling from 260 reaches 16640, then 33280, the last size tried.
    if (buffer.size() >= 32768) return std::nullopt;
    buffer.resize(buffer.size() * 2);
  }
#else
  std::error_code error;
  fs::path self = fs::read_symlink("/proc/self/exe", error);
  if (error) return std::nullopt;
  return self;
#endif
}

std::optional<fs::path> FindOwnSampleGame() {
  const std::optional<fs::path> executable = RunningExecutable();
  if (!executable) return std::nullopt;
  return FindSampleGame(*executable);
}

}  // namespace limbrig::base
