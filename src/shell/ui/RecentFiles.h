#pragma once
// The recent-file list of the settings: the four charts opened or saved last, newest first.

#include <QSettings>
#include <QStringList>

class RecentFiles {
 public:
  static constexpr int SIZE = 4;

  // `settings` must outlive the list.
  explicit RecentFiles(QSettings& settings);
  const QStringList& Files() const { return m_files; }
  // Puts `path` first (once) and writes the list back.
  void Add(const QString& path);

 private:
  QSettings& m_settings;
  QStringList m_files;
};
