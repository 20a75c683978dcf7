// Clearing, inserting and deleting cells; copying a level over another.

#include <gtest/gtest.h>

#include "DocTestKit.h"

namespace {

// No record of the level is held by two slots: moving cells moves each record to exactly one
// place, so a later write to one cell can never show in another.
void ExpectRecordsUnshared(const CBeatDeskDoc& doc, int level = 0) {
  const ChartLevel& records = doc.GetChart().m_levels[level];
  std::map<const CellChannel*, int> seen;
  for (int i = 0; i < RECORDS_PER_LEVEL; ++i)
    if (records.Allocated(i)) ++seen[&records.Record(i)];
  for (const auto& [record, n] : seen) EXPECT_EQ(n, 1) << "a record is held by two slots";
}

// Whether the level still holds this very record somewhere.
bool LevelHolds(const CBeatDeskDoc& doc, const CellChannel* record, int level = 0) {
  const ChartLevel& records = doc.GetChart().m_levels[level];
  for (int i = 0; i < RECORDS_PER_LEVEL; ++i)
    if (records.Allocated(i) && &records.Record(i) == record) return true;
  return false;
}

// One note per cell 0..last in channel 2, numbered by its cell.
void FillCells(CBeatDeskDoc& doc, int last) {
  for (int c = 0; c <= last; ++c) doc.PutNote(RecordIndex(c, 2), 0, static_cast<NoteWord>(c + 1));
}

struct Cells : ::testing::Test {
  CBeatDeskDoc doc;
  FakeView view;
  void SetUp() override { doc.AddObserver(&view); }
};

TEST_F(Cells, InsertCellMovesLaterCellsUpAndEmptiesTheCell) {
  FillCells(doc, 10);
  const CellChannel* moved = doc.GetCellChannel(RecordIndex(3, 2));
  ASSERT_TRUE(doc.InsertCell(3));
  for (int c = 0; c <= 2; ++c) EXPECT_EQ(doc.GetCellChannel(RecordIndex(c, 2))->ticks[0], NoteWord(c + 1));
  for (int ch = 0; ch < CHANNELS_PER_CELL; ++ch)
    EXPECT_EQ(doc.GetCellChannel(RecordIndex(3, ch))->division, 0);
  for (int c = 4; c <= 11; ++c) EXPECT_EQ(doc.GetCellChannel(RecordIndex(c, 2))->ticks[0], NoteWord(c));
  EXPECT_EQ(doc.GetCellChannel(RecordIndex(4, 2)), moved);  // the record itself moved, not a copy
  EXPECT_EQ(doc.LastCell(), 11u);
  EXPECT_EQ(doc.NoteCount(), 11u);
  EXPECT_EQ(doc.RecordCount(), 11u);
  EXPECT_TRUE(view.Called("PlaceNotes(1,1)"));
  ExpectRecordsUnshared(doc);
}

TEST_F(Cells, InsertCellRefusesCell299AndAFullLastCell) {
  EXPECT_FALSE(doc.InsertCell(299));
  EXPECT_FALSE(doc.InsertCell(-1));
  doc.PutNote(RecordIndex(299, 5), 0, 7);
  doc.PutNote(RecordIndex(10, 5), 0, 8);
  EXPECT_FALSE(doc.InsertCell(10));  // cell 299 holds a note that would need cell 300
  EXPECT_EQ(doc.GetCellChannel(RecordIndex(10, 5))->ticks[0], 8u);
  EXPECT_EQ(doc.GetCellChannel(RecordIndex(299, 5))->ticks[0], 7u);
  EXPECT_EQ(doc.LastCell(), 299u);
}

TEST_F(Cells, InsertCellAtAFullLevelWithAnEmptyLastCellDropsThatCell) {
  doc.PutNote(RecordIndex(299, 5), 0, 7);
  doc.RemoveNote(RecordIndex(299, 5), 0);  // last cell 299 stays, its record is empty
  doc.PutNote(RecordIndex(298, 5), 0, 8);
  ASSERT_EQ(doc.RecordCount(), 2u);
  ASSERT_TRUE(doc.InsertCell(100));
  EXPECT_EQ(doc.GetCellChannel(RecordIndex(299, 5))->ticks[0], 8u);
  EXPECT_EQ(doc.LastCell(), 299u);
  EXPECT_EQ(doc.RecordCount(), 1u);
  EXPECT_EQ(CountLevel(doc, 0).recordsWithDivision, 1u);
  ExpectRecordsUnshared(doc);
}

TEST_F(Cells, InsertCellBeyondTheLastCellMovesNothing) {
  doc.PutNote(RecordIndex(0, 2), 0, 1);
  doc.PutNote(RecordIndex(4, 2), 0, 9);
  ASSERT_TRUE(doc.InsertCell(40));
  EXPECT_EQ(doc.GetCellChannel(RecordIndex(4, 2))->ticks[0], 9u);
  EXPECT_EQ(doc.LastCell(), 5u);  // the level grows by one empty cell
}

TEST_F(Cells, DeleteCellRemovesTheCellAndMovesLaterCellsDown) {
  FillCells(doc, 10);
  // A long note from cell 3 to cell 6: deleting cell 3 takes its end too.
  doc.PutNote(RecordIndex(3, 7), 0, WithNoteKind(20, 2));
  doc.PutNote(RecordIndex(6, 7), 0, WithNoteKind(20, 3));
  const CellChannel* cell3 = doc.GetCellChannel(RecordIndex(3, 2));
  ASSERT_TRUE(doc.DeleteCell(3));
  EXPECT_FALSE(LevelHolds(doc, cell3));  // the deleted cell's records are gone, not kept elsewhere
  for (int c = 3; c <= 9; ++c) EXPECT_EQ(doc.GetCellChannel(RecordIndex(c, 2))->ticks[0], NoteWord(c + 2));
  EXPECT_EQ(doc.GetCellChannel(RecordIndex(5, 7))->ticks[0], 0u);
  EXPECT_EQ(doc.LastCell(), 9u);
  EXPECT_EQ(doc.NoteCount(), 10u);
  EXPECT_EQ(doc.RecordCount(), CountLevel(doc, 0).recordsWithDivision);
  for (int ch = 0; ch < CHANNELS_PER_CELL; ++ch)
    EXPECT_EQ(doc.GetCellChannel(RecordIndex(299, ch))->division, 0);
  EXPECT_TRUE(view.Called("PlaceNotes(1,1)"));
  ExpectRecordsUnshared(doc);
}

TEST(CellEdges, DeleteCellKeepsTheLastCellTrue) {
  struct Case {
    int filledTo, deleted;
    uint32_t lastCellAfter;
    bool done;
  } cases[] = {
      {0, 0, 0, true},     // cell 0 of a one-cell level: stays 0, never negative
      {5, 20, 5, true},    // beyond the last cell: the last cell stays
      {5, 5, 4, true},     // the last cell itself
      {5, 299, 5, false},  // refused
      {298, 298, 297, true},
  };
  for (const Case& c : cases) {
    CBeatDeskDoc doc;
    FillCells(doc, c.filledTo);
    EXPECT_EQ(doc.DeleteCell(c.deleted), c.done) << c.deleted;
    EXPECT_EQ(doc.LastCell(), c.lastCellAfter) << c.deleted;
    EXPECT_GE(static_cast<int>(doc.LastCell()), CountLevel(doc, 0).lastUsedCell);
    ExpectRecordsUnshared(doc);
  }
}

TEST_F(Cells, DeleteCellCell298OfAFullLevelLeavesCell299Empty) {
  doc.PutNote(RecordIndex(299, 2), 0, 5);
  const CellChannel* record = doc.GetCellChannel(RecordIndex(299, 2));
  ASSERT_TRUE(doc.DeleteCell(298));
  EXPECT_EQ(doc.GetCellChannel(RecordIndex(298, 2)), record);
  EXPECT_FALSE(doc.GetChart().m_levels[0].Allocated(RecordIndex(299, 2)));
  EXPECT_EQ(doc.GetCellChannel(RecordIndex(299, 2))->ticks[0], 0u);
  EXPECT_EQ(doc.GetCellChannel(RecordIndex(299, 2))->division, 0);
  EXPECT_EQ(doc.LastCell(), 298u);
}

TEST_F(Cells, ClearCellRemovesNotesPartnersAndDivisions) {
  doc.PutNote(RecordIndex(2, 2), 0, WithNoteKind(3, 2));
  doc.PutNote(RecordIndex(4, 2), 0, WithNoteKind(3, 3));
  doc.PutNote(RecordIndex(2, 9), 48, 1);
  doc.PutValue(RecordIndex(2, 1), 0, 140.0f);
  doc.ClearCell(2);
  for (int ch = 0; ch < CHANNELS_PER_CELL; ++ch)
    EXPECT_EQ(doc.GetCellChannel(RecordIndex(2, ch))->division, 0);
  EXPECT_EQ(doc.GetCellChannel(RecordIndex(4, 2))->ticks[0], 0u);
  EXPECT_EQ(doc.EventCount(), 0u);
  EXPECT_EQ(doc.RecordCount(), 1u);  // the end's record keeps its division
}

TEST_F(Cells, CopyLevelEasyOverHard) {
  doc.m_header.SetPlayTime(2, 77);
  doc.m_header.SetLevelNumber(0, 4);
  doc.PutNote(RecordIndex(0, 2), 0, 1);
  doc.PutNote(RecordIndex(7, 12), 96, 2);
  doc.m_nLevel = 2;
  doc.PutNote(RecordIndex(1, 3), 0, 5);
  doc.m_nLevel = 0;
  doc.CopyLevel(0, 2);
  EXPECT_EQ(doc.GetLevelRecord(2, RecordIndex(7, 12))->ticks[96], 2u);
  EXPECT_EQ(doc.GetLevelRecord(2, RecordIndex(1, 3))->division, 0);
  EXPECT_EQ(doc.m_header.NoteCount(2), 1u);
  EXPECT_EQ(doc.m_header.EventCount(2), 2u);
  EXPECT_EQ(doc.m_header.LastCell(2), 7u);
  EXPECT_EQ(doc.m_header.RecordCount(2), 2u);
  EXPECT_EQ(doc.m_header.LevelNumber(2), 4u);
  EXPECT_EQ(doc.m_header.PlayTime(2), 77u);  // its own
  EXPECT_TRUE(view.Called("PlaceNotes(1,1)"));

  // The two levels share their records until one is written: an edit of the copy leaves Easy as
  // it was, and an edit of Easy leaves the copy.
  doc.m_nLevel = 2;
  doc.PutNote(RecordIndex(7, 12), 96, 9);
  doc.RemoveNote(RecordIndex(0, 2), 0);
  EXPECT_EQ(doc.GetLevelRecord(0, RecordIndex(7, 12))->ticks[96], 2u);
  EXPECT_EQ(doc.GetLevelRecord(0, RecordIndex(0, 2))->ticks[0], 1u);
  doc.m_nLevel = 0;
  doc.PutNote(RecordIndex(0, 2), 0, 4);
  EXPECT_EQ(doc.GetLevelRecord(2, RecordIndex(0, 2))->ticks[0], 0u);
  EXPECT_EQ(doc.GetLevelRecord(2, RecordIndex(7, 12))->ticks[96], 9u);
  EXPECT_EQ(doc.m_header.NoteCount(0), 1u);
  EXPECT_EQ(doc.m_header.EventCount(0), 2u);
}

}  // namespace
