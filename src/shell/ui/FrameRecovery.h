#pragma once
// The main frame's safety net: autosave of recovery copies while the chart is modified, the
// copies offered at start-up, the quitting signals, and the earlier versions kept by saves.
//
// Autosave never holds the window for long: on the window's thread it copies the chart (a
// value) and the library's bytes, and a worker thread serialises and writes them into the
// recovery folder. The chart, its files and its path are never touched. A pass that finds the
// chart, the information page and the samples as the last copy has them writes nothing. A
// save that leaves the chart unmodified, and a clean close, remove the copy; a kill leaves it
// for the next start.
//
// SIGTERM, SIGINT and SIGHUP write the copy (when the chart is modified) and quit within a
// second, whatever the window's thread is doing. The handler only writes the signal's number into
// a pipe; a watcher thread reads it and asks the window's thread for a snapshot (a dialog's event
// loop answers too). When that thread does not answer in time (a long command holds it), the
// watcher writes the standby snapshot instead: the window's thread refreshes it a few times a
// second while the chart is modified (the chart is a value, so that costs little; the library's
// bytes are copied again only when the samples changed). Then the process ends at once, without
// the window's teardown: the copy stays for the next start, like after a kill.

#include <QTimer>
#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "HistoryShelf.h"
#include "RecoveryStore.h"

class CMainFrame;

// What the user decides about copies; the window asks with dialogs, tests answer from a script.
class RecoveryChooser {
 public:
  virtual ~RecoveryChooser() = default;
  struct Decision {
    std::optional<size_t> restore;  // the copy to open
    std::vector<size_t> discard;    // the copies to remove
  };
  // The copies left by editors that did not close cleanly, newest first.
  virtual Decision ChooseRecovery(const std::vector<ChartCopyInfo>& copies) = 0;
  // The earlier versions of the current chart, newest first; the one to open, if any.
  virtual std::optional<size_t> ChooseEarlierVersion(const std::vector<ChartCopyInfo>& versions) = 0;
};

// How long the last autosave took.
struct AutosaveTiming {
  double holdMs = 0;   // the window's thread, taking the snapshot
  double totalMs = 0;  // snapshot, serialising and writing
};

class FrameRecovery {
 public:
  explicit FrameRecovery(CMainFrame& frame);
  ~FrameRecovery();
  FrameRecovery(const FrameRecovery&) = delete;
  FrameRecovery& operator=(const FrameRecovery&) = delete;

  // After New, Open, Save or Save As (a save removes the recovery copy).
  void AfterFileCommand();
  // The window closed after its save question: the recovery copy goes.
  void AfterCleanClose();

  // At start-up: offers the copies other editors left behind.
  void OfferRecovery();
  // File > Earlier versions: lists the current chart's versions and opens one.
  void ShowEarlierVersions();

  // Takes a snapshot when the chart is modified and writes it on the worker; false when there
  // was nothing new to write (unmodified, or as the last copy has it) or a write is still
  // running.
  bool AutosaveNow();
  // Writes the copy on this thread and waits (the quitting signals), even when the last copy
  // holds the same work. False when the chart is not modified or the copy could not be written.
  bool WriteCopyAndWait();
  // Waits for a running autosave.
  void WaitForWorker();

  // Re-reads the interval and the number of versions kept.
  void ReadSettings();

  void SetChooser(RecoveryChooser* chooser);
  RecoveryStore& Store() { return m_store; }
  HistoryShelf& History() { return m_history; }
  int IntervalSeconds() const { return m_intervalSeconds; }
  AutosaveTiming LastTiming() const;
  // Why the last autosave failed (empty after a success).
  std::string LastError() const;

 private:
  bool Modified() const;
  // The chart as a copy keeps it, without the library's bytes (the costly part).
  RecoverySnapshot TakeChartSnapshot() const;
  void AddLibrary(RecoverySnapshot& snapshot) const;
  void SetUpSignals();
  void StopSignals();
  // The window's thread: hands a fresh snapshot to the watcher (unless it took over already).
  void OnSignal();
  // The watcher thread: waits for a signal, then writes the copy and ends the process.
  void WatchSignals();
  // The window's thread, on the standby timer: the snapshot the watcher falls back on.
  void RefreshStandby();
  // Tells why an autosave failed (on the window's thread).
  void AutosaveFailed(const std::string& error);

  CMainFrame& m_frame;
  RecoveryStore m_store;
  HistoryShelf m_history;
  QTimer m_timer;
  int m_intervalSeconds = 0;
  std::thread m_worker;
  std::atomic<bool> m_writing{false};
  mutable std::mutex m_resultMutex;
  AutosaveTiming m_timing;
  std::string m_error;
  std::string m_toldError;  // the autosave failure last shown as a message
  std::unique_ptr<RecoveryChooser> m_ownChooser;
  RecoveryChooser* m_chooser = nullptr;

  // The quitting signals. m_quitState: 0 running, 1 asked the window's thread, 2 that thread is
  // taking the snapshot, 3 it handed it over, 4 the watcher took over with the standby.
  std::thread m_watcher;
  int m_stopPipe[2] = {-1, -1};  // tells this frame's watcher to end
  std::atomic<int> m_quitState{0};
  std::mutex m_quitMutex;
  std::condition_variable m_quitChanged;
  std::optional<RecoverySnapshot> m_handed;   // state 3: the snapshot to write (none: unmodified)
  std::optional<RecoverySnapshot> m_standby;  // none while the chart is unmodified
  QTimer m_standbyTimer;
};
