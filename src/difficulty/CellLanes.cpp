#include "CellLanes.h"

#include <cstring>

void CellLanes::Gather(CBeatDeskDoc& doc, int level, int cell) {
  // Local arrays: the compiler knows they share nothing with the chart's words and can then
  // pack several ticks at a time.
  uint32_t all[TICKS_PER_CELL] = {};
  uint32_t grid[TICKS_PER_CELL] = {};
  int plain = 0, longNotes = 0;
  for (int i = 0; i < LANE_COUNT; ++i) {
    const CellChannel& rec = *doc.GetLevelRecord(level, RecordIndex(cell, FIRST_LANE_CHANNEL + i));
    if (rec.division == 0) continue;
    const uint32_t* words = rec.ticks;
    for (int t = 0; t < TICKS_PER_CELL; ++t) all[t] += Packed(words[t], i);
    const int step = GridStep(rec);
    auto onGrid = [&](int t) {
      const uint32_t kind = NoteKind(words[t]);
      const uint32_t note = words[t] != 0, longNote = kind != NOTE_KIND_PLAIN;
      grid[t] += note << i | longNote << (LONG_SHIFT + i);
      plain += static_cast<int>(note & ~longNote);
      longNotes += static_cast<int>(longNote);
    };
    if (step == 1)
      for (int t = 0; t < TICKS_PER_CELL; ++t) onGrid(t);
    else
      for (int t = 0; t < TICKS_PER_CELL; t += step) onGrid(t);
  }
  m_gridPlain = plain;
  m_gridLong = longNotes;
  std::memcpy(m_all, all, sizeof all);
  std::memcpy(m_grid, grid, sizeof grid);
  m_tempos = doc.GetLevelRecord(level, RecordIndex(cell, CHANNEL_BPM));
}
