#pragma once
// The preferences dialog: autosave interval and history size, the sound output device and its
// buffer, the note labels' font size, the frame-rate read-out, the recent-file count, the
// interface language and test play (TestPlayPreferences), read from and written to the editor's
// settings (SettingKeys.h). OK is refused, with the reason, while the test-play keys conflict.
// Writing changes nothing else: the window tells its parts to re-read afterwards.

#include <QDialog>

class QCheckBox;
class QComboBox;
class QSettings;
class QSpinBox;
class TestPlayPreferences;

class PreferencesDialog : public QDialog {
  Q_OBJECT
 public:
  // `devices`: the names of the sound output devices to offer besides the system's default.
  PreferencesDialog(const QStringList& devices, QWidget* parent = nullptr);

  void Load(const QSettings& settings);
  void Save(QSettings& settings) const;

  // The controls, for tests.
  QSpinBox* AutosaveSeconds() const { return m_autosave; }
  QSpinBox* HistoryVersions() const { return m_history; }
  QComboBox* AudioDevice() const { return m_device; }
  QComboBox* BufferFrames() const { return m_buffer; }
  QSpinBox* LabelFontPixels() const { return m_labelFont; }
  QCheckBox* ShowFrameRate() const { return m_frameRate; }
  QSpinBox* RecentCount() const { return m_recent; }
  QComboBox* Language() const { return m_language; }
  TestPlayPreferences* TestPlay() const { return m_testPlay; }

  // Keeps the dialog open, with a message, while the test-play settings cannot be used.
  void accept() override;

 private:
  QSpinBox* m_autosave;
  QSpinBox* m_history;
  QComboBox* m_device;
  QComboBox* m_buffer;
  QSpinBox* m_labelFont;
  QCheckBox* m_frameRate;
  QSpinBox* m_recent;
  QComboBox* m_language;
  TestPlayPreferences* m_testPlay;
};

// The names of the sound output devices the system offers (empty when none can be listed).
QStringList SoundOutputDeviceNames();
