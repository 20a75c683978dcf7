/*
 * Builds a level's timing tables in one pass over all cells, carrying the tempo and running time
 * into each next cell. Each cell gets its played ticks, its start time, an opening segment at tick
 * 0, one segment per usable tempo entry below its played ticks, and a per-tick segment table.
 */
#include "LevelTiming.h"

#include <cmath>

namespace {
// At tempo 120 a tick lasts 60/5760 s, so a whole cell takes 2 s; tempo 0 gives 0, so time stops
// advancing.
double TickSeconds(double tempo) { return tempo == 0.0 ? 0.0 : 60.0 / (TICKS_PER_BEAT * tempo); }
}  // namespace

int PlayedTicksOfFraction(float fraction) {
  if (fraction == 0.0f) return TICKS_PER_CELL;
  // Fraction 0.7 gives a limit of 134.4, so ceil plays ticks 0 to 134; fraction 0.75 plays exactly
  // 144 ticks.
  const float limit = fraction * TICKS_PER_CELL;
  if (!(limit < TICKS_PER_CELL)) return TICKS_PER_CELL;  // a whole cell, or no number
  if (limit <= 0.0f) return 0;
  return static_cast<int>(std::ceil(limit));
}

bool UsableTempo(float tempo) { return std::isfinite(tempo) && tempo > 0.0f && tempo < 1000.0f; }

LevelTiming::LevelTiming(const Chart& chart, int level)
    : m_segmentOfTick(static_cast<size_t>(MAX_CELLS) * TICKS_OF_CELL) {
  const float bpm = chart.m_header.Bpm();
  // Unlike tempo entries, the header's BPM is accepted at any positive finite value; otherwise 0
  // marks that no tempo is known.
  double tempo = std::isfinite(bpm) && bpm > 0.0f ? bpm : 0.0;
  double now = 0.0;
  m_segments.reserve(MAX_CELLS);
  for (int c = 0; c < MAX_CELLS; ++c) {
    const CellChannel& fraction = chart.Record(level, RecordIndex(c, CHANNEL_BEAT_FRACTION));
    const int played = PlayedTicksOfFraction(fraction.division ? WordToFloat(fraction.ticks[0]) : 0.0f);
    m_played[static_cast<size_t>(c)] = played;
    m_start[static_cast<size_t>(c)] = now;
    const size_t first = m_segments.size();
    m_firstSegment[static_cast<size_t>(c)] = static_cast<int>(first);
    m_segments.push_back({0, now, tempo, TickSeconds(tempo)});
    const CellChannel& changes = chart.Record(level, RecordIndex(c, CHANNEL_BPM));
    if (changes.division) {
      for (int t = 0; t < played; t += changes.Step()) {
        const float value = WordToFloat(changes.ticks[t]);
        if (changes.ticks[t] == 0 || !UsableTempo(value)) continue;
        const Segment& last = m_segments.back();
        // An entry at tick 0 retunes the cell's opening segment instead of adding a second segment
        // at the same tick.
        if (t == last.tick) {
          m_segments.back().tempo = value;
          m_segments.back().tickSeconds = TickSeconds(value);
          continue;
        }
        if (last.tempo == 0.0) m_valid = false;
        const double at =
            last.tempo == 0.0 ? last.seconds : last.seconds + (t - last.tick) * TickSeconds(last.tempo);
        m_segments.push_back({t, at, value, TickSeconds(value)});
      }
    }
    // Each tick of the cell names the last segment that starts at or before it.
    uint8_t* ofTick = &m_segmentOfTick[static_cast<size_t>(c) * TICKS_OF_CELL];
    size_t s = first;
    for (int t = 0; t < TICKS_OF_CELL; ++t) {
      while (s + 1 < m_segments.size() && m_segments[s + 1].tick <= t) ++s;
      ofTick[t] = static_cast<uint8_t>(s - first);
    }
    const Segment& last = m_segments.back();
    if (last.tempo == 0.0 && played > last.tick) m_valid = false;
    now = last.tempo == 0.0 ? last.seconds : last.seconds + (played - last.tick) * TickSeconds(last.tempo);
    tempo = last.tempo;
  }
  m_start[MAX_CELLS] = now;
}

double LevelTiming::TempoAt(int cell, int tick) const { return SegmentAt(cell, tick).tempo; }
