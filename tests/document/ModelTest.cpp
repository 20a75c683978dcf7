#include <gtest/gtest.h>

#include "CBeatDeskDoc.h"
#include "EditRecorder.h"

namespace {

// A document whose new notes take the grid of an editor state the test sets.
struct GridDoc {
  CBeatDeskDoc doc;
  EditorState editor;
  GridDoc() { doc.SetEditorState(&editor); }
};

TEST(ChartModel, NewDocumentHasInitialState) {
  CBeatDeskDoc doc;
  doc.CreateFirstDocument();
  EXPECT_EQ(doc.UndoStepCount(), 0u);
  EXPECT_EQ(doc.RedoStepCount(), 0u);
  EXPECT_FALSE(doc.m_szWorkDir.empty());
  for (int level = 0; level < LEVEL_COUNT; ++level) EXPECT_EQ(doc.m_header.LastCell(level), 0u);
  // A new chart holds no record of its own: memory follows what is written.
  for (int level = 0; level < LEVEL_COUNT; ++level)
    EXPECT_EQ(doc.GetChart().m_levels[level].AllocatedRecords(), 0u);

  // The editor's settings start as the editor opens.
  EditorState editor;
  EXPECT_EQ(editor.m_nEditMode, EDIT_MODE_WRITE);
  EXPECT_TRUE(editor.m_bShowNoteInfo);
  EXPECT_TRUE(editor.m_bShowLongNoteBars);
  EXPECT_EQ(editor.MainGridDivision(), 16);
  const int pixels[GRID_CHOICES] = {12, 6, 24, 48, 8, 16, 32, 64, 1, 1};
  for (int i = 0; i < GRID_CHOICES; ++i) EXPECT_EQ(editor.m_anGridPixels[i], pixels[i]) << i;
  editor.SetLineSpacing(3);
  EXPECT_EQ(editor.m_nCellHeight, 576);
  EXPECT_EQ(editor.m_anGridPixels[7], 192);
}

TEST(ChartModel, GetCellChannelRefusesNegativeIndex) {
  CBeatDeskDoc doc;
  EXPECT_EQ(doc.GetCellChannel(-1), nullptr);
  EXPECT_NE(doc.GetCellChannel(RecordIndex(299, 33)), nullptr);
}

TEST(ChartModel, ProbeTickClassifies) {
  GridDoc g;
  CBeatDeskDoc& doc = g.doc;
  const int idx = RecordIndex(0, 2);
  const NoteWord plain = 5, start = WithNoteKind(6, 2), end = WithNoteKind(6, 3);
  g.editor.m_nMainGrid = 8;  // free grid: every tick available
  doc.PutNote(idx, 10, plain);
  doc.PutNote(idx, 20, start);
  doc.PutNote(idx, 30, end);
  EXPECT_EQ(doc.ProbeTick(idx, 0, 0), PROBE_EMPTY);
  EXPECT_EQ(doc.ProbeTick(idx, 0, 0xFFFFFFFFu), PROBE_EMPTY);
  EXPECT_EQ(doc.ProbeTick(idx, 10, plain), PROBE_SAME_NOTE);
  EXPECT_EQ(doc.ProbeTick(idx, 10, 0xFFFFFFFFu), PROBE_OTHER_NOTE);
  EXPECT_EQ(doc.ProbeTick(idx, 20, start), PROBE_LONG_START);
  EXPECT_EQ(doc.ProbeTick(idx, 30, end), PROBE_LONG_END);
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
  GridDoc g;
  CBeatDeskDoc& doc = g.doc;
  const int idx = RecordIndex(0, 2);
  // A plain note at tick 0 of an empty record gives division 1 and a new record.
  EXPECT_TRUE(doc.PutNote(idx, 0, 1));
  EXPECT_EQ(doc.GetCellChannel(idx)->division, 1);
  EXPECT_EQ(doc.RecordCount(), 1u);
  EXPECT_FALSE(doc.PutNote(idx, 0, 1));  // same word: nothing changes
  EXPECT_EQ(doc.NoteCount(), 1u);
  EXPECT_TRUE(doc.PutNote(idx, 48, 2));  // main grid 1/16
  EXPECT_EQ(doc.GetCellChannel(idx)->division, 16);
  EXPECT_EQ(doc.NoteCount(), 2u);
  EXPECT_EQ(doc.EventCount(), 2u);

  // A long-note start at tick 0 takes the main grid's division, not 1.
  const int idx2 = RecordIndex(1, 3);
  doc.PutNote(idx2, 0, WithNoteKind(1, 2));
  EXPECT_EQ(doc.GetCellChannel(idx2)->division, 16);
  EXPECT_EQ(doc.LastCell(), 1u);

  // Division 2 from a file keeps its note at 96 when the main grid is 1/4.
  const int idx3 = RecordIndex(2, 4);
  CellChannel& fromFile = doc.MutableChart().MutableRecord(0, idx3);
  fromFile.division = 2;
  fromFile.ticks[96] = 7;
  g.editor.m_nMainGrid = 3;
  doc.PutNote(idx3, 0, 9);
  EXPECT_EQ(doc.GetCellChannel(idx3)->division, 4);
  EXPECT_EQ(doc.GetCellChannel(idx3)->ticks[96], 7u);

  // 1/24 into a record of division 16 gives 192.
  g.editor.m_nMainGrid = 4;
  doc.PutNote(idx, 8, 3);
  EXPECT_EQ(doc.GetCellChannel(idx)->division, 192);
}

TEST(ChartModel, RemovingLongNoteRemovesPartnerAcrossCells) {
  CBeatDeskDoc doc;
  const NoteWord start = WithNoteKind(12, 2), end = WithNoteKind(12, 3);
  doc.PutNote(RecordIndex(1, 5), 0, start);
  doc.PutNote(RecordIndex(4, 5), 48, end);
  EXPECT_EQ(doc.NoteCount(), 2u);
  EXPECT_EQ(doc.RemoveNote(RecordIndex(1, 5), 0), start);
  EXPECT_EQ(doc.NoteCount(), 0u);
  EXPECT_EQ(doc.EventCount(), 0u);
  EXPECT_EQ(doc.GetCellChannel(RecordIndex(4, 5))->ticks[48], 0u);
}

TEST(ChartModel, RemovingEndFindsStartOnItsOwnGrid) {
  GridDoc g;
  CBeatDeskDoc& doc = g.doc;
  doc.CreateFirstDocument();
  const NoteWord start = WithNoteKind(3, 2), end = WithNoteKind(3, 3);
  g.editor.m_nMainGrid = 0;  // 1/16: start at 168 of cell 0
  doc.PutNote(RecordIndex(0, 2), 168, start);
  g.editor.m_nMainGrid = 3;  // 1/4: end at 48 of cell 1
  doc.PutNote(RecordIndex(1, 2), 48, end);
  ASSERT_EQ(doc.GetCellChannel(RecordIndex(1, 2))->division, 4);
  {
    EditRecorder step(doc);
    step.Remove(RecordIndex(1, 2), 48);
  }
  EXPECT_EQ(doc.GetCellChannel(RecordIndex(0, 2))->ticks[168], 0u);
  EXPECT_EQ(doc.NoteCount(), 0u);
  // One step brings back both marks on their own grids.
  ASSERT_TRUE(doc.Undo());
  EXPECT_EQ(doc.GetCellChannel(RecordIndex(0, 2))->ticks[168], start);
  EXPECT_EQ(doc.GetCellChannel(RecordIndex(1, 2))->ticks[48], end);
  EXPECT_EQ(doc.GetCellChannel(RecordIndex(1, 2))->division, 4);
  EXPECT_EQ(doc.NoteCount(), 2u);
}

TEST(ChartModel, LongNotesOfOneSamplePairInOrder) {
  GridDoc g;
  CBeatDeskDoc& doc = g.doc;
  g.editor.m_nMainGrid = 8;
  const int idx = RecordIndex(0, 2);
  doc.PutNote(idx, 0, WithNoteKind(4, 2));
  doc.PutNote(idx, 20, WithNoteKind(4, 3));
  doc.PutNote(idx, 40, WithNoteKind(4, 2));
  doc.PutNote(idx, 60, WithNoteKind(4, 3));
  doc.RemoveNote(idx, 0);
  EXPECT_EQ(doc.GetCellChannel(idx)->ticks[20], 0u);
  EXPECT_NE(doc.GetCellChannel(idx)->ticks[60], 0u);
  EXPECT_EQ(doc.NoteCount(), 2u);
}

// The free grid, so that any tick can be written.
struct FreeGridDoc : GridDoc {
  FreeGridDoc() { editor.m_nMainGrid = 8; }
  void PutFloat(int cell, int channel, int tick, float v) {
    doc.PutValue(RecordIndex(cell, channel), tick, v);
  }
};

TEST(Recount, CountsTimeWithTempoChangesAndFractions) {
  FreeGridDoc g;
  CBeatDeskDoc& doc = g.doc;
  doc.m_header.SetBpm(120.0f);  // a cell (4 beats) lasts 2 s
  doc.PutNote(RecordIndex(0, 2), 0, 1);
  doc.PutNote(RecordIndex(3, 9), 0, 2);  // background: event, not note
  doc.Recount();
  EXPECT_EQ(doc.m_header.PlayTime(0), 8u);  // cells 0..3 at 120 BPM
  EXPECT_EQ(doc.m_header.EventCount(0), 2u);
  EXPECT_EQ(doc.m_header.NoteCount(0), 1u);
  EXPECT_EQ(doc.m_header.LastCell(0), 3u);
  EXPECT_EQ(doc.m_header.RecordCount(0), 2u);

  // Tempo halves at cell 2: cells 2..3 take 4 s each.
  g.PutFloat(2, 1, 0, 60.0f);
  doc.Recount();
  EXPECT_EQ(doc.m_header.PlayTime(0), 12u);
  EXPECT_EQ(doc.m_header.RecordCount(0), 3u);

  // Half of cell 1 is cut: one second less, and notes beyond the fraction are removed.
  doc.PutNote(RecordIndex(1, 4), 96, 3);
  doc.PutNote(RecordIndex(1, 4), 95, 3);
  g.PutFloat(1, 0, 0, 0.5f);
  doc.Recount();
  EXPECT_EQ(doc.m_header.PlayTime(0), 11u);
  EXPECT_EQ(doc.GetCellChannel(RecordIndex(1, 4))->ticks[96], 0u);
  EXPECT_EQ(doc.GetCellChannel(RecordIndex(1, 4))->ticks[95], 3u);
  EXPECT_EQ(doc.m_header.NoteCount(0), 2u);
}

TEST(Recount, BackgroundOnlyLevelHasNoDuration) {
  CBeatDeskDoc doc;
  doc.m_header.SetBpm(120.0f);
  doc.PutNote(RecordIndex(2, 20), 0, 1);
  doc.Recount();
  EXPECT_EQ(doc.m_header.PlayTime(0), 0u);
  EXPECT_EQ(doc.m_header.NoteCount(0), 0u);
  EXPECT_EQ(doc.m_header.EventCount(0), 1u);
}

TEST(Recount, EmptiedLevelKeepsLastCellUntilRecountAndClearsEmptyRecords) {
  CBeatDeskDoc doc;
  doc.m_header.SetBpm(120.0f);
  doc.PutNote(RecordIndex(5, 2), 0, 1);
  doc.RemoveNote(RecordIndex(5, 2), 0);
  EXPECT_EQ(doc.LastCell(), 5u);
  EXPECT_EQ(doc.GetCellChannel(RecordIndex(5, 2))->division, 1);
  doc.Recount();
  EXPECT_EQ(doc.LastCell(), 0u);
  EXPECT_EQ(doc.GetCellChannel(RecordIndex(5, 2))->division, 0);
  EXPECT_EQ(doc.RecordCount(), 0u);
}

TEST(Recount, RemovesLongNotePartnerOfEntryBeyondFractionBeforeCounting) {
  FreeGridDoc g;
  CBeatDeskDoc& doc = g.doc;
  doc.m_header.SetBpm(120.0f);
  // A long note starts beyond cell 0's half fraction and ends in cell 2: both go.
  doc.PutNote(RecordIndex(0, 2), 150, WithNoteKind(7, 2));
  doc.PutNote(RecordIndex(2, 2), 0, WithNoteKind(7, 3));
  doc.PutNote(RecordIndex(1, 3), 0, 1);
  g.PutFloat(0, 0, 0, 0.5f);
  doc.Recount();
  EXPECT_EQ(doc.m_header.NoteCount(0), 1u);
  EXPECT_EQ(doc.GetCellChannel(RecordIndex(2, 2))->ticks[0], 0u);
}

}  // namespace
