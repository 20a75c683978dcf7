#pragma once
// Play > "Loop passage" (Ctrl+Shift+L) and its settings: the selected cells, or the cells in view,
// played over and over, each pass from one cell before them; at 100 %, 75 % or 50 % of the
// written speed (Alt+0, Alt+7, Alt+5), a slower loop keeping its pitch or not ("Keep pitch when
// slower"). The settings live in the settings file (playback/loopSpeed, playback/keepPitch).

#include <map>

class CMainFrame;
class QAction;

class PassageLoop {
 public:
  explicit PassageLoop(CMainFrame& frame);

  // Runs one of the passage commands; false for any other command.
  bool Run(int id);
  // The check marks of the speed and pitch items.
  void UpdateChecks(const std::map<int, QAction*>& actions) const;
  int SpeedPercent() const { return m_speedPercent; }
  bool KeepPitch() const { return m_keepPitch; }

 private:
  void Loop();
  void Store() const;

  CMainFrame& m_frame;
  int m_speedPercent = 100;
  bool m_keepPitch = true;
};
