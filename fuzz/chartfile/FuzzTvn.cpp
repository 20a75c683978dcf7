/*
 * Writes each input to the one scratch file and loads it through LoadChart into a document kept
 * for the run.
 */
#include "FuzzChart.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static FuzzChart chart;
  chart.Write(data, size);
  ChartFileContext ctx = chart.Context();
  if (LoadChart(*chart.doc, chart.path, true, ctx)) chart.Exercise();
  return 0;
}
