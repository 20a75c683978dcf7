// The main frame's recovery side: autosave, recovery copies, signals and earlier versions.

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <unistd.h>

#include <QApplication>
#include <QSettings>
#include <QStandardPaths>
#include <cerrno>
#include <chrono>
#include <cstdio>

#include "CBeatDeskDoc.h"
#include "EditorSession.h"
#include "FrameRecovery.h"
#include "InfoPages.h"
#include "MainFrame.h"
#include "Prompter.h"
#include "RecoveryDialogs.h"
#include "SettingKeys.h"

namespace {
using Clock = std::chrono::steady_clock;
double MsSince(Clock::time_point start) {
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// The editor's data folder, "BeatDesk" in the user's data location (~/.local/share/BeatDesk on
// Linux; the application location would name it twice, organisation and application):
// "recovery" and "history" live side by side in it.
std::string DataFolder(const char* name) {
  return (QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
          QStringLiteral("/BeatDesk/") + QLatin1String(name))
      .toStdString();
}

// The quitting signals reach the window through this pipe: the handler may only write to it.
int g_signalPipe[2] = {-1, -1};
const int QUIT_SIGNALS[] = {SIGTERM, SIGINT, SIGHUP};
// How often the standby snapshot is refreshed, and how long the watcher waits for the window's
// thread before it writes the standby instead: together well within the second a quit may take.
constexpr int STANDBY_INTERVAL_MS = 250;
constexpr int SIGNAL_ANSWER_MS = 300;

void OnQuitSignal(int signal) {
  const int saved = errno;
  const char byte = static_cast<char>(signal);
  [[maybe_unused]] const ssize_t written = ::write(g_signalPipe[1], &byte, 1);
  errno = saved;
}
}  // namespace

FrameRecovery::FrameRecovery(CMainFrame& frame)
    : m_frame(frame),
      m_store(DataFolder("recovery")),
      m_history(DataFolder("history"), SettingKeys::HISTORY_VERSIONS_DEFAULT) {
  m_ownChooser = std::make_unique<QtRecoveryChooser>(&frame);
  m_chooser = m_ownChooser.get();
  m_store.Open();
  m_frame.Session().Commands().FileContext().history = &m_history;
  QObject::connect(&m_timer, &QTimer::timeout, [this] { AutosaveNow(); });
  QObject::connect(&m_frame, &CMainFrame::SettingsChanged, &m_timer, [this] { ReadSettings(); });
  ReadSettings();
  SetUpSignals();
}

FrameRecovery::~FrameRecovery() {
  StopSignals();
  WaitForWorker();
  m_frame.Session().Commands().FileContext().history = nullptr;
}

void FrameRecovery::ReadSettings() {
  const QSettings settings;
  m_intervalSeconds = std::max(
      0, settings.value(SettingKeys::AUTOSAVE_INTERVAL, SettingKeys::AUTOSAVE_INTERVAL_DEFAULT).toInt());
  m_history.SetVersions(std::max(
      0, settings.value(SettingKeys::HISTORY_VERSIONS, SettingKeys::HISTORY_VERSIONS_DEFAULT).toInt()));
  if (m_intervalSeconds > 0)
    m_timer.start(m_intervalSeconds * 1000);
  else
    m_timer.stop();
}

void FrameRecovery::SetChooser(RecoveryChooser* chooser) {
  m_chooser = chooser ? chooser : m_ownChooser.get();
}

AutosaveTiming FrameRecovery::LastTiming() const {
  std::lock_guard<std::mutex> lock(m_resultMutex);
  return m_timing;
}

std::string FrameRecovery::LastError() const {
  std::lock_guard<std::mutex> lock(m_resultMutex);
  return m_error;
}

bool FrameRecovery::Modified() const { return m_frame.Session().Commands().IsModified(); }

RecoverySnapshot FrameRecovery::TakeChartSnapshot() const {
  EditorSession& session = m_frame.Session();
  RecoverySnapshot snapshot;
  // What is typed on the information page is in the header already.
  snapshot.chart = session.Doc().GetChart();
  snapshot.originalPath = session.Doc().m_szChartPath;
  snapshot.sampleRevision = session.Samples().Revision();
  snapshot.time = CopyClockNow();
  return snapshot;
}

void FrameRecovery::AddLibrary(RecoverySnapshot& snapshot) const {
  snapshot.library = m_frame.Session().Library().Image(true);
}

void FrameRecovery::WaitForWorker() {
  if (m_worker.joinable()) m_worker.join();
}

bool FrameRecovery::AutosaveNow() {
  if (m_writing || !Modified()) return false;
  WaitForWorker();  // the last one has ended; its thread is let go
  const Clock::time_point start = Clock::now();
  auto snapshot = std::make_shared<RecoverySnapshot>(TakeChartSnapshot());
  // Nothing changed since the last copy: it still holds the work as it is.
  if (m_store.HoldsCopyOf(*snapshot)) return false;
  AddLibrary(*snapshot);
  const double hold = MsSince(start);
  m_writing = true;
  m_worker = std::thread([this, snapshot, hold, start] {
    std::string error;
    m_store.Write(*snapshot, error);
    {
      std::lock_guard<std::mutex> lock(m_resultMutex);
      m_timing = {hold, MsSince(start)};
      m_error = error;
    }
    m_writing = false;
    if (!error.empty())
      QMetaObject::invokeMethod(&m_timer, [this, error] { AutosaveFailed(error); }, Qt::QueuedConnection);
  });
  return true;
}

void FrameRecovery::AutosaveFailed(const std::string& error) {
  // The reason in a message of its own the first time (a status line cuts it short); the same
  // failure again, at every later pass, only in the status line.
  if (error == m_toldError) {
    m_frame.SetStatusMessage("Autosave failed: " + error);
    return;
  }
  m_toldError = error;
  m_frame.Session().Commands().FileContext().prompter.ShowMessage(
      "The recovery copy of the chart could not be written: " + error +
          ". Until it can, unsaved changes are kept only in the editor; save the chart to keep them.",
      "Caution", MessageIcon::Warning);
}

bool FrameRecovery::WriteCopyAndWait() {
  WaitForWorker();
  if (!Modified()) return false;
  const Clock::time_point start = Clock::now();
  RecoverySnapshot snapshot = TakeChartSnapshot();
  AddLibrary(snapshot);
  const double hold = MsSince(start);
  std::string error;
  const bool written = m_store.Write(snapshot, error);
  std::lock_guard<std::mutex> lock(m_resultMutex);
  m_timing = {hold, MsSince(start)};
  m_error = error;
  return written;
}

void FrameRecovery::AfterFileCommand() {
  if (Modified()) return;
  // Saved (or replaced by a chart just opened): the copy has nothing left to keep.
  WaitForWorker();
  m_store.RemoveOwn();
}

void FrameRecovery::AfterCleanClose() {
  WaitForWorker();
  m_store.RemoveOwn();
}

void FrameRecovery::SetUpSignals() {
  if (g_signalPipe[0] < 0 && ::pipe2(g_signalPipe, O_CLOEXEC | O_NONBLOCK) != 0) return;
  if (::pipe2(m_stopPipe, O_CLOEXEC) != 0) return;
  struct sigaction action {};
  action.sa_handler = OnQuitSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  for (int s : QUIT_SIGNALS) ::sigaction(s, &action, nullptr);
  QObject::connect(&m_standbyTimer, &QTimer::timeout, [this] { RefreshStandby(); });
  m_standbyTimer.start(STANDBY_INTERVAL_MS);
  m_watcher = std::thread([this] { WatchSignals(); });
}

void FrameRecovery::StopSignals() {
  if (!m_watcher.joinable()) return;
  // With no window to hear them the signals end the process as they usually do.
  for (int s : QUIT_SIGNALS) ::signal(s, SIG_DFL);
  const char stop = 0;
  [[maybe_unused]] const ssize_t written = ::write(m_stopPipe[1], &stop, 1);
  m_watcher.join();
  ::close(m_stopPipe[0]);
  ::close(m_stopPipe[1]);
}

void FrameRecovery::RefreshStandby() {
  if (m_quitState != 0) return;
  std::lock_guard<std::mutex> lock(m_quitMutex);
  if (!Modified()) {
    m_standby.reset();
    return;
  }
  RecoverySnapshot standby = TakeChartSnapshot();
  // The library's bytes are copied again only when the samples changed.
  if (m_standby && m_standby->sampleRevision == standby.sampleRevision)
    standby.library = std::move(m_standby->library);
  else
    AddLibrary(standby);
  m_standby = std::move(standby);
}

void FrameRecovery::OnSignal() {
  int asked = 1;
  if (!m_quitState.compare_exchange_strong(asked, 2)) return;  // the watcher took over
  m_timer.stop();
  m_standbyTimer.stop();
  std::optional<RecoverySnapshot> snapshot;
  if (Modified()) {
    snapshot = TakeChartSnapshot();
    AddLibrary(*snapshot);
  }
  std::lock_guard<std::mutex> lock(m_quitMutex);
  m_handed = std::move(snapshot);
  m_quitState = 3;
  m_quitChanged.notify_all();
}

void FrameRecovery::WatchSignals() {
  // Until a signal comes (another window's watcher may take it first) or the frame goes away.
  for (;;) {
    pollfd fds[2] = {{g_signalPipe[0], POLLIN, 0}, {m_stopPipe[0], POLLIN, 0}};
    if (::poll(fds, 2, -1) < 0) {
      if (errno == EINTR) continue;
      return;
    }
    if (fds[1].revents) return;
    char byte = 0;
    if (fds[0].revents && ::read(g_signalPipe[0], &byte, 1) == 1) break;
  }
  m_quitState = 1;
  QMetaObject::invokeMethod(&m_timer, [this] { OnSignal(); }, Qt::QueuedConnection);
  std::optional<RecoverySnapshot> copy;
  {
    std::unique_lock<std::mutex> lock(m_quitMutex);
    // The window's thread answers within the wait unless something holds it; once it has begun
    // its snapshot, that is waited for.
    m_quitChanged.wait_for(lock, std::chrono::milliseconds(SIGNAL_ANSWER_MS), [this] { return m_quitState != 1; });
    int asked = 1;
    if (m_quitState.compare_exchange_strong(asked, 4)) {
      copy = std::move(m_standby);
    } else {
      m_quitChanged.wait(lock, [this] { return m_quitState == 3; });
      copy = std::move(m_handed);
    }
  }
  if (copy) {
    // One writer at a time: an autosave still running finishes first.
    while (m_writing) std::this_thread::sleep_for(std::chrono::milliseconds(2));
    std::string error;
    m_store.Write(*copy, error);
  }
  // Out at once: the copy stays (a clean close would remove it), and nothing of the window's
  // teardown can hold the quit.
  std::fflush(nullptr);
  ::_exit(0);
}

void FrameRecovery::OfferRecovery() {
  const std::vector<ChartCopyInfo> copies = m_store.List();
  if (copies.empty()) return;
  const RecoveryChooser::Decision decision = m_chooser->ChooseRecovery(copies);
  for (size_t i : decision.discard)
    if (i < copies.size() && (!decision.restore || *decision.restore != i)) m_store.Remove(copies[i]);
  if (!decision.restore || *decision.restore >= copies.size()) return;
  const ChartCopyInfo& copy = copies[*decision.restore];
  if (!m_frame.Session().Commands().OpenCopyAs(copy.chartFile, copy.originalPath)) return;
  // The work now lives in this editor: its own copy replaces the one it came from.
  if (WriteCopyAndWait()) m_store.Remove(copy);
  m_frame.UpdateCommandStates();
}

void FrameRecovery::ShowEarlierVersions() {
  const std::string path = m_frame.Doc().m_szChartPath;
  const std::vector<ChartCopyInfo> versions =
      path.empty() ? std::vector<ChartCopyInfo>() : m_history.List(path);
  if (versions.empty()) {
    m_frame.SetStatusMessage("No earlier versions of this chart are kept.");
    return;
  }
  const auto chosen = m_chooser->ChooseEarlierVersion(versions);
  if (!chosen || *chosen >= versions.size()) return;
  DocumentCommands& commands = m_frame.Session().Commands();
  if (!commands.ConfirmDiscard("Would you like to save file?")) return;
  commands.OpenCopyAs(versions[*chosen].chartFile, path);
  m_frame.UpdateCommandStates();
}

void CMainFrame::SetUpRecovery() { m_recovery = std::make_unique<FrameRecovery>(*this); }
void CMainFrame::OfferRecovery() {
  if (m_recovery) m_recovery->OfferRecovery();
}
void CMainFrame::ShowEarlierVersions() {
  if (m_recovery) m_recovery->ShowEarlierVersions();
}
