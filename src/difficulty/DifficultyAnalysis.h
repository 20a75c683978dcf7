#pragma once
// Rates the three levels of the chart in memory: six measures per level into m_afDifficulty
// and, from the last of them, the level number that the chart file stores for each level.
//
// The figures are reproducible bit for bit: every accumulator is a single-precision float that
// is rounded back to single precision after each addition, and the cells are summed in a fixed
// order. The level numbers of stored charts were derived this way, so the order of the
// additions is part of the contract.

#include <cstdint>

#include "CBeatDeskDoc.h"
#include "RateParams.h"

// The six measures of a level, index into the level's six entries of m_afDifficulty.
enum DifficultyMeasure : int {
  MEASURE_NOTE_COUNT = 0,    // weighted note count
  MEASURE_DENSITY = 1,       // notes per tick, weighted by tempo
  MEASURE_CHANGE = 2,        // lane changes between chords
  MEASURE_SIMULTANEITY = 3,  // notes struck together
  MEASURE_SCORE_TOTAL = 4,   // sum of the N best cell scores
  MEASURE_RATING = 5,        // rounded, the level number
  MEASURE_COUNT = 6,
};

// Runs the analysis with the given parameters. All 18 measures are set (0 for a level that is
// not rated) and the three level numbers of the header are overwritten: 0 for a level without
// notes or one that spans a single cell when N would have to be lowered, at least 1 otherwise.
// The current level is left as it was.
void AnalyseDifficulty(CBeatDeskDoc& doc, const RateParams& params);
// The same with Rate.txt read anew from the document's working folder (defaults when absent).
void AnalyseDifficulty(CBeatDeskDoc& doc);

inline float DifficultyMeasureOf(const CBeatDeskDoc& doc, int level, int measure) {
  return doc.m_afDifficulty[level * MEASURE_COUNT + measure];
}

// ceil(rating - 0.5), at least 1; ratings beyond the 16-bit field (and NaN, which has no
// order) are held to 65535 and 1 instead of wrapping.
uint16_t LevelNumberFromRating(float rating);
