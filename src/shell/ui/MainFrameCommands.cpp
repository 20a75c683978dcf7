// The main frame's actions made from the command table, the menus, the routing of every
// command, the check marks and enabling, and the idle loop.

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLoggingCategory>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QScreen>
#include <QSettings>
#include <QStatusBar>
#include <algorithm>
#include <chrono>
#include <memory>
#include <cmath>
#include <thread>

#include "CBeatDeskView.h"
#include "ChartTools.h"
#include "ChartWidget.h"
#include "CommandIds.h"
#include "CommandTable.h"
#include "DensityStrip.h"
#include "EditorSession.h"
#include "TestPlayWindow.h"
#include "EngineSingletons.h"
#include "HelpDialogs.h"
#include "ImportDialogs.h"
#include "MainFrame.h"
#include "PassageLoop.h"
#include "PlaybackEngine.h"
#include "QtPorts.h"
#include "SettingKeys.h"
#include "SpriteScene.h"
#include "ToolIcons.h"
#include "Translation.h"

// How late playback's walks came, told when a playback stops (for the bench scripts; off unless
// QT_LOGGING_RULES turns "beatdesk.playback.info" on).
Q_LOGGING_CATEGORY(lcPlayback, "beatdesk.playback", QtWarningMsg)

namespace {
// A wait shorter than this is slept through inside the idle pass: the event loop's timers wake
// to the millisecond at best, which would make a note up to a millisecond late.
constexpr int64_t SLEEP_BELOW_US = 1500;
// Passes run back to back inside one idle pass at most (each sleeps less than SLEEP_BELOW_US).
constexpr int PASSES_PER_WAKE = 4;
// The idle loop looks again this often while a modal dialog or a menu is open.
constexpr int MODAL_RETRY_MS = 50;

bool FrameRateSetting() {
  return QSettings().value(SettingKeys::SHOW_FRAME_RATE, SettingKeys::SHOW_FRAME_RATE_DEFAULT).toBool();
}

void ShowFrameRate(SpriteScene& scene, bool shown) {
  if (DisplayDevice* display = scene.Display()) display->SetFrameRateShown(shown);
}

// The frame interval of the screen the window is on; the engine's default where the screen
// does not tell its refresh rate.
int64_t FrameIntervalOf(const QScreen* screen) {
  const double rate = screen ? screen->refreshRate() : 0.0;
  return rate >= 1.0 ? std::llround(1e6 / rate) : PlaybackEngine::DEFAULT_FRAME_INTERVAL_US;
}
}  // namespace

void CMainFrame::CreateActions() {
  for (const CommandRow& row : CommandRows()) {
    auto* action = new QAction(UiText("Menu", row.text), this);
    QList<QKeySequence> keys;
    for (const std::string& k : CommandKeys(row)) keys << QKeySequence(QString::fromStdString(k));
    action->setShortcuts(keys);
    action->setShortcutContext(Qt::WindowShortcut);
    action->setCheckable(row.checkable);
    action->setStatusTip(UiText("Menu", row.prompt));
    if (*row.toolTip) action->setToolTip(UiText("Menu", row.toolTip));
    const QIcon icon = ToolIcon(row.id, palette());
    if (!icon.isNull()) action->setIcon(icon);
    action->setIconVisibleInMenu(false);
    const int id = row.id;
    connect(action, &QAction::triggered, this, [this, id] { Execute(id); });
    addAction(action);  // keys work wherever the focus is in the window
    m_actions[id] = action;
  }
  // The check marks and the read-out follow the settings the preferences dialog wrote.
  m_bShowFrameRate = FrameRateSetting();
  connect(this, &CMainFrame::SettingsChanged, this, [this] {
    m_bShowFrameRate = FrameRateSetting();
    UpdateCommandStates();
    if (m_session && !m_session->Editor().IsPlaying()) m_engine->Scene().Render();
  });
}

void CMainFrame::CreateMenus() {
  for (const MenuLayout& layout : MainMenu()) {
    QMenu* menu = menuBar()->addMenu(UiText("Menu", layout.title));
    connect(menu, &QMenu::aboutToShow, this, &CMainFrame::UpdateCommandStates);
    for (const MenuItem& item : layout.items) {
      if (item.id == 0) {
        menu->addSeparator();
      } else if (item.id == MenuItem::SUBMENU) {
        QMenu* submenu = menu->addMenu(UiText("Menu", item.text));
        for (const int id : item.submenu) submenu->addAction(m_actions.at(id));
      } else if (item.text) {
        // A second item of a command with its own text (and no keys of its own).
        const int id = item.id;
        menu->addAction(UiMenuText(item.text), this, [this, id] { Execute(id); });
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
  // The prompt of the menu item or button that sent the command ("Playing Note") does not
  // outlive it; a message the command itself writes stays.
  statusBar()->clearMessage();
  const bool wasPlaying = m_session->Editor().IsPlaying();
  // A chart that takes the document's place leaves no rows of the one before in the check list.
  const bool replacing = id == Cmd::FILE_NEW || id == Cmd::FILE_OPEN || id == Cmd::FILE_OPEN_CHART_ONLY;
  const std::string pathBefore = replacing ? Doc().m_szChartPath : std::string();
  const bool modifiedBefore = replacing && m_session->Commands().IsModified();
  RunCommand(*this, id);
  if (replacing && m_tools &&
      (Doc().m_szChartPath != pathBefore || (modifiedBefore && !m_session->Commands().IsModified())))
    m_tools->ChartReplaced();
  if (m_ownDialogs) m_ownDialogs->SettleSaveFolder();
  if (wasPlaying && !m_session->Editor().IsPlaying() && m_chart) {
    // The play position read-out ("Play …") gives way to the place under the mouse, if any.
    if (auto* place = statusBar()->findChild<QLabel*>(QStringLiteral("placeReadout")))
      place->setText(m_chart->PlaceText());
  }
  if (wasPlaying && !m_session->Editor().IsPlaying() && m_playback) {
    const PlaybackEngine::Lateness& late = m_playback->WalkLateness();
    qCInfo(lcPlayback, "walks %d, lateness mean %.3f ms, worst %.3f ms", late.walks,
           late.walks ? late.totalSeconds * 1e3 / late.walks : 0.0, late.worstSeconds * 1e3);
  }
  if (id == Cmd::FILE_NEW || id == Cmd::FILE_OPEN || id == Cmd::FILE_SAVE || id == Cmd::FILE_SAVE_AS ||
      id == Cmd::FILE_OPEN_CHART_ONLY || id == Cmd::FILE_IMPORT_OPEN_FORMATS)
    AfterFileCommand();
  UpdateCommandStates();
  RequestIdle();
}

DocumentCommands& CMainFrame::Document() { return m_session->Commands(); }

namespace {
// Volume and pan apply to the notes of the selection (edit mode) or else to the note under the
// mouse; with neither there is nothing to set.
bool HasVolumeOrPanTarget(CBeatDeskView& view) {
  if (view.Editor().m_nEditMode == EDIT_MODE_SELECT && view.SelectionStateValue() == SEL_SELECTING) return true;
  const ViewHit hit = view.HitTest(view.MousePoint().x, view.MousePoint().y);
  if (hit.cell < 0 || hit.cell >= MAX_CELLS || hit.cell > static_cast<int>(view.Document().LastCell()) ||
      hit.channel < FIRST_LANE_CHANNEL || hit.channel > LAST_CHANNEL)
    return false;
  const TickProbe probe = view.Document().ProbeTick(hit.Index(), hit.tick, 0xFFFFFFFFu);
  return probe != PROBE_EMPTY && probe != PROBE_LONG_END;
}
}  // namespace

bool CMainFrame::RunViewCommand(int id) {
  if (!m_chart) return false;
  if ((id == Cmd::NOTE_VOLUME || id == Cmd::NOTE_PAN) && !HasVolumeOrPanTarget(m_chart->View())) {
    statusBar()->showMessage(UiText("Message", "No notes selected: select notes in edit mode, or point at a note, "
                                               "to set their volume or pan."));
    return true;
  }
  return m_chart->View().OnCommand(id);
}

void CMainFrame::ShowTestPlayMarks(int level, const std::vector<PlayMark>& marks) {
  if (!m_playMarks) m_playMarks = std::make_unique<PlayMarks>(m_chart->View());
  m_playMarks->Set(level, marks);
}

bool CMainFrame::RunFrameCommand(int id) {
  if (m_passageLoop && m_passageLoop->Run(id)) return true;
  if (id == Cmd::APP_EXIT) {
    close();
    return true;
  }
  if (id == Cmd::APP_ABOUT) {
    ShowAbout();
    return true;
  }
  if (id == Cmd::APP_MANUAL) {
    OpenUserManual(this);
    return true;
  }
  if (id == Cmd::TOOLS_TEST_PLAY || id == Cmd::TOOLS_TEST_PLAY_FROM_START) {
    if (m_chart->View().IsPlaying()) Execute(Cmd::PLAY_STOP);
    const int cell = id == Cmd::TOOLS_TEST_PLAY_FROM_START
                         ? 0
                         : std::clamp(m_chart->View().PlaceAt(0).cell, 0, MAX_CELLS - 1);
    const int level = Doc().m_nLevel;
    StartTestPlay(this, Doc().GetChart(), level, cell, m_bank.get(),
                  [this, level](int reached, std::vector<PlayMark> marks) {
      if (!m_chart) return;
      ShowTestPlayMarks(level, marks);
      m_chart->View().ScrollTickTo(double(reached) * TICKS_PER_CELL, m_chart->height() - 1);
    });
    return true;
  }
  if (id == Cmd::TOOLS_CHECK_CHART && m_tools) {
    m_tools->CheckChart();
    return true;
  }
  if (id == Cmd::FILE_IMPORT_OPEN_FORMATS && m_imports) {
    m_imports->Import();
    return true;
  }
  if (id == Cmd::FILE_EXPORT_BMS && m_imports) {
    m_imports->ExportBms();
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
  // The frame's own toggles (the strip hears edits and level changes itself).
  if (m_densityStrip) m_actions.at(Cmd::VIEW_DENSITY_STRIP)->setChecked(!m_densityStrip->isHidden());
  m_actions.at(Cmd::VIEW_FPS_READOUT)->setChecked(m_bShowFrameRate);
  if (m_passageLoop) m_passageLoop->UpdateChecks(m_actions);
  ShowFrameRate(m_engine->Scene(), m_bShowFrameRate);
  UpdateTitle();  // the modified mark follows every command and edit
}

void CMainFrame::RequestIdle() {
  if (!m_idle.isActive() || m_idle.interval() > 0) m_idle.start(0);
}

void CMainFrame::IdlePass() {
  if (!m_playback) return m_idle.stop();
  // No idle processing under a modal dialog or an open menu: look again a little later.
  if (QApplication::activeModalWidget() || QApplication::activePopupWidget()) {
    m_idle.start(MODAL_RETRY_MS);
    return;
  }
  m_playback->SetFrameInterval(FrameIntervalOf(screen()));
  ShowFrameRate(m_engine->Scene(), m_actions.at(Cmd::VIEW_FPS_READOUT)->isChecked());
  bool more = m_playback->IdleStep();
  int64_t wait = more ? m_playback->MicrosecondsToNextStep() : -1;
  // While playing, a tick due within the timer's reach is waited for here.
  for (int pass = 1;
       pass < PASSES_PER_WAKE && m_session->Editor().IsPlaying() && wait >= 0 && wait < SLEEP_BELOW_US;
       ++pass) {
    std::this_thread::sleep_for(std::chrono::microseconds(wait));
    more = m_playback->IdleStep();
    wait = more ? m_playback->MicrosecondsToNextStep() : -1;
  }
  // A stop the commands did not see (Space in the chart view stops in the view) leaves no
  // pressed play button and no playing prompt.
  const DocumentCommands& commands = m_session->Commands();
  for (int id : {Cmd::PLAY_STOP, Cmd::PLAY_FROM_CURRENT, Cmd::PLAY_FROM_START})
    if (m_actions.at(id)->isChecked() != commands.IsChecked(id)) {
      UpdateCommandStates();
      break;
    }
  if (!m_session->Editor().IsPlaying())
    for (int id : {Cmd::PLAY_FROM_CURRENT, Cmd::PLAY_FROM_START})
      if (statusBar()->currentMessage() == m_actions.at(id)->statusTip()) statusBar()->clearMessage();
  if (!more) return m_idle.stop();
  // The timer wakes up to a millisecond late: it is set half of SLEEP_BELOW_US early, and the
  // rest is slept through above.
  m_idle.start(static_cast<int>(std::max<int64_t>(0, wait - SLEEP_BELOW_US / 2) / 1000));
}

void CMainFrame::ToggleFrameRate() {
  m_bShowFrameRate = !m_bShowFrameRate;
  QSettings().setValue(SettingKeys::SHOW_FRAME_RATE, m_bShowFrameRate);
  ShowFrameRate(m_engine->Scene(), m_bShowFrameRate);
  // While playing the next frame shows it; stopped, the picture is drawn again now.
  if (!m_session->Editor().IsPlaying()) m_engine->Scene().Render();
}

void CMainFrame::ShowAbout() {
  std::unique_ptr<QMessageBox> box(MakeAboutBox(this));
  box->exec();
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
