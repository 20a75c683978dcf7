// Whole cells and levels: clearing, inserting and deleting cells, copying a level over another.
// None of these makes history.

#include <algorithm>
#include <cstring>

#include "CBeatDeskDoc.h"

bool CBeatDeskDoc::CellHoldsEntries(int cell) const {
  for (int ch = 0; ch < CHANNELS_PER_CELL; ++ch) {
    const CellChannel* rec = GetCellChannel(RecordIndex(cell, ch));
    if (rec->division == 0) continue;
    for (int t = 0; t < TICKS_PER_CELL; ++t)
      if (rec->ticks[t]) return true;
  }
  return false;
}

void CBeatDeskDoc::ClearCell(int cell) {
  if (cell < 0 || cell >= MAX_CELLS) return;
  FigureBatch batch(*this);
  for (int ch = 0; ch < CHANNELS_PER_CELL; ++ch) {
    const int index = RecordIndex(cell, ch);
    CellChannel* rec = GetCellChannel(index);
    if (rec->division == 0) continue;
    const int step = rec->Step();
    for (int t = 0; t < TICKS_PER_CELL; t += step) RemoveNote(index, t, HISTORY_NONE);
    if (RecordCount()) SetRecordCount(RecordCount() - 1);
    rec->division = 0;
  }
}

// Cells cell..last move one cell later, each record with its words and display handles. When the
// level already uses cell 299 the move is only possible while cell 299 holds nothing: then its
// (empty) records are dropped and the last cell stays 299; otherwise the insert is refused, since
// no record may be written beyond cell 299 and no entry may be lost silently.
bool CBeatDeskDoc::InsertCell(int cell) {
  if (cell < 0 || cell >= MAX_CELLS - 1) return false;
  const int last = static_cast<int>(std::min<uint32_t>(LastCell(), MAX_CELLS - 1));
  if (last == MAX_CELLS - 1 && CellHoldsEntries(last)) return false;
  FigureBatch batch(*this);
  const int top = std::min(last + 1, MAX_CELLS - 1);  // the cell that receives the last moved one
  ClearCell(top);                                     // empty in a sound chart; keeps recordCount true
  if (cell < top) {
    CellChannel* from = GetCellChannel(RecordIndex(cell, 0));
    std::memmove(static_cast<void*>(from + CHANNELS_PER_CELL), from,
                 sizeof(CellChannel) * CHANNELS_PER_CELL * static_cast<size_t>(top - cell));
    // The handles of these records now live one cell up: zero, do not release.
    std::memset(static_cast<void*>(from), 0, sizeof(CellChannel) * CHANNELS_PER_CELL);
  } else {
    ClearCell(cell);  // beyond the last cell: nothing moves
  }
  SetLastCell(static_cast<uint32_t>(top));
  NotifyNoteFigures();
  if (m_pView) m_pView->PlaceNotes(1, 1);
  return true;
}

// The cell's notes go (with their long-note partners elsewhere and their sprites), cells
// cell+1..299 move one cell earlier and cell 299 is left empty (its records moved down, so it
// shares no handle with cell 298). The last cell drops by one when the deleted cell was in use;
// deleting a cell beyond the last cell, or cell 0 of a one-cell level, leaves it as it is.
bool CBeatDeskDoc::DeleteCell(int cell) {
  if (cell < 0 || cell >= MAX_CELLS - 1) return false;
  FigureBatch batch(*this);
  ClearCell(cell);
  CellChannel* to = GetCellChannel(RecordIndex(cell, 0));
  std::memmove(static_cast<void*>(to), to + CHANNELS_PER_CELL,
               sizeof(CellChannel) * CHANNELS_PER_CELL * static_cast<size_t>(MAX_CELLS - 1 - cell));
  std::memset(static_cast<void*>(GetCellChannel(RecordIndex(MAX_CELLS - 1, 0))), 0,
              sizeof(CellChannel) * CHANNELS_PER_CELL);
  const uint32_t last = LastCell();
  if (static_cast<uint32_t>(cell) <= last && last > 0) SetLastCell(last - 1);
  NotifyNoteFigures();
  if (m_pView) m_pView->PlaceNotes(1, 1);
  return true;
}

void CBeatDeskDoc::CopyLevel(int source, int target) {
  if (source < 0 || source >= LEVEL_COUNT || target < 0 || target >= LEVEL_COUNT || source == target) return;
  // No handle may be copied, and the target's own sprites (if it has any) must not be lost.
  for (int level : {source, target}) InLevel(level, [this] { ReleaseDisplayHandles(); });
  std::memcpy(static_cast<void*>(GetLevelRecord(target, 0)), GetLevelRecord(source, 0),
              sizeof(CellChannel) * RECORDS_PER_LEVEL);
  m_header.SetLevelNumber(target, m_header.LevelNumber(source));
  m_header.SetEventCount(target, m_header.EventCount(source));
  m_header.SetNoteCount(target, m_header.NoteCount(source));
  m_header.SetLastCell(target, m_header.LastCell(source));
  m_header.SetRecordCount(target, m_header.RecordCount(source));
  if (target == m_nLevel) NotifyNoteFigures();
  if (m_pView) m_pView->PlaceNotes(1, 1);  // the current level's released sprites are made again
}
