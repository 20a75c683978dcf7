// The memory a full history holds at its worst: 1,000 steps that each replace a whole level of a
// maximal chart (every record of all three levels used at division 192). The steps alternate a
// cut of every entry of the current level, as the view's cut makes it, and a paste of the level
// back, as a drop makes it (the block's division merged in, then every word put). Reported: the
// bytes the history counts for its limit, the growth of the process's resident memory over the
// run, and how many steps the memory limit left.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <vector>

#include "CBeatDeskDoc.h"
#include "EditRecorder.h"

namespace {

constexpr int STEPS = 1000;

size_t ResidentBytes() {
  long pages = 0, resident = 0;
  FILE* f = std::fopen("/proc/self/statm", "r");
  if (!f) return 0;
  if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2) resident = 0;
  std::fclose(f);
  return static_cast<size_t>(resident) * static_cast<size_t>(sysconf(_SC_PAGESIZE));
}

uint32_t WordAt(int level, int index, int tick) {
  const int ch = ChannelOf(index);
  if (ch == CHANNEL_BPM) return FloatToWord(120.0f);
  if (ch < FIRST_LANE_CHANNEL) return FloatToWord(1.0f);
  return 1u + static_cast<uint32_t>((level + index + tick) % 100);
}

void BM_HistoryOfLevelCuts(benchmark::State& state) {
  for (auto _ : state) {
    CBeatDeskDoc doc;
    doc.CreateFirstDocument();
    Chart& chart = doc.MutableChart();
    for (int level = 0; level < LEVEL_COUNT; ++level)
      for (int i = 0; i < RECORDS_PER_LEVEL; ++i) {
        CellChannel& rec = chart.MutableRecord(level, i);
        rec.division = TICKS_PER_CELL;
        for (int t = 0; t < TICKS_PER_CELL; ++t) rec.ticks[t] = WordAt(level, i, t);
      }
    doc.Recount();
    doc.EmptyHistory();
    const size_t rssBefore = ResidentBytes();
    for (int s = 0; s < STEPS; ++s) {
      EditRecorder step(doc);
      for (int index = RecordIndex(0, FIRST_LANE_CHANNEL); index < RECORDS_PER_LEVEL; ++index) {
        if (ChannelOf(index) < FIRST_LANE_CHANNEL) continue;
        if (s % 2 == 0) {
          const int gridStep = doc.GetCellChannel(index)->Step();
          for (int t = 0; t < TICKS_PER_CELL; t += gridStep) step.Remove(index, t);
        } else {
          step.MergeDivision(index, TICKS_PER_CELL);
          for (int t = 0; t < TICKS_PER_CELL; ++t) step.Put(index, t, WordAt(doc.m_nLevel, index, t));
        }
      }
    }
    const size_t rssAfter = ResidentBytes();
    state.counters["steps_kept"] = static_cast<double>(doc.UndoStepCount());
    state.counters["history_MiB"] = static_cast<double>(doc.History().Bytes()) / (1 << 20);
    state.counters["rss_growth_MiB"] = (static_cast<double>(rssAfter) - static_cast<double>(rssBefore)) / (1 << 20);
  }
}
BENCHMARK(BM_HistoryOfLevelCuts)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
