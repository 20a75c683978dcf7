#pragma once
// How a source's measures become cells, and when every place of the source sounds.
//
// Places are counted in flat ticks: the played ticks of the cells one after another (a shortened
// cell counts only the ticks it plays), 48 to a beat. A measure of length 1, 3/4, 1/2 or 1/4 is
// one cell of that fraction; a length that is a whole number of quarters above one is whole cells
// plus one shortened cell; both are exact. Any other length is laid one of two ways:
// - SCALE: one whole cell whose tempo is scaled by 1/length, so that its time is kept (the true
//   tempo comes back at the next cell);
// - FLOW: the measure's beats run on across whole cells, and the bar lines after it move.
//
// The source's time runs at its tempo; a stop of n lasts n/192 of a whole note at the tempo in
// force and comes after the notes at its place and after a tempo change there.

#include <string>
#include <vector>

#include "BmsSource.h"

enum class BmsLayoutMode { SCALE, FLOW };

class BmsLayout {
 public:
  struct Measure {
    Ratio start;   // flat tick where it begins
    Ratio span;    // flat ticks it covers
    Ratio length;  // whole notes
    bool scaled = false;
    bool flowed = false;
  };

  // Lays measures 0..lastMeasure, or as many as begin within the chart's cells (a place in a
  // measure not laid lies past the cells). Reports go into `changes`.
  BmsLayout(const BmsSource& source, int lastMeasure, BmsLayoutMode mode, BmsChangeLog& changes);

  bool HasScaledMeasures() const { return m_hasScaled; }
  Ratio Flat(const BmsPosition& pos) const;
  // The cell and tick of a flat tick (past the laid cells: whole cells).
  void CellOf(int64_t flat, int& cell, int& tick) const;
  const std::vector<int>& CellTicks() const { return m_cellTicks; }
  const Measure& MeasureAt(int m) const { return m_measures[static_cast<size_t>(m)]; }
  int MeasureCount() const { return static_cast<int>(m_measures.size()); }

 private:
  std::vector<Measure> m_measures;
  std::vector<int> m_cellTicks;     // played ticks of each laid cell
  std::vector<int64_t> m_cellStart; // flat tick of each laid cell
  int64_t m_flatEnd = 0;
  bool m_hasScaled = false;
};

// The source's clock: seconds from the start of measure 0 to each flat place.
class BmsClock {
 public:
  // False with the reason when a tempo of the source is not above 0.
  bool Build(const BmsSource& source, double startBpm, const BmsLayout& layout, std::string& error);

  // When the place is reached (the notes there sound then; a stop there comes after).
  double SecondsAt(const Ratio& flat) const;

  // The places where the tempo, the scale or a stop changes anything, in order.
  struct Point {
    Ratio flat;
    int measure = 0;
    double stopSeconds = 0.0;  // stops that begin here
    double before = 0.0;       // seconds when the place is reached
    double after = 0.0;        // seconds when the stops here are over
    double rate = 0.0;         // seconds per flat tick from here on
    bool stop = false;
  };
  const std::vector<Point>& Points() const { return m_points; }

 private:
  std::vector<Point> m_points;
};
