#include "export/file_write.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <random>
#include <system_error>

namespace limbrig::exporter {

namespace fs = std::filesystem;

namespace {

std::string Describe(const fs::path& path, const std::string& reason) {
  return "Cannot write " + path.string() + ": " + reason;
}

// A name beside the target that no other writer uses at the same moment.
fs::path TemporaryNameBeside(const fs::path& path) {
  std::random_device seed;
  std::uniform_int_distribution<unsigned> digits(0, 0xFFFFFF);
  char suffix[16];
  std::snprintf(suffix, sizeof suffix, ".%06x.tmp", digits(seed));
  fs::path temporary = path;
  temporary += suffix;
  return temporary;
}

}  // namespace

WriteResult WriteFileReplacing(const fs::path& path, std::span<const std::uint8_t> bytes) {
  const fs::path temporary = TemporaryNameBeside(path);
  // "x" refuses to reuse a name that already exists.
  std::FILE* file = std::fopen(temporary.c_str(), "wbx");
  if (file == nullptr) return {false, Describe(path, std::strerror(errno))};

  const bool written =
      bytes.empty() || std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
  const int writeError = errno;
  const bool closed = std::fclose(file) == 0;
  if (!written || !closed) {
    std::error_code ignored;
    fs::remove(temporary, ignored);
    return {false, Describe(path, std::strerror(written ? errno : writeError))};
  }

  std::error_code error;
  fs::rename(temporary, path, error);
  if (error) {
    std::error_code ignored;
    fs::remove(temporary, ignored);
    return {false, Describe(path, error.message())};
  }
  return {};
}

}  // namespace limbrig::exporter
