#include "SdlAudioBackend.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <optional>
#include <ostream>
#include <thread>
#include <vector>

#include "ByteWriter.h"
#include "DevicePcm.h"
#include "SoundLevels.h"

namespace {
// Opens the mixer on the current driver and the named device (null: the default); false (SDL's
// error set) when it cannot.
bool OpenMixer(const SdlAudioOptions& o, const char* device) {
  // SDL would catch SIGINT and SIGTERM and post a quit event that the editor never reads, so the
  // process could no longer be stopped: the signals stay the editor's.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
  const int frames = std::clamp(o.bufferFrames, SdlAudioOptions::MIN_BUFFER_FRAMES, SdlAudioOptions::MAX_BUFFER_FRAMES);
  if (Mix_OpenAudioDevice(o.frequency, AUDIO_S16SYS, 2, frames, device, 0) != 0) {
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

// A whole OGG, MP3 or WAVE file in memory as a sound in the mixer's format; null when no decoder
// understands it. Safe on any thread: it touches no channel.
Mix_Chunk* Decode(const uint8_t* data, size_t size) {
  if (!data || size == 0 || size > INT32_MAX) return nullptr;
  return Mix_LoadWAV_RW(SDL_RWFromConstMem(data, static_cast<int>(size)), 1);
}

int ToByteLevel(double gain) { return static_cast<int>(std::lround(std::clamp(gain, 0.0, 1.0) * 255.0)); }
}  // namespace

std::unique_ptr<SdlAudioBackend> SdlAudioBackend::Open(std::ostream& out, const SdlAudioOptions& options) {
  std::unique_ptr<SdlAudioBackend> b(new SdlAudioBackend);
  b->m_linearVolume.fill(MIX_MAX_VOLUME);
  if (!b->Start(out, options)) return nullptr;
  return b;
}

// Opens the output: the named device, else the default one, else the dummy driver.
bool SdlAudioBackend::Start(std::ostream& out, const SdlAudioOptions& options) {
  // The hint outranks SDL_AUDIODRIVER only when asked for; otherwise the environment decides.
  if (options.driver.empty())
    SDL_ResetHint(SDL_HINT_AUDIODRIVER);
  else
    SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, options.driver.c_str(), SDL_HINT_OVERRIDE);
  m_options = options;
  m_device.clear();
  bool opened = false;
  if (!options.device.empty()) {
    opened = OpenMixer(options, options.device.c_str());
    if (opened)
      m_device = options.device;
    else
      out << "The sound output \"" << options.device << "\" could not be opened (" << SDL_GetError()
          << "); the default output is used." << std::endl;
  }
  if (!opened && !OpenMixer(options, nullptr)) {
    out << "No sound output could be opened (" << SDL_GetError()
        << "); the editor goes on without sound (SDL dummy audio driver)." << std::endl;
    SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
    if (!OpenMixer(options, nullptr)) {
      out << "The dummy audio driver failed too: " << SDL_GetError() << std::endl;
      m_open = false;
      return false;
    }
  }
  m_open = true;
  Mix_AllocateChannels(CHANNEL_COUNT);
  for (int i = 0; i < CHANNEL_COUNT; ++i)
    if (m_linearVolume[i] != MIX_MAX_VOLUME) Mix_Volume(i, m_linearVolume[i]);
  Uint16 format = 0;
  int channels = 0;
  Mix_QuerySpec(&m_frequency, &format, &channels);
  const char* driver = SDL_GetCurrentAudioDriver();
  m_driver = driver ? driver : "";
  m_bufferFrames = std::clamp(options.bufferFrames, SdlAudioOptions::MIN_BUFFER_FRAMES,
                              SdlAudioOptions::MAX_BUFFER_FRAMES);
  return true;
}

bool SdlAudioBackend::Reopen(std::ostream& out, const SdlAudioOptions& options) {
  if (m_open) {
    Mix_HaltChannel(-1);
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    m_open = false;
  }
  // The loaded sounds are in the mixer's format at its rate: the rate stays.
  SdlAudioOptions kept = options;
  if (m_frequency) kept.frequency = m_frequency;
  return Start(out, kept);
}

std::vector<std::string> SdlAudioBackend::OutputDeviceNames() {
  std::vector<std::string> names;
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return names;
  const int n = SDL_GetNumAudioDevices(0);
  for (int i = 0; i < n; ++i)
    if (const char* name = SDL_GetAudioDeviceName(i, 0)) names.emplace_back(name);
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
  return names;
}

SdlAudioBackend::~SdlAudioBackend() {
  if (m_open) Mix_HaltChannel(-1);
  for (int i = 0; i < CHANNEL_COUNT; ++i)
    if (m_chunks[i]) Mix_FreeChunk(m_chunks[i]);
  if (m_open) {
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }
}

bool SdlAudioBackend::Keep(int channel, Mix_Chunk* chunk) {
  Unload(channel);
  if (!chunk) return false;
  m_chunks[channel] = chunk;
  return true;
}

bool SdlAudioBackend::LoadPcm(int channel, const WaveFormat& format, const uint8_t* pcm, size_t size) {
  if (!Valid(channel) || !pcm || size == 0 || size > UINT32_MAX - 44) return false;
  // Keysound formats are brought to the mixer's format here, at a fraction of the cost of the
  // mixer's general converter (loading a library makes a thousand of them).
  if (m_open) {
    if (std::optional<std::vector<int16_t>> device = DeviceStereoPcm(format, pcm, size, static_cast<uint32_t>(m_frequency))) {
      const size_t bytes = device->size() * sizeof(int16_t);
      if (bytes == 0 || bytes > UINT32_MAX) return false;
      auto* buffer = static_cast<Uint8*>(SDL_malloc(bytes));
      if (!buffer) return false;
      std::memcpy(buffer, device->data(), bytes);
      Mix_Chunk* chunk = Mix_QuickLoad_RAW(buffer, static_cast<Uint32>(bytes));
      if (!chunk) {
        SDL_free(buffer);
        return false;
      }
      chunk->allocated = 1;  // Mix_FreeChunk frees the buffer with the chunk
      return Keep(channel, chunk);
    }
  }
  const std::vector<uint8_t> image = WaveImage(format, pcm, size);
  return Keep(channel, Mix_LoadWAV_RW(SDL_RWFromConstMem(image.data(), static_cast<int>(image.size())), 1));
}

bool SdlAudioBackend::LoadEncoded(int channel, const uint8_t* data, size_t size) {
  if (!Valid(channel) || !data || size == 0 || size > INT32_MAX) return false;
  return Keep(channel, Decode(data, size));
}

std::vector<bool> SdlAudioBackend::LoadEncodedMany(const std::vector<EncodedSound>& sounds) {
  // Decoding keeps only the decoder's own state, so files decode side by side; the channels are
  // touched only here, after the workers are done.
  std::vector<Mix_Chunk*> chunks(sounds.size(), nullptr);
  std::atomic<size_t> next{0};
  auto work = [&] {
    for (size_t i = next++; i < sounds.size(); i = next++)
      if (Valid(sounds[i].channel)) chunks[i] = Decode(sounds[i].data, sounds[i].size);
  };
  const unsigned workers =
      static_cast<unsigned>(std::min<size_t>({std::max(1u, std::thread::hardware_concurrency()), WORKERS, sounds.size()}));
  std::vector<std::thread> threads;
  for (unsigned w = 1; w < workers; ++w) threads.emplace_back(work);
  work();
  for (std::thread& t : threads) t.join();
  std::vector<bool> loaded(sounds.size(), false);
  for (size_t i = 0; i < sounds.size(); ++i) {
    if (Valid(sounds[i].channel))
      loaded[i] = Keep(sounds[i].channel, chunks[i]);
    else if (chunks[i])
      Mix_FreeChunk(chunks[i]);
  }
  return loaded;
}

void SdlAudioBackend::Unload(int channel) {
  if (!Valid(channel) || !m_chunks[channel]) return;
  if (m_open) Mix_HaltChannel(channel);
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
  if (!m_open || !Valid(channel) || !m_chunks[channel]) return false;
  Mix_HaltChannel(channel);
  ApplyPanning(channel);  // on the halted channel, so the first buffer is already panned
  return Mix_PlayChannel(channel, m_chunks[channel], 0) == channel;
}

void SdlAudioBackend::Stop(int channel) {
  if (m_open && Valid(channel)) Mix_HaltChannel(channel);
}

bool SdlAudioBackend::IsPlaying(int channel) const { return m_open && Valid(channel) && Mix_Playing(channel) != 0; }

void SdlAudioBackend::SetVolumeHundredthsDb(int channel, int hundredthsDb) {
  if (!Valid(channel)) return;
  m_levels[channel].volume = hundredthsDb;
  if (IsPlaying(channel)) ApplyPanning(channel);
}

void SdlAudioBackend::SetPanHundredthsDb(int channel, int hundredthsDb) {
  if (!Valid(channel)) return;
  m_levels[channel].pan = hundredthsDb;
  if (IsPlaying(channel)) ApplyPanning(channel);
}

void SdlAudioBackend::SetLinearVolume(int channel, int volume) {
  if (!Valid(channel)) return;
  m_linearVolume[channel] = (std::clamp(volume, 0, 255) * MIX_MAX_VOLUME + 127) / 255;
  if (m_open) Mix_Volume(channel, m_linearVolume[channel]);
}

std::vector<int16_t> SdlAudioBackend::DecodedFrames(int channel) const {
  if (!Valid(channel) || !m_chunks[channel]) return {};
  const Mix_Chunk* c = m_chunks[channel];
  std::vector<int16_t> s(c->alen / sizeof(int16_t));
  std::memcpy(s.data(), c->abuf, s.size() * sizeof(int16_t));
  return s;
}
