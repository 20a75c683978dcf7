/*
 * Builds the preferences form and moves its values to and from QSettings. The constructor creates
 * one control per setting, then adds the language note, the test-play panel and OK/Cancel below
 * them. ShowPreferences calls Load before exec and Save only after acceptance. Combo boxes carry
 * the stored value as item data rather than their shown text, so Save writes back exactly the kind
 * of value Load found. accept closes only when the test-play panel reads without a problem, and
 * Save repeats that read before writing the test-play keys.
 */
#include "PreferencesDialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QMessageBox>
#include <QSettings>
#include <QSpinBox>
#include <QVBoxLayout>

#include "SdlAudioBackend.h"
#include "SettingKeys.h"
#include "TestPlayPreferences.h"
#include "Translation.h"

namespace {
// Frame counts offered for the sound buffer; a stored count outside this list is still shown and
// kept through SelectData.
const int BUFFER_CHOICES[] = {64, 128, 256, 512, 1024, 2048, 4096};

QString Text(const char* source) { return UiText("Dialog", source); }

// zeroText replaces the display of the lowest value, which is 0 for every caller that passes one,
// so 0 reads as "Off" or "None".
QSpinBox* SpinBox(int low, int high, const QString& suffix, const QString& zeroText = QString()) {
  auto* box = new QSpinBox;
  box->setRange(low, high);
  box->setSuffix(suffix);
  if (!zeroText.isEmpty()) box->setSpecialValueText(zeroText);
  return box;
}

// Selects the item whose data is `value`; an unknown value is added as an item of its own, so
// a setting written by hand survives an OK.
void SelectData(QComboBox* box, const QVariant& value, const QString& text) {
  // findData compares item data, not text: an empty stored device matches "System default". A
  // stored buffer of 300 frames finds nothing, so "300 frames" is appended and selected.
  int index = box->findData(value);
  if (index < 0) {
    box->addItem(text, value);
    index = box->count() - 1;
  }
  box->setCurrentIndex(index);
}
}  // namespace

QStringList SoundOutputDeviceNames() {
  QStringList names;
  for (const std::string& name : SdlAudioBackend::OutputDeviceNames()) names << QString::fromStdString(name);
  return names;
}

PreferencesDialog::PreferencesDialog(const QStringList& devices, QWidget* parent) : QDialog(parent) {
  setWindowTitle(Text("Preferences"));
  // 0 seconds means no autosave: FrameRecovery stops its timer when it reads 0.
  m_autosave = SpinBox(0, 3600, Text(" s"), Text("Off"));
  m_history = SpinBox(0, 500, QString(), Text("None"));
  m_device = new QComboBox;
  // The empty-string data stands for the system default device, and Save writes that empty string
  // back.
  m_device->addItem(Text("System default"), QString());
  for (const QString& name : devices) m_device->addItem(name, name);
  m_buffer = new QComboBox;
  // The label is translated, but the item data stays the plain integer frame count that Save
  // stores.
  for (int frames : BUFFER_CHOICES) m_buffer->addItem(Text("%1 frames").arg(frames), frames);
  m_labelFont = SpinBox(SettingKeys::LABEL_FONT_PIXELS_MIN, SettingKeys::LABEL_FONT_PIXELS_MAX, Text(" px"));
  m_frameRate = new QCheckBox(Text("Show frames per second over the chart view"));
  m_recent = SpinBox(0, 16, QString(), Text("None"));
  m_language = new QComboBox;
  m_language->addItem(Text("System language"), QString());
  // Language names are shown in their own language, untranslated; the data is the language code,
  // empty for the system language.
  m_language->addItem(QStringLiteral("한국어"), QStringLiteral("ko"));
  m_language->addItem(QStringLiteral("English"), QStringLiteral("en"));

  auto* form = new QFormLayout;
  form->addRow(Text("Autosave every"), m_autosave);
  form->addRow(Text("Earlier versions kept per chart"), m_history);
  form->addRow(Text("Sound output device"), m_device);
  form->addRow(Text("Sound buffer"), m_buffer);
  form->addRow(Text("Note label size"), m_labelFont);
  form->addRow(QString(), m_frameRate);
  form->addRow(Text("Recent charts in the File menu"), m_recent);
  form->addRow(Text("Language"), m_language);
  auto* note = new QLabel(Text("The language applies the next time the editor starts; the other settings apply at "
                               "once."));
  note->setWordWrap(true);
  // Created without a parent; the addWidget call below places it in the dialog's layout and makes
  // the dialog its parent.
  m_testPlay = new TestPlayPreferences;
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(form);
  layout->addWidget(note);
  layout->addWidget(m_testPlay);
  layout->addWidget(buttons);
}

void PreferencesDialog::accept() {
  TestPlaySettings play;
  QString problem;
  // The values read here are only checked, never stored; problem becomes the text of the warning.
  if (!m_testPlay->Read(play, problem)) {
    QMessageBox::warning(this, windowTitle(), problem);
    // Returning without QDialog::accept keeps the dialog open with the user's edits intact.
    return;
  }
  QDialog::accept();
}

void PreferencesDialog::Load(const QSettings& settings) {
  using namespace SettingKeys;
  m_autosave->setValue(settings.value(AUTOSAVE_INTERVAL, AUTOSAVE_INTERVAL_DEFAULT).toInt());
  m_history->setValue(settings.value(HISTORY_VERSIONS, HISTORY_VERSIONS_DEFAULT).toInt());
  // A device that is not listed now, for example one that was unplugged, is added under its stored
  // name, so OK does not replace it with the default.
  const QString device = settings.value(AUDIO_DEVICE, QString()).toString();
  SelectData(m_device, device, device);
  const int frames = settings.value(AUDIO_BUFFER_FRAMES, AUDIO_BUFFER_FRAMES_DEFAULT).toInt();
  SelectData(m_buffer, frames, Text("%1 frames").arg(frames));
  m_labelFont->setValue(settings.value(LABEL_FONT_PIXELS, LABEL_FONT_PIXELS_DEFAULT).toInt());
  m_frameRate->setChecked(settings.value(SHOW_FRAME_RATE, SHOW_FRAME_RATE_DEFAULT).toBool());
  m_recent->setValue(settings.value(RECENT_COUNT, RECENT_COUNT_DEFAULT).toInt());
  // A language code that is not among the items is added with the code itself as its shown text.
  const QString language = settings.value(LANGUAGE, QString()).toString();
  SelectData(m_language, language, language);
  m_testPlay->Load(TestPlaySettings::Read(settings));
}

void PreferencesDialog::Save(QSettings& settings) const {
  using namespace SettingKeys;
  settings.setValue(AUTOSAVE_INTERVAL, m_autosave->value());
  settings.setValue(HISTORY_VERSIONS, m_history->value());
  // currentData, not the shown text: the stored value stays a device name or empty, never the
  // translated "System default" label.
  settings.setValue(AUDIO_DEVICE, m_device->currentData().toString());
  settings.setValue(AUDIO_BUFFER_FRAMES, m_buffer->currentData().toInt());
  settings.setValue(LABEL_FONT_PIXELS, m_labelFont->value());
  settings.setValue(SHOW_FRAME_RATE, m_frameRate->isChecked());
  settings.setValue(RECENT_COUNT, m_recent->value());
  settings.setValue(LANGUAGE, m_language->currentData().toString());
  // Test-play settings that cannot be used (OK refuses them) leave the stored ones as they are.
  TestPlaySettings play;
  QString problem;
  if (m_testPlay->Read(play, problem)) play.Write(settings);
  // sync writes the changes to permanent storage now, instead of when the settings object is
  // destroyed.
  settings.sync();
}
