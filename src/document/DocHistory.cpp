// The history rings, Undo and Redo.
//
// Undo applies the records of one step in reverse order; every record puts back, exactly, the
// positions it names (an entry cleared by undo takes no long-note partner with it: a partner the
// edit removed was recorded on its own and comes back on its own), then gives the record its
// division from before the edit. While it does so it builds, per record, the inverse record of
// what it overwrote: Redo applies those.

#include <algorithm>

#include "CBeatDeskDoc.h"

void CBeatDeskDoc::PushUndoRecord(UndoRecord record) { m_undoRecords.Push(std::move(record)); }

void CBeatDeskDoc::PushUndoStep(int n, int lastCellBefore) {
  // A new edit makes what was undone before unreachable: the redo history is emptied.
  m_redoRecords.Empty();
  m_redoSteps.Empty();
  m_undoSteps.Push(HistoryStep{n, m_nLevel, lastCellBefore, static_cast<int>(LastCell())});
  EditDone();
}

void CBeatDeskDoc::EmptyHistory() {
  m_undoRecords.Empty();
  m_redoRecords.Empty();
  m_undoSteps.Empty();
  m_redoSteps.Empty();
}

bool CBeatDeskDoc::ApplyHistoryRecord(const UndoRecord& r, UndoRecord* inverse) {
  if (r.cell < 0 || r.cell >= MAX_CELLS || r.channel >= CHANNELS_PER_CELL || r.count > TICKS_PER_CELL)
    return false;
  const int g = RecordIndex(r.cell, r.channel);
  const CellChannel* rec = GetCellChannel(g);

  if (r.count == 0) {  // the record was empty: clear it whole
    if (inverse) {
      *inverse = UndoRecord(r.cell, r.channel, rec->division);
      for (int j = 0; j < inverse->count; ++j) {
        const uint32_t e = rec->ticks[inverse->TickOf(j)];
        inverse->values[j] = e ? static_cast<int32_t>(e) : EMPTY_MARK;
      }
    }
    EmptyRecord(g);
    return true;
  }

  if (inverse) {
    *inverse = UndoRecord(r.cell, r.channel, r.count);
    inverse->priorDivision = rec->division;
  }
  SetDivision(g, MergeDivision(g, r.count));
  // The record's entries are written in one pass with the counters kept locally: a full-level
  // undo touches millions of entries.
  CellChannel& target = m_chart.MutableRecord(m_nLevel, g);  // the chart's own copy: no later clone
  const bool counted = r.channel >= FIRST_LANE_CHANNEL;
  const bool lane = r.channel <= LAST_LANE_CHANNEL;
  ChartHeader& h = m_header;
  uint32_t events = h.EventCount(m_nLevel), notes = h.NoteCount(m_nLevel);
  const uint32_t notesBefore = notes, lastBefore = h.LastCell(m_nLevel);
  bool stored = false;
  const int step = TICKS_PER_CELL / r.count;
  for (int j = 0; j < r.count; ++j) {
    const int32_t v = r.values[j];
    if (v == 0) continue;
    const int t = j * step;
    const uint32_t e = target.ticks[t];
    if (inverse) inverse->values[j] = e ? static_cast<int32_t>(e) : EMPTY_MARK;
    if (e && counted) {  // the old entry leaves the counters (which never wrap below zero)
      if (events) --events;
      if (lane && notes) --notes;
    }
    if (v == EMPTY_MARK) {
      target.ticks[t] = 0;
      continue;
    }
    if (t % target.Step() != 0) target.division = TICKS_PER_CELL;  // a division that does not divide 192
    target.ticks[t] = static_cast<uint32_t>(v);
    stored = true;
    if (counted) {
      ++events;
      if (lane) ++notes;
    }
  }
  h.SetEventCount(m_nLevel, events);
  h.SetNoteCount(m_nLevel, notes);
  if (stored && lastBefore < static_cast<uint32_t>(r.cell))
    h.SetLastCell(m_nLevel, static_cast<uint32_t>(r.cell));
  if (notes != notesBefore || h.LastCell(m_nLevel) != lastBefore) NotifyNoteFigures();
  RestoreDivision(g, r.priorDivision);
  return true;
}

void CBeatDeskDoc::LowerLastCellTo(int cell) {
  if (cell < 0 || static_cast<uint32_t>(cell) >= LastCell()) return;
  const int last = static_cast<int>(std::min<uint32_t>(LastCell(), MAX_CELLS - 1));
  for (int c = cell + 1; c <= last; ++c)
    if (Edit().CellHoldsEntries(c)) return;  // something else lives there now
  SetLastCell(static_cast<uint32_t>(cell));
  NotifyNoteFigures();
}

// Another level is redrawn whole; on the same level the notes are placed again (which makes the
// sprites of the restored words), and the grid lines too when a beat fraction came back or went.
void CBeatDeskDoc::ShowHistoryChange(bool levelChanged, bool fractionTouched) {
  if (!m_pView) return;
  if (levelChanged) {
    m_pView->Refresh(PLACE_SHOW, RENDER_DEFERRED);
    return;
  }
  if (fractionTouched) {
    m_pView->PlaceMainGrid(PLACE_SHOW, RENDER_DEFERRED);
    m_pView->PlaceAuxGrid(PLACE_SHOW, RENDER_DEFERRED);
  }
  m_pView->PlaceNotes(PLACE_SHOW, RENDER_DEFERRED);
}

bool CBeatDeskDoc::Undo() {
  const HistoryStep* step = m_undoSteps.StepBack();
  if (!step) {
    if (m_pView) m_pView->PlaceNotes(PLACE_SHOW, RENDER_DEFERRED);
    return false;
  }
  const bool levelChanged = MakeLevelCurrent(step->level);
  FigureBatch batch(*this);
  const int lastCellNow = static_cast<int>(LastCell());
  int pushed = 0;
  bool fractionTouched = false;
  for (int i = 0; i < step->size; ++i) {
    const UndoRecord* r = m_undoRecords.StepBack();
    if (!r) break;  // older records were dropped from the ring: the step ends here
    UndoRecord inverse;
    if (!ApplyHistoryRecord(*r, &inverse)) continue;
    fractionTouched |= r->channel == CHANNEL_BEAT_FRACTION;
    m_redoRecords.Push(std::move(inverse));
    ++pushed;
  }
  if (lastCellNow == step->lastCellAfter) LowerLastCellTo(step->lastCell);
  m_redoSteps.Push(HistoryStep{pushed, m_nLevel, lastCellNow, static_cast<int>(LastCell())});

  ShowHistoryChange(levelChanged, fractionTouched);
  EditDone();
  return true;
}

bool CBeatDeskDoc::Redo() {
  const HistoryStep* undone = m_undoSteps.StepForward();
  const HistoryStep* step = m_redoSteps.StepBack();
  if (!undone && !step) {
    if (m_pView) m_pView->PlaceNotes(PLACE_SHOW, RENDER_DEFERRED);
    return false;
  }
  // The undo records of the step become undoable again; what they name is rewritten below from
  // the records that undo made of what it overwrote.
  if (undone)
    for (int i = 0; i < undone->size; ++i)
      if (!m_undoRecords.StepForward()) break;

  const bool levelChanged = MakeLevelCurrent(step ? step->level : undone->level);
  FigureBatch batch(*this);
  bool fractionTouched = false;
  if (step) {
    for (int i = 0; i < step->size; ++i) {
      const UndoRecord* q = m_redoRecords.StepBack();
      if (!q) break;
      if (ApplyHistoryRecord(*q, nullptr)) fractionTouched |= q->channel == CHANNEL_BEAT_FRACTION;
    }
    if (step->lastCell >= 0 && static_cast<uint32_t>(step->lastCell) > LastCell()) {
      SetLastCell(static_cast<uint32_t>(std::min(step->lastCell, MAX_CELLS - 1)));
      NotifyNoteFigures();
    }
  }

  ShowHistoryChange(levelChanged, fractionTouched);
  EditDone();
  return true;
}

void CBeatDeskDoc::CommitHeaderEdit() {}

size_t CBeatDeskDoc::UndoStepCount() const { return m_undoSteps.Position(); }

// Each undo leaves its step in the undo ring past the position and its inverse in the redo ring.
size_t CBeatDeskDoc::RedoStepCount() const { return m_redoSteps.Position(); }
