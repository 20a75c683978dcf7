/*
 * Places the source on this game's tick grid and times it. BmsLayout lays each measure onto cells
 * of TICKS_PER_CELL ticks in one of three ways: as whole and shortened cells, as one cell with a
 * scaled tempo, or flowed across whole cells. It maps source positions to flat ticks and ticks to
 * cells. BmsClock, built from a layout, collects the scale, tempo and stop changes at flat ticks
 * and records the source's seconds at each, which SecondsAt interpolates.
 */
#include "BmsTimeline.h"

#include <algorithm>
#include <cmath>

#include "ChartTypes.h"

namespace {
// The lengths a cell holds as it is: a whole cell, or a shortened one of 3/4, 1/2, 1/4.
bool IsCellLength(const Ratio& length) {
  return length == Ratio(1) || length == Ratio(3, 4) || length == Ratio(1, 2) || length == Ratio(1, 4);
}
// Whole cells plus one shortened cell: a whole number of quarters above one.
bool IsWholeQuarters(const Ratio& length) { return length > Ratio(1) && (length * Ratio(4)).IsWhole(); }

std::string LengthText(const Ratio& length) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.9g", length.ToDouble());
  return buf;
}
}  // namespace

BmsLayout::BmsLayout(const BmsSource& source, int lastMeasure, BmsLayoutMode mode, BmsChangeLog& changes) {
  Ratio position(0);
  const auto addCell = [this](int ticks) {
    m_cellStart.push_back(m_flatEnd);
    m_cellTicks.push_back(ticks);
    m_flatEnd += ticks;
  };
  // Measures past the chart's cells are not laid: whatever lies there is refused by its measure.
  for (int m = 0; m <= lastMeasure && m_cellTicks.size() <= static_cast<size_t>(MAX_CELLS); ++m) {
    const auto found = source.lengths.find(m);
    const Ratio length = found == source.lengths.end() ? Ratio(1) : found->second;
    Measure measure;
    measure.start = position;
    measure.length = length;
    // A measure is laid as cells only when the cells so far end exactly where it begins. After a
    // flowed measure that overshoots, the following measures flow too until the two meet again.
    const bool atCellStart = position == Ratio(m_flatEnd);
    const Ratio ticks = length * Ratio(TICKS_PER_CELL);
    if (atCellStart && (IsCellLength(length) || IsWholeQuarters(length))) {
      // For example, length 9/4 gives two whole cells, then a quarter cell's ticks as one short
      // cell; length 3/4 gives only the short cell.
      for (int64_t whole = length.Floor(); whole > 0; --whole) addCell(TICKS_PER_CELL);
      const Ratio rest = ticks - Ratio(length.Floor() * TICKS_PER_CELL);
      if (rest > Ratio(0)) addCell(static_cast<int>(rest.Floor()));
      measure.span = ticks;
    } else if (atCellStart && mode == BmsLayoutMode::SCALE) {
      addCell(TICKS_PER_CELL);
      // The measure fills one whole cell whatever its length; the clock scales its tempo by
      // 1/length so that its time stays the source's.
      measure.span = Ratio(TICKS_PER_CELL);
      measure.scaled = m_hasScaled = true;
      changes.Add(bmscode::MEASURE_LENGTH_AS_TEMPO, m, "02",
                  "measure length " + LengthText(length) +
                      " became a whole cell with its tempo scaled; its notes lie on that cell's grid",
                  static_cast<int>(m_cellTicks.size()) - 1);
    } else {
      measure.span = ticks;
      measure.flowed = true;
      changes.Add(bmscode::BAR_LINES_MOVED, m, "02",
                  "measure of length " + LengthText(length) + " laid by its beats across whole cells; the bar lines move",
                  static_cast<int>(m_cellTicks.size()));
      while (Ratio(m_flatEnd) < position + ticks) addCell(TICKS_PER_CELL);
    }
    position = position + measure.span;
    m_measures.push_back(measure);
  }
}

Ratio BmsLayout::Flat(const BmsPosition& pos) const {
  // A measure that was not laid maps to the end of the cells.
  if (pos.measure < 0 || pos.measure >= MeasureCount()) return Ratio(m_flatEnd);
  const Measure& m = MeasureAt(pos.measure);
  return m.start + m.span * pos.fraction;
}

void BmsLayout::CellOf(int64_t flat, int& cell, int& tick) const {
  if (flat >= m_flatEnd) {
    const int64_t beyond = flat - m_flatEnd;
    // Past the cells, whole cells are counted on: m_flatEnd + 2·TICKS_PER_CELL + 5 is two cells
    // past the last, at tick 5. The cell number is capped at 1 << 30.
    cell = static_cast<int>(std::min<int64_t>(static_cast<int64_t>(m_cellTicks.size()) + beyond / TICKS_PER_CELL,
                                              1 << 30));
    tick = static_cast<int>(beyond % TICKS_PER_CELL);
    return;
  }
  // The cell is the last one whose start is at or before the tick.
  const auto it = std::upper_bound(m_cellStart.begin(), m_cellStart.end(), flat);
  cell = static_cast<int>(it - m_cellStart.begin()) - 1;
  tick = static_cast<int>(flat - m_cellStart[static_cast<size_t>(cell)]);
}

bool BmsClock::Build(const BmsSource& source, double startBpm, const BmsLayout& layout, std::string& error) {
  struct Change {
    Ratio flat;
    int order;  // 0 scale (a measure begins), 1 tempo, 2 stop
    double value;
    int measure;
  };
  std::vector<Change> changes;
  for (int m = 0; m < layout.MeasureCount(); ++m) {
    const BmsLayout::Measure& measure = layout.MeasureAt(m);
    // A scaled measure runs 1/length times faster, for example 8/3 for length 3/8, so its whole
    // cell lasts as long as 3/8 of a cell at the plain tempo.
    changes.push_back(Change{measure.start, 0, measure.scaled ? 1.0 / measure.length.ToDouble() : 1.0, m});
  }
  for (const BmsTempo& t : source.tempos) {
    if (t.pos.measure >= layout.MeasureCount()) continue;
    if (!(t.bpm > 0.0) || !std::isfinite(t.bpm)) {
      error = "a tempo of " + std::to_string(t.bpm) + " at measure " + std::to_string(t.pos.measure) +
              " cannot be played";
      return false;
    }
    changes.push_back(Change{layout.Flat(t.pos), 1, t.bpm, t.pos.measure});
  }
  for (const BmsStop& s : source.stops)
    if (s.pos.measure < layout.MeasureCount()) changes.push_back(Change{layout.Flat(s.pos), 2, s.length192, s.pos.measure});
  // At one place, a scale applies before a tempo and a tempo before a stop, so a stop is timed
  // with the new tempo. The stable sort keeps source order among equal changes, so a later tempo
  // at that place wins.
  std::stable_sort(changes.begin(), changes.end(), [](const Change& a, const Change& b) {
    return a.flat < b.flat || (a.flat == b.flat && a.order < b.order);
  });

  m_points.clear();
  double bpm = startBpm, scale = 1.0, seconds = 0.0;
  Ratio last(0);
  const auto rate = [&] { return 60.0 / (TICKS_PER_BEAT * bpm * scale); };
  for (const Change& c : changes) {
    if (m_points.empty() || !(m_points.back().flat == c.flat)) {
      // The time up to this place uses the rate of the span before it, because rate() still
      // reflects the earlier changes.
      seconds += (c.flat - last).ToDouble() * rate();
      last = c.flat;
      Point p;
      p.flat = c.flat;
      p.measure = c.measure;
      p.before = p.after = seconds;
      m_points.push_back(p);
    }
    Point& p = m_points.back();
    if (c.order == 0) scale = c.value;
    if (c.order == 1) bpm = c.value;
    if (c.order == 2) {
      // A stop's seconds use the tempo in force but not the measure's scale.
      const double stop = c.value * 60.0 / (TICKS_PER_BEAT * bpm);
      p.stopSeconds += stop;
      p.stop = true;
      seconds += stop;
    }
    // before is the arrival time. after adds the stops here and is where the following span
    // starts. rate is in seconds per tick after these changes.
    p.after = seconds;
    p.rate = rate();
  }
  if (m_points.empty() || !(m_points.front().flat == Ratio(0))) {
    // Measure 0 always begins a change; this is only for a source without measures.
    m_points.insert(m_points.begin(), Point{Ratio(0), 0, 0.0, 0.0, 0.0, 60.0 / (TICKS_PER_BEAT * startBpm), false});
  }
  return true;
}

double BmsClock::SecondsAt(const Ratio& flat) const {
  auto it = std::lower_bound(m_points.begin(), m_points.end(), flat,
                             [](const Point& p, const Ratio& f) { return p.flat < f; });
  // At a point itself, the time before its stops is given.
  if (it != m_points.end() && it->flat == flat) return it->before;
  if (it == m_points.begin()) return 0.0;
  const Point& p = *(it - 1);
  // For example, a point at tick 100 with after 2.0 s and rate 0.01 gives 2.1 s at tick 110.
  return p.after + (flat - p.flat).ToDouble() * p.rate;
}
