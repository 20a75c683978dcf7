// The main frame's file side: closing, dropped files, the window title and the recent files.

#include <QCloseEvent>
#include <QFileInfo>
#include <QMimeData>

#include "ChartWidget.h"
#include "EditorSession.h"
#include "FrameRecovery.h"
#include "MainFrame.h"
#include "PathUtil.h"
#include "RecentFiles.h"

void CMainFrame::closeEvent(QCloseEvent* event) {
  if (!m_closed && m_session) {
    m_closed = true;  // the close goes on whatever the save question's answer
    m_session->Commands().Close();
    if (m_recovery) m_recovery->AfterCleanClose();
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

void CMainFrame::SetUpFileSide() {}

void CMainFrame::AfterFileCommand() {
  if (m_recovery) m_recovery->AfterFileCommand();
  const std::string& path = Doc().m_szChartPath;
  if (m_recent && LowerAscii(ExtensionPart(path)) == "tvn" && QFileInfo::exists(QString::fromStdString(path)))
    m_recent->Add(QString::fromStdString(path));
  UpdateTitle();
}

void CMainFrame::UpdateTitle() {
  const std::string& path = Doc().m_szChartPath;
  const QString name =
      path.empty() ? QStringLiteral("제목 없음") : QString::fromStdString(FileNamePart(path));
  setWindowTitle(name + QStringLiteral(" - BeatDesk"));
}
