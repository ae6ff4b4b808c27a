/*
 * Turns the listings of two game folders into sets of the part files that can be found there.
 * ListPartFiles drives the work: FileNamesIn gives the raw names, and PartFileSet::Fill parses
 * each one with ParsePartFileName and keeps it only if the game's own path for that part and code
 * exists. The filled sets then answer Codes and FileOf from memory, without going back to the
 * disk.
 */
#include "create/part_files.h"

#include <algorithm>
#include <system_error>

#include "base/message.h"
#include "base/path_text.h"
#include "create/file_names.h"
#include "gamefolder/folder_index.h"
#include "gamefolder/folder_listing.h"

namespace limbrig::create {

namespace fs = std::filesystem;

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

std::vector<std::string> FileNamesIn(const std::optional<fs::path>& folder,
                                     std::vector<std::string>& warnings) {
  std::vector<std::string> names;
  if (!folder) return names;
  const std::error_code error =
      gamefolder::ListFolder(*folder, [&](std::string_view name, gamefolder::EntryKind kind) {
        // An entry of unknown kind is kept because Fill checks each parsed name again, whereas a
        // name dropped here would never be looked up.
        if (kind == gamefolder::EntryKind::kFile || kind == gamefolder::EntryKind::kUnknown)
          names.emplace_back(name);
      });
  if (std::optional<std::string> warning = gamefolder::CannotListWarning(*folder, error)) {
    warnings.push_back(std::move(*warning));
  }
  return names;
}

std::optional<PartFileName> ParsePartFileName(const std::string& upperName,
                                              std::string_view extension) {
  // The exact length makes the indexing below valid and refuses longer codes: with ".ATT",
  // "B032.ATT" gives part 2 and code "032", but "B0321.ATT" gives nothing.
  if (upperName.size() != 4 + extension.size() || !upperName.ends_with(extension)) {
    return std::nullopt;
  }
  const int part = upperName[0] - 'A' + 1;
  if (part < 1 || part > figure::kPartCount) return std::nullopt;
  const std::string code = upperName.substr(1, 3);
  if (!std::all_of(code.begin(), code.end(), IsDigit)) return std::nullopt;
  return PartFileName{part, code};
}

std::set<std::string> PartFileSet::Codes() const {
  std::set<std::string> codes;
  // Keys start with the part letter, so "A032" and "B032" both add the single code "032".
  for (const std::string& key : m_keys) codes.insert(key.substr(1));
  return codes;
}

InventoryFile PartFileSet::FileOf(int part, const std::string& code) const {
  // The part stays fixed while FirstCandidate tries codes, so another part's file never counts as
  // a match.
  return {Has(part, code),
          FirstCandidate(code, [&](const std::string& c) { return Has(part, c); })};
}

PartFiles ListPartFiles(gamefolder::GameFiles& files, std::string_view gamePath,
                        std::string_view bodyDataDir, std::vector<std::string>& warnings) {
  const std::string game(gamePath);
  const std::string bodyData(bodyDataDir);
  PartFiles found;
  const std::vector<std::string> bodyDataNames =
      FileNamesIn(files.Find(game + bodyData, gamefolder::Want::kAnything), warnings);
  found.imageNames =
      FileNamesIn(files.Find(game + "\\Images", gamefolder::Want::kAnything), warnings);
  found.attach.Fill(bodyDataNames, ".ATT", files, [&](int part, const std::string& code) {
    return AttachFileName(gamePath, bodyData, part, code);
  });
  found.sprites.Fill(found.imageNames, ".SPR", files, [&](int part, const std::string& code) {
    return PartSpriteFileName(gamePath, part, code);
  });
  return found;
}

}  // namespace limbrig::create
