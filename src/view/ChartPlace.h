#pragma once
// Where a point of the chart lies, in the chart's terms and in time: the status line's read-out
// of the place under the mouse and of the play position.

#include <string>

class LevelTiming;

// A tick of the current level: cell 0..MAX_CELLS - 1, tick 0..191.
struct ChartPlace {
  int cell = 0;
  int tick = 0;
  int Beat() const;  // 1-based beat of the cell the tick lies in (48 ticks a beat)
};

// "m:ss.mmm", rounded to the millisecond; negative times read as 0.
std::string FormatChartTime(double seconds);

// "Cell 012  Tick 096  Beat 3  0:01.500". The time counts every tempo change and shortened cell
// before the place; a place in the hidden part of a shortened cell (which never plays) reads
// "hidden" instead of a time; a chart without a usable tempo reads "no tempo".
std::string DescribePlace(const LevelTiming& timing, ChartPlace place);
