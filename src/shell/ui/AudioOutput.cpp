/*
 * Builds mixer options from the settings file's audio device and buffer size, opens the SDL mixer
 * with them, and later compares a fresh reading with an open mixer's options so that only a real
 * change reopens it.
 */
#include "AudioOutput.h"

#include <QSettings>
#include <ostream>

#include "SettingKeys.h"

SdlAudioOptions AudioOptionsFromSettings() {
  const QSettings settings;
  SdlAudioOptions options;
  options.device = settings.value(SettingKeys::AUDIO_DEVICE, QString()).toString().toStdString();
  bool ok = false;
  const int frames = settings.value(SettingKeys::AUDIO_BUFFER_FRAMES, SettingKeys::AUDIO_BUFFER_FRAMES_DEFAULT).toInt(&ok);
  // A value that is missing, not a number, zero or negative falls back to the default: "abc" and
  // -256 both give AUDIO_BUFFER_FRAMES_DEFAULT.
  options.bufferFrames = ok && frames > 0 ? frames : SettingKeys::AUDIO_BUFFER_FRAMES_DEFAULT;
  return options;
}

std::unique_ptr<SdlAudioBackend> OpenAudioOutput(std::ostream& out) {
  return SdlAudioBackend::Open(out, AudioOptionsFromSettings());
}

bool FollowAudioSettings(AudioBackend* backend, std::ostream& out) {
  auto* mixer = dynamic_cast<SdlAudioBackend*>(backend);
  // Any other back-end counts as needing no change.
  if (!mixer) return true;
  SdlAudioOptions wanted = AudioOptionsFromSettings();
  // The driver (and the rate) stay what the output was opened with; only the settings' parts change.
  wanted.driver = mixer->Options().driver;
  wanted.frequency = mixer->Options().frequency;
  if (wanted == mixer->Options()) return true;
  return mixer->Reopen(out, wanted);
}
