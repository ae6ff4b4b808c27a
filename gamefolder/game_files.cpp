#include "gamefolder/game_files.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <chrono>
#include <cstdlib>
#include <utility>

#include "base/path_text.h"

namespace limbrig::gamefolder {

namespace fs = std::filesystem;

namespace {

bool HasDriveLetter(std::string_view name) {
  return name.size() >= 2 && std::isalpha(static_cast<unsigned char>(name[0])) && name[1] == ':';
}

constexpr std::string_view kSeparators = "\\/";

bool IsSeparator(char c) { return c == '\\' || c == '/'; }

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
  const std::size_t tilde = piece.rfind('~');
  if (tilde == std::string_view::npos || tilde == 0 || tilde + 1 == piece.size()) {
    return std::nullopt;
  }
  std::size_t ordinal = 0;
  const char* first = piece.data() + tilde + 1;
  const char* last = piece.data() + piece.size();
  const auto [end, error] = std::from_chars(first, last, ordinal);
  if (error != std::errc() || end != last || ordinal == 0) return std::nullopt;
  return ShortName{UpperName(piece.substr(0, tilde)), ordinal};
}

#ifdef _WIN32
// Windows matches names without regard to case, drops a trailing dot or blank, reads "a:b" as a
// stream of "a" and expands wildcards; a name handed to it directly would not follow the rules.
constexpr bool kHostReadsNamesItsOwnWay = true;
bool ReadDifferentlyByHost(std::string_view piece) {
  return piece.back() == '.' || piece.back() == ' ' ||
         piece.find_first_of(":*?\"<>|") != std::string_view::npos;
}
#else
constexpr bool kHostReadsNamesItsOwnWay = false;
bool ReadDifferentlyByHost(std::string_view) { return false; }
#endif

// File systems keep times in ticks (milliseconds on most, two seconds on FAT), so a folder
// may change again within the tick of its last change without its time moving on.
bool ChangedWithinATick(fs::file_time_type stamp) {
  constexpr auto kLongestTick = std::chrono::seconds(2);
  const fs::file_time_type now = fs::file_time_type::clock::now();
  return stamp > now - kLongestTick && stamp < now + kLongestTick;
}

}  // namespace

GameFiles::GameFiles() : m_dosDevices(DefaultDosDevices()) {}

GameFiles::Pass::Pass(GameFiles& files) : m_files(files) {
  if (m_files.m_passDepth++ == 0) m_files.BeginPass();
}

GameFiles::Pass::~Pass() {
  if (--m_files.m_passDepth == 0) m_files.ForgetPass();
}

void GameFiles::BeginPass() {
  ++m_pass;
  ForgetPass();
}

// The folders' indexes stay, to be checked again in the next pass.
void GameFiles::ForgetPass() {
  m_passFolders.clear();
  m_passSteps.clear();
}

std::vector<std::string> GameFiles::TakeWarnings() { return std::exchange(m_warnings, {}); }

std::optional<fs::path> GameFiles::Find(std::string_view gameName, Want want) {
  if (gameName.empty()) return std::nullopt;
  Pass pass(*this);
  std::optional<Located> found = Locate(gameName);
  if (!found) return std::nullopt;
  EntryKind kind = found->kind;
  if (want == Want::kEntry) {
    std::error_code error;
    if (!fs::exists(fs::symlink_status(found->path, error))) return std::nullopt;
    return std::move(found->path);
  }
  if (kind == EntryKind::kUnknown) {
    // A link, or a listing that did not say: the kind of what the name finally leads to.
    std::error_code error;
    const fs::file_status status = fs::status(found->path, error);
    if (error || !fs::exists(status)) return std::nullopt;
    kind = fs::is_regular_file(status) ? EntryKind::kFile
           : fs::is_directory(status)  ? EntryKind::kFolder
                                       : EntryKind::kOther;
  }
  if (want == Want::kRegularFile && kind != EntryKind::kFile) return std::nullopt;
  if (want == Want::kFolder && kind != EntryKind::kFolder) return std::nullopt;
  return std::move(found->path);
}

std::optional<fs::path> GameFiles::WineLocation(std::string_view gameName) const {
#ifdef _WIN32
  (void)gameName;
  return std::nullopt;
#else
  if (!HasDriveLetter(gameName) || (gameName.size() > 2 && !IsSeparator(gameName[2]))) {
    return std::nullopt;
  }
  const char letter = static_cast<char>(std::tolower(static_cast<unsigned char>(gameName[0])));
  fs::path location = m_dosDevices / std::string{letter, ':'};
  for (std::size_t start = 2; start < gameName.size();) {
    const std::size_t end = std::min(gameName.find_first_of(kSeparators, start), gameName.size());
    if (end > start) location /= base::PathFromUtf8(gameName.substr(start, end - start));
    start = end + 1;
  }
  return location;
#endif
}

// The folders of a name are taken piece by piece, each one resolved once per pass; the last
// piece is looked up in the folder they lead to.
std::optional<GameFiles::Located> GameFiles::Locate(std::string_view gameName) {
  constexpr std::size_t kLongestName = 32767;
  constexpr std::ptrdiff_t kMostSeparators = 1023;
  // The system reads a name only up to a NUL byte, so one that holds a NUL names nothing rather
  // than the file its start names.
  if (gameName.size() > kLongestName || gameName.find('\0') != std::string_view::npos ||
      std::count_if(gameName.begin(), gameName.end(), IsSeparator) > kMostSeparators) {
    return std::nullopt;
  }
  std::size_t cut = gameName.find_first_of(kSeparators);
  if (cut == std::string_view::npos) return Root(gameName);
  FolderNumber folder = FolderOf(kNoFolder, gameName.substr(0, cut));
  std::size_t start = cut + 1;
#ifdef _WIN32
  // "\\server\share" is the root of a network share, opened as it is.
  if (cut == 0 && start < gameName.size() && IsSeparator(gameName[start])) {
    const std::size_t server = gameName.find_first_of(kSeparators, start + 1);
    if (server != std::string_view::npos && server > start + 1) {
      const std::size_t share = gameName.find_first_of(kSeparators, server + 1);
      const std::string_view root = gameName.substr(0, share);
      if (share == std::string_view::npos) return Located{base::PathFromUtf8(root)};
      folder = FolderOf(kShareFolder, root);
      start = share + 1;
    }
  }
#endif
  for (cut = gameName.find_first_of(kSeparators, start); cut != std::string_view::npos;
       start = cut + 1, cut = gameName.find_first_of(kSeparators, start)) {
    if (!m_passFolders[folder]) return std::nullopt;
    folder = FolderOf(folder, gameName.substr(start, cut - start));
  }
  if (!m_passFolders[folder]) return std::nullopt;
  return Step(*m_passFolders[folder], gameName.substr(start));
}

GameFiles::FolderNumber GameFiles::FolderOf(FolderNumber parent, std::string_view piece) {
  // An empty piece (two separators in a row) stays in the same folder, as on the game's own
  // system.
  if (parent < kShareFolder && (piece.empty() || piece == ".")) return parent;
  std::string key(reinterpret_cast<const char*>(&parent), sizeof parent);
  key += piece;
  if (auto known = m_passSteps.find(key); known != m_passSteps.end()) return known->second;
  std::optional<Located> folder;
  if (parent == kShareFolder) {
    folder = Located{base::PathFromUtf8(piece)};
  } else if (parent == kNoFolder) {
    folder = piece.empty() ? Located{"/", EntryKind::kFolder} : Root(piece);
  } else {
    folder = Step(*m_passFolders[parent], piece);
  }
  const auto number = static_cast<FolderNumber>(m_passFolders.size());
  m_passFolders.push_back(std::move(folder));
  m_passSteps.emplace(std::move(key), number);
  return number;
}

// The first piece of a name: a drive, or a piece of the current folder.
std::optional<GameFiles::Located> GameFiles::Root(std::string_view firstPiece) {
  if (!HasDriveLetter(firstPiece)) return Step(Located{".", EntryKind::kFolder}, firstPiece);
#ifdef _WIN32
  const fs::path drive = std::string{firstPiece[0], ':', '\\'};
#else
  const char letter = static_cast<char>(std::tolower(static_cast<unsigned char>(firstPiece[0])));
  const fs::path drive = m_dosDevices / std::string{letter, ':'};
#endif
  return Step(Located{drive, EntryKind::kUnknown}, firstPiece.substr(2));
}

std::optional<GameFiles::Located> GameFiles::Step(const Located& folder, std::string_view piece) {
  // An empty piece (two separators in a row) stays in the same folder, as on the game's own
  // system.
  if (piece.empty() || piece == ".") return folder;
  if (piece == "..") return Located{folder.path / "..", EntryKind::kUnknown};
  if (folder.kind == EntryKind::kFile || folder.kind == EntryKind::kOther) return std::nullopt;

  // A NAME~N piece is always answered by the folder's own listing, never by the host's short
  // names. Any other piece is taken as it is written when it exists and the folder has no index
  // yet; only a miss lists the folder. Windows reads some names in its own way, so there the
  // listing always comes first and only a folder that cannot be listed is asked directly.
  const bool shortForm = ParseShortName(piece).has_value();
  const FolderIndex* index = IndexOf(folder.path, shortForm || kHostReadsNamesItsOwnWay);
  if (index == nullptr && !shortForm && !ReadDifferentlyByHost(piece)) {
    fs::path exact = folder.path / base::PathFromUtf8(piece);
    std::error_code error;
    const fs::file_status status = fs::symlink_status(exact, error);
    if (!error && fs::exists(status)) return Located{std::move(exact), KindOf(status)};
    index = IndexOf(folder.path, true);
  }
  if (index == nullptr) return std::nullopt;
  return FromIndex(folder, *index, piece);
}

std::optional<GameFiles::Located> GameFiles::FromIndex(const Located& folder,
                                                       const FolderIndex& index,
                                                       std::string_view piece) {
  std::optional<std::uint32_t> entry = index.Find(piece);
  if (!entry) {
    const std::optional<ShortName> shortName = ParseShortName(piece);
    if (shortName) entry = index.NthWithStem(shortName->stem, shortName->ordinal);
  }
  if (!entry) return std::nullopt;
  return Located{folder.path / base::PathFromUtf8(index.Name(*entry)), index.Kind(*entry)};
}

const FolderIndex* GameFiles::IndexOf(const fs::path& folder, bool build) {
  auto found = m_indexes.find(folder.native());
  if (found != m_indexes.end() && found->second.checkedInPass == m_pass) {
    return found->second.error ? nullptr : &found->second.index;
  }
  if (found == m_indexes.end() && !build) return nullptr;

  KeptFolder& kept = found != m_indexes.end() ? found->second : m_indexes[folder.native()];
  kept.checkedInPass = m_pass;
  std::error_code error;
  const fs::file_time_type stamp = fs::last_write_time(folder, error);
  if (!error && !kept.error && kept.stamp == stamp) return &kept.index;

  kept.index.Clear();
  if (!error) {
    error = ListFolder(folder,
                       [&](std::string_view name, EntryKind kind) { kept.index.Add(name, kind); });
  }
  kept.error = error;
  if (error) {
    kept.index.Clear();
    kept.stamp = fs::file_time_type::min();
    Warn(folder, error);
    return nullptr;
  }
  kept.index.Seal();
  // An index of a folder that has only just changed serves this pass and is built again for
  // the next: a change in the same tick would leave the stamp as it is.
  kept.stamp = ChangedWithinATick(stamp) ? fs::file_time_type::min() : stamp;
  return &kept.index;
}

void GameFiles::Warn(const fs::path& folder, const std::error_code& error) {
  // A folder that is not there (or is a file) is an ordinary miss, not worth a warning.
  std::optional<std::string> warning = CannotListWarning(folder, error);
  if (warning && std::find(m_warnings.begin(), m_warnings.end(), *warning) == m_warnings.end()) {
    m_warnings.push_back(std::move(*warning));
  }
}

}  // namespace limbrig::gamefolder
