// Trigger accuracy with the real clock: a dense chart (a note on every 1/16 step in the seven
// lanes and four background channels, a tempo change and a shortened cell) is played for about
// four seconds from an idle loop paced as the editor's is (after each pass it sleeps for the
// wait the engine asks for), at a screen refresh rate of 60 or 240 frames a second, rendering
// into a 1600 x 1200 back buffer, with a sample bank that records when each sample was asked to
// play. Each note's lateness is the time of its trigger less its ideal time from the tempo map
// (negative: early, as a tick is reached once the position rounds to it). Reported: median,
// 99th percentile and worst lateness, the frames drawn per second, the passes per second and the share of one
// core the loop took (CPU time over real time); the worst lateness must stay within 2 ms.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <memory>
#include <sstream>
#include <thread>
#include <vector>

#include "BenchViewHost.h"
#include "CBeatDeskDoc.h"
#include "CBeatDeskView.h"
#include "ImageSetCache.h"
#include "PlaybackEngine.h"
#include "PrecisionTimer.h"
#include "RecordingAudioBackend.h"
#include "SampleBank.h"
#include "SpriteScene.h"
#include "TickTimer.h"

namespace {

constexpr float kStartTempo = 150.0f;
constexpr int kTempoChangeCell = 2;
constexpr float kChangedTempo = 210.0f;
constexpr int kShortCell = 3;
constexpr float kShortFraction = 0.75f;
constexpr int kLastCell = 4;
constexpr int kStep = 12;  // 1/16
constexpr int kChannels[] = {2, 3, 4, 5, 6, 7, 8, 9, 15, 22, 33};
constexpr double kWorstLateMs = 2.0;

// Counts the frames the scene hands to the window.
class CountingHost : public BenchViewHost {
 public:
  void Present(const Surface16& back, const EngineRect& area) override {
    ++presents;
    BenchViewHost::Present(back, area);
  }
  int presents = 0;
};

double ThreadCpuSeconds() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

// Records the moment of every Play on the clock the engine reads.
class TimedBackend : public RecordingAudioBackend {
 public:
  explicit TimedBackend(const PrecisionTimer& clock) : m_clock(clock) {}
  bool Play(int channel) override {
    times.push_back(m_clock.Seconds());
    return RecordingAudioBackend::Play(channel);
  }
  std::vector<double> times;

 private:
  const PrecisionTimer& m_clock;
};

// Seconds from the start to each absolute tick, walked from the chart's tempo map on its own:
// one tick lasts 60 / (tempo * 48) s; the part of a shortened cell past its fraction takes none.
std::vector<double> IdealTickTimes(int ticks) {
  std::vector<double> at(ticks + 1, 0.0);
  double tempo = kStartTempo, t = 0.0;
  for (int i = 0; i < ticks; ++i) {
    const int cell = i / TICKS_PER_CELL, tick = i % TICKS_PER_CELL;
    if (cell == kTempoChangeCell && tick == 0) tempo = kChangedTempo;
    at[i] = t;
    const bool skipped = cell == kShortCell && tick >= kShortFraction * TICKS_PER_CELL;
    if (!skipped) t += 60.0 / (tempo * TICKS_PER_BEAT);
  }
  at[ticks] = t;
  return at;
}

double Percentile(std::vector<double> v, double p) {
  if (v.empty()) return 0.0;
  std::sort(v.begin(), v.end());
  return v[static_cast<size_t>(p * double(v.size() - 1) + 0.5)];
}

void BM_TriggerLateness(benchmark::State& state) {
  TickTimer ticks;
  PrecisionTimer precision;
  ImageSetCache cache;
  cache.SetFallbackFolders({BEATDESK_SOURCE_DIR "/data/skin"});
  SpriteScene scene;
  CountingHost host;
  EditorState editor;
  editor.m_bShowNoteInfo = false;
  CBeatDeskDoc doc;
  doc.CreateFirstDocument();
  doc.SetEditorState(&editor);
  doc.m_header.SetBpm(kStartTempo);

  // The notes in the order the engine walks them: tick by tick, channel by channel.
  std::vector<int> noteTicks;
  for (int cell = 0; cell <= kLastCell; ++cell) {
    const int end = cell == kShortCell ? int(kShortFraction * TICKS_PER_CELL) : TICKS_PER_CELL;
    for (int tick = 0; tick < end; tick += kStep)
      for (int ch : kChannels) {
        doc.PutNote(RecordIndex(cell, ch), tick, NoteWord(ch));
        noteTicks.push_back(cell * TICKS_PER_CELL + tick);
      }
  }
  doc.PutValue(RecordIndex(kTempoChangeCell, CHANNEL_BPM), 0, kChangedTempo);
  doc.PutValue(RecordIndex(kShortCell, CHANNEL_BEAT_FRACTION), 0, kShortFraction);
  const std::vector<double> ideal = IdealTickTimes((kLastCell + 1) * TICKS_PER_CELL);

  CBeatDeskView view(doc, editor, scene, cache, host);
  view.OnInitialUpdate();
  std::ostringstream diagnostics;
  auto backend = std::make_unique<TimedBackend>(precision);
  TimedBackend* audio = backend.get();
  SampleBank bank(std::move(backend), diagnostics);
  const WaveFormat pcm{WaveFormat::TAG_PCM, 1, 22050, 44100, 2, 16, 0};
  const std::vector<uint8_t> silence(64, 0);
  for (int ch : kChannels) bank.CreateWavFromMemory(ch - 1, silence.data(), silence.size(), pcm);
  PlaybackEngine engine(doc, view, bank, precision, ticks);
  engine.SetFrameInterval(1'000'000 / state.range(0));

  std::vector<double> lateness;
  double playSeconds = 0.0, cpuSeconds = 0.0;
  int passes = 0, frames = 0;
  for (auto _ : state) {
    audio->times.clear();
    passes = 0;
    const int presentsBefore = host.presents;
    const double cpuStart = ThreadCpuSeconds();
    // The clock is read once the engine has started: what the play command does first (the
    // view's redraw at the chart start) is not lateness of the notes.
    engine.PlayFromStart();
    const double start = precision.Seconds();
    while (editor.IsPlaying()) {
      engine.IdleStep();
      ++passes;
      const int64_t wait = engine.MicrosecondsToNextStep();
      if (wait > 0) std::this_thread::sleep_for(std::chrono::microseconds(wait));
    }
    playSeconds = precision.Seconds() - start;
    cpuSeconds = ThreadCpuSeconds() - cpuStart;
    frames = host.presents - presentsBefore;
    lateness.clear();
    const size_t n = std::min(audio->times.size(), noteTicks.size());
    for (size_t k = 0; k < n; ++k) lateness.push_back(audio->times[k] - start - ideal[noteTicks[k]]);
    if (audio->times.size() != noteTicks.size()) state.SkipWithError("not every note was triggered once");
  }
  const double worstLate = *std::max_element(lateness.begin(), lateness.end());
  state.counters["notes"] = double(lateness.size());
  state.counters["late_median_ms"] = Percentile(lateness, 0.5) * 1e3;
  state.counters["late_p99_ms"] = Percentile(lateness, 0.99) * 1e3;
  state.counters["late_worst_ms"] = worstLate * 1e3;
  state.counters["early_worst_ms"] = -*std::min_element(lateness.begin(), lateness.end()) * 1e3;
  state.counters["fps"] = double(frames) / playSeconds;
  state.counters["passes_per_s"] = double(passes) / playSeconds;
  state.counters["cpu_percent"] = 100.0 * cpuSeconds / playSeconds;
  state.SetLabel(worstLate * 1e3 <= kWorstLateMs ? "worst lateness within 2 ms"
                                                 : "LATE: worst lateness beyond 2 ms");
}
// The argument is the screen's refresh rate.
BENCHMARK(BM_TriggerLateness)->Arg(60)->Arg(240)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
