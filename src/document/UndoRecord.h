#pragma once
// The previous state of one (cell, channel) record, as the history keeps it.

#include <cstdint>
#include <memory>

constexpr int32_t EMPTY_MARK = -1;
constexpr size_t UNDO_RECORD_CAPACITY = 170000;
constexpr size_t UNDO_STEP_CAPACITY = 50;

enum HistoryTarget { HISTORY_NONE, HISTORY_UNDO, HISTORY_REDO };

struct UndoRecord {
  int32_t cell = 0;
  uint16_t channel = 0;
  // Number of grid positions recorded; 0 means the record was empty and undo clears it whole.
  uint16_t count = 0;
  // The record's division before the edit. Undo gives it back once the entries allow it (an edit
  // that refined the grid is recorded on the finer grid, so `count` may be larger).
  uint16_t priorDivision = 0;
  // values[j] is tick j * (192 / count): 0 untouched, EMPTY_MARK was empty, else the old entry.
  std::unique_ptr<int32_t[]> values;

  UndoRecord() = default;
  UndoRecord(int32_t cell_, uint16_t channel_, uint16_t count_)
      : cell(cell_),
        channel(channel_),
        count(count_),
        priorDivision(count_),
        values(count_ ? new int32_t[count_]() : nullptr) {}

  // The tick that position j stands for.
  int TickOf(int j) const { return j * (192 / count); }
  // The position of `tick` on this record's grid, or -1 when the grid does not hold the tick.
  int PositionOf(int tick) const {
    if (count == 0) return -1;
    const int step = 192 / count;
    if (step == 0 || tick % step != 0 || tick / step >= count) return -1;
    return tick / step;
  }
};

// One closed edit: how many records it pushed, the level it was made on (undo and redo make that
// level current first, so the user sees what changes), and the level's last cell before and after
// it (-1: not known). Undo gives the last cell back only while nothing else changed it since.
struct HistoryStep {
  int size = 0;
  int level = 0;
  int lastCell = -1;
  int lastCellAfter = -1;
};
