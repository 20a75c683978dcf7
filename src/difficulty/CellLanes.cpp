#include "CellLanes.h"

#include <cstring>

void CellLanes::Gather(const Chart& chart, int level, int cell) {
  // Local arrays: the compiler knows they share nothing with the chart's words and can then
  // pack several ticks at a time.
  uint32_t all[TICKS_PER_CELL] = {};
  uint32_t grid[TICKS_PER_CELL] = {};
  // Per tick, the grid's plain notes (low half) and long-note starts and ends (high half);
  // neither count can pass 7 x 192, so the halves can be summed together.
  uint32_t counts[TICKS_PER_CELL] = {};
  constexpr uint32_t GRID_PART = LANE_BITS | LANE_BITS << LONG_SHIFT;
  for (int i = 0; i < LANE_COUNT; ++i) {
    const CellChannel& rec = chart.Record(level, RecordIndex(cell, FIRST_LANE_CHANNEL + i));
    if (rec.division == 0) continue;
    const uint32_t* words = rec.ticks;
    const int step = GridStep(rec);
    if (step == 1) {  // every tick is a grid tick: one walk fills both
      for (int t = 0; t < TICKS_PER_CELL; ++t) {
        const uint32_t packed = Packed(words[t], i);
        all[t] += packed;
        grid[t] += packed & GRID_PART;
        counts[t] += GridCounts(packed, i);
      }
      continue;
    }
    for (int t = 0; t < TICKS_PER_CELL; ++t) all[t] += Packed(words[t], i);
    for (int t = 0; t < TICKS_PER_CELL; t += step) {
      const uint32_t packed = Packed(words[t], i);
      grid[t] += packed & GRID_PART;
      counts[t] += GridCounts(packed, i);
    }
  }
  uint32_t total = 0;
  for (int t = 0; t < TICKS_PER_CELL; ++t) total += counts[t];
  m_gridPlain = static_cast<int>(total & 0xFFFF);
  m_gridLong = static_cast<int>(total >> 16);
  std::memcpy(m_all, all, sizeof all);
  std::memcpy(m_grid, grid, sizeof grid);
  m_tempos = &chart.Record(level, RecordIndex(cell, CHANNEL_BPM));
}
