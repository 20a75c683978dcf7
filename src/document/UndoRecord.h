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
  // values[j] is tick j * (192 / count): 0 untouched, EMPTY_MARK was empty, else the old entry.
  std::unique_ptr<int32_t[]> values;

  UndoRecord() = default;
  UndoRecord(int32_t cell_, uint16_t channel_, uint16_t count_)
      : cell(cell_), channel(channel_), count(count_),
        values(count_ ? new int32_t[count_]() : nullptr) {}
};

// One closed edit: how many records it pushed, and the level it was made on (undo and redo make
// that level current first, so the user sees what changes).
struct HistoryStep {
  int size = 0;
  int level = 0;
};
