// Loading a library of 1000 short WAV samples (0.2 s, 16-bit mono, 22050 Hz) and 100 OGG
// samples (0.5 s each, made once with oggenc; without it the M section stays empty). Split so
// the report shows where the time goes: reading and descrambling the file, then making the
// voices and rows with a device that does nothing, then with the mixer (format conversion of
// the PCM and decoding of the OGG files), beside the mixer's own loader taking the same samples
// one by one as the reference. The mixer figures count the CPU time of every thread; the
// counters say how much of the compressed samples the editor holds after a load.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <sstream>

#include "CBeatDeskDoc.h"
#include "LibraryFileReader.h"
#include "Prompter.h"
#include "RecordingAudioBackend.h"
#include "SoundWorkspace.h"
#ifdef BEATDESK_BENCH_SDL
#include <SDL_mixer.h>

#include "SdlAudioBackend.h"
#endif

namespace {
std::vector<uint8_t> ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

// An OGG file of half a second of a tone, or empty without the encoder.
std::vector<uint8_t> MakeOgg(const std::string& folder) {
  const std::string wav = folder + "/tone.wav", ogg = folder + "/tone.ogg";
  const std::string cmd = "sox -n -r 44100 -c 2 -b 16 " + wav +
                          " synth 0.5 sine 440 >/dev/null 2>&1 && oggenc -Q -o " + ogg + " " + wav +
                          " >/dev/null 2>&1";
  if (std::system(cmd.c_str()) != 0) return {};
  return ReadAll(ogg);
}

struct Library {
  std::string folder;
  std::string path;
  size_t oggCount = 0;
  Library() {
    char pattern[] = "/tmp/beatdesk-bench-XXXXXX";
    folder = mkdtemp(pattern);
    path = folder + "/bench.tvm";
    // Build the catalogue with the editor's own code and save it scrambled, as a chart save does.
    CBeatDeskDoc doc;
    SilentPrompter prompter;
    std::ostringstream out;
    SoundWorkspace sound(prompter, std::make_unique<RecordingAudioBackend>(), out);
    WaveFormat f{1, 1, 22050, 44100, 2, 16, 0};
    std::vector<uint8_t> pcm(22050 / 5 * 2);
    for (int slot = 0; slot < 1000; ++slot) {
      for (size_t i = 0; i < pcm.size(); ++i) pcm[i] = static_cast<uint8_t>(i * (slot + 1));
      sound.Bank().CreateWavFromMemory(slot, pcm.data(), pcm.size(), f);
      sound.Catalogues().SetWavRow(slot, "sample" + std::to_string(slot), false);
      sound.Catalogues().Wav().Filled(slot);
    }
    const std::vector<uint8_t> ogg = MakeOgg(folder);
    for (int slot = 0; !ogg.empty() && slot < 100; ++slot, ++oggCount) {
      sound.Bank().Compressed().LoadCompressedFromMemory(1000 + slot, ogg.data(), ogg.size());
      sound.Catalogues().SetCompressedRow(slot, "m" + std::to_string(slot) + ".ogg", false);
      sound.Catalogues().Compressed().Filled(slot);
    }
    sound.Library().SaveSoundLibrary(path, true);
  }
  ~Library() { std::system(("rm -rf " + folder).c_str()); }
};

const Library& TheLibrary() {
  static Library library;
  return library;
}

void Report(benchmark::State& state) {
  const Library& lib = TheLibrary();
  state.counters["oggSamples"] = static_cast<double>(lib.oggCount);
  state.counters["fileMiB"] = static_cast<double>(ReadAll(lib.path).size()) / 1048576.0;
}

void BM_ReadAndDescrambleOnly(benchmark::State& state) {
  const Library& lib = TheLibrary();
  for (auto _ : state) {
    LibraryFileReader reader;
    reader.Open(lib.path);
    WavSectionDescrambler d(WavDataOrder::BLOCKS17_INVERTED);
    reader.WalkWavSection([&](int, const uint8_t*, std::vector<uint8_t>& data) {
      d.Apply(data);
      return true;
    });
    reader.WalkCompressedSection([](int, const uint8_t*, std::vector<uint8_t>&) { return true; });
  }
  Report(state);
}

// What the editor holds of the compressed samples after a load: the bank's bytes and whatever
// the kept library copies (each sample should be held once).
void ReportHeld(benchmark::State& state, SoundWorkspace& sound) {
  size_t bank = 0, kept = 0;
  for (int i = 0; i < 1000; ++i) bank += sound.Bank().Compressed().CompressedBytes(1000 + i).size();
  for (const auto& d : sound.Catalogues().Kept().data) kept += d.size();
  state.counters["compressedHeldMiB"] = static_cast<double>(bank + kept) / 1048576.0;
  state.counters["compressedFileMiB"] = static_cast<double>(bank) / 1048576.0;
}

void LoadWith(benchmark::State& state, std::unique_ptr<AudioBackend> backend) {
  const Library& lib = TheLibrary();
  CBeatDeskDoc doc;
  SilentPrompter prompter;
  std::ostringstream out;
  SoundWorkspace sound(prompter, std::move(backend), out);
  for (auto _ : state) {
    doc.m_header.SetFormatVersion(2.9f);
    float version = 0.0f;
    if (!sound.Library().LoadSoundLibrary(lib.path, true, version)) state.SkipWithError("load failed");
  }
  Report(state);
  ReportHeld(state, sound);
}

void BM_LoadWithRecordingBackend(benchmark::State& state) {
  LoadWith(state, std::make_unique<RecordingAudioBackend>());
}

#ifdef BEATDESK_BENCH_SDL
// A WAVE file of the library's sample format (16-bit mono, 22050 Hz) holding `dataBytes` bytes.
struct WaveSpecImage {
  std::vector<uint8_t> bytes;
  explicit WaveSpecImage(uint32_t dataBytes) {
    auto u32 = [&](uint32_t v) {
      for (int k = 0; k < 4; ++k) bytes.push_back(static_cast<uint8_t>(v >> (8 * k)));
    };
    auto text = [&](const char* t) { bytes.insert(bytes.end(), t, t + 4); };
    text("RIFF"), u32(36 + dataBytes), text("WAVE"), text("fmt "), u32(16);
    u32(1 | 1u << 16), u32(22050), u32(44100), u32(2 | 16u << 16);
    text("data"), u32(dataBytes);
    for (uint32_t i = 0; i < dataBytes; ++i) bytes.push_back(static_cast<uint8_t>(i * 7));
  }
};

void BM_LoadWithMixer(benchmark::State& state) {
  std::ostringstream out;
  auto backend = SdlAudioBackend::Open(out);
  if (!backend) {
    state.SkipWithError("no audio driver");
    return;
  }
  state.SetLabel(backend->DriverName());
  LoadWith(state, std::move(backend));
}
// The reference in the same run: what a load cost when every sample went through the mixer's
// own loader one after another (the 1000 WAV samples as WAVE images, then the 100 OGG files).
void BM_MixerLoaderOneByOne(benchmark::State& state) {
  std::ostringstream out;
  auto backend = SdlAudioBackend::Open(out);
  if (!backend) {
    state.SkipWithError("no audio driver");
    return;
  }
  const Library& lib = TheLibrary();
  WaveSpecImage wav(22050 / 5 * 2);
  const std::vector<uint8_t> ogg = lib.oggCount ? ReadAll(lib.folder + "/tone.ogg") : std::vector<uint8_t>();
  for (auto _ : state) {
    for (int i = 0; i < 1000; ++i)
      Mix_FreeChunk(Mix_LoadWAV_RW(SDL_RWFromConstMem(wav.bytes.data(), static_cast<int>(wav.bytes.size())), 1));
    for (size_t i = 0; i < lib.oggCount; ++i)
      Mix_FreeChunk(Mix_LoadWAV_RW(SDL_RWFromConstMem(ogg.data(), static_cast<int>(ogg.size())), 1));
  }
}
BENCHMARK(BM_MixerLoaderOneByOne)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();
BENCHMARK(BM_LoadWithMixer)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();
#endif

BENCHMARK(BM_ReadAndDescrambleOnly)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadWithRecordingBackend)->Unit(benchmark::kMillisecond);
}  // namespace
