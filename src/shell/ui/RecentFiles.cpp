/*
 * Keeps the recent-file list in memory and mirrors it into the settings group "Recent File List"
 * as keys File1 to File16. The constructor reads every slot up to MAX_LIMIT, skipping empty and
 * repeated entries. Add and Remove change the list, then Write trims it to the current limit and
 * rewrites all sixteen slots.
 */
#include "RecentFiles.h"

#include <QDir>
#include <QFileInfo>
#include <algorithm>

namespace {
const QString GROUP = QStringLiteral("Recent File List");
// Keys count from 1, so index 0 is File1.
QString Key(int i) { return QStringLiteral("File%1").arg(i + 1); }
}  // namespace

RecentFiles::RecentFiles(QSettings& settings) : m_settings(settings) {
  m_settings.beginGroup(GROUP);
  for (int i = 0; i < MAX_LIMIT; ++i) {
    const QString file = m_settings.value(Key(i)).toString();
    if (!file.isEmpty() && !m_files.contains(file)) m_files << file;
  }
  m_settings.endGroup();
}

void RecentFiles::SetLimit(int limit) { m_limit = std::clamp(limit, 0, MAX_LIMIT); }

void RecentFiles::Add(const QString& path) {
  m_files.removeAll(path);
  m_files.prepend(path);
  Write();
}

void RecentFiles::Remove(const QString& path) {
  // Nothing is written when the path was not in the list.
  if (m_files.removeAll(path) > 0) Write();
}

void RecentFiles::Write() {
  while (m_files.size() > m_limit) m_files.removeLast();
  m_settings.beginGroup(GROUP);
  for (int i = 0; i < MAX_LIMIT; ++i) {
    if (i < m_files.size())
      m_settings.setValue(Key(i), m_files[i]);
    else
      m_settings.remove(Key(i));
  }
  m_settings.endGroup();
  m_settings.sync();
}

QStringList SharedNameFolders(const QStringList& paths) {
  QStringList names, folders;
  for (const QString& path : paths) names << QFileInfo(path).fileName();
  for (int i = 0; i < paths.size(); ++i)
    folders << (!paths[i].isEmpty() && names.count(names[i]) > 1 ? QDir::toNativeSeparators(QFileInfo(paths[i]).path())
                                                                 : QString());
  return folders;
}

QString NameWithFolder(const QString& name, const QString& folder) {
  return folder.isEmpty() ? name : QStringLiteral("%1 (%2)").arg(name, folder);
}
