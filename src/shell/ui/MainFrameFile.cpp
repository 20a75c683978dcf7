// The main frame's file side: closing, dropped files, the window title with its modified mark
// and the recent charts.

#include <QCloseEvent>
#include <QComboBox>
#include <QFileInfo>
#include <QLineEdit>
#include <QMenuBar>
#include <QMimeData>
#include <QSettings>
#include <QTimer>

#include "CommandIds.h"
#include "EditorSession.h"
#include "FrameRecovery.h"
#include "InfoView.h"
#include "MainFrame.h"
#include "PathUtil.h"
#include "Prompter.h"
#include "RecentFiles.h"
#include "RecentMenu.h"
#include "SettingKeys.h"
#include "Translation.h"

namespace {
int RecentCount() {
  return QSettings().value(SettingKeys::RECENT_COUNT, SettingKeys::RECENT_COUNT_DEFAULT).toInt();
}
}  // namespace

void CMainFrame::closeEvent(QCloseEvent* event) {
  if (!m_closed && m_session) {
    // Cancel, or a Yes whose save did not happen: the window stays with its chart.
    if (!m_session->Commands().Close()) {
      event->ignore();
      UpdateCommandStates();
      return;
    }
    m_closed = true;
    if (m_recovery) m_recovery->AfterCleanClose();
    SaveWindowLayout();
  }
  m_idle.stop();
  event->accept();
}

void CMainFrame::dragEnterEvent(QDragEnterEvent* event) {
  if (event->mimeData()->hasUrls()) event->acceptProposedAction();
}

void CMainFrame::dropEvent(QDropEvent* event) {
  for (const QUrl& url : event->mimeData()->urls())
    if (url.isLocalFile()) OpenByPath(url.toLocalFile());
  event->acceptProposedAction();
}

bool CMainFrame::OpenByPath(const QString& path) {
  if (!m_session || m_closed) return false;
  const bool loaded = m_session->Commands().OpenByPath(QFileInfo(path).absoluteFilePath().toStdString());
  AfterFileCommand();
  UpdateCommandStates();
  RequestIdle();
  return loaded;
}

void CMainFrame::SetUpFileSide() {
  // File > Recent charts, above Exit. A chart that is gone is said so and leaves the list; any
  // other opens as a dropped chart does, with its save question.
  auto* recentMenu = new RecentMenu(
      m_recent,
      [this](const QString& path) {
        if (!QFileInfo::exists(path)) {
          m_ports.prompter->ShowMessage(
              UiText("Message", "The chart %1 no longer exists; it is taken off the recent charts.")
                  .arg(path)
                  .toStdString(),
              DocumentCommands::APP_CAPTION, MessageIcon::Warning);
          if (m_recent) m_recent->Remove(path);
          static_cast<RecentMenu*>(m_recentMenu)->Rebuild();
          return;
        }
        OpenByPath(path);
      },
      this);
  m_recentMenu = recentMenu;
  QAction* exit = Action(Cmd::APP_EXIT);
  for (QAction* top : menuBar()->actions()) {
    QMenu* menu = top->menu();
    if (!menu || !menu->actions().contains(exit)) continue;
    menu->insertMenu(exit, recentMenu);
    menu->insertSeparator(exit);
  }
  auto readCount = [this, recentMenu] {
    if (m_recent) m_recent->SetLimit(RecentCount());
    recentMenu->Rebuild();
  };
  readCount();
  connect(this, &CMainFrame::SettingsChanged, this, readCount);

  // Only charts that were really opened or saved join the list.
  m_session->Commands().SetChartFileListener([this, recentMenu](const std::string& path) {
    if (!m_recent) return;
    m_recent->Add(QString::fromStdString(path));
    recentMenu->Rebuild();
  });

  // The modified mark follows what changes the chart or its samples outside the commands: the
  // chart view's edits, undo and redo, the information page's fields (after the page has
  // written them) and the sample pane. An edit of many notes asks many times; the mark is
  // looked at once, when the event that made the edit is done.
  auto* look = new QTimer(this);
  look->setSingleShot(true);
  look->setInterval(0);
  connect(look, &QTimer::timeout, this, &CMainFrame::UpdateTitle);
  auto lookAgain = [look] {
    if (!look->isActive()) look->start();
  };
  Doc().SetEditHook(lookAgain);
  m_session->SetChangeHook(lookAgain);
  for (QLineEdit* box : m_infoView->findChildren<QLineEdit*>())
    connect(box, &QLineEdit::textEdited, this, &CMainFrame::UpdateTitle);
  for (QComboBox* box : m_infoView->findChildren<QComboBox*>())
    connect(box, &QComboBox::activated, this, &CMainFrame::UpdateTitle);
}

void CMainFrame::AfterFileCommand() {
  if (m_recovery) m_recovery->AfterFileCommand();
  UpdateTitle();
}

void CMainFrame::UpdateTitle() {
  if (!m_session) return;
  const std::string& path = Doc().m_szChartPath;
  const QString name =
      path.empty() ? UiText("Dialog", "제목 없음") : QString::fromStdString(FileNamePart(path));
  // "[*]" is where Qt shows the mark while the window is modified.
  setWindowTitle(name + QStringLiteral("[*] - BeatDesk"));
  setWindowModified(m_session->Commands().IsModified());
}
