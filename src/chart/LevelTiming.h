#pragma once
// When each tick of a level sounds, in seconds from the start of cell 0.
//
// A tick lasts 60 / (48 x tempo) seconds. The tempo is the header's BPM until the first tempo
// entry; each tempo entry is in force from its own tick. A shortened cell (beat fraction F in
// channel 0) lasts the ticks below F x 192 and what lies beyond them is not played: its entries
// sound never and its tempo entries change nothing. Tempo entries that are no usable tempo
// (0 or below, 1000 or above, not a number) are passed over.
//
// The sums are kept per tempo segment (start time + ticks x tick length), so a time does not
// carry the rounding of thousands of single-tick additions.

#include <array>
#include <vector>

#include "Chart.h"

// The played ticks of a cell of beat fraction F (0: a whole cell), by the rule that removes
// entries beyond shortened cells: the ticks t with t < F x 192.
int PlayedTicksOfFraction(float fraction);

// Whether a tempo entry is a tempo the chart can play at.
bool UsableTempo(float tempo);

class LevelTiming {
 public:
  LevelTiming(const Chart& chart, int level);

  // False when some played tick had no usable tempo (the header's BPM is not usable and no tempo
  // entry came before that tick); the times are then meaningless.
  bool Valid() const { return m_valid; }
  // Ticks of the cell that are played: 192, or fewer in a shortened cell.
  int PlayedTicks(int cell) const { return m_played[static_cast<size_t>(cell)]; }
  bool Played(int cell, int tick) const { return tick < PlayedTicks(cell); }
  // Seconds to tick `tick` of `cell` (0..PlayedTicks(cell); PlayedTicks is the cell's end).
  double Seconds(int cell, int tick) const {
    const Segment& s = SegmentAt(cell, tick);
    return s.seconds + (tick - s.tick) * s.tickSeconds;
  }
  // Seconds to the start of `cell` (0..MAX_CELLS; MAX_CELLS is the end of the last cell).
  double CellStart(int cell) const { return m_start[static_cast<size_t>(cell)]; }
  // The tempo in force at a played tick.
  double TempoAt(int cell, int tick) const;

 private:
  struct Segment {
    int tick;        // first tick of the segment in its cell
    double seconds;  // time of that tick
    double tempo;    // 0 when none is known
    double tickSeconds;  // the length of a tick at that tempo (0 when none is known)
  };
  // Ticks 0..192 of a cell (192: its end) in the table of segments.
  static constexpr int TICKS_OF_CELL = TICKS_PER_CELL + 1;
  const Segment& SegmentAt(int cell, int tick) const {
    const size_t first = static_cast<size_t>(m_firstSegment[static_cast<size_t>(cell)]);
    const int t = tick < 0 ? 0 : tick < TICKS_OF_CELL ? tick : TICKS_OF_CELL - 1;
    return m_segments[first + m_segmentOfTick[static_cast<size_t>(cell) * TICKS_OF_CELL + static_cast<size_t>(t)]];
  }

  std::array<int, MAX_CELLS> m_played{};
  std::array<double, MAX_CELLS + 1> m_start{};
  // The segments of every cell in turn, by tick; each cell's first at its tick 0.
  std::vector<Segment> m_segments;
  std::array<int, MAX_CELLS> m_firstSegment{};
  // Per cell and tick 0..192: the segment in force, counted from the cell's first (a cell has at
  // most 192 segments), so that a time is found without a search.
  std::vector<uint8_t> m_segmentOfTick;
  bool m_valid = true;
};
