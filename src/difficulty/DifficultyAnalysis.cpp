#include "DifficultyAnalysis.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "CellLanes.h"
#include "DifficultyWalks.h"

namespace {

// The selection: each row in turn takes the largest score of the rows after it (scores only
// move; the other columns stay with their cells), and the first n rows are summed.
void SumTopCells(std::vector<CellRow>& table, int n, float* measures) {
  const int rows = static_cast<int>(table.size());
  for (int c = 0; c < rows; ++c) {
    for (int c2 = c + 1; c2 < rows; ++c2)
      if (table[c2].score > table[c].score) std::swap(table[c2].score, table[c].score);
    if (c < n) {
      measures[MEASURE_NOTE_COUNT] += table[c].noteWeight;
      measures[MEASURE_DENSITY] += table[c].density;
      measures[MEASURE_CHANGE] += table[c].change;
      measures[MEASURE_SIMULTANEITY] += table[c].simultaneity;
      measures[MEASURE_SCORE_TOTAL] += table[c].score;
    }
  }
}

void FinishMeasures(const RateParams& p, int n, float* m) {
  const float fn = static_cast<float>(n);
  m[MEASURE_NOTE_COUNT] = p.noteCountWeight * m[MEASURE_NOTE_COUNT] / (2.0f * fn);
  m[MEASURE_DENSITY] = p.densityWeight * m[MEASURE_DENSITY] / fn;
  m[MEASURE_CHANGE] = p.changeWeight * m[MEASURE_CHANGE] / fn;
  m[MEASURE_SIMULTANEITY] = p.sdWeight * m[MEASURE_SIMULTANEITY] / fn;
  m[MEASURE_RATING] = (m[MEASURE_SCORE_TOTAL] - p.ratingOffset) / p.ratingScale - p.ratingShift;
}

}  // namespace

uint16_t LevelNumberFromRating(float rating) {
  const double rounded = std::ceil(static_cast<double>(rating) - 0.5);
  if (!(rounded >= 1.0)) return 1;
  if (rounded > 65535.0) return 65535;
  return static_cast<uint16_t>(rounded);
}

DifficultyRating RateChart(const Chart& chart, const RateParams& params) {
  DifficultyRating rating;
  const ChartHeader& header = chart.m_header;
  // N is lowered for a level that spans fewer cells, and stays lowered for the later levels.
  int n = params.topCellCount;
  std::vector<CellRow> table;
  table.reserve(MAX_CELLS);
  CellLanes lanes;
  for (int level = 0; level < LEVEL_COUNT; ++level) {
    if (header.NoteCount(level) == 0) continue;
    const int last = static_cast<int>(std::min<uint32_t>(header.LastCell(level), MAX_CELLS - 1));
    if (last < n) {
      if (last == 0) continue;
      n = last;
    }
    table.assign(static_cast<size_t>(last) + 1, CellRow{});
    // The two walks are independent; running both on one cell while its records are in the
    // cache gives the same sums as two walks over the level, since each adds to a cell's score
    // once, the first before the second.
    NoteWeightWalk weights(params, header.Bpm(), n);
    ChangeWalk changes(params, header.Bpm(), n);
    for (int c = 0; c <= last; ++c) {
      lanes.Gather(chart, level, c);
      weights.Cell(lanes, table[c]);
      changes.Cell(lanes, table[c]);
    }
    float* measures = &rating.measures[static_cast<size_t>(level * MEASURE_COUNT)];
    SumTopCells(table, n, measures);
    FinishMeasures(params, n, measures);
    rating.levelNumbers[level] = LevelNumberFromRating(measures[MEASURE_RATING]);
  }
  return rating;
}

DifficultyRating RateChart(const Chart& chart, const std::string& workDir) {
  return RateChart(chart, LoadRateParams(RateFilePath(workDir)));
}

void ApplyLevelNumbers(const DifficultyRating& rating, ChartHeader& header) {
  for (int level = 0; level < LEVEL_COUNT; ++level) header.SetLevelNumber(level, rating.levelNumbers[level]);
}
