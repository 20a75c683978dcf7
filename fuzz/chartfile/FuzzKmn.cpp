/*
 * Writes each input to the one scratch file and loads it through the old-chart reader.
 */
#include "FuzzChart.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static FuzzChart chart;
  chart.Write(data, size);
  ChartFileContext ctx = chart.Context();
  if (LoadOldChart(*chart.doc, chart.path, ctx)) chart.Exercise();
  return 0;
}
