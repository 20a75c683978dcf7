/*
 * Stands in for a device: every call is logged when logging is on, then applied to a per-channel
 * state that tests read back through State.
 */
#include "RecordingAudioBackend.h"

namespace {
bool LooksEncoded(const uint8_t* d, size_t n) {
  if (n >= 4 && d[0] == 'O' && d[1] == 'g' && d[2] == 'g' && d[3] == 'S') return true;
  if (n >= 3 && d[0] == 'I' && d[1] == 'D' && d[2] == '3') return true;
  // An MPEG frame sync is eleven set bits: 0xFF, then the top three bits of the next byte.
  return n >= 2 && d[0] == 0xFF && (d[1] & 0xE0) == 0xE0;
}
}  // namespace

void RecordingAudioBackend::Log(const char* op, int channel, long long value) {
  if (m_keepCalls) m_calls.push_back({op, channel, value});
}

bool RecordingAudioBackend::LoadPcm(int channel, const WaveFormat&, const uint8_t*, size_t size) {
  Log("LoadPcm", channel, static_cast<long long>(size));
  // Channels outside 0..2001 throw from At, after the call has been logged.
  ChannelState& s = At(channel);
  // Each load resets the channel's whole state, so levels and the play count go back to their
  // defaults.
  s = ChannelState{};
  s.loaded = !refuseAllPcm;
  return s.loaded;
}

bool RecordingAudioBackend::LoadEncoded(int channel, const uint8_t* data, size_t size) {
  Log("LoadEncoded", channel, static_cast<long long>(size));
  ChannelState& s = At(channel);
  s = ChannelState{};
  s.loaded = data && LooksEncoded(data, size);
  return s.loaded;
}

void RecordingAudioBackend::Unload(int channel) {
  Log("Unload", channel, 0);
  At(channel) = ChannelState{};
}

bool RecordingAudioBackend::Play(int channel) {
  Log("Play", channel, 0);
  ChannelState& s = At(channel);
  // A play on an empty channel is still logged but fails and leaves playing false.
  if (!s.loaded) return false;
  s.playing = true;
  ++s.plays;
  return true;
}

void RecordingAudioBackend::Stop(int channel) {
  Log("Stop", channel, 0);
  At(channel).playing = false;
}

bool RecordingAudioBackend::IsPlaying(int channel) const { return State(channel).playing; }

void RecordingAudioBackend::SetVolumeHundredthsDb(int channel, int hundredthsDb) {
  Log("Volume", channel, hundredthsDb);
  At(channel).volume = hundredthsDb;
}

void RecordingAudioBackend::SetPanHundredthsDb(int channel, int hundredthsDb) {
  Log("Pan", channel, hundredthsDb);
  At(channel).pan = hundredthsDb;
}

void RecordingAudioBackend::SetLinearVolume(int channel, int volume) {
  Log("LinearVolume", channel, volume);
  At(channel).linear = volume;
}
