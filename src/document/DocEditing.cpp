// Edits of the current level: entries, divisions, cells and levels, and the recount. The chart
// keeps the counters; the document tells the windows what changed.

#include <algorithm>

#include "CBeatDeskDoc.h"
#include "EditRecorder.h"

bool CBeatDeskDoc::PutNote(int index, int tick, NoteWord word) {
  const int grid = m_pEditor ? m_pEditor->MainGridDivision() : GRID_DIVISIONS[0];
  return Edited([&](LevelEdit e) { return e.PutNote(index, tick, word, grid); });
}

bool CBeatDeskDoc::PutValue(int index, int tick, float value) {
  const int grid = m_pEditor ? m_pEditor->MainGridDivision() : GRID_DIVISIONS[0];
  return Edited([&](LevelEdit e) { return e.PutValue(index, tick, value, grid); });
}

int CBeatDeskDoc::MergeDivision(int index, int division) {
  if (division == 0) division = m_pEditor ? m_pEditor->MainGridDivision() : GRID_DIVISIONS[0];
  return Edit().MergeDivision(index, division);
}

void CBeatDeskDoc::SetDivision(int index, int division) {
  if (GetCellChannel(index)->division == division) return;
  StepScope step(*this);
  m_chart.MutableRecord(m_nLevel, index).division = static_cast<uint16_t>(division);
}

void CBeatDeskDoc::ReplaceWord(int index, int tick, NoteWord word) {
  if (GetCellChannel(index)->ticks[tick] == word) return;
  StepScope step(*this);
  m_chart.MutableRecord(m_nLevel, index).ticks[tick] = word;
}

uint32_t CBeatDeskDoc::ClearEntry(int index, int tick) {
  return Edited([&](LevelEdit e) { return e.ClearEntry(index, tick); });
}

int CBeatDeskDoc::RemovePlainNotesInRange(int index, int from, int to) {
  return Edited([&](LevelEdit e) { return e.RemovePlainNotesInRange(index, from, to); });
}

NoteWord CBeatDeskDoc::RemoveNote(int index, int tick) {
  return Edited([&](LevelEdit e) { return e.RemoveNote(index, tick); });
}

bool CBeatDeskDoc::FindLongNotePartner(int index, int tick, int& partnerIndex, int& partnerTick) const {
  return Edit().FindLongNotePartner(index, tick, partnerIndex, partnerTick);
}

bool CBeatDeskDoc::InLongNoteBody(int index, int tick, int& startIndex, int& startTick) const {
  const int channel = ChannelOf(index);
  if (channel < FIRST_LANE_CHANNEL || channel > LAST_LANE_CHANNEL) return false;
  // The nearest long-note mark at or before the place decides: a start there (not the place
  // itself) whose end lies after the place encloses it.
  for (int c = CellOf(index); c >= 0; --c) {
    const CellChannel& rec = *GetCellChannel(RecordIndex(c, channel));
    if (rec.division == 0) continue;
    const int step = rec.Step();
    const int from = c == CellOf(index) ? std::min(tick, TICKS_PER_CELL - 1) : TICKS_PER_CELL - 1;
    for (int t = from / step * step; t >= 0; t -= step) {
      const NoteWord word = rec.ticks[t];
      if (word == 0 || NoteKind(word) == NOTE_KIND_PLAIN) continue;
      if (NoteKind(word) != NOTE_KIND_LONG_START || (c == CellOf(index) && t == tick)) return false;
      int endIndex = 0, endTick = 0;
      if (!FindLongNotePartner(RecordIndex(c, channel), t, endIndex, endTick)) return false;
      if (CellOf(endIndex) * TICKS_PER_CELL + endTick <= CellOf(index) * TICKS_PER_CELL + tick) return false;
      startIndex = RecordIndex(c, channel);
      startTick = t;
      return true;
    }
  }
  return false;
}

bool CBeatDeskDoc::EntryBetween(int channel, int from, int to) const {
  for (int c = std::max(from / TICKS_PER_CELL, 0); c <= to / TICKS_PER_CELL && c < MAX_CELLS; ++c) {
    const CellChannel& rec = *GetCellChannel(RecordIndex(c, channel));
    if (rec.division == 0) continue;
    for (int t = 0; t < TICKS_PER_CELL; t += rec.Step()) {
      const int abs = c * TICKS_PER_CELL + t;
      if (abs > from && abs < to && rec.ticks[t] != 0) return true;
    }
  }
  return false;
}

void CBeatDeskDoc::ClearRecord(int index) {
  Edited([&](LevelEdit e) {
    e.ClearRecord(index);
    return 0;
  });
}

void CBeatDeskDoc::EmptyRecord(int index) {
  Edited([&](LevelEdit e) {
    e.EmptyRecord(index);
    return 0;
  });
}

void CBeatDeskDoc::RestoreDivision(int index, int division) {
  Edited([&](LevelEdit e) {
    e.RestoreDivision(index, division);
    return 0;
  });
}

void CBeatDeskDoc::ClearCell(int cell) {
  Edited([&](LevelEdit e) {
    e.ClearCell(cell);
    return 0;
  });
}

// Inserting or deleting a cell moves every record after it: one step that names every cell
// from there on, so undo puts each record back in its own slot (and the history's older steps
// keep naming the cells they changed).
bool CBeatDeskDoc::InsertCell(int cell) {
  StepScope step(*this);
  m_openStep.change.what |= ChartChange::CELLS;
  return Edited([&](LevelEdit e) { return e.InsertCell(cell); });
}

bool CBeatDeskDoc::DeleteCell(int cell) {
  StepScope step(*this);
  m_openStep.change.what |= ChartChange::CELLS;
  return Edited([&](LevelEdit e) { return e.DeleteCell(cell); });
}

// Overwriting a level is a step made on the target level: undo gives it back whole.
void CBeatDeskDoc::CopyLevel(int source, int target) {
  if (source < 0 || source >= LEVEL_COUNT || target < 0 || target >= LEVEL_COUNT || source == target) return;
  StepScope step(*this);
  m_openStep.change.what |= ChartChange::LEVEL;
  m_openStep.level = target;
  CopyChartLevel(m_chart, source, target);
  if (target == m_nLevel) NotifyNoteFigures();
}

int CBeatDeskDoc::RemoveEntriesBeyondFractions() {
  FigureBatch batch(*this);
  return Edited([&](LevelEdit) { return m_chart.RemoveEntriesBeyondFractions(); });
}

int CBeatDeskDoc::RemoveEntriesBeyondFractionsRecorded(int* firstCell) {
  if (firstCell) *firstCell = -1;
  // Find what would go in a copy (records are shared, so this costs only what it touches), then
  // make the same removals through a recorder, level by level, so that undo brings them back.
  Chart probe = m_chart;
  if (probe.RemoveEntriesBeyondFractions(/*keepValues=*/true) == 0) return 0;
  StepScope whole(*this);  // every level's removals are one step
  for (int level = 0; level < LEVEL_COUNT && m_nStepDepth == 1; ++level)
    if (!(probe.m_levels[level] == m_chart.m_levels[level])) {
      m_openStep.level = level;  // undo shows the first level that loses entries
      break;
    }
  const int saved = m_nLevel;
  int removed = 0;
  for (int level = 0; level < LEVEL_COUNT; ++level) {
    if (probe.m_levels[level] == m_chart.m_levels[level]) continue;
    m_nLevel = level;
    EditRecorder step(*this);
    const int last = static_cast<int>(std::min<uint32_t>(LastCell(), MAX_CELLS - 1));
    for (int i = 0; i < RecordIndex(last + 1, 0); ++i) {
      const CellChannel& now = m_chart.Record(level, i);
      if (now.division == 0) continue;
      const CellChannel& after = probe.Record(level, i);
      for (int t = 0; t < TICKS_PER_CELL; ++t) {
        if (now.ticks[t] == 0 || after.ticks[t] != 0) continue;
        if (firstCell && (*firstCell < 0 || CellOf(i) < *firstCell)) *firstCell = CellOf(i);
        step.Clear(i, t);
        ++removed;
      }
    }
  }
  m_nLevel = saved;
  return removed;
}

void CBeatDeskDoc::Recount() {
  StepScope step(*this);
  m_chart.Recount();
  NotifyNoteFigures();
}
