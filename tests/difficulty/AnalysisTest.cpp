#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "DifficultyAnalysis.h"
#include "DifficultyTexts.h"
#include "TempDir.h"
#include "TestChart.h"

namespace {

struct Expected {
  float m0, m1, m2, m3, m4;
  uint16_t levelNumber;
};

void ExpectMeasures(const TestChart& chart, int level, const Expected& e, const RateParams& p = {}) {
  EXPECT_EQ(chart.M(level, MEASURE_NOTE_COUNT), e.m0);
  EXPECT_EQ(chart.M(level, MEASURE_DENSITY), e.m1);
  EXPECT_EQ(chart.M(level, MEASURE_CHANGE), e.m2);
  EXPECT_EQ(chart.M(level, MEASURE_SIMULTANEITY), e.m3);
  EXPECT_EQ(chart.M(level, MEASURE_SCORE_TOTAL), e.m4);
  EXPECT_FLOAT_EQ(chart.M(level, MEASURE_RATING), (e.m4 - p.ratingOffset) / p.ratingScale - p.ratingShift);
  EXPECT_EQ(chart.LevelNumber(level), e.levelNumber);
}

struct HandCase {
  const char* name;
  void (*build)(TestChart&);
  Expected expected;
};

// Small charts worked out by hand with the default parameters (150 BPM, so a note at the base
// tempo weighs 1). Each comment gives the sums of the cells: S1 note weight, S2 density,
// S3 change, S4 simultaneity, and the cell score (S2 + S1/2 + S3 + S4) / N.
const HandCase HAND_CASES[] = {
    // One lane, one note per beat over three cells; N drops to 2. Every cell: S1 4, S2 4,
    // score 3; the first stroke of the lane adds S3 1 in cell 0; no chord. M0..M3 sum cells
    // 0 and 1, M4 the scores 3.5 and 3.
    {"single lane",
     [](TestChart& c) {
       for (int cell = 0; cell <= 2; ++cell)
         for (int tick = 0; tick < 192; tick += 48) c.Note(0, cell, 0, tick, PLAIN, 4);
     },
     {8.0f / 4, 8.0f / 2, 1.0f / 2, 0.0f, 6.5f, 1}},
    // A chord of three: in the change the notes count 1, 0.5, 0.5; in the simultaneity the
    // first is free, then 1 and 0.5. Cell 0: S1 3, S2 1, S3 2, S4 1.5 -> 6. Cell 1 strikes
    // lane 1 again right after that chord: no change, S1 1, S2 1 -> 1.5. N = 1.
    {"chord, then the same lane again",
     [](TestChart& c) {
       c.Note(0, 0, 0, 0, PLAIN).Note(0, 0, 1, 0, PLAIN).Note(0, 0, 2, 0, PLAIN);
       c.Note(0, 1, 0, 0, PLAIN);
     },
     {3.0f / 2, 1.0f, 2.0f, 1.5f, 6.0f, 1}},
    // The first walk gives every note of a cell the cell's last tempo (S2 2 + 2 at 300); the
    // second changes the tempo at its own tick (S3 1 at 150). Cell 1 goes on at 300: S2 2, S3 2.
    {"tempo change inside a cell",
     [](TestChart& c) {
       c.Note(0, 0, 0, 0, PLAIN, 2).Note(0, 0, 0, 96, PLAIN, 2).Tempo(0, 0, 96, 300.0f, 2);
       c.Note(0, 1, 1, 0, PLAIN);
     },
     {2.0f / 2, 4.0f, 1.0f, 0.0f, 6.0f, 1}},
    // A chord of two struck while a long note is held, then the release. S1 2+2+1+1, S2 2+2+1
    // (tick 48 once) -> 8. S3: 1, then 2 and 0.5*2 while held, then the release on the lane of
    // the last chord 2 -> 6. S4: nothing is free while held: 2 + 1 -> 3. Score 17.
    {"chord while a long note is held",
     [](TestChart& c) {
       c.Note(0, 0, 0, 0, LONG_START, 4).Note(0, 0, 0, 96, LONG_END, 4);
       c.Note(0, 0, 1, 48, PLAIN, 4).Note(0, 0, 2, 48, PLAIN, 4);
       c.LastCell(0, 1);
     },
     {6.0f / 2, 5.0f, 6.0f, 3.0f, 17.0f, 5}},
    // A lane of the previous chord struck again while a long note is held is a change again.
    // S1 6, S2 5 -> 8. S3: 1 + 0.5, 2 for lane 2 again while held, 2 for the release -> 5.5;
    // S4: 1 + 2 -> 3. Score 16.5.
    {"lane struck again while held",
     [](TestChart& c) {
       c.Note(0, 0, 0, 0, LONG_START, 4).Note(0, 0, 0, 96, LONG_END, 4);
       c.Note(0, 0, 1, 0, PLAIN, 4).Note(0, 0, 1, 48, PLAIN, 4);
       c.LastCell(0, 1);
     },
     {6.0f / 2, 5.0f, 5.5f, 3.0f, 16.5f, 4}},
    // Two overlapping long notes: a start or end struck while another is held counts double in
    // the simultaneity, and no chord is remembered while anything is held. S1 = S2 = 8 -> 12;
    // S3 1 + 2 + 2 + 1 = 6; S4 4 + 4 = 8. Score 26.
    {"overlapping long notes",
     [](TestChart& c) {
       c.Note(0, 0, 0, 0, LONG_START, 2).Note(0, 0, 0, 96, LONG_END, 2);
       c.Note(0, 0, 1, 48, LONG_START, 4).Note(0, 0, 1, 144, LONG_END, 4);
       c.LastCell(0, 1);
     },
     {8.0f / 2, 8.0f, 6.0f, 8.0f, 26.0f, 8}},
    // The selection moves scores only: the other columns stay with their cells, so M0..M3 sum
    // the first N cells (here the empty cell 0) while M4 sums the N best scores.
    {"selection moves scores only",
     [](TestChart& c) { c.Note(0, 1, 0, 0, PLAIN).Note(0, 1, 1, 0, PLAIN).Note(0, 1, 2, 0, PLAIN); },
     {0.0f, 0.0f, 0.0f, 0.0f, 6.0f, 1}},
};

TEST(Difficulty, HandComputedCharts) {
  for (const HandCase& hc : HAND_CASES) {
    SCOPED_TRACE(hc.name);
    TestChart chart;
    hc.build(chart);
    chart.Rate(RateParams{});
    ExpectMeasures(chart, 0, hc.expected);
  }
}

TEST(Difficulty, RatingRoundsHalfDown) {
  TestChart chart;
  HAND_CASES[0].build(chart);
  RateParams p;
  p.ratingOffset = 0.0f;
  p.ratingScale = 1.0f;
  chart.Rate(p);
  EXPECT_EQ(chart.M(0, MEASURE_RATING), 6.5f);
  EXPECT_EQ(chart.LevelNumber(0), 6);  // ceil(6.5 - 0.5)
}

TEST(Difficulty, TopCellCountIsLoweredAndCarried) {
  TestChart chart;
  const int lastCells[LEVEL_COUNT] = {10, 50, 50};
  for (int level = 0; level < LEVEL_COUNT; ++level)
    for (int cell = 0; cell <= lastCells[level]; ++cell) chart.Note(level, cell, 0, 0, PLAIN);
  chart.Rate(RateParams{});
  for (int level = 0; level < LEVEL_COUNT; ++level) {
    // Only the first stroke changes lanes: S3 = 1 in cell 0, averaged over N = 10.
    EXPECT_FLOAT_EQ(chart.M(level, MEASURE_CHANGE), 1.0f / 10) << level;
    EXPECT_NEAR(chart.M(level, MEASURE_SCORE_TOTAL), (2.5f + 9 * 1.5f) / 10, 1e-5) << level;
  }
}

TEST(Difficulty, LevelsThatAreNotRatedGetZero) {
  TestChart chart;
  chart.Note(1, 0, 0, 0, PLAIN).Note(1, 0, 3, 96, PLAIN);  // Normal spans one cell only
  chart.Note(2, 0, 0, 0, PLAIN).Note(2, 5, 0, 0, PLAIN);
  chart.doc().m_header.SetLevelNumber(0, 7);
  chart.doc().m_header.SetLevelNumber(1, 7);
  chart.Rate(RateParams{});
  for (int level : {0, 1}) {
    EXPECT_EQ(chart.LevelNumber(level), 0) << level;
    for (int m = 0; m < MEASURE_COUNT; ++m) EXPECT_EQ(chart.M(level, m), 0.0f) << level << m;
  }
  EXPECT_EQ(chart.LevelNumber(2), 1);
  EXPECT_GT(chart.M(2, MEASURE_SCORE_TOTAL), 0.0f);
}

TEST(Difficulty, ReadsRateTxtFromTheWorkingFolder) {
  TempDir dir;
  const std::string text = "a 1\nb 1\nc 1\nd 1\nN 20\nOffset 0\nScale 1\n";
  WriteWholeFile(dir.File("Rate.txt"), std::vector<uint8_t>(text.begin(), text.end()));
  TestChart chart;
  chart.doc().m_szWorkDir = dir.Path();
  HAND_CASES[0].build(chart);
  chart.Rate();
  EXPECT_EQ(chart.LevelNumber(0), 6);
}

TEST(Difficulty, LevelNumberFromRating) {
  const struct {
    float rating;
    uint16_t expected;
  } cases[] = {
      {0.49f, 1},         {1.5f, 1},     {1.51f, 2},
      {6.5f, 6},          {12.2f, 12},   {-3.0f, 1},
      {65535.4f, 65535},  {1e9f, 65535}, {std::numeric_limits<float>::infinity(), 65535},
      {std::nanf(""), 1},
  };
  for (const auto& c : cases) EXPECT_EQ(LevelNumberFromRating(c.rating), c.expected) << c.rating;
}

TEST(Difficulty, DialogShowsTwoDecimals) {
  TestChart chart;
  HAND_CASES[0].build(chart);
  chart.Rate(RateParams{});
  const DifficultyBoxTexts texts = DifficultyDialogTexts(chart.Rating());
  EXPECT_EQ(texts[MEASURE_CHANGE][0], "0.50");
  EXPECT_EQ(texts[MEASURE_SCORE_TOTAL][0], "6.50");
  EXPECT_EQ(texts[MEASURE_RATING][0], "0.21");
  EXPECT_EQ(texts[MEASURE_RATING][2], "0.00");
}

}  // namespace
