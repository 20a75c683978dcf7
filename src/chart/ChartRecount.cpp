// The recount of the header fields derived from the entries: counters, last cell, record count
// and play time of every level.

#include <algorithm>
#include <cmath>
#include <cstring>

#include "Chart.h"

namespace {
// Seconds taken by `ticks` ticks at tempo `tempo` plus the carried fraction. A tempo that is not
// a positive number gives the segment no duration (a chart without a BPM has no defined length).
double SegmentSeconds(double ticks, double tempo, double carry) {
  if (!(tempo > 0.0) || !std::isfinite(tempo)) return carry;
  return ticks / TICKS_PER_BEAT / tempo * 60.0 + carry;
}
int64_t TruncSeconds(double x) {
  if (!std::isfinite(x)) return 0;
  return static_cast<int64_t>(std::clamp(std::trunc(x), -1e12, 1e12));
}
// The entries on the record's grid. A whole-grid record is counted without a stride, so that
// the count goes several words at a time.
uint32_t CountEntries(const CellChannel& rec, int step) {
  uint32_t n = 0;
  if (step == 1) {
    for (int t = 0; t < TICKS_PER_CELL; ++t) n += rec.ticks[t] != 0;
  } else {
    for (int t = 0; t < TICKS_PER_CELL; t += step) n += rec.ticks[t] != 0;
  }
  return n;
}
}  // namespace

void Chart::Recount() {
  // The writer's rule: lanes and background lose what lies beyond a shortened cell, tempo and
  // beat-fraction entries stay (a recount before a save must not drop what the file keeps).
  RemoveEntriesBeyondFractions(/*keepValues=*/true);
  for (int level = 0; level < LEVEL_COUNT; ++level) {
    ChartLevel& records = m_levels[level];
    double tempo = m_header.Bpm();
    uint32_t events = 0, notes = 0, recordCount = 0, last = 0;
    int64_t seconds = 0;
    double carry = 0.0, skipped = 0.0;
    int64_t lastChangeTick = 0;
    const int walkedLast = static_cast<int>(std::min<uint32_t>(m_header.LastCell(level), MAX_CELLS - 1));
    for (int c = 0; c <= walkedLast; ++c) {
      float fraction = 0.0f;
      for (int ch = 0; ch < CHANNELS_PER_CELL; ++ch) {
        const int index = RecordIndex(c, ch);
        const CellChannel& rec = records.Record(index);
        if (rec.division == 0) continue;
        const int step = rec.Step();
        if (ch == CHANNEL_BEAT_FRACTION) fraction = WordToFloat(rec.ticks[0]);
        bool kept = false;
        if (ch == CHANNEL_BPM) {
          for (int t = 0; t < TICKS_PER_CELL; t += step) {
            const uint32_t entry = rec.ticks[t];
            if (entry == 0) continue;
            kept = true;
            const int64_t absolute = static_cast<int64_t>(c) * TICKS_PER_CELL + t;
            const double x =
                SegmentSeconds(static_cast<double>(absolute - lastChangeTick) - skipped, tempo, carry);
            const int64_t whole = TruncSeconds(x);
            seconds += whole;
            carry = x - static_cast<double>(whole);
            tempo = WordToFloat(entry);
            lastChangeTick = absolute;
            skipped = 0.0;
          }
        } else {
          const uint32_t entries = CountEntries(rec, step);
          kept = entries > 0;
          if (ch >= FIRST_LANE_CHANNEL) events += entries;
          if (ch >= FIRST_LANE_CHANNEL && ch <= LAST_LANE_CHANNEL) notes += entries;
        }
        if (kept) {
          last = static_cast<uint32_t>(c);
          ++recordCount;
        } else {
          CellChannel& empty = records.Mutable(index);
          std::memset(empty.ticks, 0, sizeof empty.ticks);
          empty.division = 0;
        }
      }
      if (fraction != 0.0f) skipped += (1.0 - static_cast<double>(fraction)) * TICKS_PER_CELL;
    }
    if (notes > 0) {
      const double total = static_cast<double>(walkedLast + 1) * TICKS_PER_CELL;
      seconds +=
          TruncSeconds(SegmentSeconds(total - (static_cast<double>(lastChangeTick) + skipped), tempo, carry));
    } else {
      seconds = 0;
    }
    m_header.SetEventCount(level, events);
    m_header.SetNoteCount(level, notes);
    m_header.SetLastCell(level, last);
    m_header.SetRecordCount(level, recordCount);
    m_header.SetPlayTime(level, static_cast<uint32_t>(std::clamp<int64_t>(seconds, 0, UINT32_MAX)));
  }
}
