// Entries beyond beat fractions, and the recount of the derived header fields.

#include <algorithm>
#include <cmath>
#include <cstring>

#include "CBeatDeskDoc.h"

// For each cell up to the last one, a nonzero beat fraction in tick 0 of the beat-fraction channel
// sets a limit of fraction times TICKS_PER_CELL. Every channel's entry at a tick at or past that
// limit is removed. A fraction of zero, or a record with division 0, leaves the cell alone.
void CBeatDeskDoc::RemoveEntriesBeyondFractionsOfLevel() {
  const int last = std::min<uint32_t>(LastCell(), MAX_CELLS - 1);
  for (int c = 0; c <= last; ++c) {
    const CellChannel* fractionRec = GetCellChannel(RecordIndex(c, CHANNEL_BEAT_FRACTION));
    const float fraction = fractionRec->division ? WordToFloat(fractionRec->ticks[0]) : 0.0f;
    if (fraction == 0.0f) continue;
    const float limit = fraction * TICKS_PER_CELL;
    // A NaN limit fails this comparison too, so a cell whose fraction word is not a number keeps
    // all its entries.
    if (!(limit < TICKS_PER_CELL)) continue;  // a whole cell (or no number): nothing lies beyond
    for (int ch = 0; ch < CHANNELS_PER_CELL; ++ch) {
      const int index = RecordIndex(c, ch);
      CellChannel* rec = GetCellChannel(index);
      if (rec->division == 0) continue;
      const int step = rec->Step();
      // The scan starts at the first grid tick at or past the limit: a limit of 150 on a step of
      // 48 gives ceil(3.125) = 4, so the scan starts at 192. A limit of zero or below starts at
      // tick 0 and clears the whole cell.
      const int first = limit <= 0.0f ? 0 : static_cast<int>(std::ceil(limit / static_cast<float>(step))) * step;
      for (int t = first; t < TICKS_PER_CELL; t += step)
        if (rec->ticks[t] != 0 && static_cast<float>(t) >= limit) {
          RemoveNote(index, t, HISTORY_NONE);
          rec->ticks[t] = 0;  // channels 0 and 1 too
        }
    }
  }
}

void CBeatDeskDoc::RemoveEntriesBeyondFractions() {
  ForEachLevel([this](int) { RemoveEntriesBeyondFractionsOfLevel(); });
}

namespace {
// Seconds taken by `ticks` ticks at tempo `tempo` plus the carried fraction. A tempo that is not
// a positive number gives the segment no duration (a chart without a BPM has no defined length).
double SegmentSeconds(double ticks, double tempo, double carry) {
  // Zero, negative, NaN and infinite tempos all return the carry alone, so such a segment adds no
  // time.
  if (!(tempo > 0.0) || !std::isfinite(tempo)) return carry;
  // Ticks divided by TICKS_PER_BEAT give beats; beats divided by beats per minute, times 60, give
  // seconds.
  return ticks / TICKS_PER_BEAT / tempo * 60.0 + carry;
}
// A non-finite value counts as 0, and clamping to plus or minus 1e12 keeps the cast to int64_t
// defined.
int64_t TruncSeconds(double x) {
  if (!std::isfinite(x)) return 0;
  return static_cast<int64_t>(std::clamp(std::trunc(x), -1e12, 1e12));
}
}  // namespace

// Strips the entries beyond fractions, then walks each level's records to count events (channels
// from FIRST_LANE_CHANNEL up), notes (lane channels only), kept records and the last cell holding
// one. Records left without entries are reset. Play time is summed tempo segment by tempo segment,
// less the ticks that shortened cells do not play.
void CBeatDeskDoc::Recount() {
  FigureBatch batch(*this);
  RemoveEntriesBeyondFractions();
  ForEachLevel([&](int level) {
    double tempo = m_header.Bpm();
    uint32_t events = 0, notes = 0, records = 0, last = 0;
    int64_t seconds = 0;
    double carry = 0.0, skipped = 0.0;
    int64_t lastChangeTick = 0;
    const int walkedLast = std::min<uint32_t>(LastCell(), MAX_CELLS - 1);
    for (int c = 0; c <= walkedLast; ++c) {
      float fraction = 0.0f;
      for (int ch = 0; ch < CHANNELS_PER_CELL; ++ch) {
        CellChannel* rec = GetCellChannel(RecordIndex(c, ch));
        if (rec->division == 0) continue;
        const int step = rec->Step();
        if (ch == CHANNEL_BEAT_FRACTION) fraction = WordToFloat(rec->ticks[0]);
        bool kept = false;
        for (int t = 0; t < TICKS_PER_CELL; t += step) {
          const uint32_t entry = rec->ticks[t];
          if (entry == 0) continue;
          kept = true;
          if (ch >= FIRST_LANE_CHANNEL) {
            ++events;
            if (ch <= LAST_LANE_CHANNEL) ++notes;
          } else if (ch == CHANNEL_BPM) {
            // Each tempo entry closes the segment since the previous change. Only whole seconds
            // are added and the remainder is carried: segments of 1.6 s and 1.6 s add 1, then 2
            // (2.2 truncated), for 3 in all rather than 2.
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
        }
        if (kept) {
          last = static_cast<uint32_t>(c);
          ++records;
        } else {
          // A record whose ticks are all zero is reset to division 0, so later walks skip it and
          // it is not counted.
          std::memset(rec->ticks, 0, sizeof rec->ticks);
          rec->division = 0;
        }
      }
      // The part of the cell that the fraction leaves unplayed is skipped: a fraction of 0.75 adds
      // a quarter of TICKS_PER_CELL, and the next segment is shortened by it.
      if (fraction != 0.0f) skipped += (1.0 - static_cast<double>(fraction)) * TICKS_PER_CELL;
    }
    // The last segment runs from the last tempo change to the end of the walked cells. A level
    // without lane notes gets a play time of 0.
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
    m_header.SetRecordCount(level, records);
    m_header.SetPlayTime(level, static_cast<uint32_t>(std::clamp<int64_t>(seconds, 0, UINT32_MAX)));
  });
  NotifyNoteFigures();
}
