/*
 * Keeps the list newest first by exact text comparison: a folder already further down moves to the
 * front, and two spellings count as two folders.
 */
#include "app/recent_folders.h"

namespace limbrig::app {

bool RecentFolders::Remember(const QString& folder) {
  if (folder.trimmed().isEmpty()) return false;
  if (!m_folders.isEmpty() && m_folders.first() == folder) return false;
  m_folders.removeAll(folder);
  m_folders.prepend(folder);
  while (m_folders.size() > kMaxCount) m_folders.removeLast();
  return true;
}

void RecentFolders::Restore(const QStringList& folders) { m_folders = folders.mid(0, kMaxCount); }

}  // namespace limbrig::app
