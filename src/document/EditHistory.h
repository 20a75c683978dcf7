#pragma once
// The undo and redo histories: whole steps, each holding what it replaced (records shared with
// the chart's other states, the header, the pictures when they changed). Undoing a step swaps
// what it holds with what the chart holds, so the same step then holds what redo puts back.
//
// A full history drops whole oldest steps, never part of one: by count (the step limit) and by
// the memory of the records and pictures the steps hold (counted as if no two steps shared a
// record, so the figure is an upper bound). The newest undo step is always kept.

#include <cstddef>
#include <cstdint>
#include <deque>
#include <vector>

#include "ChartHeader.h"
#include "ChartObserver.h"
#include "SlotJournal.h"

struct HistoryStep {
  int level = 0;  // the level current when the step was made; undo and redo make it current
  std::vector<SlotSave> saves;
  ChartHeader header;  // the header on the other side of the step
  bool pictures = false;
  std::vector<uint8_t> songImage, smallImage;
  ChartChange change;  // what the step touches, for the observers
  size_t bytes = 0;    // memory counted for the limit, taken when the step was pushed

  // Memory the step holds: its list, a record per slot (either side may hold one), pictures.
  size_t Bytes() const;
};

// The steps live in one ring, oldest first: the undo steps, then the steps undone (redo
// steps, the next one first). Undo and redo only move the boundary between the two; a new step
// drops the redo steps and, once the ring is at its limit, takes the oldest step's place. The
// record lists of dropped steps are handed back for reuse, so a full history edits without
// allocating anything but the records it keeps.
class EditHistory {
 public:
  static constexpr size_t DEFAULT_STEP_LIMIT = 1000;
  static constexpr size_t DEFAULT_BYTE_LIMIT = size_t{512} << 20;

  size_t UndoCount() const { return m_undo; }
  size_t RedoCount() const { return m_redo; }
  // Memory the steps hold (records and pictures), as counted for the limit.
  size_t Bytes() const { return m_bytes; }
  size_t StepLimit() const { return m_stepLimit; }
  void SetLimits(size_t steps, size_t bytes);

  // A new step: the redo steps go, then the oldest steps while over a limit. The emptied record
  // list of a dropped step comes back through `reuse` (when it has none of its own).
  void Push(HistoryStep&& step, std::vector<SlotSave>& reuse);
  // The step undo would take back (null: none); UndoTaken moves it to the redo side.
  HistoryStep* NextUndo() { return m_undo ? &At(m_undo - 1) : nullptr; }
  void UndoTaken() { --m_undo, ++m_redo; }
  HistoryStep* NextRedo() { return m_redo ? &At(m_undo) : nullptr; }
  void RedoTaken() { ++m_undo, --m_redo; }
  void Clear();

 private:
  HistoryStep& At(size_t i) { return m_ring[(m_first + i) % m_ring.size()]; }
  void Drop(HistoryStep& step, std::vector<SlotSave>& reuse);
  void Grow();

  std::vector<HistoryStep> m_ring;
  size_t m_first = 0, m_undo = 0, m_redo = 0;
  size_t m_bytes = 0;
  size_t m_stepLimit = DEFAULT_STEP_LIMIT;
  size_t m_byteLimit = DEFAULT_BYTE_LIMIT;
};
