/*
 * Reads each input as an old chart into one holder reused for the whole run.
 */
#include "FuzzChart.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static OldChart old;
  EmptyChart(old.chart);
  // EmptyChart resets only the chart, so these fields would otherwise keep the last input's
  // values.
  old.libraryName.clear();
  old.musicName.clear();
  old.musicPosition = 0;
  FormatError error;
  if (!KmnFormat().Read(data, size, old, error)) return 0;
  KmnFormat::PlaceMusicNote(old, size % 2 == 0);
  ExerciseChart(old.chart);
  return 0;
}
