#pragma once
// File > Recent charts: one item per chart of the recent-file list ("&1 song.tvn", with its folder
// when another chart of the list has the same name; the full path as its status tip), or a disabled "(없음)" (none). Choosing an item hands its path to `open`.

#include <QMenu>
#include <functional>

class RecentFiles;

class RecentMenu : public QMenu {
 public:
  // A null `files` keeps the menu at "(none)".
  RecentMenu(RecentFiles* files, std::function<void(const QString&)> open, QWidget* parent);
  // Shows the list as it is now; call after every change of it.
  void Rebuild();

 private:
  RecentFiles* m_files;
  std::function<void(const QString&)> m_open;
};
