#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "gamefolder/folder_listing.h"

namespace limbrig::gamefolder {

// Letter case as the lookup of game files ignores it: ASCII's alone, whatever the locale.
unsigned char UpperByte(char c);
std::string UpperName(std::string_view name);

// One folder's entries in the order the folder gave them, found by name without regard to
// letter case. Names lie one after another in one buffer and a flat table finds them, so that
// a folder of many thousands of files costs a few allocations. Nothing is sorted: the sorted
// order is worked out only among the candidates of a NAME~N piece.
class FolderIndex {
 public:
  void Clear();
  void Add(std::string_view name, EntryKind kind);
  // Builds the table over the entries added; call once after the last Add.
  void Seal();

  std::size_t Size() const { return m_entries.size(); }
  std::string_view Name(std::uint32_t entry) const;
  EntryKind Kind(std::uint32_t entry) const { return m_entries[entry].kind; }

  // The entry of this name: one spelt exactly so if there is one, else the first one of the
  // folder that differs only in letter case.
  std::optional<std::uint32_t> Find(std::string_view name) const;

  // The `ordinal`-th (from 1) entry, in sorted order of the upper-cased names (entries of equal
  // upper-cased names in the folder's order), among those whose upper-cased name without blanks
  // and dots starts with `upperStem`.
  std::optional<std::uint32_t> NthWithStem(std::string_view upperStem, std::size_t ordinal) const;

 private:
  struct Entry {
    std::uint32_t offset;  // in m_names
    std::uint16_t length;
    EntryKind kind;
  };

  std::string m_names;
  std::vector<Entry> m_entries;
  std::vector<std::uint32_t> m_slots;  // entry + 1 by hash of the upper-cased name; 0 is free
};

}  // namespace limbrig::gamefolder
