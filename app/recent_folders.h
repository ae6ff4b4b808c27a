#pragma once

#include <QString>
#include <QStringList>

namespace limbrig::app {

// The game folders offered again under File > Recent Game Folders, newest first, each once.
class RecentFolders {
 public:
  static constexpr int kMaxCount = 8;

  // Puts `folder` first; false, with nothing changed, when it is blank or first already.
  bool Remember(const QString& folder);

  // Takes the folders of an earlier run, the first kMaxCount of them.
  void Restore(const QStringList& folders);

  const QStringList& Folders() const { return m_folders; }

 private:
  QStringList m_folders;
};

}  // namespace limbrig::app
