#include "SdlAudioBackend.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <ostream>
#include <vector>

#include "ByteWriter.h"
#include "SoundLevels.h"

namespace {
// Opens the mixer on the current driver; false (SDL's error set) when it cannot.
bool OpenMixer(const SdlAudioOptions& o) {
  // SDL would catch SIGINT and SIGTERM and post a quit event that the editor never reads, so the
  // process could no longer be stopped: the signals stay the editor's.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
  if (Mix_OpenAudioDevice(o.frequency, AUDIO_S16SYS, 2, o.bufferFrames, nullptr, 0) != 0) {
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return false;
  }
  return true;
}

// A RIFF WAVE image of PCM bytes, for the mixer's loader.
std::vector<uint8_t> WaveImage(const WaveFormat& f, const uint8_t* pcm, size_t size) {
  constexpr uint32_t PCM_FORMAT_BYTES = 16;  // PCM needs no extra size word
  uint8_t format[WaveFormat::SIZE];
  f.ToBytes(format);
  ByteWriter w;
  w.Reserve(44 + size);
  w.Text("RIFF").Value(static_cast<uint32_t>(36 + size)).Text("WAVE");
  w.Text("fmt ").Value(PCM_FORMAT_BYTES).Bytes(format, PCM_FORMAT_BYTES);
  w.Text("data").Value(static_cast<uint32_t>(size)).Bytes(pcm, size);
  return w.Take();
}

int ToByteLevel(double gain) { return static_cast<int>(std::lround(std::clamp(gain, 0.0, 1.0) * 255.0)); }
}  // namespace

std::unique_ptr<SdlAudioBackend> SdlAudioBackend::Open(std::ostream& out, const SdlAudioOptions& options) {
  // The hint outranks SDL_AUDIODRIVER only when asked for; otherwise the environment decides.
  if (options.driver.empty())
    SDL_ResetHint(SDL_HINT_AUDIODRIVER);
  else
    SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, options.driver.c_str(), SDL_HINT_OVERRIDE);
  if (!OpenMixer(options)) {
    out << "No sound output could be opened (" << SDL_GetError()
        << "); the editor goes on without sound (SDL dummy audio driver)." << std::endl;
    SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
    if (!OpenMixer(options)) {
      out << "The dummy audio driver failed too: " << SDL_GetError() << std::endl;
      return nullptr;
    }
  }
  std::unique_ptr<SdlAudioBackend> b(new SdlAudioBackend);
  Mix_AllocateChannels(CHANNEL_COUNT);
  Uint16 format = 0;
  int channels = 0;
  Mix_QuerySpec(&b->m_frequency, &format, &channels);
  const char* driver = SDL_GetCurrentAudioDriver();
  b->m_driver = driver ? driver : "";
  b->m_bufferFrames = options.bufferFrames;
  return b;
}

SdlAudioBackend::~SdlAudioBackend() {
  Mix_HaltChannel(-1);
  for (int i = 0; i < CHANNEL_COUNT; ++i)
    if (m_chunks[i]) Mix_FreeChunk(m_chunks[i]);
  Mix_CloseAudio();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool SdlAudioBackend::Keep(int channel, Mix_Chunk* chunk) {
  Unload(channel);
  if (!chunk) return false;
  m_chunks[channel] = chunk;
  return true;
}

bool SdlAudioBackend::LoadPcm(int channel, const WaveFormat& format, const uint8_t* pcm, size_t size) {
  if (!Valid(channel) || !pcm || size == 0 || size > UINT32_MAX - 44) return false;
  const std::vector<uint8_t> image = WaveImage(format, pcm, size);
  return Keep(channel, Mix_LoadWAV_RW(SDL_RWFromConstMem(image.data(), static_cast<int>(image.size())), 1));
}

bool SdlAudioBackend::LoadEncoded(int channel, const uint8_t* data, size_t size) {
  if (!Valid(channel) || !data || size == 0 || size > INT32_MAX) return false;
  return Keep(channel, Mix_LoadWAV_RW(SDL_RWFromConstMem(data, static_cast<int>(size)), 1));
}

void SdlAudioBackend::Unload(int channel) {
  if (!Valid(channel) || !m_chunks[channel]) return;
  Mix_HaltChannel(channel);
  Mix_FreeChunk(m_chunks[channel]);
  m_chunks[channel] = nullptr;
}

void SdlAudioBackend::ApplyPanning(int channel) {
  const double gain = GainFromHundredthsDb(m_levels[channel].volume);
  const SideGains side = PanGains(m_levels[channel].pan);
  Mix_SetPanning(channel, static_cast<Uint8>(ToByteLevel(gain * side.left)),
                 static_cast<Uint8>(ToByteLevel(gain * side.right)));
}

bool SdlAudioBackend::Play(int channel) {
  if (!Valid(channel) || !m_chunks[channel]) return false;
  Mix_HaltChannel(channel);
  ApplyPanning(channel);  // on the halted channel, so the first buffer is already panned
  return Mix_PlayChannel(channel, m_chunks[channel], 0) == channel;
}

void SdlAudioBackend::Stop(int channel) {
  if (Valid(channel)) Mix_HaltChannel(channel);
}

bool SdlAudioBackend::IsPlaying(int channel) const { return Valid(channel) && Mix_Playing(channel) != 0; }

void SdlAudioBackend::SetVolumeHundredthsDb(int channel, int hundredthsDb) {
  if (!Valid(channel)) return;
  m_levels[channel].volume = hundredthsDb;
  if (Mix_Playing(channel)) ApplyPanning(channel);
}

void SdlAudioBackend::SetPanHundredthsDb(int channel, int hundredthsDb) {
  if (!Valid(channel)) return;
  m_levels[channel].pan = hundredthsDb;
  if (Mix_Playing(channel)) ApplyPanning(channel);
}

void SdlAudioBackend::SetLinearVolume(int channel, int volume) {
  if (Valid(channel)) Mix_Volume(channel, (std::clamp(volume, 0, 255) * MIX_MAX_VOLUME + 127) / 255);
}

std::vector<int16_t> SdlAudioBackend::DecodedFrames(int channel) const {
  if (!Valid(channel) || !m_chunks[channel]) return {};
  const Mix_Chunk* c = m_chunks[channel];
  std::vector<int16_t> s(c->alen / sizeof(int16_t));
  std::memcpy(s.data(), c->abuf, s.size() * sizeof(int16_t));
  return s;
}
