#pragma once
// Shared by the chart fuzzers: the formats read from the input bytes directly (no scratch file),
// and whatever loads must leave a chart that every walk can use.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "ChartFormats.h"

// After a read the chart must be usable: counts, walks and a write stay inside the model.
inline void ExerciseChart(Chart& chart) {
  std::vector<uint8_t> bytes;
  FormatError error;
  TvnFormat().Write(chart, bytes, error);
  chart.Recount();
  LevelEdit(chart, 0).InsertCell(0);
}
