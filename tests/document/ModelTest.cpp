#include <gtest/gtest.h>

#include "CBeatDeskDoc.h"

namespace {

struct CountingLayer : NoteSpriteLayer {
  int removed = 0;
  void RemoveNoteSprite(DisplayHandle& h) override {
    ++removed;
    h = nullptr;
  }
};

DisplayHandle FakeHandle(uintptr_t n) { return reinterpret_cast<DisplayHandle>(n * 16); }

TEST(ChartModel, NewDocumentHasInitialState) {
  CBeatDeskDoc doc;
  EXPECT_EQ(doc.m_nEditMode, 1);
  EXPECT_FALSE(doc.m_bShowNoteInfo);
  doc.CreateFirstDocument();
  EXPECT_TRUE(doc.m_bShowNoteInfo);
  EXPECT_TRUE(doc.m_bShowLongNoteBars);
  EXPECT_EQ(doc.m_undoRecords.Capacity(), 170000u);
  EXPECT_EQ(doc.m_undoSteps.Capacity(), 50u);
  EXPECT_FALSE(doc.m_szWorkDir.empty());
  for (int level = 0; level < LEVEL_COUNT; ++level) EXPECT_EQ(doc.m_header.LastCell(level), 0u);
  const int pixels[GRID_CHOICES] = {12, 6, 24, 48, 8, 16, 32, 64, 1, 1};
  for (int i = 0; i < GRID_CHOICES; ++i) EXPECT_EQ(doc.m_anGridPixels[i], pixels[i]) << i;
  doc.SetLineSpacing(3);
  EXPECT_EQ(doc.m_nCellHeight, 576);
  EXPECT_EQ(doc.m_anGridPixels[7], 192);
}

TEST(ChartModel, GetCellChannelRefusesNegativeIndex) {
  CBeatDeskDoc doc;
  EXPECT_EQ(doc.GetCellChannel(-1), nullptr);
  EXPECT_NE(doc.GetCellChannel(RecordIndex(299, 33)), nullptr);
}

TEST(ChartModel, ProbeTickClassifies) {
  CBeatDeskDoc doc;
  const int idx = RecordIndex(0, 2);
  const NoteWord plain = 5, start = WithNoteKind(6, 2), end = WithNoteKind(6, 3);
  doc.m_nMainGrid = 8;  // free grid: every tick available
  doc.PutNote(idx, 10, plain, nullptr);
  doc.PutNote(idx, 20, start, nullptr);
  doc.PutNote(idx, 30, end, nullptr);
  EXPECT_EQ(doc.ProbeTick(idx, 0, 0), 0);
  EXPECT_EQ(doc.ProbeTick(idx, 0, 0xFFFFFFFFu), 0);
  EXPECT_EQ(doc.ProbeTick(idx, 10, plain), 2);
  EXPECT_EQ(doc.ProbeTick(idx, 10, 0xFFFFFFFFu), 1);
  EXPECT_EQ(doc.ProbeTick(idx, 20, start), 3);
  EXPECT_EQ(doc.ProbeTick(idx, 30, end), 4);
}

TEST(ChartModel, CombineDivisionsTable) {
  struct Case {
    int a, b, expected;
  } cases[] = {
      {16, 4, 16}, {4, 3, 12}, {8, 12, 24}, {16, 12, 192}, {24, 32, 192}, {3, 3, 3}, {1, 16, 16}, {6, 4, 12},
  };
  for (auto c : cases) EXPECT_EQ(CBeatDeskDoc::CombineDivisions(c.a, c.b), c.expected) << c.a << "," << c.b;
}

TEST(ChartModel, PutNoteDivisionRules) {
  CBeatDeskDoc doc;
  const int idx = RecordIndex(0, 2);
  // A plain note at tick 0 of an empty record gives division 1 and a new record.
  EXPECT_TRUE(doc.PutNote(idx, 0, 1, nullptr));
  EXPECT_EQ(doc.GetCellChannel(idx)->division, 1);
  EXPECT_EQ(doc.RecordCount(), 1u);
  EXPECT_FALSE(doc.PutNote(idx, 0, 1, nullptr));  // same word: nothing changes
  EXPECT_EQ(doc.NoteCount(), 1u);
  EXPECT_TRUE(doc.PutNote(idx, 48, 2, nullptr));  // main grid 1/16
  EXPECT_EQ(doc.GetCellChannel(idx)->division, 16);
  EXPECT_EQ(doc.NoteCount(), 2u);
  EXPECT_EQ(doc.EventCount(), 2u);

  // A long-note start at tick 0 takes the main grid's division, not 1.
  const int idx2 = RecordIndex(1, 3);
  doc.PutNote(idx2, 0, WithNoteKind(1, 2), nullptr);
  EXPECT_EQ(doc.GetCellChannel(idx2)->division, 16);
  EXPECT_EQ(doc.LastCell(), 1u);

  // Division 2 from a file keeps its note at 96 when the main grid is 1/4.
  const int idx3 = RecordIndex(2, 4);
  doc.GetCellChannel(idx3)->division = 2;
  doc.GetCellChannel(idx3)->ticks[96] = 7;
  doc.m_nMainGrid = 3;
  doc.PutNote(idx3, 0, 9, nullptr);
  EXPECT_EQ(doc.GetCellChannel(idx3)->division, 4);
  EXPECT_EQ(doc.GetCellChannel(idx3)->ticks[96], 7u);

  // 1/24 into a record of division 16 gives 192.
  doc.m_nMainGrid = 4;
  doc.PutNote(idx, 8, 3, nullptr);
  EXPECT_EQ(doc.GetCellChannel(idx)->division, 192);
}

TEST(ChartModel, RemovingLongNoteRemovesPartnerAcrossCells) {
  CBeatDeskDoc doc;
  CountingLayer layer;
  doc.SetNoteSpriteLayer(&layer);
  const NoteWord start = WithNoteKind(12, 2), end = WithNoteKind(12, 3);
  doc.PutNote(RecordIndex(1, 5), 0, start, FakeHandle(1));
  doc.PutNote(RecordIndex(4, 5), 48, end, FakeHandle(2));
  EXPECT_EQ(doc.NoteCount(), 2u);
  EXPECT_EQ(doc.RemoveNote(RecordIndex(1, 5), 0, HISTORY_NONE), start);
  EXPECT_EQ(doc.NoteCount(), 0u);
  EXPECT_EQ(doc.GetCellChannel(RecordIndex(4, 5))->ticks[48], 0u);
  EXPECT_EQ(layer.removed, 2);
}

TEST(ChartModel, RemovingEndFindsStartOnItsOwnGrid) {
  CBeatDeskDoc doc;
  doc.CreateFirstDocument();
  const NoteWord start = WithNoteKind(3, 2), end = WithNoteKind(3, 3);
  doc.m_nMainGrid = 0;  // 1/16: start at 168 of cell 0
  doc.PutNote(RecordIndex(0, 2), 168, start, nullptr);
  doc.m_nMainGrid = 3;  // 1/4: end at 48 of cell 1
  doc.PutNote(RecordIndex(1, 2), 48, end, nullptr);
  ASSERT_EQ(doc.GetCellChannel(RecordIndex(1, 2))->division, 4);
  doc.RemoveNote(RecordIndex(1, 2), 48, HISTORY_UNDO);
  EXPECT_EQ(doc.GetCellChannel(RecordIndex(0, 2))->ticks[168], 0u);
  EXPECT_EQ(doc.NoteCount(), 0u);
  // The partner was recorded for undo, with its own record's grid.
  ASSERT_EQ(doc.m_undoRecords.Count(), 1u);
  UndoRecord* r = doc.m_undoRecords.StepBack();
  EXPECT_EQ(r->cell, 0);
  EXPECT_EQ(r->count, 16);
  EXPECT_EQ(static_cast<uint32_t>(r->values[168 / 12]), start);
}

TEST(ChartModel, LongNotesOfOneSamplePairInOrder) {
  CBeatDeskDoc doc;
  doc.m_nMainGrid = 8;
  const int idx = RecordIndex(0, 2);
  doc.PutNote(idx, 0, WithNoteKind(4, 2), nullptr);
  doc.PutNote(idx, 20, WithNoteKind(4, 3), nullptr);
  doc.PutNote(idx, 40, WithNoteKind(4, 2), nullptr);
  doc.PutNote(idx, 60, WithNoteKind(4, 3), nullptr);
  doc.RemoveNote(idx, 0, HISTORY_NONE);
  EXPECT_EQ(doc.GetCellChannel(idx)->ticks[20], 0u);
  EXPECT_NE(doc.GetCellChannel(idx)->ticks[60], 0u);
  EXPECT_EQ(doc.NoteCount(), 2u);
}

void PutFloat(CBeatDeskDoc& doc, int cell, int channel, int tick, float v) {
  doc.m_nMainGrid = 8;
  doc.PutValue(RecordIndex(cell, channel), tick, v, nullptr);
}

TEST(Recount, CountsTimeWithTempoChangesAndFractions) {
  CBeatDeskDoc doc;
  doc.m_header.SetBpm(120.0f);  // a cell (4 beats) lasts 2 s
  doc.m_nMainGrid = 8;
  doc.PutNote(RecordIndex(0, 2), 0, 1, nullptr);
  doc.PutNote(RecordIndex(3, 9), 0, 2, nullptr);  // background: event, not note
  doc.Recount();
  EXPECT_EQ(doc.m_header.PlayTime(0), 8u);  // cells 0..3 at 120 BPM
  EXPECT_EQ(doc.m_header.EventCount(0), 2u);
  EXPECT_EQ(doc.m_header.NoteCount(0), 1u);
  EXPECT_EQ(doc.m_header.LastCell(0), 3u);
  EXPECT_EQ(doc.m_header.RecordCount(0), 2u);

  // Tempo halves at cell 2: cells 2..3 take 4 s each.
  PutFloat(doc, 2, 1, 0, 60.0f);
  doc.Recount();
  EXPECT_EQ(doc.m_header.PlayTime(0), 12u);
  EXPECT_EQ(doc.m_header.RecordCount(0), 3u);

  // Half of cell 1 is cut: one second less, and notes beyond the fraction are removed.
  doc.PutNote(RecordIndex(1, 4), 96, 3, nullptr);
  doc.PutNote(RecordIndex(1, 4), 95, 3, nullptr);
  PutFloat(doc, 1, 0, 0, 0.5f);
  doc.Recount();
  EXPECT_EQ(doc.m_header.PlayTime(0), 11u);
  EXPECT_EQ(doc.GetCellChannel(RecordIndex(1, 4))->ticks[96], 0u);
  EXPECT_EQ(doc.GetCellChannel(RecordIndex(1, 4))->ticks[95], 3u);
  EXPECT_EQ(doc.m_header.NoteCount(0), 2u);
}

TEST(Recount, BackgroundOnlyLevelHasNoDuration) {
  CBeatDeskDoc doc;
  doc.m_header.SetBpm(120.0f);
  doc.PutNote(RecordIndex(2, 20), 0, 1, nullptr);
  doc.Recount();
  EXPECT_EQ(doc.m_header.PlayTime(0), 0u);
  EXPECT_EQ(doc.m_header.NoteCount(0), 0u);
  EXPECT_EQ(doc.m_header.EventCount(0), 1u);
}

TEST(Recount, EmptiedLevelKeepsLastCellUntilRecountAndClearsEmptyRecords) {
  CBeatDeskDoc doc;
  doc.m_header.SetBpm(120.0f);
  doc.PutNote(RecordIndex(5, 2), 0, 1, nullptr);
  doc.RemoveNote(RecordIndex(5, 2), 0, HISTORY_NONE);
  EXPECT_EQ(doc.LastCell(), 5u);
  EXPECT_EQ(doc.GetCellChannel(RecordIndex(5, 2))->division, 1);
  doc.Recount();
  EXPECT_EQ(doc.LastCell(), 0u);
  EXPECT_EQ(doc.GetCellChannel(RecordIndex(5, 2))->division, 0);
  EXPECT_EQ(doc.RecordCount(), 0u);
}

TEST(Recount, RemovesLongNotePartnerOfEntryBeyondFractionBeforeCounting) {
  CBeatDeskDoc doc;
  doc.m_header.SetBpm(120.0f);
  doc.m_nMainGrid = 8;
  // A long note starts beyond cell 0's half fraction and ends in cell 2: both go.
  doc.PutNote(RecordIndex(0, 2), 150, WithNoteKind(7, 2), nullptr);
  doc.PutNote(RecordIndex(2, 2), 0, WithNoteKind(7, 3), nullptr);
  doc.PutNote(RecordIndex(1, 3), 0, 1, nullptr);
  PutFloat(doc, 0, 0, 0, 0.5f);
  doc.Recount();
  EXPECT_EQ(doc.m_header.NoteCount(0), 1u);
  EXPECT_EQ(doc.GetCellChannel(RecordIndex(2, 2))->ticks[0], 0u);
}

TEST(HistoryRingTest, DropsOldestAndDiscardsAfterCursor) {
  HistoryRing<int> ring(3);
  for (int i = 1; i <= 4; ++i) ring.Push(i);  // 1 dropped
  EXPECT_EQ(ring.Count(), 3u);
  EXPECT_EQ(*ring.StepBack(), 4);
  EXPECT_EQ(*ring.StepBack(), 3);
  EXPECT_EQ(*ring.StepBack(), 2);
  EXPECT_EQ(ring.StepBack(), nullptr);
  EXPECT_EQ(*ring.StepForward(), 2);
  ring.Push(9);  // discards 3 and 4
  EXPECT_EQ(ring.Count(), 2u);
  EXPECT_EQ(ring.StepForward(), nullptr);
  EXPECT_EQ(*ring.StepBack(), 9);
  EXPECT_EQ(*ring.StepBack(), 2);
  ring.Empty();
  EXPECT_EQ(ring.Count(), 0u);
}

}  // namespace
