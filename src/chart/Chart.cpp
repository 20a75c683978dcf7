/*
 * Copy-on-write record slots for ChartLevel, and the whole-chart operations built on them. Each
 * slot holds a shared CellChannel or null. Mutable allocates on the first write and clones a
 * record another holder still shares, so copying a chart copies only pointers. With a journal
 * attached, Keep saves a slot's old pointer the first time a step touches it in the journal's
 * epoch, and the writing paths here call Keep before changing a slot. Used widens [m_usedFrom,
 * m_usedTo) so that copying and Clear visit only slots that may hold records.
 */
#include "Chart.h"

#include <algorithm>
#include <cstring>

namespace {
std::array<CellChannel, CHANNELS_PER_CELL> MakeEmptyRecords() {
  std::array<CellChannel, CHANNELS_PER_CELL> records{};
  for (int ch = 0; ch < CHANNELS_PER_CELL; ++ch) records[ch].channel = static_cast<uint16_t>(ch);
  return records;
}

// The channel is left out because the slot index already fixes it.
bool SameRecord(const CellChannel& a, const CellChannel& b) {
  return a.division == b.division && std::memcmp(a.ticks, b.ticks, sizeof a.ticks) == 0;
}
}  // namespace

ChartLevel::ChartLevel() : m_records(RECORDS_PER_LEVEL) {}

ChartLevel::ChartLevel(const ChartLevel& other)
    : m_records(RECORDS_PER_LEVEL), m_usedFrom(other.m_usedFrom), m_usedTo(other.m_usedTo) {
  // Only the used slots hold records: a copy of a small level shares them without visiting the
  // rest.
  for (int i = m_usedFrom; i < m_usedTo; ++i) m_records[static_cast<size_t>(i)] = other.m_records[static_cast<size_t>(i)];
}

ChartLevel& ChartLevel::operator=(const ChartLevel& other) {
  if (this == &other) return *this;
  // Each slot whose pointer differs is kept before the overwrite, so undo can restore it; shared
  // pointers are skipped.
  if (m_journal)
    for (int i = 0; i < RECORDS_PER_LEVEL; ++i)
      if (m_records[static_cast<size_t>(i)] != other.m_records[static_cast<size_t>(i)]) Keep(i);
  m_records = other.m_records;
  m_usedFrom = other.m_usedFrom;
  m_usedTo = other.m_usedTo;
  return *this;
}

ChartLevel& ChartLevel::operator=(ChartLevel&& other) {
  if (this == &other) return *this;
  // With a journal, the move is done as a copy so that every changed slot is journalled.
  if (m_journal) return *this = static_cast<const ChartLevel&>(other);
  m_records = std::move(other.m_records);
  m_usedFrom = other.m_usedFrom;
  m_usedTo = other.m_usedTo;
  // The source is left as a valid empty level: every slot null and an empty used range.
  other.m_records.assign(RECORDS_PER_LEVEL, nullptr);
  other.m_usedFrom = RECORDS_PER_LEVEL;
  other.m_usedTo = 0;
  return *this;
}

void ChartLevel::AttachJournal(SlotJournal* journal, int level) {
  m_journal = journal;
  m_journalLevel = level;
  if (journal && m_stamps.empty()) m_stamps.assign(RECORDS_PER_LEVEL, 0);
}

void ChartLevel::KeepSlow(int index) {
  // The stamp makes later Keep calls for this slot in the same epoch skip, so the save holds the
  // slot as it was before the step.
  m_stamps[static_cast<size_t>(index)] = m_journal->epoch;
  m_journal->saves.push_back(SlotSave{static_cast<uint16_t>(m_journalLevel), static_cast<uint16_t>(index),
                                      m_records[static_cast<size_t>(index)]});
}

void Chart::AttachJournal(SlotJournal* journal) {
  for (int level = 0; level < LEVEL_COUNT; ++level) m_levels[level].AttachJournal(journal, level);
}

const CellChannel& ChartLevel::EmptyRecord(int channel) {
  static const std::array<CellChannel, CHANNELS_PER_CELL> empty = MakeEmptyRecords();
  return empty[static_cast<size_t>(channel)];
}

CellChannel& ChartLevel::Mutable(int index) {
  // Once the journal holds the old pointer, its use count rises above one, so the write below gets
  // a fresh copy and the saved record stays unchanged.
  Keep(index);  // the journal shares the old record, so the write below clones it
  auto& slot = m_records[static_cast<size_t>(index)];
  if (!slot) {
    slot = std::make_shared<CellChannel>();  // value-initialised: division 0, no entries
    slot->channel = static_cast<uint16_t>(ChannelOf(index));
    Used(index);
  } else if (slot.use_count() > 1) {
    slot = std::make_shared<CellChannel>(*slot);  // a copy of the chart still reads the old one
  }
  return *slot;
}

void ChartLevel::ShiftCells(int from, int to, int delta) {
  if (from >= to) return;
  // Moves one slot's record to another; a move between two empty slots changes nothing.
  auto move = [this](int fromIndex, int toIndex) {
    auto& source = m_records[static_cast<size_t>(fromIndex)];
    auto& target = m_records[static_cast<size_t>(toIndex)];
    if (!source && !target) return;
    Keep(fromIndex);
    Keep(toIndex);
    target = std::move(source);
    if (target) Used(toIndex);
  };
  // Upward shifts walk from the top, so each record moves into a slot already emptied. With from
  // 3, to 5 and delta +1, cell 4 goes to 5, then 3 to 4, then cell 3 is dropped; with delta -1,
  // cell 3 goes to 2 and 4 to 3, then cell 4 is dropped.
  if (delta > 0) {
    for (int c = to - 1; c >= from; --c)
      for (int ch = 0; ch < CHANNELS_PER_CELL; ++ch) move(RecordIndex(c, ch), RecordIndex(c + 1, ch));
    DropCell(from);
  } else {
    for (int c = from; c < to; ++c)
      for (int ch = 0; ch < CHANNELS_PER_CELL; ++ch) move(RecordIndex(c, ch), RecordIndex(c - 1, ch));
    DropCell(to - 1);
  }
}

void ChartLevel::DropCell(int cell) {
  for (int ch = 0; ch < CHANNELS_PER_CELL; ++ch) {
    const int index = RecordIndex(cell, ch);
    if (!m_records[static_cast<size_t>(index)]) continue;
    Keep(index);
    m_records[static_cast<size_t>(index)].reset();
  }
}

void ChartLevel::Clear() {
  for (int i = m_usedFrom; i < m_usedTo; ++i) {
    if (!m_records[static_cast<size_t>(i)]) continue;
    Keep(i);
    m_records[static_cast<size_t>(i)].reset();
  }
  m_usedFrom = RECORDS_PER_LEVEL;
  m_usedTo = 0;
}

bool ChartLevel::operator==(const ChartLevel& other) const {
  for (int i = 0; i < RECORDS_PER_LEVEL; ++i) {
    // Equal pointers (both null or one shared record) skip the compare. Record reads null as the
    // empty record, so an unused slot equals an allocated empty one.
    if (m_records[static_cast<size_t>(i)] == other.m_records[static_cast<size_t>(i)]) continue;
    if (!SameRecord(Record(i), other.Record(i))) return false;
  }
  return true;
}

size_t ChartLevel::AllocatedRecords() const {
  return static_cast<size_t>(
      std::count_if(m_records.begin(), m_records.end(), [](const auto& p) { return p != nullptr; }));
}

bool Chart::operator==(const Chart& other) const {
  // The header is compared byte for byte; the pictures are compared by content.
  return std::memcmp(m_header.Data(), other.m_header.Data(), TVN_HEADER_SIZE) == 0 &&
         m_levels == other.m_levels && m_pSongImage == other.m_pSongImage &&
         m_pSmallImage == other.m_pSmallImage;
}

int Chart::RemoveEntriesBeyondFractions(bool keepValues) {
  int removed = 0;
  for (int level = 0; level < LEVEL_COUNT; ++level)
    removed += LevelEdit(*this, level).RemoveEntriesBeyondFractions(keepValues);
  return removed;
}

void CopyChartLevel(Chart& chart, int source, int target) {
  // Out-of-range or equal levels do nothing. The header's per-level figures are copied so the
  // counters match the copied entries.
  if (source < 0 || source >= LEVEL_COUNT || target < 0 || target >= LEVEL_COUNT || source == target) return;
  chart.m_levels[target] = chart.m_levels[source];
  ChartHeader& h = chart.m_header;
  h.SetLevelNumber(target, h.LevelNumber(source));
  h.SetEventCount(target, h.EventCount(source));
  h.SetNoteCount(target, h.NoteCount(source));
  h.SetLastCell(target, h.LastCell(source));
  h.SetRecordCount(target, h.RecordCount(source));
}
