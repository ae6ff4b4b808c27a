/*
 * Turns a path as the game writes it into a host path that exists. Find picks a starting folder
 * from the front of the name and walks on piece by piece; FindPiece tries the exact spelling, then
 * the folder's index, then a NAME~N match. IndexOf supplies that index from m_indexes, or lists
 * the folder again when its time has changed, so a lookup can alter the cache. On Windows the name
 * goes to the host unchanged.
 */
#include "gamedata/game_files.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <chrono>
#include <cstdlib>
#include <numeric>
#include <system_error>

namespace limbrig::gamedata {

namespace fs = std::filesystem;

namespace {

std::string Upper(std::string_view text) {
  std::string result(text);
  std::transform(result.begin(), result.end(), result.begin(),
                 [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
  return result;
}

// Splits a game name at "\" and "/".
std::vector<std::string_view> Pieces(std::string_view name) {
  std::vector<std::string_view> pieces;
  std::size_t start = 0;
  // With <=, a separator at the end or an empty name still gives a last empty piece: "a\" gives
  // "a" and "". The list is therefore never empty, which Find relies on when it calls front().
  while (start <= name.size()) {
    const std::size_t end = name.find_first_of("\\/", start);
    const std::size_t stop = end == std::string_view::npos ? name.size() : end;
    pieces.push_back(name.substr(start, stop - start));
    start = stop + 1;
  }
  return pieces;
}

bool HasDriveLetter(std::string_view name) {
  return name.size() >= 2 && std::isalpha(static_cast<unsigned char>(name[0])) && name[1] == ':';
}

fs::path DefaultDosDevices() {
  if (const char* prefix = std::getenv("WINEPREFIX"); prefix != nullptr && *prefix != '\0') {
    return fs::path(prefix) / "dosdevices";
  }
  const char* home = std::getenv("HOME");
  return fs::path(home != nullptr ? home : "") / ".wine" / "dosdevices";
}

struct ShortName {
  std::string stem;  // upper-cased
  std::size_t ordinal = 0;
};

// "Progra~1" is the first entry whose name starts with "PROGRA" once blanks and dots are gone.
std::optional<ShortName> ParseShortName(std::string_view piece) {
  // The last tilde counts, so "A~B~2" has the stem "A~B" and the ordinal 2.
  const std::size_t tilde = piece.rfind('~');
  if (tilde == std::string_view::npos || tilde == 0 || tilde + 1 == piece.size()) {
    return std::nullopt;
  }
  std::size_t ordinal = 0;
  const char* first = piece.data() + tilde + 1;
  const char* last = piece.data() + piece.size();
  const auto [end, error] = std::from_chars(first, last, ordinal);
  // The digits must reach the end of the piece, so "PROGRA~1X" is no short name; zero and numbers
  // too large for size_t are refused too.
  if (error != std::errc() || end != last || ordinal == 0) return std::nullopt;
  return ShortName{Upper(piece.substr(0, tilde)), ordinal};
}

std::string WithoutBlanksAndDots(const std::string& name) {
  std::string result;
  std::copy_if(name.begin(), name.end(), std::back_inserter(result),
               [](char c) { return c != ' ' && c != '.'; });
  return result;
}

// File systems keep times in ticks (milliseconds on most, two seconds on FAT), so a folder
// may change again within the tick of its last change without its time moving on.
bool ChangedWithinATick(fs::file_time_type stamp) {
  constexpr auto kLongestTick = std::chrono::seconds(2);
  const fs::file_time_type now = fs::file_time_type::clock::now();
  return stamp > now - kLongestTick && stamp < now + kLongestTick;
}

bool IsWanted(const fs::path& path, Want want) {
  std::error_code error;
  // status follows links, so a link whose target is gone, which FindPiece accepts, is refused
  // here.
  const fs::file_status status = fs::status(path, error);
  if (error || !fs::exists(status)) return false;
  return want == Want::kAnything || fs::is_regular_file(status);
}

}  // namespace

GameFiles::GameFiles() : m_dosDevices(DefaultDosDevices()) {}

std::optional<fs::path> GameFiles::Find(std::string_view gameName, Want want) {
#ifdef _WIN32
  fs::path direct{std::string(gameName)};
  if (IsWanted(direct, want)) return direct;
  return std::nullopt;
#else
  if (gameName.empty()) return std::nullopt;
  std::vector<std::string_view> pieces = Pieces(gameName);
  fs::path current;
  if (HasDriveLetter(gameName)) {
    const char drive = static_cast<char>(std::tolower(static_cast<unsigned char>(gameName[0])));
    current = m_dosDevices / std::string{drive, ':'};
    // What follows the colon stays as the first piece: "C:\Images" leaves "" and "Images", and the
    // loop skips the empty one.
    pieces.front().remove_prefix(2);
  } else if (pieces.front().empty()) {
    current = "/";
  } else {
    current = ".";
  }

  for (std::string_view piece : pieces) {
    // An empty piece (two separators in a row) stays in the same folder, as on the game's own
    // system.
    if (piece.empty() || piece == ".") continue;
    if (piece == "..") {
      current /= "..";
      continue;
    }
    std::optional<fs::path> next = FindPiece(current, piece);
    if (!next) return std::nullopt;
    current = std::move(*next);
  }
  if (!IsWanted(current, want)) return std::nullopt;
  return current;
#endif
}

std::optional<fs::path> GameFiles::FindPiece(const fs::path& folder, std::string_view piece) {
  fs::path exact = folder / fs::path(std::string(piece));
  std::error_code error;
  // An exact spelling wins over entries that differ only in case, and finding it needs no folder
  // listing.
  if (fs::exists(fs::symlink_status(exact, error))) return exact;

  const FolderIndex* index = IndexOf(folder);
  if (index == nullptr) return std::nullopt;
  if (auto found = index->byUpper.find(Upper(piece)); found != index->byUpper.end()) {
    return folder / index->names[found->second];
  }
  const std::optional<ShortName> shortName = ParseShortName(piece);
  if (!shortName) return std::nullopt;
  // Only entries that match the stem are counted: with "Program Files" and "Program Files (x86)"
  // in the folder, "Progra~2" passes the first with seen at 1 and returns the second.
  std::size_t seen = 0;
  for (std::size_t i = 0; i < index->upperNames.size(); ++i) {
    if (WithoutBlanksAndDots(index->upperNames[i]).starts_with(shortName->stem) &&
        ++seen == shortName->ordinal) {
      return folder / index->names[i];
    }
  }
  return std::nullopt;
}

const GameFiles::FolderIndex* GameFiles::IndexOf(const fs::path& folder) {
  std::error_code error;
  // The time is taken before the listing, so a change made while the folder is being read can
  // still show as a different stamp at the next lookup.
  const fs::file_time_type stamp = fs::last_write_time(folder, error);
  if (error) return nullptr;
  const std::string key = folder.string();
  if (auto cached = m_indexes.find(key);
      cached != m_indexes.end() && cached->second.stamp == stamp) {
    return &cached->second;
  }

  std::vector<std::string> names;
  for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
    names.push_back(it->path().filename().string());
  }
  // A listing that broke off part way is dropped, not cached: its gaps would hide files and shift
  // the NAME~N count.
  if (error) return nullptr;

  FolderIndex index;
  // An index of a folder that has only just changed serves this lookup and is built again for
  // the next: a change in the same tick would leave the stamp as it is.
  index.stamp = ChangedWithinATick(stamp) ? fs::file_time_type::min() : stamp;
  std::vector<std::string> upper(names.size());
  std::transform(names.begin(), names.end(), upper.begin(), Upper);
  std::vector<std::size_t> order(names.size());
  std::iota(order.begin(), order.end(), std::size_t{0});
  // Names equal but for case keep the folder's order, and emplace below ignores a key it already
  // holds, so byUpper leads to the first of them.
  std::stable_sort(order.begin(), order.end(),
                   [&](std::size_t a, std::size_t b) { return upper[a] < upper[b]; });
  for (std::size_t i : order) {
    index.byUpper.emplace(upper[i], index.names.size());
    index.names.push_back(std::move(names[i]));
    index.upperNames.push_back(std::move(upper[i]));
  }
  // Map elements stay in place when others are added, so the pointer holds until this folder's own
  // index is rebuilt over it.
  return &(m_indexes[key] = std::move(index));
}

}  // namespace limbrig::gamedata
