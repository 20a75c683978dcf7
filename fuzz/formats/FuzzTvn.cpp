/*
 * Reads each input as a TVN chart into one chart, emptied before every read.
 */
#include "FuzzChart.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static Chart chart;
  EmptyChart(chart);
  FormatError error;
  if (TvnFormat().Read(data, size, chart, error)) ExerciseChart(chart);
  return 0;
}
