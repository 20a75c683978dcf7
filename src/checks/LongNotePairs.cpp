/*
 * Builds, for one level, a flag for each record and tick that is set on every long-note start or
 * end the pairing rule leaves without a partner. Each channel is swept twice. The backward sweep
 * from the last cell remembers, per sample number, whether an end has been seen. The forward sweep
 * from cell 0 remembers whether a start has been seen. HasPartner only reads the flag.
 */
#include "LongNotePairs.h"

#include <algorithm>
#include <array>

namespace {
constexpr size_t SAMPLE_NUMBERS = NOTE_SAMPLE_MASK + 1;
}

LongNotePairs::LongNotePairs(const Chart& chart, int level)
    : m_unpaired(static_cast<size_t>(RECORDS_PER_LEVEL) * TICKS_PER_CELL) {
  const int last = static_cast<int>(std::min<uint32_t>(chart.m_header.LastCell(level), MAX_CELLS - 1));
  auto mark = [&](int cell, int channel, int tick) {
    m_unpaired[static_cast<size_t>(RecordIndex(cell, channel)) * TICKS_PER_CELL + static_cast<size_t>(tick)] = true;
  };
  for (int ch = FIRST_LANE_CHANNEL; ch < CHANNELS_PER_CELL; ++ch) {
    // Backward from the last cell: a start is paired when an end of its sample came later.
    std::array<bool, SAMPLE_NUMBERS> endLater{};
    for (int c = last; c >= 0; --c) {
      const CellChannel& rec = chart.Record(level, RecordIndex(c, ch));
      if (rec.division == 0) continue;
      const int step = rec.Step();
      // Starts at the last tick on the record's grid. For example, with 192 ticks a cell and a
      // step of 48, the walk begins at 144 and stays on multiples of 48.
      for (int t = (TICKS_PER_CELL - 1) / step * step; t >= 0; t -= step) {
        const NoteWord w = rec.ticks[t];
        if (w == 0) continue;
        if (NoteKind(w) == NOTE_KIND_LONG_END) endLater[NoteSample(w)] = true;
        if (NoteKind(w) == NOTE_KIND_LONG_START && !endLater[NoteSample(w)]) mark(c, ch, t);
      }
    }
    // Forward from cell 0: an end is paired when a start of its sample came before.
    std::array<bool, SAMPLE_NUMBERS> startBefore{};
    // Runs over every cell, since an end only needs some start of its sample before it.
    for (int c = 0; c < MAX_CELLS; ++c) {
      const CellChannel& rec = chart.Record(level, RecordIndex(c, ch));
      if (rec.division == 0) continue;
      const int step = rec.Step();
      for (int t = 0; t < TICKS_PER_CELL; t += step) {
        const NoteWord w = rec.ticks[t];
        if (w == 0) continue;
        if (NoteKind(w) == NOTE_KIND_LONG_START) startBefore[NoteSample(w)] = true;
        if (NoteKind(w) == NOTE_KIND_LONG_END && !startBefore[NoteSample(w)]) mark(c, ch, t);
      }
    }
  }
}
