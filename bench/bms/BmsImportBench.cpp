// Import of a 2,000-note chart with 600 WAV samples (each 0.25 s of 16-bit stereo, distinct)
// against reading those 600 files plainly, in the same run, both in processor time of the thread.
// Reported: the import's time, its
// ratio to the plain read (vs_plain_read), the sample bytes, and the process's peak resident
// memory after the imports (peak_rss_MiB) next to the peak before the first one (rss_before_MiB).

#include <benchmark/benchmark.h>

#include <ctime>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

#include "BmsImport.h"
#include "FolderFiles.h"
#include "SampleSet.h"

namespace {

constexpr int SAMPLES = 600;
constexpr int NOTES = 2000;
constexpr int FRAMES = 11025;

// Seconds of this thread's processor time: the machines running the benchmarks are shared, and
// the plain read and the import are compared on the work they do, not on the time others take.
double ThreadSeconds() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + 1e-9 * static_cast<double>(t.tv_nsec);
}

double PeakResidentMiB() {
  FILE* f = std::fopen("/proc/self/status", "r");
  if (!f) return 0.0;
  char line[256];
  double kib = 0.0;
  while (std::fgets(line, sizeof line, f))
    if (std::strncmp(line, "VmHWM:", 6) == 0) kib = std::atof(line + 6);
  std::fclose(f);
  return kib / 1024.0;
}

struct Fixture {
  std::string folder;
  std::string chart;
  std::vector<std::string> samples;
  size_t bytes = 0;

  Fixture() {
    folder = (std::filesystem::temp_directory_path() / "beatdesk-bms-bench").string();
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    WaveFormat f;
    f.formatTag = 1;
    f.channels = 2;
    f.samplesPerSec = 44100;
    f.blockAlign = 4;
    f.avgBytesPerSec = 44100 * 4;
    f.bitsPerSample = 16;
    std::string text = "#TITLE Bench\n#ARTIST A\n#MAKER M\n#BPM 150\n";
    for (int i = 1; i <= SAMPLES; ++i) {
      std::vector<uint8_t> pcm(static_cast<size_t>(FRAMES) * 4);
      for (size_t k = 0; k < pcm.size(); ++k) pcm[k] = static_cast<uint8_t>((k * 7 + static_cast<size_t>(i) * 13) & 0xFF);
      pcm[0] = static_cast<uint8_t>(i & 0xFF);  // every sample distinct
      pcm[1] = static_cast<uint8_t>(i >> 8);
      const std::vector<uint8_t> wav = WavFileBytes(f, pcm.data(), pcm.size());
      char name[32];
      std::snprintf(name, sizeof name, "s%03d.wav", i);
      samples.push_back(folder + "/" + name);
      FILE* out = std::fopen(samples.back().c_str(), "wb");
      std::fwrite(wav.data(), 1, wav.size(), out);
      std::fclose(out);
      bytes += wav.size();
      text += "#WAV" + EncodeIndex(i) + " " + name + "\n";
    }
    // 2,000 notes: 16 a measure over 125 measures, lanes and background in turn.
    static const char* channels[] = {"11", "12", "13", "14", "15", "18", "19", "01"};
    int note = 0;
    for (int m = 1; m <= NOTES / 16; ++m)
      for (int c = 0; c < 8; ++c) {
        char head[16];
        std::snprintf(head, sizeof head, "#%03d%s:", m, channels[c]);
        std::string data = head;
        for (int k = 0; k < 4; ++k) data += (k % 2 == 0 ? EncodeIndex(note++ % SAMPLES + 1) : "00") + std::string("00");
        text += data + "\n";
      }
    chart = folder + "/bench.bme";
    FILE* out = std::fopen(chart.c_str(), "wb");
    std::fwrite(text.data(), 1, text.size(), out);
    std::fclose(out);
  }
  ~Fixture() { std::filesystem::remove_all(folder); }

  static std::string EncodeIndex(int i) {
    static const char* digits = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";
    return std::string{digits[i / 36], digits[i % 36]};
  }

  double PlainReadSeconds() const {
    const double start = ThreadSeconds();
    size_t total = 0;
    for (const std::string& s : samples) {
      std::vector<uint8_t> b;
      ReadFileBytes(s, b);
      total += b.size();
    }
    benchmark::DoNotOptimize(total);
    return ThreadSeconds() - start;
  }
};

void BM_ImportVsPlainRead(benchmark::State& state) {
  // The peak before the first import of the run: the process with its fixture and nothing else.
  static const double rssBefore = PeakResidentMiB();
  const Fixture fixture;
  double importSeconds = 0.0, plainSeconds = 0.0;
  int64_t runs = 0;
  size_t samples = 0;
  int notes = 0;
  for (auto _ : state) {
    state.PauseTiming();
    plainSeconds += fixture.PlainReadSeconds();
    state.ResumeTiming();
    const double start = ThreadSeconds();
    BmsImportResult result;
    std::string error;
    if (!ImportOpenCharts({fixture.chart}, BmsImportOptions{}, result, error)) state.SkipWithError(error.c_str());
    importSeconds += ThreadSeconds() - start;
    samples = result.song.samples.size();
    notes = result.levels.empty() ? 0 : result.levels[0].notes;
    ++runs;
  }
  state.counters["samples"] = static_cast<double>(samples);
  state.counters["lane_notes"] = notes;
  state.counters["vs_plain_read"] = importSeconds / plainSeconds;
  state.counters["plain_read_ms"] = 1000.0 * plainSeconds / static_cast<double>(runs);
  state.counters["sample_MiB"] = static_cast<double>(fixture.bytes) / (1 << 20);
  state.counters["rss_before_MiB"] = rssBefore;
  state.counters["peak_rss_MiB"] = PeakResidentMiB();
}
BENCHMARK(BM_ImportVsPlainRead)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace
