#include "EditRecorder.h"

#include <cstring>

EditRecorder::EditRecorder(CBeatDeskDoc& doc)
    : m_doc(doc), m_batch(doc), m_nLastCellBefore(static_cast<int>(doc.LastCell())) {}

EditRecorder::~EditRecorder() { Close(); }

void EditRecorder::Begin(int index) {
  if (index == m_nIndex) return;
  Flush();
  m_nIndex = index;
  m_nPriorDivision = m_doc.GetCellChannel(index)->division;
}

void EditRecorder::Touch(int index, int tick) {
  Begin(index);
  if (m_bTouched[tick]) return;
  m_bTouched[tick] = true;
  m_anOld[tick] = m_doc.GetCellChannel(index)->ticks[tick];
  ++m_nTouched;
}

void EditRecorder::Flush() {
  if (m_nIndex < 0) return;
  const CellChannel* rec = m_doc.GetCellChannel(m_nIndex);
  const int cell = CellOf(m_nIndex);
  const uint16_t channel = static_cast<uint16_t>(ChannelOf(m_nIndex));
  uint16_t count = m_nPriorDivision == 0 ? 0 : rec->division;
  if (count != 0) {
    // Every position that changed must be on the recorded grid; the grid after the edit holds
    // them in every case the editor produces, the finest grid in all others.
    UndoRecord probe;
    probe.count = count;
    for (int t = 0; t < TICKS_PER_CELL && count != TICKS_PER_CELL; ++t)
      if (m_bTouched[t] && probe.PositionOf(t) < 0 && (m_anOld[t] != 0 || rec->ticks[t] != 0))
        count = TICKS_PER_CELL;
  }
  UndoRecord r(cell, channel, count);
  r.priorDivision = m_nPriorDivision;
  if (count != 0 && m_nTouched != 0) {
    for (int t = 0; t < TICKS_PER_CELL; ++t) {
      if (!m_bTouched[t]) continue;
      const int j = r.PositionOf(t);
      if (j >= 0) r.values[j] = m_anOld[t] ? static_cast<int32_t>(m_anOld[t]) : EMPTY_MARK;
    }
  }
  m_doc.PushUndoRecord(std::move(r));
  ++m_nPushed;
  m_nIndex = -1;
  if (m_nTouched) {
    std::memset(m_bTouched, 0, sizeof m_bTouched);
    m_nTouched = 0;
  }
}

int EditRecorder::Close() {
  if (m_bClosed) return m_nPushed;
  Flush();
  m_bClosed = true;
  if (m_nPushed != 0) m_doc.PushUndoStep(m_nPushed, m_nLastCellBefore);
  return m_nPushed;
}

// The partner of a long-note mark that is about to go. In the pending record it is remembered
// there; in any other record it gets a record of its own, pushed at once (before the pending
// record, so undo puts the pending record back first and the partner after it).
void EditRecorder::RecordPartner(int index, int tick) {
  int pi = 0, pt = 0;
  if (!m_doc.FindLongNotePartner(index, tick, pi, pt)) return;
  if (pi == m_nIndex) {
    Touch(pi, pt);
  } else {
    const CellChannel* rec = m_doc.GetCellChannel(pi);
    UndoRecord r(CellOf(pi), static_cast<uint16_t>(ChannelOf(pi)), rec->division);
    if (r.PositionOf(pt) < 0) {
      r = UndoRecord(CellOf(pi), static_cast<uint16_t>(ChannelOf(pi)), TICKS_PER_CELL);
      r.priorDivision = rec->division;
    }
    r.values[r.PositionOf(pt)] = static_cast<int32_t>(rec->ticks[pt]);
    m_doc.PushUndoRecord(std::move(r));
    ++m_nPushed;
  }
  m_doc.ClearEntry(pi, pt);
}

NoteWord EditRecorder::Remove(int index, int tick) {
  Touch(index, tick);
  const uint32_t word = m_doc.GetCellChannel(index)->ticks[tick];
  if (word == 0) return 0;
  if (ChannelOf(index) < FIRST_LANE_CHANNEL) {
    m_doc.ClearEntry(index, tick);
    return 0;
  }
  if (NoteKind(word) == NOTE_KIND_LONG_START || NoteKind(word) == NOTE_KIND_LONG_END)
    RecordPartner(index, tick);
  m_doc.ClearEntry(index, tick);
  return word;
}

uint32_t EditRecorder::Clear(int index, int tick) {
  Touch(index, tick);
  return m_doc.ClearEntry(index, tick);
}

bool EditRecorder::Put(int index, int tick, NoteWord word) {
  if (word == 0) return Remove(index, tick) != 0;
  Touch(index, tick);
  const uint32_t old = m_doc.GetCellChannel(index)->ticks[tick];
  if (old == word) return false;
  if (old != 0 && ChannelOf(index) >= FIRST_LANE_CHANNEL) Remove(index, tick);
  return m_doc.PutNote(index, tick, word);
}

bool EditRecorder::PutValue(int index, int tick, float value) {
  Touch(index, tick);
  return m_doc.PutValue(index, tick, value);
}

void EditRecorder::MergeDivision(int index, int division) {
  Begin(index);
  m_doc.SetDivision(index, m_doc.MergeDivision(index, division));
}
