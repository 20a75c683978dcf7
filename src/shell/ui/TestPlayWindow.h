#pragma once
// The test-play window: one level of the chart played with the keyboard from a cell, judged as
// beatdesk-cli judge judges (JudgeEngine), then a result panel.
//
// Timing: everything is judged on the clock of what reaches the speakers. A sound started at
// play time p is heard at p + L, L the output's buffer delay plus the audio offset setting; so
// the field shows, and the judge judges, at p - L, background and autoplay sounds start L ahead
// of their notes, and a key event counts at its own timestamp (put on the play clock) minus L
// and the input offset setting. The judge is advanced a little behind the clock (KEY_SLACK), so
// that a key event still on its way is judged at its own time before a MISS passes it by.
//
// Keys: the lane keys of the settings; F3 and F4 lower and raise the note speed; Esc ends (and
// closes the result panel, as Enter does). The window ends by itself after the level's last cell.

#include <QWidget>
#include <functional>
#include <memory>
#include <vector>

#include "Chart.h"
#include "JudgeEngine.h"
#include "PlayMarks.h"
#include "PlayNotes.h"
#include "TestPlaySettings.h"

class QStackedLayout;
class QTimer;
class SampleBank;
class TestPlayClock;
class TestPlayField;
class TestPlayResult;
class TestPlaySound;

class TestPlayWindow : public QWidget {
  Q_OBJECT
 public:
  static constexpr double LEAD_IN_SECONDS = 2.0;
  static constexpr double KEY_SLACK_SECONDS = 0.03;
  static constexpr double END_PAUSE_SECONDS = 1.0;

  // The chart is copied (records are shared until written), so editing it meanwhile changes
  // nothing here. `bank` may be null (silent); `outputDelaySeconds` is the output's buffer delay.
  TestPlayWindow(const Chart& chart, int level, int fromCell, const TestPlaySettings& settings, SampleBank* bank,
                 double outputDelaySeconds, std::unique_ptr<TestPlayClock> clock, QWidget* parent = nullptr);
  ~TestPlayWindow() override;

  // Starts the clock and the play. False, with `error` set, when the level cannot be played.
  bool Start(std::string& error);
  // One pass: background and autoplay sounds due, the judge brought up to the clock, a frame when
  // one is due, and the end after the last cell. Run by the window's timer.
  void Step();
  // Ends the play (Esc): the result panel shows what was judged up to now.
  void End();
  // Frames a second, in place of the screen's refresh rate (before Start).
  void SetFrameRate(double hz);
  double FrameInterval() const { return m_frameInterval; }

  bool Playing() const { return m_playing; }
  // The cell the play has reached (the start cell in the lead-in).
  int ReachedCell() const;
  // Seconds on the judge's clock now.
  double JudgeNow() const;
  double HiSpeed() const { return m_settings.hiSpeed; }
  const JudgeEngine& Judge() const { return *m_judge; }
  // The notes of the player's own lanes missed or hit BAD, where they are in the chart.
  std::vector<PlayMark> MissedOrBad() const;
  TestPlayField* Field() const { return m_field; }
  TestPlayResult* Result() const { return m_result; }

 signals:
  // The play ended (Esc, or after the level's end) in `cell`.
  void Ended(int cell);
  // The note speed changed with F3 or F4.
  void HiSpeedChanged(double hiSpeed);
  // A frame was drawn at `clockSeconds` on the play clock, taking `renderSeconds`.
  void FrameShown(double clockSeconds, double renderSeconds);

 protected:
  void keyPressEvent(QKeyEvent* e) override;
  void keyReleaseEvent(QKeyEvent* e) override;
  void closeEvent(QCloseEvent* e) override;

 private:
  int LaneOfKey(int key) const;
  double OutputLead() const;  // L: seconds from starting a sound to hearing it
  void Finish(bool toTheEnd);
  void RenderFrame();

  Chart m_chart;
  int m_level;
  int m_fromCell;
  TestPlaySettings m_settings;
  double m_outputDelay;
  std::unique_ptr<TestPlayClock> m_clock;
  std::unique_ptr<TestPlaySound> m_sound;
  PlayNotes m_notes;
  std::unique_ptr<JudgeEngine> m_judge;
  // Sounds started ahead of their time: background sounds and the autoplay lanes' notes and ends.
  std::vector<BackgroundSound> m_scheduled;
  size_t m_nextScheduled = 0;
  bool m_playing = false;
  bool m_ended = false;
  double m_nextFrame = 0.0;  // play clock time of the next frame
  double m_frameInterval = 1.0 / 60.0;
  bool m_frameRateSet = false;
  QTimer* m_timer;
  QStackedLayout* m_stack;
  TestPlayField* m_field = nullptr;
  TestPlayResult* m_result;
};

// The output's buffer delay in seconds (0 without a bank or a real output).
double TestPlayOutputDelay(SampleBank* bank);

// Opens test play of `level` of `chart` from `fromCell` (0: from the start) as a window of its
// own over `parent`, with the settings file's keys and options and keysounds through `bank` (may
// be null). The note speed changed while playing is kept in the settings. `ended` hears the cell
// the play reached and the notes missed or hit BAD. The window deletes itself when closed. Null,
// after telling the user why, when the level cannot be played.
TestPlayWindow* StartTestPlay(QWidget* parent, const Chart& chart, int level, int fromCell, SampleBank* bank,
                              std::function<void(int cell, std::vector<PlayMark> marks)> ended);
