// The main window's layout kept between sessions: its geometry and the state of its bars and
// docks. (The panes' borders are fixed, so the splitters have nothing of their own to keep.)

#include <QGuiApplication>
#include <QScreen>
#include <QSettings>

#include "MainFrame.h"

namespace {
const QString GEOMETRY_KEY = QStringLiteral("window/geometry");
const QString STATE_KEY = QStringLiteral("window/state");
// The state's version: bumped when the bars or docks change so an older layout is not applied.
constexpr int STATE_VERSION = 1;
// A first window takes this share of the screen's free area in each direction.
constexpr double FIRST_SHARE = 0.85;
}  // namespace

void CMainFrame::RestoreWindowLayout() {
  const QSettings settings;
  const bool placed = restoreGeometry(settings.value(GEOMETRY_KEY).toByteArray());
  restoreState(settings.value(STATE_KEY).toByteArray(), STATE_VERSION);
  if (placed) return;
  const QScreen* shown = screen() ? screen() : QGuiApplication::primaryScreen();
  if (!shown) return;
  const QRect free = shown->availableGeometry();
  const QSize size = QSize(int(free.width() * FIRST_SHARE), int(free.height() * FIRST_SHARE))
                         .expandedTo(minimumSize())
                         .boundedTo(free.size());
  resize(size);
  move(free.center() - QPoint(size.width() / 2, size.height() / 2));
}

void CMainFrame::SaveWindowLayout() const {
  QSettings settings;
  settings.setValue(GEOMETRY_KEY, saveGeometry());
  settings.setValue(STATE_KEY, saveState(STATE_VERSION));
}
