#pragma once
// The main window: two tool bars and two dialog bars (grid, volume and pan boxes), the menus,
// the status bar, and three fixed panes: the information pane (230 x 220) above the sample
// pane on the left, the chart view on the right (with the density strip at its right edge
// when the View menu shows it). It owns the engine objects (the clocks, and the chart view's own
// scene and image-set cache), the sample bank, the editor
// session, the chart view and the playback engine, and routes every command of the command
// table.
//
// Lifetime: the engine objects are made first and the sample bank after the bars; at the
// end the chart view and playback go first (they detach from the scene), then the engine
// objects in their order, then the session and the bank.

#include <QMainWindow>
#include <QTimer>
#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "CommandTable.h"
#include "ShellPorts.h"

class AudioBackend;
class CBeatDeskDoc;
class ChartTools;
class CInfoView;
class ChartWidget;
class CSoundView;
class DensityStrip;
class EditorSession;
class EngineSingletons;
class FrameRecovery;
class ImportDialogs;
class PassageLoop;
class PlaybackEngine;
class QtFileDialogs;
class PlayMarks;
struct PlayMark;
class Prompter;
class QComboBox;
class QLabel;
class QMenu;
class QToolBar;
class RecentFiles;
class SampleBank;
class ValuePrompter;

// The dialogs a main frame asks through; tests give scripted ones.
struct FramePorts {
  // The sound output; by default the mixer's (the silent driver without a device).
  std::function<std::unique_ptr<AudioBackend>()> makeAudio;
  Prompter* prompter = nullptr;
  FileDialogPort* dialogs = nullptr;
  ValuePrompter* values = nullptr;
  DifficultyDialogPort* difficulty = nullptr;
};

class CMainFrame : public QMainWindow, private StatusLinePort, private CommandTargets {
  Q_OBJECT
 public:
  static constexpr int INITIAL_WIDTH = 890, INITIAL_HEIGHT = 680;
  static constexpr int LEFT_PANE_WIDTH = 230, INFO_PANE_HEIGHT = 220, STATUS_TEXT_WIDTH = 300;

  // Ports left null are answered with Qt dialogs. A null `recent` keeps no recent-file list.
  explicit CMainFrame(FramePorts ports = {}, RecentFiles* recent = nullptr);
  ~CMainFrame() override;

  // Routes one command id: the chart view's, the frame's own (exit, about) or the document's.
  void Execute(int id);

 private:
  // CommandTargets: the rows of the command table reach the command layer, the chart view and
  // the frame through these.
  DocumentCommands& Document() override;
  bool RunViewCommand(int id) override;
  bool RunFrameCommand(int id) override;

 public:
  // A file dropped on the window, or named on the command line once the window is up.
  bool OpenByPath(const QString& path);
  // At start-up, before any chart is opened: offers the recovery copies an editor left behind
  // when it did not close cleanly.
  void OfferRecovery();
  // Says so when the skin the chart is drawn with was not found (the chart would stay empty).
  void WarnAboutMissingSkin();
  FrameRecovery* Recovery() { return m_recovery.get(); }
  // The window's place, size, bars and docks as the last session left them, or on a first
  // start a size that suits the screen (never below the minimum the panes need).
  void RestoreWindowLayout();
  // Keeps them for the next start (done when the window closes).
  void SaveWindowLayout() const;

  EditorSession& Session() { return *m_session; }
  CBeatDeskDoc& Doc();
  ChartWidget& Chart() { return *m_chart; }
  CInfoView& InfoPane() { return *m_infoView; }
  CSoundView& SoundPane() { return *m_soundView; }
  PlaybackEngine& Playback() { return *m_playback; }
  ChartTools& Tools() { return *m_tools; }
  ImportDialogs& Imports() { return *m_imports; }
  // The notes the last test play missed or hit BAD (null before the first play).
  PlayMarks* TestPlayMarks() { return m_playMarks.get(); }
  // Marks what a test play of `level` missed or hit BAD over the chart, in place of the last.
  void ShowTestPlayMarks(int level, const std::vector<PlayMark>& marks);
  DensityStrip& Density() { return *m_densityStrip; }
  QAction* Action(int id) const;
  QComboBox* DialogBarBox(int id) const;
  QString StatusText() const;
  QString StatusMessage() const;
  QTimer& IdleTimer() { return m_idle; }

 signals:
  // The preferences changed: every part of the window re-reads the settings it uses.
  void SettingsChanged();

 protected:
  void closeEvent(QCloseEvent* event) override;
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dropEvent(QDropEvent* event) override;

 private:
  // MainFrame.cpp: bars, status bar and panes.
  void CreateToolBars();
  void CreateDialogBars();
  void CreateStatusBar();
  void CreatePanes();
  // MainFrameCommands.cpp: actions, menus, routing, states, the idle loop.
  void CreateActions();
  void CreateMenus();
  void UpdateCommandStates();
  void RequestIdle();
  void IdlePass();
  void ShowAbout();
  // MainFrameFile.cpp: title, modified mark, recent files, close.
  void SetUpFileSide();
  void AfterFileCommand();
  void UpdateTitle();
  // MainFrameRecovery.cpp: autosave, recovery copies, the quitting signals, earlier versions.
  void SetUpRecovery();
  void ShowEarlierVersions();
  // MainFramePrefs.cpp: the preferences dialog.
  void ShowPreferences();
  // MainFrameCommands.cpp: the frame-rate read-out over the chart view.
  void ToggleFrameRate();
  // StatusLinePort
  void SetStatusMessage(const std::string& text) override;
  void SetStatusText(const std::string& text) override;

  std::unique_ptr<EngineSingletons> m_engine;
  std::unique_ptr<SampleBank> m_bank;
  std::unique_ptr<Prompter> m_ownPrompter;
  std::unique_ptr<QtFileDialogs> m_ownDialogs;
  std::unique_ptr<ValuePrompter> m_ownValues;
  std::unique_ptr<DifficultyDialogPort> m_ownDifficulty;
  FramePorts m_ports;
  RecentFiles* m_recent;
  std::unique_ptr<EditorSession> m_session;
  ChartWidget* m_chart = nullptr;
  CInfoView* m_infoView = nullptr;
  CSoundView* m_soundView = nullptr;
  DensityStrip* m_densityStrip = nullptr;  // beside the chart view, hidden until asked for
  std::unique_ptr<PlaybackEngine> m_playback;
  std::unique_ptr<class CatalogueSampleList> m_sampleList;
  std::unique_ptr<ChartTools> m_tools;  // check, audio export (ChartTools.cpp)
  std::unique_ptr<ImportDialogs> m_imports;  // the open keysound formats in and out
  std::unique_ptr<PassageLoop> m_passageLoop;  // Play > Loop passage and its speed
  std::unique_ptr<PlayMarks> m_playMarks;  // over the chart view (MainFrameCommands.cpp)
  std::map<int, QAction*> m_actions;
  std::map<int, QComboBox*> m_boxes;
  QToolBar* m_toolBars[4] = {};
  QLabel* m_readyLabel = nullptr;
  QLabel* m_statusText = nullptr;
  QTimer m_idle;
  bool m_bShowFrameRate = false;  // the frame-rate read-out setting, read when settings change
  bool m_closed = false;
  QMenu* m_recentMenu = nullptr;            // File > recent charts (MainFrameFile.cpp)
  std::unique_ptr<FrameRecovery> m_recovery;  // autosave and history (MainFrameRecovery.cpp)

  friend class FrameRecovery;
};
