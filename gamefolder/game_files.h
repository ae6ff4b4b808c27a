#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <unordered_map>
#include <vector>

#include "gamefolder/folder_index.h"
#include "gamefolder/folder_listing.h"

namespace limbrig::gamefolder {

enum class Want {
  kAnything,     // a folder or a file
  kRegularFile,  // an ordinary file only
  kFolder,       // a folder only
  kEntry,        // any entry of that name, also a link that leads nowhere
};

// Finds the game's files, named as the game names them ("C:\Progra~1\Creatu~1\Images\B032.spr"),
// on the host's file system, with the same rules on every system. "\" and "/" both separate
// folders; an exact name wins, else every piece is matched without regard to letter case; a
// piece NAME~N with no match names the N-th entry, in sorted order of the upper-cased names,
// whose upper-cased name without blanks and dots starts with NAME. A drive letter resolves under
// the Wine prefix's dosdevices folder on Linux and is the drive itself on Windows.
//
// A name longer than 32,767 bytes or of more than 1,024 pieces names nothing: no host path is
// that long; nor does a name with a NUL byte. Folder listings are kept, one index per folder, and
// built again when the folder changes. Lookups made while a Pass is alive share one view of the
// folders: each folder piece is resolved once and each index checked for changes once, at its first
// use; without a Pass every Find is a pass of its own.
class GameFiles {
 public:
  GameFiles();

  // The host path that `gameName` (UTF-8) names, if something of the wanted kind is there.
  std::optional<std::filesystem::path> Find(std::string_view gameName, Want want);

  bool Exists(std::string_view gameName, Want want) { return Find(gameName, want).has_value(); }

  // Where a drive letter such as "C:" leads on Linux; by default $WINEPREFIX/dosdevices, or
  // ~/.wine/dosdevices when WINEPREFIX is unset.
  void SetDosDevices(std::filesystem::path folder) { m_dosDevices = std::move(folder); }

  // Where a name that starts with a drive letter is looked for under the Wine prefix: the
  // drive's folder with the rest of the name as written, "C:\Progra~1\Creatu~1" as
  // ~/.wine/dosdevices/c:/Progra~1/Creatu~1. Nothing for any other name, and on Windows.
  std::optional<std::filesystem::path> WineLocation(std::string_view gameName) const;

  // The folders that exist but could not be listed (permission denied, an I/O error) since the
  // last call, one line each naming the folder and the reason.
  std::vector<std::string> TakeWarnings();

  // One Create's (or one inventory's) view of the game's folders. Passes may nest; the outermost
  // one counts.
  class Pass {
   public:
    explicit Pass(GameFiles& files);
    ~Pass();
    Pass(const Pass&) = delete;
    Pass& operator=(const Pass&) = delete;

   private:
    GameFiles& m_files;
  };

 private:
  // Where a game name leads on the host, and what the listing or a stat said it is.
  struct Located {
    std::filesystem::path path;
    EntryKind kind = EntryKind::kUnknown;
  };

  // A folder's index and when it was last checked against the folder.
  struct KeptFolder {
    std::uint64_t checkedInPass = 0;
    // The folder's time when listed; min builds the index again at the next check.
    std::filesystem::file_time_type stamp = std::filesystem::file_time_type::min();
    std::error_code error;  // set when the folder could not be listed
    FolderIndex index;
  };

  // A folder met in this pass: its number, and where it leads (nothing when it is not there).
  using FolderNumber = std::uint32_t;
  static constexpr FolderNumber kNoFolder = 0xFFFFFFFF;     // the parent of a first piece
  static constexpr FolderNumber kShareFolder = 0xFFFFFFFE;  // the parent of a network share

  void BeginPass();
  void ForgetPass();
  std::optional<Located> Locate(std::string_view gameName);
  FolderNumber FolderOf(FolderNumber parent, std::string_view piece);
  std::optional<Located> Root(std::string_view firstPiece);
  std::optional<Located> Step(const Located& folder, std::string_view piece);
  static std::optional<Located> FromIndex(const Located& folder, const FolderIndex& index,
                                          std::string_view piece);
  const FolderIndex* IndexOf(const std::filesystem::path& folder, bool build);
  void Warn(const std::filesystem::path& folder, const std::error_code& error);

  std::filesystem::path m_dosDevices;
  std::unordered_map<std::filesystem::path::string_type, KeptFolder> m_indexes;  // by host path
  // The folders resolved in this pass, by number, and the number of each (parent, piece).
  std::vector<std::optional<Located>> m_passFolders;
  std::unordered_map<std::string, FolderNumber> m_passSteps;
  std::uint64_t m_pass = 0;
  int m_passDepth = 0;
  std::vector<std::string> m_warnings;
};

}  // namespace limbrig::gamefolder
