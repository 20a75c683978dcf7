#include "LevelTiming.h"

#include <cmath>

namespace {
double TickSeconds(double tempo) { return 60.0 / (TICKS_PER_BEAT * tempo); }
}  // namespace

int PlayedTicksOfFraction(float fraction) {
  if (fraction == 0.0f) return TICKS_PER_CELL;
  const float limit = fraction * TICKS_PER_CELL;
  if (!(limit < TICKS_PER_CELL)) return TICKS_PER_CELL;  // a whole cell, or no number
  if (limit <= 0.0f) return 0;
  return static_cast<int>(std::ceil(limit));
}

bool UsableTempo(float tempo) { return std::isfinite(tempo) && tempo > 0.0f && tempo < 1000.0f; }

LevelTiming::LevelTiming(const Chart& chart, int level) : m_segments(MAX_CELLS) {
  const float bpm = chart.m_header.Bpm();
  double tempo = std::isfinite(bpm) && bpm > 0.0f ? bpm : 0.0;
  double now = 0.0;
  for (int c = 0; c < MAX_CELLS; ++c) {
    const CellChannel& fraction = chart.Record(level, RecordIndex(c, CHANNEL_BEAT_FRACTION));
    const int played = PlayedTicksOfFraction(fraction.division ? WordToFloat(fraction.ticks[0]) : 0.0f);
    m_played[static_cast<size_t>(c)] = played;
    m_start[static_cast<size_t>(c)] = now;
    std::vector<Segment>& segments = m_segments[static_cast<size_t>(c)];
    segments.push_back({0, now, tempo});
    const CellChannel& changes = chart.Record(level, RecordIndex(c, CHANNEL_BPM));
    if (changes.division) {
      for (int t = 0; t < played; t += changes.Step()) {
        const float value = WordToFloat(changes.ticks[t]);
        if (changes.ticks[t] == 0 || !UsableTempo(value)) continue;
        const Segment& last = segments.back();
        if (t == last.tick) {
          segments.back().tempo = value;
          continue;
        }
        if (last.tempo == 0.0) m_valid = false;
        const double at =
            last.tempo == 0.0 ? last.seconds : last.seconds + (t - last.tick) * TickSeconds(last.tempo);
        segments.push_back({t, at, value});
      }
    }
    const Segment& last = segments.back();
    if (last.tempo == 0.0 && played > last.tick) m_valid = false;
    now = last.tempo == 0.0 ? last.seconds : last.seconds + (played - last.tick) * TickSeconds(last.tempo);
    tempo = last.tempo;
  }
  m_start[MAX_CELLS] = now;
}

const LevelTiming::Segment& LevelTiming::SegmentAt(int cell, int tick) const {
  const std::vector<Segment>& segments = m_segments[static_cast<size_t>(cell)];
  size_t i = segments.size() - 1;
  while (i > 0 && segments[i].tick > tick) --i;
  return segments[i];
}

double LevelTiming::Seconds(int cell, int tick) const {
  const Segment& s = SegmentAt(cell, tick);
  if (s.tempo == 0.0) return s.seconds;
  return s.seconds + (tick - s.tick) * TickSeconds(s.tempo);
}

double LevelTiming::TempoAt(int cell, int tick) const { return SegmentAt(cell, tick).tempo; }
