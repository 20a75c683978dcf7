// Putting and removing entries, the division bookkeeping, long-note pairing and whole cells.

#include <algorithm>
#include <cmath>
#include <memory>

#include "Chart.h"
#include "LongNotePairs.h"

namespace {

void DecrementSaturating(ChartHeader& h, int level, bool lane) {
  // Counters read from a file may already be wrong; they never wrap below zero.
  if (h.EventCount(level)) h.SetEventCount(level, h.EventCount(level) - 1);
  if (lane && h.NoteCount(level)) h.SetNoteCount(level, h.NoteCount(level) - 1);
}

bool IsLane(int channel) { return channel >= FIRST_LANE_CHANNEL && channel <= LAST_LANE_CHANNEL; }

// After a merge the record's grid holds the tick in every case the editor produces; a division
// read from a file that does not divide 192 may not, and then only the finest grid keeps the
// entry visible to every walk.
void MakeGridHold(CellChannel& rec, int tick) {
  if (rec.division == 0 || tick % rec.Step() != 0) rec.division = TICKS_PER_CELL;
}

}  // namespace

void LevelEdit::MakeDivisionHold(int index, int tick, bool singleAtStart, int gridDivision) {
  const int division = Rec(index).division;
  if ((division == 0 || division == 1) && singleAtStart && tick == 0) {
    if (division == 0) Header().SetRecordCount(m_level, Header().RecordCount(m_level) + 1);
    Mut(index).division = 1;
    return;
  }
  const int merged = MergeDivision(index, gridDivision);
  CellChannel& rec = Mut(index);
  rec.division = static_cast<uint16_t>(merged);
  MakeGridHold(rec, tick);
}

bool LevelEdit::PutNote(int index, int tick, NoteWord word, int gridDivision) {
  if (Rec(index).ticks[tick] == word) return false;
  if (word == 0) {  // storing "nothing" is a removal, never a counted event
    RemoveNote(index, tick);
    return true;
  }
  MakeDivisionHold(index, tick, NoteKind(word) == NOTE_KIND_PLAIN, gridDivision);
  if (Rec(index).ticks[tick] != 0) RemoveNote(index, tick);
  StoreEntry(index, tick, word);
  return true;
}

bool LevelEdit::PutValue(int index, int tick, float value, int gridDivision) {
  if (WordToFloat(Rec(index).ticks[tick]) == value) return false;
  MakeDivisionHold(index, tick, true, gridDivision);
  StoreEntry(index, tick, FloatToWord(value));
  return true;
}

void LevelEdit::StoreEntry(int index, int tick, uint32_t word) {
  ClearEntry(index, tick);
  if (word == 0) return;
  Mut(index).ticks[tick] = word;
  ChartHeader& h = Header();
  const int channel = ChannelOf(index);
  if (channel >= FIRST_LANE_CHANNEL) {
    h.SetEventCount(m_level, h.EventCount(m_level) + 1);
    if (IsLane(channel)) h.SetNoteCount(m_level, h.NoteCount(m_level) + 1);
  }
  const uint32_t cell = static_cast<uint32_t>(CellOf(index));
  if (h.LastCell(m_level) < cell) h.SetLastCell(m_level, cell);
}

int LevelEdit::MergeDivision(int index, int division) {
  const int current = Rec(index).division;
  if (current == 0) {
    Header().SetRecordCount(m_level, Header().RecordCount(m_level) + 1);
    return division;
  }
  if (current == division || division % current == 0) return division;
  if (current == TICKS_PER_CELL) return TICKS_PER_CELL;
  return CombineDivisions(current, division);
}

int LevelEdit::CombineDivisions(int a, int b) {
  uint16_t x = static_cast<uint16_t>(a), y = static_cast<uint16_t>(b);
  if (x == 0 || y == 0) return x ? x : y;
  uint16_t common = 1;
  for (;;) {
    if (x % 2 == 0 && y % 2 == 0) {
      common = static_cast<uint16_t>(common * 2);
      x /= 2;
      y /= 2;
    } else if (x % 3 == 0 && y % 3 == 0) {
      common = static_cast<uint16_t>(common * 3);
      x /= 3;
      y /= 3;
    } else {
      break;
    }
  }
  const uint16_t result = static_cast<uint16_t>(common * x * y);
  return result > 32 ? TICKS_PER_CELL : result;
}

uint32_t LevelEdit::ClearEntry(int index, int tick) {
  const uint32_t word = Rec(index).ticks[tick];
  if (word == 0) return 0;
  Mut(index).ticks[tick] = 0;
  const int channel = ChannelOf(index);
  if (channel >= FIRST_LANE_CHANNEL) DecrementSaturating(Header(), m_level, IsLane(channel));
  return word;
}

NoteWord LevelEdit::RemoveNote(int index, int tick) {
  const NoteWord word = Rec(index).ticks[tick];
  if (word == 0) return 0;
  if (ChannelOf(index) < FIRST_LANE_CHANNEL) {
    Mut(index).ticks[tick] = 0;
    return 0;
  }
  int partnerIndex = 0, partnerTick = 0;
  if (NoteKind(word) != NOTE_KIND_PLAIN && FindLongNotePartner(index, tick, partnerIndex, partnerTick))
    ClearEntry(partnerIndex, partnerTick);
  ClearEntry(index, tick);
  return word;
}

int LevelEdit::RemovePlainNotesInRange(int index, int from, int to) {
  if (Rec(index).division == 0 || ChannelOf(index) < FIRST_LANE_CHANNEL) return 0;
  const int step = Rec(index).Step();
  const bool lane = IsLane(ChannelOf(index));
  ChartHeader& h = Header();
  int removed = 0;
  for (int t = (std::max(from, 0) + step - 1) / step * step; t <= to && t < TICKS_PER_CELL; t += step) {
    const NoteWord word = Rec(index).ticks[t];
    if (word == 0) continue;
    if (NoteKind(word) != NOTE_KIND_PLAIN) continue;
    ++removed;
    Mut(index).ticks[t] = 0;
    DecrementSaturating(h, m_level, lane);
  }
  return removed;
}

bool LevelEdit::FindLongNotePartner(int index, int tick, int& partnerIndex, int& partnerTick) const {
  const NoteWord word = Rec(index).ticks[tick];
  const uint32_t sample = NoteSample(word);
  const int cell = CellOf(index);
  const int channel = ChannelOf(index);
  const int last = static_cast<int>(std::min<uint32_t>(LastCell(), MAX_CELLS - 1));

  if (NoteKind(word) == NOTE_KIND_LONG_START) {
    // Forward: the rest of this record on its own grid, then the following cells to the last.
    for (int c = cell; c <= last; ++c) {
      const int ri = RecordIndex(c, channel);
      const CellChannel& rec = Rec(ri);
      if (rec.division == 0) continue;
      const int step = rec.Step();
      const int from = (c == cell) ? (tick + step - 1) / step * step : 0;
      for (int t = from; t < TICKS_PER_CELL; t += step) {
        const uint32_t e = rec.ticks[t];
        if (e && NoteKind(e) == NOTE_KIND_LONG_END && NoteSample(e) == sample) {
          partnerIndex = ri;
          partnerTick = t;
          return true;
        }
      }
    }
  } else if (NoteKind(word) == NOTE_KIND_LONG_END) {
    // Backward: this record from the tick down, then the earlier cells from their last grid tick.
    for (int c = cell; c >= 0; --c) {
      const int ri = RecordIndex(c, channel);
      const CellChannel& rec = Rec(ri);
      if (rec.division == 0) continue;
      const int step = rec.Step();
      const int lastGridTick = (TICKS_PER_CELL - 1) / step * step;
      const int from = (c == cell) ? std::min(tick / step * step, lastGridTick) : lastGridTick;
      for (int t = from; t >= 0; t -= step) {
        const uint32_t e = rec.ticks[t];
        if (e && NoteKind(e) == NOTE_KIND_LONG_START && NoteSample(e) == sample) {
          partnerIndex = ri;
          partnerTick = t;
          return true;
        }
      }
    }
  }
  return false;
}

void LevelEdit::ClearRecord(int index) {
  for (int t = 0; t < TICKS_PER_CELL; ++t)
    if (Rec(index).ticks[t]) RemoveNote(index, t);
  // recordCount counts the records with a division, so clearing one lowers it.
  if (Rec(index).division != 0) {
    if (Header().RecordCount(m_level)) Header().SetRecordCount(m_level, Header().RecordCount(m_level) - 1);
    Mut(index).division = 0;
  }
}

void LevelEdit::EmptyRecord(int index) {
  for (int t = 0; t < TICKS_PER_CELL; ++t)
    if (Rec(index).ticks[t]) ClearEntry(index, t);
  if (Rec(index).division != 0) {
    if (Header().RecordCount(m_level)) Header().SetRecordCount(m_level, Header().RecordCount(m_level) - 1);
    Mut(index).division = 0;
  }
}

void LevelEdit::RestoreDivision(int index, int division) {
  const CellChannel& rec = Rec(index);
  if (rec.division == division) return;
  if (division == 0) {
    for (int t = 0; t < TICKS_PER_CELL; ++t)
      if (rec.ticks[t]) return;
    EmptyRecord(index);
    return;
  }
  const int step = TICKS_PER_CELL / division;
  if (step == 0) return;
  for (int t = 0; t < TICKS_PER_CELL; ++t)
    if (rec.ticks[t] && t % step != 0) return;  // an entry the coarser grid would hide
  Mut(index).division = static_cast<uint16_t>(division);
}

bool LevelEdit::CellHoldsEntries(int cell) const {
  for (int ch = 0; ch < CHANNELS_PER_CELL; ++ch) {
    const CellChannel& rec = Rec(RecordIndex(cell, ch));
    if (rec.division == 0) continue;
    for (int t = 0; t < TICKS_PER_CELL; ++t)
      if (rec.ticks[t]) return true;
  }
  return false;
}

void LevelEdit::ClearCell(int cell) {
  if (cell < 0 || cell >= MAX_CELLS) return;
  for (int ch = 0; ch < CHANNELS_PER_CELL; ++ch) {
    const int index = RecordIndex(cell, ch);
    if (Rec(index).division == 0) continue;
    const int step = Rec(index).Step();
    for (int t = 0; t < TICKS_PER_CELL; t += step)
      if (Rec(index).ticks[t]) RemoveNote(index, t);
    if (Header().RecordCount(m_level)) Header().SetRecordCount(m_level, Header().RecordCount(m_level) - 1);
    Mut(index).division = 0;
  }
}

// Cells cell..last move one cell later, each record with its words. When the level already uses
// cell 299 the move is only possible while cell 299 holds nothing: then its (empty) records are
// dropped and the last cell stays 299; otherwise the insert is refused, since no record may be
// written beyond cell 299 and no entry may be lost silently.
bool LevelEdit::InsertCell(int cell) {
  if (cell < 0 || cell >= MAX_CELLS - 1) return false;
  const int last = static_cast<int>(std::min<uint32_t>(LastCell(), MAX_CELLS - 1));
  if (last == MAX_CELLS - 1 && CellHoldsEntries(last)) return false;
  const int top = std::min(last + 1, MAX_CELLS - 1);  // the cell that receives the last moved one
  ClearCell(top);                                     // empty in a sound chart; keeps recordCount true
  if (cell < top)
    m_chart.m_levels[m_level].ShiftCells(cell, top, +1);
  else
    ClearCell(cell);  // beyond the last cell: nothing moves
  Header().SetLastCell(m_level, static_cast<uint32_t>(top));
  return true;
}

// The cell's notes go (with their long-note partners elsewhere), cells cell+1..299 move one cell
// earlier and cell 299 is left empty. The last cell drops by one when the deleted cell was in
// use; deleting a cell beyond the last cell, or cell 0 of a one-cell level, leaves it as it is.
bool LevelEdit::DeleteCell(int cell) {
  if (cell < 0 || cell >= MAX_CELLS - 1) return false;
  ClearCell(cell);
  m_chart.m_levels[m_level].ShiftCells(cell + 1, MAX_CELLS, -1);
  const uint32_t last = LastCell();
  if (static_cast<uint32_t>(cell) <= last && last > 0) Header().SetLastCell(m_level, last - 1);
  return true;
}

namespace {
// Calls visit(index, tick) for every grid tick at or beyond its cell's beat fraction, in the
// cells up to the level's last and the channels from `firstChannel` on, cell by cell; stops
// when visit returns false. Returns false when it was stopped.
template <class Visit>
bool VisitTicksBeyondFractions(const Chart& chart, int level, int firstChannel, Visit&& visit) {
  const int last = static_cast<int>(std::min<uint32_t>(chart.m_header.LastCell(level), MAX_CELLS - 1));
  for (int c = 0; c <= last; ++c) {
    const CellChannel& fractionRec = chart.Record(level, RecordIndex(c, CHANNEL_BEAT_FRACTION));
    const float fraction = fractionRec.division ? WordToFloat(fractionRec.ticks[0]) : 0.0f;
    if (fraction == 0.0f) continue;
    const float limit = fraction * TICKS_PER_CELL;
    if (!(limit < TICKS_PER_CELL)) continue;  // a whole cell (or no number): nothing lies beyond
    for (int ch = firstChannel; ch < CHANNELS_PER_CELL; ++ch) {
      const int index = RecordIndex(c, ch);
      const CellChannel& rec = chart.Record(level, index);
      if (rec.division == 0) continue;
      const int step = rec.Step();
      const int first =
          limit <= 0.0f ? 0 : static_cast<int>(std::ceil(limit / static_cast<float>(step))) * step;
      for (int t = first; t < TICKS_PER_CELL; t += step)
        if (static_cast<float>(t) >= limit && !visit(index, t)) return false;
    }
  }
  return true;
}
}  // namespace

int LevelEdit::RemoveEntriesBeyondFractions(bool keepValues) {
  int removed = 0;
  // The pairs of the level as it was: a mark without a partner then has none after removals
  // either, so its search (which would run to the end of the level) is skipped.
  std::unique_ptr<LongNotePairs> pairs;
  VisitTicksBeyondFractions(m_chart, m_level, keepValues ? FIRST_LANE_CHANNEL : 0, [&](int index, int t) {
    const NoteWord word = Rec(index).ticks[t];
    if (word == 0) return true;
    const int channel = ChannelOf(index);
    if (channel >= FIRST_LANE_CHANNEL && NoteKind(word) != NOTE_KIND_PLAIN) {
      if (!pairs) pairs = std::make_unique<LongNotePairs>(m_chart, m_level);
      if (!pairs->HasPartner(CellOf(index), channel, t, word)) ClearEntry(index, t);
    }
    RemoveNote(index, t);
    if (Rec(index).ticks[t] != 0) Mut(index).ticks[t] = 0;
    ++removed;
    return true;
  });
  return removed;
}

bool Chart::HasEntriesBeyondFractions(bool keepValues) const {
  for (int level = 0; level < LEVEL_COUNT; ++level)
    if (!VisitTicksBeyondFractions(*this, level, keepValues ? FIRST_LANE_CHANNEL : 0,
                                   [&](int index, int t) { return Record(level, index).ticks[t] == 0; }))
      return true;
  return false;
}
