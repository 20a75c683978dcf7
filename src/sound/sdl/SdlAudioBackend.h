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
// Opening: the chosen output device (the default one unless named) with a 256-frame buffer (or
// the chosen size) at 44100 Hz, stereo, 16-bit. A named device that cannot be opened gives way to
// the default one; when no device can be opened, the silent "dummy" driver is used instead. Each
// step is written to the output stream with its reason: the editor stays usable for editing and
// saving.

#include <array>
#include <iosfwd>
#include <memory>
#include <string>
#include <vector>

#include "AudioBackend.h"

struct Mix_Chunk;

struct SdlAudioOptions {
  static constexpr int MIN_BUFFER_FRAMES = 32, MAX_BUFFER_FRAMES = 8192;
  int frequency = 44100;
  int bufferFrames = 256;  // about 6 ms at 44100 Hz; kept within MIN..MAX_BUFFER_FRAMES
  std::string driver;      // an SDL audio driver to use instead of the default ("disk", "dummy")
  std::string device;      // an output device of the driver (OutputDeviceNames); empty: the default
  bool operator==(const SdlAudioOptions&) const = default;
};

class SdlAudioBackend : public AudioBackend {
 public:
  // Null when not even the dummy driver opens (the reason is on `out`).
  static std::unique_ptr<SdlAudioBackend> Open(std::ostream& out, const SdlAudioOptions& options = {});
  ~SdlAudioBackend() override;
  // The output devices of the current (or environment's) audio driver, as OutputDevice names them.
  static std::vector<std::string> OutputDeviceNames();

  // Closes the output and opens it again with other options; every loaded sound stays (the
  // mixer's format does not change). False when not even the dummy driver opens: then the
  // back-end plays nothing until a later Reopen succeeds.
  bool Reopen(std::ostream& out, const SdlAudioOptions& options);
  const SdlAudioOptions& Options() const { return m_options; }
  // The device in use: empty for the driver's default.
  const std::string& DeviceName() const { return m_device; }

  bool LoadPcm(int channel, const WaveFormat& format, const uint8_t* pcm, size_t size) override;
  bool LoadEncoded(int channel, const uint8_t* data, size_t size) override;
  // Decodes on worker threads (one per processor, at most WORKERS), then keeps the sounds in
  // order on the calling thread.
  std::vector<bool> LoadEncodedMany(const std::vector<EncodedSound>& sounds) override;
  static constexpr unsigned WORKERS = 8;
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
  bool Start(std::ostream& out, const SdlAudioOptions& options);

  SdlAudioOptions m_options;
  bool m_open = false;
  std::string m_driver;
  std::string m_device;
  std::array<int, CHANNEL_COUNT> m_linearVolume{};  // the mixer's channel volumes, set again on Reopen
  int m_frequency = 0;
  int m_bufferFrames = 0;
};
