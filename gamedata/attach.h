#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace limbrig::gamedata {

struct Point {
  std::int32_t x = 0;
  std::int32_t y = 0;
  bool operator==(const Point&) const = default;
};

// The attachment line that a part's pose uses; the head's closed-eye and head-only poses share
// the lines of their open-eyed twins.
int AttachLineIndex(int part, int pose);

// Line `index` of an attachment file's text, spaces at both ends removed. Lines end at CR LF,
// LF or a lone CR; the last line may lack its end; a line past the last one is empty.
std::string_view AttachLineOf(std::string_view text, int index);

// Reads the file whole and returns the line for the part's pose (empty if the file cannot be
// read).
std::string ReadAttachLine(const std::filesystem::path& file, int part, int pose);

// Takes the next (x, y) pair off `rest`, a trimmed line. A value without a partner ends the
// pairs: it returns nothing and leaves `rest` empty.
std::optional<Point> NextPair(std::string_view& rest);

}  // namespace limbrig::gamedata
