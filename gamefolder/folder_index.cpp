#include "gamefolder/folder_index.h"

#include <algorithm>
#include <bit>
#include <limits>

namespace limbrig::gamefolder {

namespace {

// FNV-1a over the upper-cased bytes.
std::uint64_t UpperHash(std::string_view name) {
  std::uint64_t hash = 0xcbf29ce484222325u;
  for (char c : name) hash = (hash ^ UpperByte(c)) * 0x100000001b3u;
  return hash;
}

bool SameUpper(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return UpperByte(x) == UpperByte(y);
         });
}

// Byte order of the upper-cased names, as strings of unsigned characters compare.
bool UpperLess(std::string_view a, std::string_view b) {
  return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(),
                                      [](char x, char y) { return UpperByte(x) < UpperByte(y); });
}

// Whether `name`, upper-cased and without its blanks and dots, starts with `upperStem`.
bool StartsWithStem(std::string_view name, std::string_view upperStem) {
  std::size_t matched = 0;
  for (char c : name) {
    if (matched == upperStem.size()) break;
    if (c == ' ' || c == '.') continue;
    if (UpperByte(c) != static_cast<unsigned char>(upperStem[matched])) return false;
    ++matched;
  }
  return matched == upperStem.size();
}

}  // namespace

unsigned char UpperByte(char c) {
  const auto byte = static_cast<unsigned char>(c);
  return byte >= 'a' && byte <= 'z' ? static_cast<unsigned char>(byte - ('a' - 'A')) : byte;
}

std::string UpperName(std::string_view name) {
  std::string upper(name);
  for (char& c : upper) c = static_cast<char>(UpperByte(c));
  return upper;
}

void FolderIndex::Clear() {
  m_names.clear();
  m_entries.clear();
  m_slots.clear();
}

void FolderIndex::Add(std::string_view name, EntryKind kind) {
  // No file system gives names this long, nor this many; what cannot be held is left out.
  if (name.size() > std::numeric_limits<std::uint16_t>::max() ||
      m_names.size() + name.size() > std::numeric_limits<std::uint32_t>::max() ||
      m_entries.size() + 1 >= std::numeric_limits<std::uint32_t>::max() / 2) {
    return;
  }
  m_entries.push_back(
      {static_cast<std::uint32_t>(m_names.size()), static_cast<std::uint16_t>(name.size()), kind});
  m_names.append(name);
}

void FolderIndex::Seal() {
  // At most half full, so a probe meets a free slot soon.
  m_slots.assign(std::bit_ceil(m_entries.size() * 2 + 1), 0);
  const std::size_t mask = m_slots.size() - 1;
  for (std::uint32_t entry = 0; entry < m_entries.size(); ++entry) {
    std::size_t slot = UpperHash(Name(entry)) & mask;
    while (m_slots[slot] != 0) slot = (slot + 1) & mask;
    m_slots[slot] = entry + 1;
  }
}

std::string_view FolderIndex::Name(std::uint32_t entry) const {
  const Entry& e = m_entries[entry];
  return std::string_view(m_names).substr(e.offset, e.length);
}

std::optional<std::uint32_t> FolderIndex::Find(std::string_view name) const {
  if (m_slots.empty()) return std::nullopt;
  const std::size_t mask = m_slots.size() - 1;
  // Entries were placed in the folder's order, so along one probe the first entry of a name in
  // any letter case is the folder's first; an exact spelling may still follow.
  std::optional<std::uint32_t> first;
  for (std::size_t slot = UpperHash(name) & mask; m_slots[slot] != 0; slot = (slot + 1) & mask) {
    const std::uint32_t entry = m_slots[slot] - 1;
    const std::string_view candidate = Name(entry);
    if (candidate == name) return entry;
    if (!first && SameUpper(candidate, name)) first = entry;
  }
  return first;
}

std::optional<std::uint32_t> FolderIndex::NthWithStem(std::string_view upperStem,
                                                      std::size_t ordinal) const {
  std::vector<std::uint32_t> candidates;
  for (std::uint32_t entry = 0; entry < m_entries.size(); ++entry) {
    if (StartsWithStem(Name(entry), upperStem)) candidates.push_back(entry);
  }
  if (ordinal == 0 || candidates.size() < ordinal) return std::nullopt;
  const auto nth = candidates.begin() + static_cast<std::ptrdiff_t>(ordinal - 1);
  std::nth_element(candidates.begin(), nth, candidates.end(),
                   [&](std::uint32_t a, std::uint32_t b) {
                     const std::string_view nameA = Name(a);
                     const std::string_view nameB = Name(b);
                     if (UpperLess(nameA, nameB)) return true;
                     if (UpperLess(nameB, nameA)) return false;
                     return a < b;
                   });
  return *nth;
}

}  // namespace limbrig::gamefolder
