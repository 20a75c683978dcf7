#pragma once
// The test-play calibration as a dialog: clicks from the sound output (the back-end's cue
// channel), four quiet ones to count in and sixteen to tap with, any key but Esc a tap. Each
// click is started ahead of its time by the output's delay and the audio offset, as test play
// starts its sounds, and each tap is timed from its key event's own timestamp on the play clock
// and moved by the same delay and the input offset, as test play times its keys (TapCalibration
// has the rules). The mean offset is then proposed for the audio or the input offset.

#include <QDialog>
#include <cstdint>
#include <memory>
#include <vector>

#include "TapCalibration.h"

class AudioBackend;
class QLabel;
class QPushButton;
class QTimer;
class TestPlayClock;

class TestPlayCalibration : public QDialog {
  Q_OBJECT
 public:
  static constexpr double LEAD_IN_SECONDS = 1.0;

  // `backend` may be null (then no click sounds); `outputDelaySeconds` is the output's buffer
  // delay; the offsets are the ones set now.
  TestPlayCalibration(AudioBackend* backend, double outputDelaySeconds, int audioOffsetMs, int inputOffsetMs,
                      std::unique_ptr<TestPlayClock> clock, QWidget* parent = nullptr);
  ~TestPlayCalibration() override;

  // Starts (or starts again) the clicks.
  void Start();
  // One pass of the timer: the clicks due, the beat shown, the end after the last click.
  void Step();
  bool Running() const { return m_running; }
  const TapCalibration& Taps() const { return m_taps; }

  // After the dialog is accepted: which offset to change and its new value.
  enum class Target { AUDIO, INPUT };
  Target Chosen() const { return m_target; }
  int ProposedMs(Target target) const;

  QPushButton* StartButton() const { return m_start; }
  QPushButton* AudioButton() const { return m_useAudio; }
  QPushButton* InputButton() const { return m_useInput; }
  QLabel* ResultLabel() const { return m_result; }

 protected:
  void keyPressEvent(QKeyEvent* e) override;

 private:
  // Seconds from the first click as heard, the time base of the clicks and the taps.
  double Now() const;
  void Finish();
  void ShowBeat();

  AudioBackend* m_backend;
  double m_lead;  // the output's delay and the audio offset: a click is started this early
  int m_audioOffsetMs;
  int m_inputOffsetMs;
  std::unique_ptr<TestPlayClock> m_clock;
  TapCalibration m_taps;
  int m_nextClick = 0;
  bool m_running = false;
  Target m_target = Target::AUDIO;
  QTimer* m_timer;
  QLabel* m_beat;
  QLabel* m_result;
  QPushButton* m_start;
  QPushButton* m_useAudio;
  QPushButton* m_useInput;
};

// The click: a short decaying tone, 16-bit mono PCM at `rate` frames a second.
std::vector<int16_t> CalibrationClick(int rate);
