/*
 * Windows conversions call the system twice, first without a buffer to measure the result and then
 * to fill a string of exactly that size; elsewhere the text passes straight through.
 */
#include "base/path_text.h"

#ifdef _WIN32
#include <windows.h>
#endif

namespace limbrig::base {

#ifdef _WIN32

std::filesystem::path PathFromUtf8(std::string_view text) {
  // The Windows call fails on a length of zero, so empty text returns before it.
  if (text.empty()) return {};
  const int size = static_cast<int>(text.size());
  // With an explicit length no terminator is counted: the two bytes of "é" give one wide character
  // and no trailing null.
  const int wide = MultiByteToWideChar(CP_UTF8, 0, text.data(), size, nullptr, 0);
  std::wstring result(static_cast<std::size_t>(wide), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, text.data(), size, result.data(), wide);
  return std::filesystem::path(std::move(result));
}

std::string Utf8FromPath(const std::filesystem::path& path) {
  const std::wstring& wide = path.native();
  if (wide.empty()) return {};
  const int size = static_cast<int>(wide.size());
  const int narrow =
      WideCharToMultiByte(CP_UTF8, 0, wide.data(), size, nullptr, 0, nullptr, nullptr);
  std::string result(static_cast<std::size_t>(narrow), '\0');
  WideCharToMultiByte(CP_UTF8, 0, wide.data(), size, result.data(), narrow, nullptr, nullptr);
  return result;
}

#else

std::filesystem::path PathFromUtf8(std::string_view text) {
  return std::filesystem::path(std::string(text));
}

std::string Utf8FromPath(const std::filesystem::path& path) { return path.native(); }

#endif

}  // namespace limbrig::base
