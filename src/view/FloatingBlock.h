#pragma once
// The view's own clipboard: a rectangle of chart records copied out of the chart, drawn over it
// until it is dropped, and where it was last dragged to.
//
// Records are kept in the chart's record layout, row by row: the record of (cell i, channel j)
// is number (i - firstCell) * Width() + (j - firstChannel). Its channel field holds
// j - firstChannel, its division the source record's division and its ticks the copied words at
// their own tick numbers. Beside each record the block keeps the sprites it made for its words.
//
// The block's start is the absolute tick firstCell * 192 + tickShift, its end
// endCell * 192 + endTick; moving the block moves both, so tickShift stays within -191..191.

#include <cstdint>
#include <memory>

#include "ChartTypes.h"

class Sprite;

struct FloatingBlock {
  int32_t firstCell = 0;
  int32_t firstChannel = 0;
  int32_t tickShift = 0;
  int32_t endCell = 0;
  int32_t endChannel = 0;
  int32_t endTick = 0;
  std::unique_ptr<CellChannel[]> blockRecords;  // null when there is no block
  struct TickSprites {
    Sprite* at[TICKS_PER_CELL] = {};
  };
  std::unique_ptr<TickSprites[]> blockSprites;  // one per record, owned by the scene
  int32_t dragChannel = 0;
  int32_t dragTick = 0;

  bool Exists() const { return blockRecords != nullptr; }
  int Width() const { return endChannel - firstChannel + 1; }
  int Height() const { return endCell - firstCell + 1; }
  int32_t StartTick() const { return firstCell * TICKS_PER_CELL + tickShift; }
  int32_t EndTick() const { return endCell * TICKS_PER_CELL + endTick; }
  // The buffered record of (cell, channel); the pair must lie inside the block.
  CellChannel& Record(int cell, int channel) { return blockRecords[RecordNumber(cell, channel)]; }
  Sprite*& SpriteAt(int cell, int channel, int tick) {
    return blockSprites[RecordNumber(cell, channel)].at[tick];
  }
  size_t RecordNumber(int cell, int channel) const {
    return static_cast<size_t>(cell - firstCell) * Width() + (channel - firstChannel);
  }
  // Makes a zero-filled buffer for the current rectangle (which must not be empty).
  void Allocate();
  // Frees the buffer (the caller removes the sprites first).
  void Free() {
    blockRecords.reset();
    blockSprites.reset();
  }
  // Whether the block covers (channel, absolute tick), ends included.
  bool Covers(int channel, int32_t absTick) const {
    return Exists() && channel >= firstChannel && channel <= endChannel && absTick >= StartTick() &&
           absTick <= EndTick();
  }
};
