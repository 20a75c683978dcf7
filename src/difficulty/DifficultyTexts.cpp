/*
 * Formats each of the 18 measures with two decimals into the box grid, indexed by measure first
 * and then by level.
 */
#include "DifficultyTexts.h"

#include <cstdio>

DifficultyBoxTexts DifficultyDialogTexts(const DifficultyRating& rating) {
  DifficultyBoxTexts texts;
  for (int m = 0; m < MEASURE_COUNT; ++m)
    for (int level = 0; level < LEVEL_COUNT; ++level) {
      char buf[64];
      std::snprintf(buf, sizeof buf, "%.2f", static_cast<double>(rating.Measure(level, m)));
      texts[m][level] = buf;
    }
  return texts;
}
