#pragma once
// An audio back-end without sound that keeps every call with its arguments, and the state the
// calls leave (what each channel holds, whether it sounds, its levels). For tests, and for tools
// that work on samples without a device.
//
// The call log grows with every call until it is cleared, so a long-running user that never reads
// it (a fuzzer, a batch tool) makes the back-end with CallLog::OFF: the channel state is kept
// the same, only the log stays empty.
//
// It "decodes" compressed bytes by their first bytes only: an Ogg page ("OggS"), an ID3 tag or
// an MPEG audio frame sync are taken, anything else is refused, as a decoder would.

#include <array>
#include <string>
#include <vector>

#include "AudioBackend.h"

class RecordingAudioBackend : public AudioBackend {
 public:
  struct Call {
    std::string op;  // "LoadPcm", "LoadEncoded", "Unload", "Play", "Stop", "Volume", "Pan", "LinearVolume"
    int channel = 0;
    long long value = 0;  // size for loads, the level for the three level calls
    bool operator==(const Call&) const = default;
  };
  enum class CallLog { KEEP, OFF };
  struct ChannelState {
    bool loaded = false;
    bool playing = false;
    int volume = 0;  // hundredths of a decibel
    int pan = 0;     // hundredths of a decibel
    int linear = 255;
    int plays = 0;
    bool operator==(const ChannelState&) const = default;
  };

  explicit RecordingAudioBackend(CallLog log = CallLog::KEEP) : m_keepCalls(log == CallLog::KEEP) {}

  bool LoadPcm(int channel, const WaveFormat& format, const uint8_t* pcm, size_t size) override;
  bool LoadEncoded(int channel, const uint8_t* data, size_t size) override;
  void Unload(int channel) override;
  bool Play(int channel) override;
  void Stop(int channel) override;
  bool IsPlaying(int channel) const override;
  void SetVolumeHundredthsDb(int channel, int hundredthsDb) override;
  void SetPanHundredthsDb(int channel, int hundredthsDb) override;
  void SetLinearVolume(int channel, int volume) override;

  // Every call since construction or the last ClearCalls() (none with CallLog::OFF).
  const std::vector<Call>& Calls() const { return m_calls; }
  void ClearCalls() { m_calls.clear(); }
  const ChannelState& State(int channel) const { return m_state.at(static_cast<size_t>(channel)); }

  bool refuseAllPcm = false;  // makes every LoadPcm fail, as a device that refuses buffers

 private:
  ChannelState& At(int channel) { return m_state.at(static_cast<size_t>(channel)); }
  void Log(const char* op, int channel, long long value);
  bool m_keepCalls;
  std::vector<Call> m_calls;
  std::array<ChannelState, CHANNEL_COUNT> m_state{};
};
