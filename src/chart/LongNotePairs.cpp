#include "LongNotePairs.h"

#include <algorithm>

static_assert(MAX_CELLS * TICKS_PER_CELL < 0xFFFF, "a place fits 16 bits below NONE");

LongNotePairs::LongNotePairs(const Chart& chart, int level) {
  const uint32_t lastCell = chart.m_header.LastCell(level);
  // Places grow along each channel: the first start seen is the first, the last end the last.
  // The records are walked in the order they are usually laid out in memory (cell by cell).
  for (int c = 0; c < MAX_CELLS; ++c) {
    const bool endsCount = static_cast<uint32_t>(c) <= lastCell;
    for (int ch = FIRST_LANE_CHANNEL; ch < CHANNELS_PER_CELL; ++ch) {
      const CellChannel& rec = chart.Record(level, RecordIndex(c, ch));
      if (rec.division == 0) continue;
      Row& row = m_rows[static_cast<size_t>(ch - FIRST_LANE_CHANNEL)];
      if (row.firstStart.size() == 1) {  // a channel in use gets a slot for every sample number
        row.firstStart.resize(SAMPLE_SLOTS, NONE);
        row.lastEndAfter.resize(SAMPLE_SLOTS, 0);
      }
      const int step = rec.Step();
      for (int t = 0; t < TICKS_PER_CELL; t += step) {
        const NoteWord w = rec.ticks[t];
        const uint32_t kind = NoteKind(w);
        const uint32_t place = Place(c, t);
        const size_t at = NoteSample(w) + 1;
        // Masks rather than branches: the kinds of a full chart follow no pattern.
        const size_t isStart = 0 - static_cast<size_t>(kind == NOTE_KIND_LONG_START);
        uint16_t& first = row.firstStart[at & isStart];
        if (place < first) first = static_cast<uint16_t>(place);
        const size_t isEnd = 0 - static_cast<size_t>((kind == NOTE_KIND_LONG_END) & endsCount);
        row.lastEndAfter[at & isEnd] = static_cast<uint16_t>(place + 1);
      }
    }
  }
  // The bounds below which every start, and above which every end, has its partner: the nearest
  // of the bounds of the samples that have starts (their last end) and ends (their first start).
  for (Row& row : m_rows) {
    for (size_t at = 1; at < row.firstStart.size(); ++at) {
      if (row.firstStart[at] != NONE) row.startsPairedBelow = std::min<uint32_t>(row.startsPairedBelow, row.lastEndAfter[at]);
      if (row.lastEndAfter[at] != 0) row.endsPairedAbove = std::max<uint32_t>(row.endsPairedAbove, row.firstStart[at]);
    }
  }
}
