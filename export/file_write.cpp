#include "export/file_write.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <random>
#include <system_error>

#include "figure/path_text.h"

namespace limbrig::exporter {

namespace fs = std::filesystem;

namespace {

std::string Describe(const fs::path& path, const std::string& reason) {
  return "Cannot write " + figure::Utf8FromPath(path) + ": " + reason;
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

std::string Reason(int error) {
  return error != 0 ? std::strerror(error) : "the file could not be written";
}

}  // namespace

WriteResult WriteFileReplacing(const fs::path& path, std::span<const std::uint8_t> bytes) {
  const fs::path temporary = TemporaryNameBeside(path);
  std::error_code error;
  if (fs::exists(fs::symlink_status(temporary, error))) {
    return {false, Describe(path, "a temporary file of the same name is in the way")};
  }

  errno = 0;
  std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
  if (!out) return {false, Describe(path, Reason(errno))};
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
  out.close();
  if (!out) {
    const int writeError = errno;
    fs::remove(temporary, error);
    return {false, Describe(path, Reason(writeError))};
  }

  fs::rename(temporary, path, error);
  if (error) {
    std::error_code ignored;
    fs::remove(temporary, ignored);
    return {false, Describe(path, error.message())};
  }
  return {};
}

}  // namespace limbrig::exporter
