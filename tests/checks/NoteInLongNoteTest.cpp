// note-in-long-note: entries of a key lane strictly inside a long note's body.

#include <gtest/gtest.h>

#include "ChartChecks.h"
#include "ChecksFixture.h"
#include "SampleView.h"

namespace {

// Runs only the per-level entry check, against an empty sample view. Findings of other codes, such
// as silent notes from the empty view, are dropped so only NOTE_IN_LONG_NOTE counts.
std::vector<Finding> Check(const Chart& chart, int level) {
  FindingList out;
  SampleUse use;
  CheckLevelEntries(chart, level, MemorySampleView(), use, out);
  std::vector<Finding> inside;
  for (Finding& f : out.TakeListed())
    if (f.code == finding::NOTE_IN_LONG_NOTE) inside.push_back(std::move(f));
  return inside;
}

// The long note runs from cell 1 tick 48 to cell 3 tick 96. Setting the last cell to 10 keeps
// those cells inside the level.
Chart WithLongNote(int level, int channel) {
  Chart chart;
  chart.m_header.SetLastCell(level, 10);
  Put(chart, level, 1, channel, 48, WNote(3, NOTE_KIND_LONG_START));
  Put(chart, level, 3, channel, 96, WNote(3, NOTE_KIND_LONG_END));
  return chart;
}

}  // namespace

TEST(NoteInLongNote, EveryEntryStrictlyInsideTheBodyOfAKeyLaneIsAnError) {
  struct Case {
    const char* what;
    int channel, cell, tick;
    NoteWord word;
    bool found;
  } cases[] = {
      {"plain note in the start's cell", 4, 1, 96, WNote(0), true},
      {"plain note in a cell between", 4, 2, 0, WNote(1), true},
      {"start of another long note inside", 4, 3, 0, WNote(2, NOTE_KIND_LONG_START), true},
      {"plain note just before the start", 4, 1, 42, WNote(0), false},
      {"plain note just after the end", 4, 3, 102, WNote(0), false},
      {"another lane", 5, 2, 0, WNote(0), false},
      {"background channel", 12, 2, 0, WNote(0), false},
  };
  // Ticks 42 and 102 lie just outside the body, and channel 12 is a background channel. Each of
  // these cases expects no finding.
  for (const Case& c : cases) {
    Chart chart = WithLongNote(1, c.channel == 5 ? 4 : c.channel);  // lane 4 for the note in lane 5
    Put(chart, 1, c.cell, c.channel, c.tick, c.word);
    const std::vector<Finding> found = Check(chart, 1);
    ASSERT_EQ(found.size(), c.found ? 1u : 0u) << c.what;
    if (!c.found) continue;
    EXPECT_EQ(found[0].code, finding::NOTE_IN_LONG_NOTE) << c.what;
    EXPECT_EQ(found[0].severity, Severity::ERROR) << c.what;
    EXPECT_EQ(found[0].level, 1);
    EXPECT_EQ(found[0].cell, c.cell) << c.what;
    EXPECT_EQ(found[0].channel, c.channel) << c.what;
    EXPECT_EQ(found[0].tick, c.tick) << c.what;
    // The message names where the enclosing long note starts, cell 1 tick 48, whichever entry is
    // inside.
    EXPECT_NE(found[0].message.find("cell 1, tick 48"), std::string::npos) << found[0].message;
  }
}

TEST(NoteInLongNote, ALongNoteWithoutEndEnclosesNothingAndTheWholeCheckListsTheFinding) {
  Chart chart;
  chart.m_header.SetLastCell(0, 5);
  Put(chart, 0, 0, 2, 0, WNote(0, NOTE_KIND_LONG_START));  // never ended
  Put(chart, 0, 1, 2, 0, WNote(0));
  // A start with no end encloses nothing, so the plain note in cell 1 is not reported.
  EXPECT_TRUE(Check(chart, 0).empty());
  // Adding an end at cell 2 closes the long note around the cell 1 note. The whole check must then
  // list it exactly once.
  Put(chart, 0, 2, 2, 0, WNote(0, NOTE_KIND_LONG_END));
  int listed = 0;
  for (const Finding& f : CheckChart(chart, MemorySampleView(), RateParams()))
    listed += f.code == finding::NOTE_IN_LONG_NOTE && f.cell == 1 && f.channel == 2;
  EXPECT_EQ(listed, 1);
}
