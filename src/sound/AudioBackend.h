#pragma once
// What the sample bank asks of the sound output. One channel per playable sound: channels 0 to
// 999 are the W-slots, 1000 to 1999 the compressed sample indexes, so a sound never overlaps
// itself: playing a channel again restarts it. Channel 2000 plays a passage mixed ahead of time
// (a loop played slower than written); channel 2001 (CUE_CHANNEL) is the editor's own cue, never
// a sample's: the click the test-play calibration taps to.
//
// Two implementations: the real one over the mixer (SdlAudioBackend, in bd_sound_sdl) and
// RecordingAudioBackend, which keeps every call for tests and tools without sound.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "WaveFormat.h"

class AudioBackend {
 public:
  static constexpr int PASSAGE_CHANNEL = 2000;
  static constexpr int CUE_CHANNEL = 2001;
  static constexpr int CHANNEL_COUNT = 2002;

  virtual ~AudioBackend() = default;
  // Makes the channel's sound from PCM bytes in `format` (replacing what it held). False when
  // the device cannot play that format.
  virtual bool LoadPcm(int channel, const WaveFormat& format, const uint8_t* pcm, size_t size) = 0;
  // Decodes a whole OGG or MP3 file held in memory. False when no decoder understands it.
  virtual bool LoadEncoded(int channel, const uint8_t* data, size_t size) = 0;
  // LoadEncoded for many channels at once (a library load); the bytes stay put until it returns.
  // A back-end may decode them side by side; the outcome is that of LoadEncoded on each in turn.
  struct EncodedSound {
    int channel;
    const uint8_t* data;
    size_t size;
  };
  virtual std::vector<bool> LoadEncodedMany(const std::vector<EncodedSound>& sounds) {
    std::vector<bool> loaded;
    loaded.reserve(sounds.size());
    for (const EncodedSound& s : sounds) loaded.push_back(LoadEncoded(s.channel, s.data, s.size));
    return loaded;
  }
  // Stops the channel and forgets its sound.
  virtual void Unload(int channel) = 0;
  // Plays the channel's sound once from its beginning (halting it first if it sounds).
  virtual bool Play(int channel) = 0;
  // Halts the channel; the next Play starts from the beginning again.
  virtual void Stop(int channel) = 0;
  virtual bool IsPlaying(int channel) const = 0;
  // Attenuation in hundredths of a decibel: 0 full, -10000 silent.
  virtual void SetVolumeHundredthsDb(int channel, int hundredthsDb) = 0;
  // Pan in hundredths of a decibel: negative attenuates the right side, positive the left.
  virtual void SetPanHundredthsDb(int channel, int hundredthsDb) = 0;
  // Linear volume 0..255 (255 full) for the compressed samples.
  virtual void SetLinearVolume(int channel, int volume) = 0;
};
