#pragma once
// The editor's sound output as the settings choose it: the output device (empty: the system's
// default) and the buffer size in frames, read from the settings file when the output opens and
// again whenever the preferences change.

#include <iosfwd>
#include <memory>

#include "SdlAudioBackend.h"

class AudioBackend;

// The output options the settings hold now (a default-constructed QSettings).
SdlAudioOptions AudioOptionsFromSettings();
// Opens the mixer back-end with the settings' device and buffer (falling back as Open does).
std::unique_ptr<SdlAudioBackend> OpenAudioOutput(std::ostream& out);
// Reads the settings again and reopens the output when its device or buffer changed; the loaded
// samples stay. Does nothing for a back-end that is not the mixer's. True when the output is
// open afterwards (or needed no change).
bool FollowAudioSettings(AudioBackend* backend, std::ostream& out);
