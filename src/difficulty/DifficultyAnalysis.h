#pragma once
// Rates the three levels of a chart: six measures per level and, from the last of them, the
// level number that the chart file stores for each level. It reads the chart value only; the
// caller decides whether the level numbers go into a header (ApplyLevelNumbers).
//
// The figures are reproducible bit for bit: every accumulator is a single-precision float that
// is rounded back to single precision after each addition, and the cells are summed in a fixed
// order. The level numbers of stored charts were derived this way, so the order of the
// additions is part of the contract.

#include <array>
#include <cstdint>

#include "Chart.h"
#include "RateParams.h"

// The six measures of a level.
enum DifficultyMeasure : int {
  MEASURE_NOTE_COUNT = 0,    // weighted note count
  MEASURE_DENSITY = 1,       // notes per tick, weighted by tempo
  MEASURE_CHANGE = 2,        // lane changes between chords
  MEASURE_SIMULTANEITY = 3,  // notes struck together
  MEASURE_SCORE_TOTAL = 4,   // sum of the N best cell scores
  MEASURE_RATING = 5,        // rounded, the level number
  MEASURE_COUNT = 6,
};

// What the analysis finds: all 18 measures (0 for a level that is not rated) and the three
// level numbers: 0 for a level without notes or one that spans a single cell when N would have
// to be lowered, at least 1 otherwise.
struct DifficultyRating {
  std::array<float, LEVEL_COUNT * MEASURE_COUNT> measures{};
  std::array<uint16_t, LEVEL_COUNT> levelNumbers{};
  float Measure(int level, int measure) const { return measures[static_cast<size_t>(level * MEASURE_COUNT + measure)]; }
};

// Rates the chart with the given parameters, from the counters its header holds (a chart read
// or recounted has them right).
DifficultyRating RateChart(const Chart& chart, const RateParams& params);
// The same with Rate.txt read anew from `workDir` (defaults when absent), as the editor rates.
DifficultyRating RateChart(const Chart& chart, const std::string& workDir);
// Stores the rating's three level numbers in the header.
void ApplyLevelNumbers(const DifficultyRating& rating, ChartHeader& header);

// ceil(rating - 0.5), at least 1; ratings beyond the 16-bit field (and NaN, which has no
// order) are held to 65535 and 1 instead of wrapping.
uint16_t LevelNumberFromRating(float rating);
