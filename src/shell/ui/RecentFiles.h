#pragma once
// The recent-file list of the settings: the charts opened or saved last, newest first. How many
// it keeps is a setting (SettingKeys::RECENT_COUNT) that the window passes on.

#include <QSettings>
#include <QStringList>

class RecentFiles {
 public:
  static constexpr int DEFAULT_LIMIT = 4;
  // Entries read back from the settings at most (the limit may have been higher once).
  static constexpr int MAX_LIMIT = 16;

  // `settings` must outlive the list.
  explicit RecentFiles(QSettings& settings);
  // The newest Limit() entries.
  QStringList Files() const { return m_files.mid(0, m_limit); }
  int Limit() const { return m_limit; }
  // Clamped to 0..MAX_LIMIT. Entries beyond it stay in the settings until the next change.
  void SetLimit(int limit);
  // Puts `path` first (once) and writes the list back.
  void Add(const QString& path);
  // Takes `path` out (a chart that no longer exists) and writes the list back.
  void Remove(const QString& path);

 private:
  void Write();

  QSettings& m_settings;
  QStringList m_files;
  int m_limit = DEFAULT_LIMIT;
};

// For each of `paths`: its folder (native separators) when another of the paths has the same
// file name, else empty. Lists of files show it beside the name so that such files can be told
// apart ("song.tvn (/charts/a)").
QStringList SharedNameFolders(const QStringList& paths);
// The name a list shows for a file: `name`, with `folder` in parentheses when it is not empty.
QString NameWithFolder(const QString& name, const QString& folder);
