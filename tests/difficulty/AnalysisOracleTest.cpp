// The analysis against a literal reading of its rules (three separate walks over plain arrays),
// on random charts and parameters: the two must agree bit for bit. The analysis gathers each
// cell's lanes into masks once, runs both walks on a cell at a time, counts the note weight when
// that is exact, computes the tempo weights once per tempo and splits ticks by whether a long
// note is held; this is where a slip in any of those would show.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <random>
#include <vector>

#include "TestChart.h"

namespace {

// Cells 0..MAX_TEST_CELL are filled, so a level spans at most 41 cells, fewer than the largest
// topCellCount RandomParams can draw.
constexpr int MAX_TEST_CELL = 40;

// Results of the literal reading, in the same layout as the rating's measures so that one memcmp
// can compare the two.
struct Reference {
  // Level-major: level L's measures start at L * MEASURE_COUNT; Analyse writes indices 0..5 of
  // each level.
  float m[LEVEL_COUNT * MEASURE_COUNT] = {};
  uint16_t levelNumber[LEVEL_COUNT] = {};
};

// Walks each level twice over plain record lookups, with no lane masks or cached tempo weights,
// and then selects the best cells.
Reference Analyse(CBeatDeskDoc& doc, const RateParams& p) {
  Reference r;
  const ChartHeader& h = doc.m_header;
  // Declared outside the level loop, so a lower N from a short level carries into every later
  // level.
  int n = p.topCellCount;
  for (int level = 0; level < LEVEL_COUNT; ++level) {
    float* m = &r.m[level * MEASURE_COUNT];
    // A level skipped here keeps all measures and its level number at 0, even if it holds notes.
    if (h.NoteCount(level) == 0) continue;
    const int k = static_cast<int>(h.LastCell(level));
    if (k < n) {
      // A level whose last cell is 0 always has k < n (n is at least 1), so it is skipped.
      if (k == 0) continue;
      n = k;
    }
    // Per cell: [0] S1 note weight, [1] S2 density, [2] S3 change, [3] S4 simultaneity, [4] the
    // cell's score.
    std::vector<std::array<float, 5>> table(k + 1, std::array<float, 5>{});
    auto rec = [&](int cell, int ch) { return doc.GetLevelRecord(level, RecordIndex(cell, ch)); };

    // The tempo carries across cells within a walk and is reset to the header's tempo before the
    // second walk.
    float tempo = h.Bpm();
    for (int c = 0; c <= k; ++c) {
      bool marked[TICKS_PER_CELL] = {};
      float s1 = 0, s2 = 0;
      for (int ch = 1; ch <= 8; ++ch) {
        const CellChannel* rc = rec(c, ch);
        if (rc->division == 0) continue;
        // Only ticks on the record's grid are visited, so an off-grid entry is ignored by this
        // walk.
        for (int t = 0; t < TICKS_PER_CELL; t += TICKS_PER_CELL / rc->division) {
          const uint32_t w = rc->ticks[t];
          if (ch == 1) {
            // Channel 1 is read in full before any lane, so every note of the cell is weighed at
            // the cell's last tempo on the grid.
            if (WordToFloat(w) != 0.0f) tempo = WordToFloat(w);
          } else if (w != 0) {
            const float x = NoteKind(w) != 0 ? p.longNoteFactor : 1.0f;
            s1 += x;
            // S1 counts every note, while S2 counts one note per tick, weighed by the lowest lane
            // that has a note there.
            if (!marked[t]) {
              marked[t] = true;
              s2 += x * tempo / p.tempoBase;
            }
          }
        }
      }
      table[c][0] += s1;
      table[c][1] += s2;
      // With weights of 1 and four plain notes per cell at the base tempo, N 2: (4 + 4 * 0.5) / 2
      // = 3.
      table[c][4] += (s2 * p.densityWeight + s1 * p.noteCountWeight * 0.5f) / static_cast<float>(n);
    }

    tempo = h.Bpm();
    int held = 0;
    bool previous[7] = {};
    for (int c = 0; c <= k; ++c) {
      float s3 = 0, s4 = 0;
      bool present[7];
      // A lane with no record reads as empty at every tick.
      for (int i = 0; i < 7; ++i) present[i] = rec(c, 2 + i)->division != 0;
      for (int t = 0; t < TICKS_PER_CELL; ++t) {
        bool current[7] = {};
        bool firstChange = false, chordSeen = false, firstSimultaneous = false;
        // This walk reads every tick, off the grid too, and changes the tempo at the tick where it
        // is set.
        const float bpm = WordToFloat(rec(c, 1)->ticks[t]);
        if (bpm != 0.0f) tempo = bpm;
        for (int i = 0; i < 7; ++i)
          if (present[i] && NoteKind(rec(c, 2 + i)->ticks[t]) == 3) --held;
        for (int i = 0; i < 7; ++i) {
          const uint32_t w = present[i] ? rec(c, 2 + i)->ticks[t] : 0;
          if (w == 0) continue;
          const bool longNote = NoteKind(w) != 0;
          // A lane of the remembered chord, struck while nothing is held, counts as a change only
          // if the note is long.
          if (previous[i] && held == 0) {
            if (longNote) {
              float x = p.longNoteFactor;
              if (firstChange) x *= p.followFactor;
              s3 += x * tempo / p.tempoBase;
              firstChange = true;
            }
          } else {
            // The first change of a tick weighs 1 and every later one weighs followFactor; either
            // is multiplied by longNoteFactor while held.
            float x = firstChange ? p.followFactor : 1.0f;
            if (held != 0) x *= p.longNoteFactor;
            s3 += x * tempo / p.tempoBase;
            firstChange = true;
          }
          // Only the first note of a tick with nothing held is free; while held, every note
          // counts, and a long note counts double.
          if (!chordSeen && held == 0) {
            chordSeen = true;
          } else {
            float x = firstSimultaneous ? p.followFactor : 1.0f;
            if (held != 0) x *= p.longNoteFactor;
            if (held != 0 && longNote) x *= 2.0f;
            s4 += x * tempo / p.tempoBase;
            firstSimultaneous = true;
          }
          current[i] = true;
        }
        // The remembered chord is replaced only on a tick where notes came with nothing held.
        if (chordSeen) std::copy(current, current + 7, previous);
        for (int i = 0; i < 7; ++i)
          if (present[i] && NoteKind(rec(c, 2 + i)->ticks[t]) == 2) ++held;
      }
      table[c][2] += s3;
      table[c][3] += s4;
      table[c][4] += (s4 * p.sdWeight + s3 * p.changeWeight) / static_cast<float>(n);
    }

    // A selection sort that moves only column 4, so M4 sums the N best scores while M0..M3 sum the
    // first N cells in chart order.
    for (int c = 0; c <= k; ++c) {
      for (int c2 = c + 1; c2 <= k; ++c2)
        if (table[c2][4] > table[c][4]) std::swap(table[c2][4], table[c][4]);
      if (c < n)
        for (int col = 0; col < 5; ++col) m[col] += table[c][col];
    }
    const float fn = static_cast<float>(n);
    m[0] = p.noteCountWeight * m[0] / (2.0f * fn);
    m[1] = p.densityWeight * m[1] / fn;
    m[2] = p.changeWeight * m[2] / fn;
    m[3] = p.sdWeight * m[3] / fn;
    // M4 stays an unscaled sum; only the rating is derived from it.
    m[5] = (m[4] - p.ratingOffset) / p.ratingScale - p.ratingShift;
    r.levelNumber[level] = LevelNumberFromRating(m[5]);
  }
  return r;
}

void FillRandomly(CBeatDeskDoc& doc, std::mt19937& rng) {
  static const int divisions[] = {1, 2, 3, 4, 6, 8, 12, 16, 24, 32, 48, 64, 96, 192};
  static const float tempos[] = {90.0f, 133.3f, 150.0f, 171.25f, 240.0f};
  auto pick = [&](int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); };
  doc.m_header.SetBpm(tempos[pick(5)]);
  for (int level = 0; level < LEVEL_COUNT; ++level) {
    uint32_t notes = 0;
    // One level in four ends at cell 0 or 1, to reach the skip for k == 0 and a lowered N.
    const int last = pick(4) == 0 ? pick(2) : pick(MAX_TEST_CELL);
    for (int cell = 0; cell <= MAX_TEST_CELL; ++cell)
      for (int ch = CHANNEL_BPM; ch <= LAST_LANE_CHANNEL; ++ch) {
        CellChannel* rec = &doc.MutableChart().MutableRecord(level, RecordIndex(cell, ch));
        std::memset(rec->ticks, 0, sizeof rec->ticks);
        rec->division = 0;
        // A record left out keeps division 0 and reads as absent.
        if (cell > last || pick(3) == 0) continue;
        rec->division = static_cast<uint16_t>(divisions[pick(14)]);
        const int step = TICKS_PER_CELL / rec->division;
        // Now and then an entry off the record's grid, which only a damaged file could hold:
        // the first walk skips it, the second does not.
        for (int t = 0; t < TICKS_PER_CELL; ++t) {
          // One off-grid tick in forty is still filled.
          if (t % step != 0 && pick(40) != 0) continue;
          if (pick(3) != 0) continue;
          if (ch == CHANNEL_BPM) {
            rec->ticks[t] = FloatToWord(tempos[pick(5)]);
          } else {
            static const uint32_t kinds[] = {0, 0, 0, 2, 3, 1};
            rec->ticks[t] = WithNoteKind(1 + pick(9), kinds[pick(6)]);
            ++notes;
          }
        }
      }
    // One level in eight claims zero notes while it holds notes, which must still rate as 0.
    doc.m_header.SetNoteCount(level, pick(8) == 0 ? 0 : notes);
    doc.m_header.SetLastCell(level, static_cast<uint32_t>(last));
  }
}

RateParams RandomParams(std::mt19937& rng) {
  static const float factors[] = {0.0f, 0.3f, 0.5f, 1.0f, 1.7f, 2.0f, 2.5f, -0.75f};
  auto f = [&] { return factors[rng() % 8]; };
  RateParams p;
  p.noteCountWeight = f();
  p.densityWeight = f();
  p.changeWeight = f();
  p.sdWeight = f();
  p.topCellCount = 1 + static_cast<int>(rng() % 45);
  p.ratingOffset = f() * 3.0f;
  p.ratingScale = 1.3f;
  p.tempoBase = 137.0f;
  p.followFactor = f();
  p.longNoteFactor = f();
  return p;
}

TEST(DifficultyOracle, RandomChartsAgreeBitForBit) {
  // A fixed seed makes each failing round repeatable, and the assertions report its index.
  std::mt19937 rng(20240611);
  TestChart chart;
  CBeatDeskDoc& doc = chart.doc();
  for (int round = 0; round < 300; ++round) {
    FillRandomly(doc, rng);
    const RateParams p = round % 3 == 0 ? RateParams{} : RandomParams(rng);
    const Reference expected = Analyse(doc, p);
    chart.Rate(p);
    // Bitwise comparison: equal values with different bit patterns, such as 0 and -0, would still
    // fail.
    ASSERT_EQ(std::memcmp(chart.Rating().measures.data(), expected.m, sizeof expected.m), 0) << "round " << round;
    for (int level = 0; level < LEVEL_COUNT; ++level)
      ASSERT_EQ(doc.m_header.LevelNumber(level), expected.levelNumber[level]) << "round " << round;
  }
}

}  // namespace
