#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace limbrig::gamedata {

enum class Want {
  kAnything,     // a folder or a file
  kRegularFile,  // an ordinary file only
};

// Finds the game's files, named as the game names them ("C:\Progra~1\Creatu~1\Images\B032.spr"),
// on the host's file system. "\" and "/" both separate folders; every piece is matched without
// regard to letter case; a piece NAME~N with no match names the N-th entry, in sorted order of
// the upper-cased names, whose upper-cased name without blanks and dots starts with NAME; a
// drive letter resolves under the Wine prefix's dosdevices folder. Folder listings are kept, one
// index per folder, and rebuilt when the folder changes.
class GameFiles {
 public:
  GameFiles();

  // The host path that `gameName` names, if something of the wanted kind is there.
  std::optional<std::filesystem::path> Find(std::string_view gameName, Want want);

  bool Exists(std::string_view gameName, Want want) { return Find(gameName, want).has_value(); }

  // Where a drive letter such as "C:" leads; by default $WINEPREFIX/dosdevices, or
  // ~/.wine/dosdevices when WINEPREFIX is unset.
  void SetDosDevices(std::filesystem::path folder) { m_dosDevices = std::move(folder); }

 private:
  struct FolderIndex {
    std::filesystem::file_time_type stamp;
    std::vector<std::string> names;                        // sorted by upper-cased name
    std::vector<std::string> upperNames;                   // the same, upper-cased
    std::unordered_map<std::string, std::size_t> byUpper;  // first entry of each upper name
  };

  std::optional<std::filesystem::path> FindPiece(const std::filesystem::path& folder,
                                                 std::string_view piece);
  const FolderIndex* IndexOf(const std::filesystem::path& folder);

  std::filesystem::path m_dosDevices;
  std::unordered_map<std::string, FolderIndex> m_indexes;
};

}  // namespace limbrig::gamedata
