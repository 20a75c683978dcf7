// The chart check on a maximal chart (every tick of every note and tempo channel of all 300 cells
// of the three levels holds an entry, most of them faults; every tenth cell is shortened) against loading that chart from its file, in the
// same run. Targets: the check takes at most 3x the load's time and at most 2x its peak memory.
// The counters: `peak_MB`, the most memory held above what was held before (load: the chart
// read; check: everything the check holds besides the chart), and `findings`, the true count.

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <unistd.h>
#include <new>

#include "CBeatDeskDoc.h"
#include "ChartChecks.h"
#include "ChartFiles.h"
#include "ChartFormats.h"
#include "InfoForm.h"
#include "MixClips.h"
#include "Prompter.h"
#include "SampleView.h"
#include "SoundLibraryPort.h"

// Every allocation of the program is counted, so the peak of each phase can be read.
namespace {
std::atomic<int64_t> g_live{0}, g_peak{0};
void Count(int64_t n) {
  const int64_t now = g_live += n;
  int64_t peak = g_peak.load();
  while (now > peak && !g_peak.compare_exchange_weak(peak, now)) {}
}
}  // namespace

void* operator new(size_t n) {
  void* p = std::malloc(n + 16);
  if (!p) throw std::bad_alloc();
  *static_cast<size_t*>(p) = n;
  Count(static_cast<int64_t>(n));
  return static_cast<char*>(p) + 16;
}
void operator delete(void* p) noexcept {
  if (!p) return;
  char* block = static_cast<char*>(p) - 16;
  Count(-static_cast<int64_t>(*reinterpret_cast<size_t*>(block)));
  std::free(block);
}
void operator delete(void* p, size_t) noexcept { operator delete(p); }

namespace {

class QuietPrompter : public Prompter {
 public:
  void ShowMessage(const std::string&, const std::string&, MessageIcon) override {}
  bool AskYesNo(const std::string&, const std::string&) override { return false; }
};

class NoSamples : public SampleView {
 public:
  const WavVoice* Wav(int) const override { return nullptr; }
  const std::vector<uint8_t>* Compressed(int) const override { return nullptr; }
};

// The maximal chart, written once as a file.
const std::string& MaximalChartFile() {
  static const std::string path = [] {
    Chart chart;
    ChartHeader& h = chart.m_header;
    h.SetSignature("tvn");
    h.SetFormatVersion(2.9f);
    h.SetBpm(150.0f);
    uint32_t seed = 1;
    for (int level = 0; level < LEVEL_COUNT; ++level) {
      h.SetLastCell(level, MAX_CELLS - 1);
      for (int c = 0; c < MAX_CELLS; ++c)
        for (int ch = 0; ch < CHANNELS_PER_CELL; ++ch) {
          CellChannel& rec = chart.MutableRecord(level, RecordIndex(c, ch));
          rec.division = 192;
          for (int t = 0; t < TICKS_PER_CELL; ++t) {
            seed = seed * 1664525u + 1013904223u;
            if (ch == CHANNEL_BEAT_FRACTION)  // every tenth cell shortened, a fraction off its tick elsewhere
              rec.ticks[t] = t == 0 && c % 10 == 0 ? FloatToWord(0.75f) : t == 0 ? 0 : seed % 97 == 0 ? FloatToWord(0.5f) : 0;
            else if (ch == CHANNEL_BPM)  // a tempo change on every tick, some of them unusable
              rec.ticks[t] = FloatToWord(seed % 50 == 0 ? 0.0f : static_cast<float>(100 + seed % 200));
            else  // plain notes and long-note marks of a few samples, many without partners
              rec.ticks[t] = WithNoteKind((seed >> 8) % 40 + 1, (seed >> 20) % 3 == 0 ? 0 : 2 + (seed >> 24) % 2);
          }
        }
    }
    TvnFormat::StoreLayout(chart);
    std::vector<uint8_t> bytes;
    FormatError error;
    TvnFormat().Write(chart, bytes, error);
    const std::string file = (std::filesystem::temp_directory_path() /
                              ("beatdesk-maximal-" + std::to_string(::getpid()) + ".tvn")).string();
    std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                static_cast<std::streamsize>(bytes.size()));
    std::atexit([] { std::filesystem::remove(MaximalChartFile()); });
    return file;
  }();
  return path;
}

struct Loaded {
  std::unique_ptr<CBeatDeskDoc> doc = std::make_unique<CBeatDeskDoc>();
  QuietPrompter prompter;
  NoSoundLibrary noSound;
  InfoForm info;
  bool ok = false;
  Loaded() {
    ChartFileContext ctx{prompter, noSound, info};
    ok = LoadChart(*doc, MaximalChartFile(), false, ctx);
  }
};

void BM_LoadMaximalChart(benchmark::State& state) {
  MaximalChartFile();
  int64_t peak = 0;
  for (auto _ : state) {
    const int64_t before = g_live;
    g_peak = before;
    Loaded loaded;
    if (!loaded.ok) return state.SkipWithError("the maximal chart did not load");
    peak = std::max(peak, g_peak.load() - before);
    benchmark::DoNotOptimize(loaded.doc.get());
  }
  state.counters["peak_MB"] = static_cast<double>(peak) / 1e6;
}
BENCHMARK(BM_LoadMaximalChart)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_CheckMaximalChart(benchmark::State& state) {
  Loaded loaded;
  if (!loaded.ok) return state.SkipWithError("the maximal chart did not load");
  const NoSamples samples;
  int64_t peak = 0, findings = 0;
  for (auto _ : state) {
    const int64_t before = g_live;
    g_peak = before;
    const FindingList list = CheckChartList(loaded.doc->GetChart(), samples, RateParams{});
    peak = std::max(peak, g_peak.load() - before);
    findings = 0;
    for (const auto& [code, n] : list.CodeCounts()) findings += n;
    benchmark::DoNotOptimize(list.Listed().data());
  }
  state.counters["peak_MB"] = static_cast<double>(peak) / 1e6;
  state.counters["findings"] = static_cast<double>(findings);
}
BENCHMARK(BM_CheckMaximalChart)->Unit(benchmark::kMillisecond)->UseRealTime();

// What the editor's check pays for the memo of mix-clips on a chart it checked before: the
// fingerprints of the three levels (against a render of every level without it).
void BM_MixFingerprintsOfMaximalChart(benchmark::State& state) {
  Loaded loaded;
  if (!loaded.ok) return state.SkipWithError("the maximal chart did not load");
  for (auto _ : state)
    for (int level = 0; level < LEVEL_COUNT; ++level)
      benchmark::DoNotOptimize(MixFingerprint(loaded.doc->GetChart(), level));
}
BENCHMARK(BM_MixFingerprintsOfMaximalChart)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
