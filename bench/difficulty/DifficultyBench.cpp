// The difficulty analysis of a maximal chart (three levels of 300 cells, channels 1..8 at
// division 192 with every tick filled: tempo entries, plain notes and long notes) against one
// plain pass over the same ticks in the same run; the target is to stay within 5x of the plain
// pass. Two charts: /0 has the same tempo in every tempo entry, /1 a different tempo on every
// tick (the worst case: every note's weights are worked out anew).

#include <benchmark/benchmark.h>

#include <memory>

#include "Chart.h"
#include "DifficultyAnalysis.h"

namespace {

std::unique_ptr<Chart> MaximalChart(bool tempoChangesEveryTick) {
  auto chart = std::make_unique<Chart>();
  ChartHeader& h = chart->m_header;
  h.SetBpm(140.0f);
  for (int level = 0; level < LEVEL_COUNT; ++level) {
    for (int cell = 0; cell < MAX_CELLS; ++cell)
      for (int ch = CHANNEL_BPM; ch <= LAST_LANE_CHANNEL; ++ch) {
        CellChannel* rec = &chart->MutableRecord(level, RecordIndex(cell, ch));
        rec->division = TICKS_PER_CELL;
        for (int t = 0; t < TICKS_PER_CELL; ++t) {
          if (ch == CHANNEL_BPM) {
            rec->ticks[t] = FloatToWord(tempoChangesEveryTick ? 120.0f + static_cast<float>(t % 60) : 140.0f);
            continue;
          }
          // Each lane opens a long note every eighth tick and closes it four ticks later.
          const int phase = (t + ch) % 8;
          const uint32_t kind = phase == 0   ? NOTE_KIND_LONG_START
                                : phase == 4 ? NOTE_KIND_LONG_END
                                             : NOTE_KIND_PLAIN;
          rec->ticks[t] = WithNoteKind(static_cast<NoteWord>(1 + ch), kind);
        }
      }
    h.SetLastCell(level, MAX_CELLS - 1);
    h.SetNoteCount(level, MAX_CELLS * 7 * TICKS_PER_CELL);
  }
  return chart;
}

Chart& SharedChart(bool tempoChangesEveryTick) {
  static std::unique_ptr<Chart> steady = MaximalChart(false);
  static std::unique_ptr<Chart> changing = MaximalChart(true);
  return tempoChangesEveryTick ? *changing : *steady;
}

void BM_Analysis(benchmark::State& state) {
  const Chart& chart = SharedChart(state.range(0) != 0);
  const RateParams params;
  DifficultyRating rating;
  for (auto _ : state) {
    rating = RateChart(chart, params);
    benchmark::DoNotOptimize(rating);
  }
  state.counters["hardLevel"] = rating.levelNumbers[2];
}
BENCHMARK(BM_Analysis)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The baseline: every tick of channels 1..8 of every cell of the three levels read once.
void BM_PlainPass(benchmark::State& state) {
  const Chart& chart = SharedChart(false);
  for (auto _ : state) {
    uint64_t sum = 0;
    for (int level = 0; level < LEVEL_COUNT; ++level)
      for (int cell = 0; cell < MAX_CELLS; ++cell)
        for (int ch = CHANNEL_BPM; ch <= LAST_LANE_CHANNEL; ++ch) {
          const CellChannel* rec = &chart.Record(level, RecordIndex(cell, ch));
          for (int t = 0; t < TICKS_PER_CELL; ++t) sum += rec->ticks[t];
        }
    benchmark::DoNotOptimize(sum);
  }
}
BENCHMARK(BM_PlainPass)->Unit(benchmark::kMillisecond);

}  // namespace
