// The main frame's actions made from the command table, the menus, the routing of every
// command, the check marks and enabling, and the idle loop.

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QStatusBar>

#include "ChartTools.h"
#include "ChartWidget.h"
#include "CommandIds.h"
#include "CommandTable.h"
#include "DensityStrip.h"
#include "EditorSession.h"
#include "MainFrame.h"
#include "PlaybackEngine.h"
#include "ToolIcons.h"

void CMainFrame::CreateActions() {
  for (const CommandRow& row : CommandRows()) {
    auto* action = new QAction(QString::fromUtf8(row.text), this);
    QList<QKeySequence> keys;
    for (const std::string& k : CommandKeys(row)) keys << QKeySequence(QString::fromStdString(k));
    action->setShortcuts(keys);
    action->setShortcutContext(Qt::WindowShortcut);
    action->setCheckable(row.checkable);
    action->setStatusTip(QString::fromUtf8(row.prompt));
    if (*row.toolTip) action->setToolTip(QString::fromUtf8(row.toolTip));
    const QIcon icon = ToolIcon(row.id);
    if (!icon.pixmap(22, 22).toImage().isNull() && (row.id == Cmd::FILE_NEW || FindCommand(row.id)))
      action->setIcon(icon);
    action->setIconVisibleInMenu(false);
    const int id = row.id;
    connect(action, &QAction::triggered, this, [this, id] { Execute(id); });
    addAction(action);  // keys work wherever the focus is in the window
    m_actions[id] = action;
  }
}

void CMainFrame::CreateMenus() {
  for (const MenuLayout& layout : MainMenu()) {
    QMenu* menu = menuBar()->addMenu(QString::fromUtf8(layout.title));
    connect(menu, &QMenu::aboutToShow, this, &CMainFrame::UpdateCommandStates);
    for (const MenuItem& item : layout.items) {
      if (item.id == 0) {
        menu->addSeparator();
      } else if (item.text) {
        // A second item of a command with its own text (and no keys of its own).
        const int id = item.id;
        menu->addAction(QString::fromUtf8(item.text), this, [this, id] { Execute(id); });
      } else {
        menu->addAction(m_actions.at(item.id));
      }
    }
  }
}

QAction* CMainFrame::Action(int id) const {
  auto it = m_actions.find(id);
  return it == m_actions.end() ? nullptr : it->second;
}

QComboBox* CMainFrame::DialogBarBox(int id) const {
  auto it = m_boxes.find(id);
  return it == m_boxes.end() ? nullptr : it->second;
}

void CMainFrame::Execute(int id) {
  if (!m_session || m_closed) return;
  RunCommand(*this, id);
  if (id == Cmd::FILE_NEW || id == Cmd::FILE_OPEN || id == Cmd::FILE_SAVE || id == Cmd::FILE_SAVE_AS ||
      id == Cmd::FILE_OPEN_CHART_ONLY)
    AfterFileCommand();
  UpdateCommandStates();
  RequestIdle();
}

DocumentCommands& CMainFrame::Document() { return m_session->Commands(); }

bool CMainFrame::RunViewCommand(int id) { return m_chart && m_chart->View().OnCommand(id); }

bool CMainFrame::RunFrameCommand(int id) {
  if (id == Cmd::APP_EXIT) {
    close();
    return true;
  }
  if (id == Cmd::APP_ABOUT) {
    ShowAbout();
    return true;
  }
  if (id == Cmd::TOOLS_CHECK_CHART && m_tools) {
    m_tools->CheckChart();
    return true;
  }
  if (id == Cmd::FILE_EXPORT_AUDIO && m_tools) {
    m_tools->ExportAudio();
    return true;
  }
  if (id == Cmd::VIEW_DENSITY_STRIP && m_densityStrip) {
    m_densityStrip->setVisible(m_densityStrip->isHidden());
    return true;
  }
  if (id == Cmd::FILE_EARLIER_VERSIONS) {
    ShowEarlierVersions();
    return true;
  }
  if (id == Cmd::VIEW_FPS_READOUT) {
    ToggleFrameRate();
    return true;
  }
  if (id == Cmd::TOOLS_PREFERENCES) {
    ShowPreferences();
    return true;
  }
  return false;
}

void CMainFrame::UpdateCommandStates() {
  if (!m_session) return;
  const DocumentCommands& commands = m_session->Commands();
  for (auto& [id, action] : m_actions) {
    if (action->isCheckable()) action->setChecked(commands.IsChecked(id));
    action->setEnabled(commands.IsEnabled(id));
  }
  // The frame's own toggle; an edit or a level change shows in the strip at once.
  if (m_densityStrip) {
    m_actions.at(Cmd::VIEW_DENSITY_STRIP)->setChecked(!m_densityStrip->isHidden());
    if (!m_densityStrip->isHidden()) m_densityStrip->Refresh();
  }
  UpdateTitle();  // the modified mark follows every command and edit
}

void CMainFrame::RequestIdle() {
  if (!m_idle.isActive()) m_idle.start();
}

void CMainFrame::IdlePass() {
  if (!m_playback) return m_idle.stop();
  // No idle processing under a modal dialog or an open menu: look again a little later.
  if (QApplication::activeModalWidget() || QApplication::activePopupWidget()) {
    m_idle.setInterval(50);
    return;
  }
  m_idle.setInterval(0);
  const bool wasPlaying = m_session->Editor().IsPlaying();
  if (!m_playback->IdleStep()) m_idle.stop();
  if (wasPlaying && !m_session->Editor().IsPlaying()) UpdateCommandStates();  // stopped at the end
}

void CMainFrame::ToggleFrameRate() {}

void CMainFrame::ShowAbout() {
  QMessageBox box(this);
  box.setWindowTitle(QStringLiteral("BeatDesk 정보"));
  box.setIconPixmap(AppIcon().pixmap(32, 32));
  box.setText(QStringLiteral("BeatDesk 0.1"));
  box.setInformativeText(QStringLiteral("Tarvo 차트 편집기 — chart editor for Tarvo"));
  box.setStandardButtons(QMessageBox::Ok);
  box.exec();
}

void CMainFrame::SetStatusMessage(const std::string& text) {
  statusBar()->showMessage(QString::fromStdString(text));
}

void CMainFrame::SetStatusText(const std::string& text) {
  if (m_statusText) m_statusText->setText(QString::fromStdString(text));
}

QString CMainFrame::StatusText() const { return m_statusText ? m_statusText->text() : QString(); }

QString CMainFrame::StatusMessage() const {
  const QString message = statusBar()->currentMessage();
  return message.isEmpty() ? m_readyLabel->text() : message;
}
