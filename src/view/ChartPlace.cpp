/*
 * Turns a chart place into status-line text: the 1-based beat, an m:ss.mmm clock, and a
 * description that reads "hidden" or "no tempo" where no time can be given.
 */
#include "ChartPlace.h"

#include <cmath>
#include <cstdio>

#include "LevelTiming.h"

int ChartPlace::Beat() const { return tick / TICKS_PER_BEAT + 1; }

std::string FormatChartTime(double seconds) {
  // Rounds to whole milliseconds: 61.5 s gives 61500 ms, printed as 1:01.500; zero or negative
  // reads 0:00.000.
  const long long ms = seconds > 0.0 ? std::llround(seconds * 1000.0) : 0;
  char text[40];
  std::snprintf(text, sizeof text, "%lld:%02lld.%03lld", ms / 60000, (ms / 1000) % 60, ms % 1000);
  return text;
}

std::string DescribePlace(const LevelTiming& timing, ChartPlace place) {
  char text[64];
  std::snprintf(text, sizeof text, "Cell %03d  Tick %03d  Beat %d  ", place.cell, place.tick, place.Beat());
  std::string out = text;
  // The cell range is checked first, so timing is only asked about cells inside the chart.
  if (place.cell < 0 || place.cell >= MAX_CELLS || !timing.Played(place.cell, place.tick)) return out + "hidden";
  if (!timing.Valid()) return out + "no tempo";
  return out + FormatChartTime(timing.Seconds(place.cell, place.tick));
}
