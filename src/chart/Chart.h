#pragma once
// The chart as a value: the 300-byte header, the three levels and the two pictures. No display
// handles, no editor settings, no history: a chart can be copied (cheaply: records are shared
// until one side writes to them), compared, handed to a writer or a checker, and replaced whole.
//
// A level is a table of RECORDS_PER_LEVEL record slots. A slot without a record reads as an
// empty record (division 0, no entries), so memory follows what the chart uses: a record is
// allocated the first time something is written to it, and a record shared with a copy is cloned
// the first time either side writes to it. Either way one write costs at most one allocation.
//
// The edits that keep the header's counters in step with the entries (putting and removing
// notes, divisions, long-note pairing, cells, recount) work on one level through LevelEdit.

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "ChartHeader.h"
#include "ChartTypes.h"
#include "SlotJournal.h"

class ChartLevel {
 public:
  ChartLevel();
  // Copies share the records; a copy has no journal. Assigning to a level with a journal keeps
  // its journal and records every slot the assignment changes.
  ChartLevel(const ChartLevel& other);
  ChartLevel& operator=(const ChartLevel& other);
  ChartLevel(ChartLevel&&) noexcept = default;
  ChartLevel& operator=(ChartLevel&& other);

  // The record at `index` (0..RECORDS_PER_LEVEL-1); an unused slot reads as an empty record.
  const CellChannel& Record(int index) const {
    const auto& slot = m_records[static_cast<size_t>(index)];
    return slot ? *slot : EmptyRecord(ChannelOf(index));
  }
  // The record at `index` for writing: made on first use, cloned when a copy shares it.
  CellChannel& Mutable(int index);
  // Whether the slot holds a record of its own (used or once used).
  bool Allocated(int index) const { return m_records[static_cast<size_t>(index)] != nullptr; }

  // Moves the records of cells [from, to) by `delta` cells (+1 or -1); the cell left behind is
  // empty. Records keep their words; nothing is copied.
  void ShiftCells(int from, int to, int delta);
  // Drops the records of one cell (they read as empty afterwards).
  void DropCell(int cell);
  // Drops every record.
  void Clear();

  // Same divisions and entries everywhere (an unused slot equals an empty record).
  bool operator==(const ChartLevel& other) const;

  // Number of slots holding a record of their own (for memory accounting and tests).
  size_t AllocatedRecords() const;

  static const CellChannel& EmptyRecord(int channel);

  // Attaches a journal (null detaches it): from now on the first change of each slot within
  // the journal's epoch keeps what the slot held. `level` names this level in the saves.
  void AttachJournal(SlotJournal* journal, int level);
  // Exchanges the slot's record with `record` (undo and redo of a journalled step).
  void SwapSlot(int index, std::shared_ptr<CellChannel>& record) {
    m_records[static_cast<size_t>(index)].swap(record);
    if (m_records[static_cast<size_t>(index)]) Used(index);
  }
  // The record object of a slot (null: none of its own), for comparing steps cheaply.
  const CellChannel* SlotAddress(int index) const { return m_records[static_cast<size_t>(index)].get(); }

 private:
  // Keeps the slot's record in the journal the first time the current step changes it.
  void Keep(int index) {
    if (m_journal && m_stamps[static_cast<size_t>(index)] != m_journal->epoch) KeepSlow(index);
  }
  void KeepSlow(int index);
  void Used(int index) {
    if (index < m_usedFrom) m_usedFrom = index;
    if (index >= m_usedTo) m_usedTo = index + 1;
  }

  std::vector<std::shared_ptr<CellChannel>> m_records;
  // Every slot holding a record lies in [m_usedFrom, m_usedTo), so that emptying a level that
  // used a few slots does not visit all of them.
  int m_usedFrom = RECORDS_PER_LEVEL;
  int m_usedTo = 0;
  SlotJournal* m_journal = nullptr;
  int m_journalLevel = 0;
  std::vector<uint32_t> m_stamps;  // per slot: the epoch in which it was last kept
};

class Chart {
 public:
  ChartHeader m_header;
  std::array<ChartLevel, LEVEL_COUNT> m_levels;
  std::vector<uint8_t> m_pSongImage;   // empty = no song image
  std::vector<uint8_t> m_pSmallImage;  // empty = no small image

  const CellChannel& Record(int level, int index) const { return m_levels[level].Record(index); }
  CellChannel& MutableRecord(int level, int index) { return m_levels[level].Mutable(index); }
  // Attaches a journal to every level (null detaches it).
  void AttachJournal(SlotJournal* journal);

  bool operator==(const Chart& other) const;

  // Removes, in every level, the entries at or beyond their cell's beat fraction (with their
  // long-note partners). `keepValues` keeps the beat-fraction and tempo entries (only channels
  // 2..33 lose entries). Returns the number of entries removed.
  int RemoveEntriesBeyondFractions(bool keepValues = false);
  // Whether RemoveEntriesBeyondFractions would remove anything.
  bool HasEntriesBeyondFractions(bool keepValues = false) const;
  // Entries beyond fractions removed by the writer's rule (channels 2..33; tempo and beat
  // fraction stay), then every level's counters, last cell,
  // record count and play time recomputed from the entries.
  void Recount();
};

// The edits of one level. Counters (events, notes, records, last cell) follow every change; the
// caller tells the windows (compare the figures before and after).
class LevelEdit {
 public:
  LevelEdit(Chart& chart, int level) : m_chart(chart), m_level(level) {}

  const CellChannel& Rec(int index) const { return m_chart.Record(m_level, index); }
  CellChannel& Mut(int index) { return m_chart.MutableRecord(m_level, index); }
  ChartHeader& Header() { return m_chart.m_header; }
  int Level() const { return m_level; }

  // Stores `word` at the tick (a removal when 0); `gridDivision` is the division a record takes
  // when the tick needs a finer grid. False when the tick already held the word.
  bool PutNote(int index, int tick, NoteWord word, int gridDivision);
  bool PutValue(int index, int tick, float value, int gridDivision);
  // The division the record gets when `division` (a grid's) merges into it; an empty record
  // counts as a new record. Does not store the division.
  int MergeDivision(int index, int division);
  static int CombineDivisions(int a, int b);
  // Removes the entry with its long-note partner; returns the removed note word (0 for values).
  NoteWord RemoveNote(int index, int tick);
  // Clears every plain note on the record's grid from `from` to `to` (ticks, inclusive) in one
  // pass, the counters kept locally; long-note marks stay (a cut takes them whole, with
  // RemoveNote). Returns how many entries went.
  int RemovePlainNotesInRange(int index, int from, int to);
  // Clears exactly one entry: the counters drop at once, a long-note partner stays. Returns the
  // old entry.
  uint32_t ClearEntry(int index, int tick);
  // Stores a word at a tick whose record already has a division holding it.
  void StoreEntry(int index, int tick, uint32_t word);
  bool FindLongNotePartner(int index, int tick, int& partnerIndex, int& partnerTick) const;
  void ClearRecord(int index);
  // Sets the record's division to 0 after clearing every entry exactly; recordCount follows.
  void EmptyRecord(int index);
  // Lowers the record's division to `division` when every entry lies on that grid.
  void RestoreDivision(int index, int division);
  bool CellHoldsEntries(int cell) const;
  void ClearCell(int cell);
  bool InsertCell(int cell);
  bool DeleteCell(int cell);
  // Entries at or beyond their cell's beat fraction, removed with their partners; returns how
  // many entries went.
  int RemoveEntriesBeyondFractions(bool keepValues);

  uint32_t LastCell() const { return m_chart.m_header.LastCell(m_level); }

 private:
  // Gives the record a division that holds `tick`: an entry alone at tick 0 (`singleAtStart`:
  // no long-note mark) keeps or makes division 1, anything else merges the grid's division in.
  void MakeDivisionHold(int index, int tick, bool singleAtStart, int gridDivision);

  Chart& m_chart;
  int m_level;
};

// Copies level `source` over level `target` (records shared until written) with its counters.
void CopyChartLevel(Chart& chart, int source, int target);
