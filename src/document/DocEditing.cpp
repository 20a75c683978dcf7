// Putting and removing entries, the division bookkeeping and long-note pairing.

#include <algorithm>

#include "CBeatDeskDoc.h"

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
void MakeGridHold(CellChannel* rec, int tick) {
  if (rec->division == 0 || tick % rec->Step() != 0) rec->division = TICKS_PER_CELL;
}

}  // namespace

bool CBeatDeskDoc::PutNote(int index, int tick, NoteWord word, DisplayHandle handle) {
  CellChannel* rec = GetCellChannel(index);
  if (rec->ticks[tick] == word) return false;
  if (word == 0) {  // storing "nothing" is a removal, never a counted event
    RemoveNote(index, tick, HISTORY_NONE);
    return true;
  }
  if ((rec->division == 0 || rec->division == 1) && NoteKind(word) == NOTE_KIND_PLAIN && tick == 0) {
    if (rec->division == 0) SetRecordCount(RecordCount() + 1);
    rec->division = 1;
  } else {
    rec->division = static_cast<uint16_t>(MergeDivision(index, 0));
    MakeGridHold(rec, tick);
  }
  if (handle && rec->handles[tick] == handle) rec->handles[tick] = nullptr;  // the caller's own sprite stays
  if (rec->ticks[tick] != 0) RemoveNote(index, tick, HISTORY_NONE);
  StoreEntry(index, tick, word, handle);
  return true;
}

bool CBeatDeskDoc::PutValue(int index, int tick, float value, DisplayHandle handle) {
  CellChannel* rec = GetCellChannel(index);
  if (WordToFloat(rec->ticks[tick]) == value) return false;
  if ((rec->division == 0 || rec->division == 1) && tick == 0) {
    if (rec->division == 0) SetRecordCount(RecordCount() + 1);
    rec->division = 1;
  } else {
    rec->division = static_cast<uint16_t>(MergeDivision(index, 0));
    MakeGridHold(rec, tick);
  }
  if (handle && rec->handles[tick] == handle) rec->handles[tick] = nullptr;
  StoreEntry(index, tick, FloatToWord(value), handle);
  return true;
}

void CBeatDeskDoc::StoreEntry(int index, int tick, uint32_t word, DisplayHandle handle) {
  CellChannel* rec = GetCellChannel(index);
  if (handle && rec->handles[tick] == handle) rec->handles[tick] = nullptr;
  ClearEntry(index, tick);
  rec->ticks[tick] = word;
  rec->handles[tick] = handle;
  if (word == 0) return;

  const int channel = ChannelOf(index);
  bool figuresChanged = false;
  if (channel >= FIRST_LANE_CHANNEL) {
    SetEventCount(EventCount() + 1);
    if (IsLane(channel)) {
      SetNoteCount(NoteCount() + 1);
      figuresChanged = true;
    }
  }
  const uint32_t cell = static_cast<uint32_t>(CellOf(index));
  if (LastCell() < cell) {
    SetLastCell(cell);
    figuresChanged = true;
  }
  if (figuresChanged) NotifyNoteFigures();
}

int CBeatDeskDoc::MergeDivision(int index, int division) {
  if (division == 0) division = GRID_DIVISIONS[m_nMainGrid];
  const int current = GetCellChannel(index)->division;
  if (current == 0) {
    SetRecordCount(RecordCount() + 1);
    return division;
  }
  if (current == division || division % current == 0) return division;
  if (current == TICKS_PER_CELL) return TICKS_PER_CELL;
  return CombineDivisions(current, division);
}

int CBeatDeskDoc::CombineDivisions(int a, int b) {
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

uint32_t CBeatDeskDoc::ClearEntry(int index, int tick) {
  CellChannel* rec = GetCellChannel(index);
  RemoveSprite(rec->handles[tick]);
  const uint32_t word = rec->ticks[tick];
  if (word == 0) return 0;
  rec->ticks[tick] = 0;
  const int channel = ChannelOf(index);
  if (channel >= FIRST_LANE_CHANNEL) {
    DecrementSaturating(m_header, m_nLevel, IsLane(channel));
    if (IsLane(channel)) NotifyNoteFigures();
  }
  return word;
}

NoteWord CBeatDeskDoc::RemoveNote(int index, int tick, HistoryTarget target) {
  CellChannel* rec = GetCellChannel(index);
  const NoteWord word = rec->ticks[tick];
  if (word == 0) return 0;
  RemoveSprite(rec->handles[tick]);
  if (ChannelOf(index) < FIRST_LANE_CHANNEL) {
    rec->ticks[tick] = 0;
    return 0;
  }
  if (NoteKind(word) != NOTE_KIND_PLAIN) RemoveLongNotePartner(index, tick, target);
  ClearEntry(index, tick);
  return word;
}

bool CBeatDeskDoc::FindLongNotePartner(int index, int tick, int& partnerIndex, int& partnerTick) const {
  const NoteWord word = GetCellChannel(index)->ticks[tick];
  const uint32_t sample = NoteSample(word);
  const int cell = CellOf(index);
  const int channel = ChannelOf(index);
  const int last = static_cast<int>(std::min<uint32_t>(LastCell(), MAX_CELLS - 1));

  if (NoteKind(word) == NOTE_KIND_LONG_START) {
    // Forward: the rest of this record on its own grid, then the following cells to the last.
    for (int c = cell; c <= last; ++c) {
      const int ri = RecordIndex(c, channel);
      const CellChannel* rec = GetCellChannel(ri);
      if (rec->division == 0) continue;
      const int step = rec->Step();
      const int from = (c == cell) ? (tick + step - 1) / step * step : 0;
      for (int t = from; t < TICKS_PER_CELL; t += step) {
        const uint32_t e = rec->ticks[t];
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
      const CellChannel* rec = GetCellChannel(ri);
      if (rec->division == 0) continue;
      const int step = rec->Step();
      const int lastGridTick = (TICKS_PER_CELL - 1) / step * step;
      const int from = (c == cell) ? std::min(tick / step * step, lastGridTick) : lastGridTick;
      for (int t = from; t >= 0; t -= step) {
        const uint32_t e = rec->ticks[t];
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

void CBeatDeskDoc::RemoveLongNotePartner(int index, int tick, HistoryTarget target) {
  int partnerIndex = 0, partnerTick = 0;
  if (FindLongNotePartner(index, tick, partnerIndex, partnerTick))
    ClearPartner(partnerIndex, partnerTick, target);
}

void CBeatDeskDoc::ClearPartner(int index, int tick, HistoryTarget target) {
  CellChannel* rec = GetCellChannel(index);
  if (target == HISTORY_UNDO || target == HISTORY_REDO) {
    UndoRecord r(CellOf(index), static_cast<uint16_t>(ChannelOf(index)), rec->division);
    if (r.PositionOf(tick) < 0) {  // a division that does not divide 192: record on the finest grid
      r = UndoRecord(CellOf(index), static_cast<uint16_t>(ChannelOf(index)), TICKS_PER_CELL);
      r.priorDivision = rec->division;
    }
    r.values[r.PositionOf(tick)] = static_cast<int32_t>(rec->ticks[tick]);
    if (target == HISTORY_UNDO)
      m_undoRecords.Push(std::move(r));
    else
      m_redoRecords.Push(std::move(r));
  }
  ClearEntry(index, tick);
}

void CBeatDeskDoc::ClearRecord(int index) {
  CellChannel* rec = GetCellChannel(index);
  for (int t = 0; t < TICKS_PER_CELL; ++t) RemoveNote(index, t, HISTORY_NONE);
  // recordCount counts the records with a division, so clearing one lowers it.
  if (rec->division != 0 && RecordCount()) SetRecordCount(RecordCount() - 1);
  rec->division = 0;
}

void CBeatDeskDoc::EmptyRecord(int index) {
  CellChannel* rec = GetCellChannel(index);
  for (int t = 0; t < TICKS_PER_CELL; ++t)
    if (rec->ticks[t] || rec->handles[t]) ClearEntry(index, t);
  if (rec->division != 0 && RecordCount()) SetRecordCount(RecordCount() - 1);
  rec->division = 0;
}

void CBeatDeskDoc::RestoreDivision(int index, int division) {
  CellChannel* rec = GetCellChannel(index);
  if (rec->division == division) return;
  if (division == 0) {
    for (int t = 0; t < TICKS_PER_CELL; ++t)
      if (rec->ticks[t]) return;
    EmptyRecord(index);
    return;
  }
  const int step = TICKS_PER_CELL / division;
  if (step == 0) return;
  for (int t = 0; t < TICKS_PER_CELL; ++t)
    if (rec->ticks[t] && t % step != 0) return;  // an entry the coarser grid would hide
  rec->division = static_cast<uint16_t>(division);
}
