/*
 * Fetches the platform's wording for an error code, trims its ending and falls back to the number
 * when nothing is left. Errno values take the same path under the generic category.
 */
#include "base/system_error.h"

#include "base/path_text.h"

#ifdef _WIN32
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>
#endif

namespace limbrig::base {

namespace {

#ifdef _WIN32
std::string TextOf(const std::error_code& error) {
  // Errno values are not Windows error numbers and would select an unrelated system text, so other
  // categories use their own wording.
  if (error.category() != std::system_category()) return error.message();
  wchar_t* buffer = nullptr;
  // The system allocates the text and stores its address in `buffer`, which LocalFree must
  // release. On failure the length is 0.
  const DWORD length = ::FormatMessageW(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
      nullptr, static_cast<DWORD>(error.value()), 0, reinterpret_cast<wchar_t*>(&buffer), 0,
      nullptr);
  std::string text;
  if (length > 0) text = Utf8FromPath(std::filesystem::path(std::wstring(buffer, length)));
  ::LocalFree(buffer);
  return text;
}
#else
std::string TextOf(const std::error_code& error) { return error.message(); }
#endif

}  // namespace

std::string SystemErrorText(const std::error_code& error) {
  std::string reason = TextOf(error);
  while (!reason.empty() && (reason.back() == '\n' || reason.back() == '\r' ||
                             reason.back() == '.' || reason.back() == ' ')) {
    reason.pop_back();
  }
  return reason.empty() ? "error " + std::to_string(error.value()) : reason;
}

std::string ErrnoText(int value) { return SystemErrorText({value, std::generic_category()}); }

}  // namespace limbrig::base
