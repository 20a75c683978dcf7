#pragma once
// The seven lanes of one cell packed per tick, gathered once per cell for both walks of the
// analysis. In the masks bit i is lane i, so lane order is bit order.

#include <cstdint>

#include "Chart.h"

inline constexpr int LANE_COUNT = LAST_LANE_CHANNEL - FIRST_LANE_CHANNEL + 1;

class CellLanes {
 public:
  void Gather(const Chart& chart, int level, int cell);

  // Every tick of the lanes that have a record (division not 0), whatever the divisions: the
  // lanes with an entry, those whose entry is a long-note start or end (any kind but plain),
  // and how many long notes start and end there.
  uint32_t Notes(int t) const { return m_all[t] & LANE_BITS; }
  uint32_t LongNotes(int t) const { return (m_all[t] >> LONG_SHIFT) & LANE_BITS; }
  int Starts(int t) const { return static_cast<int>((m_all[t] >> STARTS_SHIFT) & COUNT_BITS); }
  int Ends(int t) const { return static_cast<int>((m_all[t] >> ENDS_SHIFT) & COUNT_BITS); }
  // The same masks on each record's grid ticks only (multiples of 192 / division).
  uint32_t GridNotes(int t) const { return m_grid[t] & LANE_BITS; }
  uint32_t GridLongNotes(int t) const { return (m_grid[t] >> LONG_SHIFT) & LANE_BITS; }
  // How many plain notes and how many long-note starts or ends the grid ticks hold.
  int GridPlainCount() const { return m_gridPlain; }
  int GridLongCount() const { return m_gridLong; }
  // The BPM channel's record, for the tempo changes.
  const CellChannel& Tempos() const { return *m_tempos; }

 private:
  // Bits 0..6 the lanes with a note, 8..14 those with a long-note start or end, 16..19 the
  // number of starts, 24..27 the number of ends. Lanes own distinct bits and the counts stay
  // below 8, so the lanes' parts are simply added up.
  static constexpr uint32_t LANE_BITS = 0x7F, COUNT_BITS = 0xF;
  static constexpr int LONG_SHIFT = 8, STARTS_SHIFT = 16, ENDS_SHIFT = 24;
  static uint32_t Packed(uint32_t word, int lane) {
    const uint32_t kind = NoteKind(word);
    return static_cast<uint32_t>(word != 0) << lane |
           static_cast<uint32_t>(kind != NOTE_KIND_PLAIN) << (LONG_SHIFT + lane) |
           static_cast<uint32_t>(kind == NOTE_KIND_LONG_START) << STARTS_SHIFT |
           static_cast<uint32_t>(kind == NOTE_KIND_LONG_END) << ENDS_SHIFT;
  }

  // A lane's packed entry as grid counts: 1 in the low half for a plain note, 1 in the high
  // half for a long-note start or end.
  static uint32_t GridCounts(uint32_t packed, int lane) {
    const uint32_t note = (packed >> lane) & 1u, longNote = (packed >> (LONG_SHIFT + lane)) & 1u;
    return (note & ~longNote) | longNote << 16;
  }

  uint32_t m_all[TICKS_PER_CELL];
  uint32_t m_grid[TICKS_PER_CELL];
  int m_gridPlain = 0;
  int m_gridLong = 0;
  const CellChannel* m_tempos = nullptr;
};

// The number of lanes in a mask, counted within the byte (the plain x86-64 target has no
// instruction for it and would call a library routine).
inline int LaneCount(uint32_t lanes) {
  uint32_t x = lanes & 0x7F;
  x -= (x >> 1) & 0x55;
  x = (x & 0x33) + ((x >> 2) & 0x33);
  return static_cast<int>((x + (x >> 4)) & 0x0F);
}

// A record's grid step; a division the model cannot hold never stalls a walk.
inline int GridStep(const CellChannel& rec) {
  const int step = rec.Step();
  return step > 0 ? step : 1;
}
