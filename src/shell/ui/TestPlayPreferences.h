#pragma once
// The test-play part of the preferences: the seven lane keys (any key; a key on two lanes, or
// one the play window keeps for itself, is refused), the note speed, the audio and input
// offsets (with "Calibrate…", TestPlayCalibration, once a sound output is given), the lanes that
// play themselves and the judgement windows.

#include <QGroupBox>
#include <array>

#include "TestPlaySettings.h"

class QCheckBox;
class QDoubleSpinBox;
class QKeySequenceEdit;
class QLineEdit;
class QPushButton;
class QSpinBox;
class SampleBank;

class TestPlayPreferences : public QGroupBox {
  Q_OBJECT
 public:
  explicit TestPlayPreferences(QWidget* parent = nullptr);

  void Load(const TestPlaySettings& settings);
  // The output the calibration clicks through (null: no calibration is offered).
  void SetCalibrationSound(SampleBank* bank);
  // Runs the calibration; its proposal, when taken, goes into the audio or input offset box.
  void Calibrate();
  // What the controls hold; false with `problem` set (in the interface's language) when the
  // keys conflict or the windows are no four increasing numbers.
  bool Read(TestPlaySettings& settings, QString& problem) const;

  QKeySequenceEdit* LaneKey(int lane) const { return m_keys[static_cast<size_t>(lane)]; }
  QCheckBox* Autoplay(int lane) const { return m_autoplay[static_cast<size_t>(lane)]; }
  QDoubleSpinBox* HiSpeed() const { return m_hiSpeed; }
  QSpinBox* AudioOffset() const { return m_audioOffset; }
  QSpinBox* InputOffset() const { return m_inputOffset; }
  QLineEdit* Windows() const { return m_windows; }
  QPushButton* CalibrateButton() const { return m_calibrate; }

 private:
  std::array<QKeySequenceEdit*, PLAY_LANES> m_keys{};
  std::array<QCheckBox*, PLAY_LANES> m_autoplay{};
  QDoubleSpinBox* m_hiSpeed;
  QSpinBox* m_audioOffset;
  QSpinBox* m_inputOffset;
  QLineEdit* m_windows;
  QPushButton* m_calibrate;
  SampleBank* m_bank = nullptr;
};
