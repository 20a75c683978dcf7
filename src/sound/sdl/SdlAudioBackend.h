#pragma once
// The audio back-end over SDL2 and SDL2_mixer: one mixer channel per W-slot (0..999) and per
// compressed index (1000..1999). PCM is handed to the mixer as a WAVE image in memory; OGG and
// MP3 files are decoded whole from their kept bytes when they are loaded.
//
// Levels: a channel's volume (hundredths of a decibel) and pan are combined into per-side gains
// and applied as the channel's panning; the compressed samples' linear volume (0..255) is the
// channel volume. The mixer drops a channel's panning when its sound ends, so Play() sets it
// again on the halted channel before it starts.
//
// Opening: the default output device with a 256-frame buffer at 44100 Hz, stereo, 16-bit. When
// no device can be opened, the silent "dummy" driver is used instead and the reason is written
// to the output stream: the editor stays usable for editing and saving.

#include <array>
#include <iosfwd>
#include <memory>
#include <string>
#include <vector>

#include "AudioBackend.h"

struct Mix_Chunk;

struct SdlAudioOptions {
  int frequency = 44100;
  int bufferFrames = 256;  // about 6 ms at 44100 Hz
  std::string driver;      // an SDL audio driver to use instead of the default ("disk", "dummy")
};

class SdlAudioBackend : public AudioBackend {
 public:
  // Null when not even the dummy driver opens (the reason is on `out`).
  static std::unique_ptr<SdlAudioBackend> Open(std::ostream& out, const SdlAudioOptions& options = {});
  ~SdlAudioBackend() override;

  bool LoadPcm(int channel, const WaveFormat& format, const uint8_t* pcm, size_t size) override;
  bool LoadEncoded(int channel, const uint8_t* data, size_t size) override;
  void Unload(int channel) override;
  bool Play(int channel) override;
  void Stop(int channel) override;
  bool IsPlaying(int channel) const override;
  void SetVolumeHundredthsDb(int channel, int hundredthsDb) override;
  void SetPanHundredthsDb(int channel, int hundredthsDb) override;
  void SetLinearVolume(int channel, int volume) override;

  // The driver in use ("dummy" after the fallback) and the device's figures.
  const std::string& DriverName() const { return m_driver; }
  int Frequency() const { return m_frequency; }
  int BufferFrames() const { return m_bufferFrames; }
  // The output latency of one device buffer, in milliseconds.
  double BufferLatencyMs() const { return 1000.0 * m_bufferFrames / m_frequency; }
  // The decoded sound of a channel in the device's format (interleaved signed 16-bit stereo at
  // Frequency()), for tests that check decoders; empty when the channel holds nothing.
  std::vector<int16_t> DecodedFrames(int channel) const;

 private:
  SdlAudioBackend() = default;
  struct Levels {
    int volume = 0;  // hundredths of a decibel
    int pan = 0;
  };
  bool Keep(int channel, Mix_Chunk* chunk);
  void ApplyPanning(int channel);
  static bool Valid(int channel) { return channel >= 0 && channel < CHANNEL_COUNT; }

  std::array<Mix_Chunk*, CHANNEL_COUNT> m_chunks{};
  std::array<Levels, CHANNEL_COUNT> m_levels{};
  std::string m_driver;
  int m_frequency = 0;
  int m_bufferFrames = 0;
};
