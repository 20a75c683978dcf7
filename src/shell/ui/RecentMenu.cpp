#include "RecentMenu.h"

#include <QDir>
#include <QFileInfo>

#include "RecentFiles.h"
#include "Translation.h"

RecentMenu::RecentMenu(RecentFiles* files, std::function<void(const QString&)> open, QWidget* parent)
    : QMenu(UiText("Menu", "최근 차트(&R)"), parent), m_files(files), m_open(std::move(open)) {
  setObjectName(QStringLiteral("recentCharts"));
  Rebuild();
}

void RecentMenu::Rebuild() {
  clear();
  const QStringList paths = m_files ? m_files->Files() : QStringList();
  const QStringList folders = SharedNameFolders(paths);
  for (int i = 0; i < paths.size(); ++i) {
    const QString path = paths[i];
    // Items past the ninth have no mnemonic digit.
    QString name = NameWithFolder(QFileInfo(path).fileName(), folders[i]).replace('&', QStringLiteral("&&"));
    const QString text = i < 9 ? QStringLiteral("&%1 %2").arg(i + 1).arg(name) : name;
    QAction* item = addAction(text);
    item->setStatusTip(QDir::toNativeSeparators(path));
    item->setData(path);
    // Queued: the chart opens once the menu has closed, never from inside the list it rebuilds.
    connect(item, &QAction::triggered, this, [this, path] { m_open(path); }, Qt::QueuedConnection);
  }
  if (paths.isEmpty()) addAction(UiText("Menu", "(없음)"))->setEnabled(false);
}
