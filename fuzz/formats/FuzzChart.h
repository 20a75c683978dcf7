#pragma once
// Shared by the chart fuzzers: the formats read from the input bytes directly (no scratch file),
// and whatever loads must leave a chart that every walk can use.
//
// Each input is read into one chart kept for the whole run and emptied first: a fresh chart is
// three tables of 10,200 record slots, and allocating them (with the page faults the sanitizers
// add to large blocks) costs many times more than reading a small input. An emptied chart is
// what a fresh one is: default header, no records, no pictures (and emptying visits only the
// slots the last input used).

#include <cstddef>
#include <cstdint>
#include <vector>

#include "ChartFormats.h"

inline void EmptyChart(Chart& chart) {
  chart.m_header = ChartHeader();
  for (ChartLevel& level : chart.m_levels) level.Clear();
  chart.m_pSongImage.clear();
  chart.m_pSmallImage.clear();
}

// After a read the chart must be usable: counts, walks and a write stay inside the model.
inline void ExerciseChart(Chart& chart) {
  std::vector<uint8_t> bytes;
  FormatError error;
  TvnFormat().Write(chart, bytes, error);
  chart.Recount();
  LevelEdit(chart, 0).InsertCell(0);
}
