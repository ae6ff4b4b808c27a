#pragma once

#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "create/inventory.h"
#include "gamefolder/game_files.h"

namespace limbrig::create {

// The names of a host folder's files and links (the lookup decides what they lead to). A folder
// that exists but cannot be listed adds a warning and gives no names.
std::vector<std::string> FileNamesIn(const std::optional<std::filesystem::path>& folder,
                                     std::vector<std::string>& warnings);

// A part file's name, upper-cased: letter A to L, a three-digit code, then `extension`.
struct PartFileName {
  int part = 0;
  std::string code;
};
std::optional<PartFileName> ParsePartFileName(const std::string& upperName,
                                              std::string_view extension);

// The part files of one kind that the lookup of a Create finds: "A032" for A032.att.
class PartFileSet {
 public:
  // Takes the names of one folder listing and keeps those that the game's own name
  // `nameOf(part, code)` finds as an ordinary file, so that the answer is the lookup's.
  template <typename NameOf>
  void Fill(const std::vector<std::string>& names, std::string_view extension,
            gamefolder::GameFiles& files, NameOf nameOf) {
    for (const std::string& name : names) {
      const std::optional<PartFileName> parsed =
          ParsePartFileName(gamefolder::UpperName(name), extension);
      if (!parsed) continue;
      const std::string key = figure::PartLetter(parsed->part) + parsed->code;
      if (m_keys.contains(key)) continue;
      if (files.Exists(nameOf(parsed->part, parsed->code), gamefolder::Want::kRegularFile)) {
        m_keys.insert(key);
      }
    }
  }

  bool Has(int part, const std::string& code) const {
    return m_keys.contains(figure::PartLetter(part) + code);
  }

  std::set<std::string> Codes() const;
  InventoryFile FileOf(int part, const std::string& code) const;

 private:
  std::set<std::string> m_keys;
};

// The part files of a game folder whose body-data folder piece is `bodyDataDir`, found as a
// Create finds them, with the names the images folder lists.
struct PartFiles {
  PartFileSet attach;
  PartFileSet sprites;
  std::vector<std::string> imageNames;
};
PartFiles ListPartFiles(gamefolder::GameFiles& files, std::string_view gamePath,
                        std::string_view bodyDataDir, std::vector<std::string>& warnings);

}  // namespace limbrig::create
