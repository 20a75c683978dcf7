// The judge over a maximal level's worth of events: every tick of every lane in all 300 cells
// a note (403,200 notes), pressed and released, a press 0..8 ms off its note. The target: the
// judge takes at most 10x a plain pass over the same events (the baseline, in the same run:
// each event read once, its time and lane folded into a sum). Read items_per_second of both;
// the ratio is printed as the counter x_baseline of the judge.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include "Chart.h"
#include "JudgeEngine.h"
#include "KeyEventList.h"
#include "PlayNotes.h"

namespace {

struct MaximalLevel {
  Chart chart;
  PlayNotes notes;
  std::vector<KeyEvent> events;  // in time order
  MaximalLevel() {
    chart.m_header.SetBpm(120.0f);
    for (int cell = 0; cell < MAX_CELLS; ++cell)
      for (int ch = FIRST_LANE_CHANNEL; ch <= LAST_LANE_CHANNEL; ++ch) {
        CellChannel& rec = chart.MutableRecord(0, RecordIndex(cell, ch));
        rec.division = TICKS_PER_CELL;
        for (int t = 0; t < TICKS_PER_CELL; ++t) rec.ticks[t] = 1;
      }
    chart.m_header.SetLastCell(0, MAX_CELLS - 1);
    std::string error;
    notes.Build(chart, 0, 0, error);
    // A tick lasts 1/96 s here: each press 0..8 ms late (by lane and tick), released 2 ms later.
    uint32_t spread = 1;
    for (size_t i = 0; i < notes.Lane(0).size(); ++i)
      for (int lane = 0; lane < PLAY_LANES; ++lane) {
        spread = spread * 1103515245u + 12345u;
        const double press = notes.Lane(lane)[i].time + ((spread >> 16) % 5) * 0.002;
        events.push_back({press, lane, true});
        events.push_back({press + 0.002, lane, false});
      }
    std::stable_sort(events.begin(), events.end(),
                     [](const KeyEvent& a, const KeyEvent& b) { return a.seconds < b.seconds; });
  }
};

const MaximalLevel& Level() {
  static const MaximalLevel level;
  return level;
}

double g_baselineSeconds = 0.0;

// Runs `round` once per iteration; the mean wall time of a round in seconds.
template <class Round>
double MeanRound(benchmark::State& state, Round&& round) {
  double total = 0.0;
  int64_t rounds = 0;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    round();
    total += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    ++rounds;
  }
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(Level().events.size()));
  return rounds ? total / static_cast<double>(rounds) : 0.0;
}

void BM_PlainPassOverEvents(benchmark::State& state) {
  const MaximalLevel& level = Level();
  g_baselineSeconds = MeanRound(state, [&] {
    double sum = 0.0;
    for (const KeyEvent& e : level.events) sum += e.down ? e.seconds + e.lane : -e.seconds;
    benchmark::DoNotOptimize(sum);
  });
}
BENCHMARK(BM_PlainPassOverEvents)->Unit(benchmark::kMillisecond);

void BM_JudgeMaximalLevel(benchmark::State& state) {
  const MaximalLevel& level = Level();
  bool missed = false;
  const double seconds = MeanRound(state, [&] {
    JudgeEngine judge(level.notes, JudgeWindows{});
    for (const KeyEvent& e : level.events) {
      if (e.down)
        judge.Press(e.lane, e.seconds);
      else
        judge.Release(e.lane, e.seconds);
    }
    judge.AdvanceTo(1e9);
    benchmark::DoNotOptimize(judge.Totals().judged);
    missed = missed || judge.Totals().counts[static_cast<size_t>(Grade::MISS)] != 0;
  });
  if (missed) state.SkipWithError("notes were missed");
  if (g_baselineSeconds > 0.0) state.counters["x_baseline"] = seconds / g_baselineSeconds;
}
BENCHMARK(BM_JudgeMaximalLevel)->Unit(benchmark::kMillisecond);

}  // namespace
