// A single-note edit costs at most one allocation: the record's own copy (the history keeps the
// record it replaces) or, for a record never used, the record itself. Editing a chart outside
// the document (no history) allocates nothing for records already in use. Counted with a
// replaced global operator new (its own test program, so the replacement touches no other test).

#include <gtest/gtest.h>

#include "CBeatDeskDoc.h"
#include "CountingNew.h"
#include "EditRecorder.h"

namespace {

struct Allocation : ::testing::Test {
  CBeatDeskDoc doc;
  void SetUp() override { doc.CreateFirstDocument(); }
  Chart chart;
  void EditWithoutHistory() {
    LevelEdit e(chart, 0);
    for (int i = 0; i < 100; ++i) e.PutNote(RecordIndex(i, 2), 48, 5, 16);
    for (int i = 0; i < 100; ++i) e.RemoveNote(RecordIndex(i, 2), 48);
    e.InsertCell(3);
    e.DeleteCell(3);
    e.ClearCell(4);
  }
};

TEST_F(Allocation, EditingRecordsInUseWithoutHistoryAllocatesNothing) {
  EditWithoutHistory();  // the first write to each record makes it
  const AllocationCount c = CountAllocations([&] { EditWithoutHistory(); });
  EXPECT_EQ(c.allocations, 0u);
}

TEST_F(Allocation, EachFreshRecordIsAllocatedOnceAndOnlyOnce) {
  const AllocationCount unrecorded = CountAllocations([&] {
    LevelEdit e(chart, 0);
    for (int i = 0; i < 100; ++i) {
      e.PutNote(RecordIndex(i, 2), 0, 5, 16);
      e.PutNote(RecordIndex(i, 2), 96, 6, 16);  // the same record again: nothing more
    }
  });
  EXPECT_EQ(unrecorded.allocations, 100u);
  EXPECT_EQ(chart.m_levels[0].AllocatedRecords(), 100u);
}

TEST_F(Allocation, ASingleNoteEditAllocatesAtMostOnce) {
  doc.PutNote(RecordIndex(1, 2), 0, 1);
  doc.PutNote(RecordIndex(1, 2), 96, 1);  // division 16
  // Once the history is full, a step takes the oldest step's place and its list: the record's
  // own copy (the history keeps the old one) is the only allocation.
  doc.SetHistoryLimits(50, size_t{1} << 30);
  for (int i = 0; i < 60; ++i) {
    EditRecorder step(doc);
    step.Put(RecordIndex(1, 2), 48, static_cast<NoteWord>(8 + i % 2));
  }
  ASSERT_EQ(doc.UndoStepCount(), 50u);
  const AllocationCount write = CountAllocations([&] {
    EditRecorder step(doc);
    step.Put(RecordIndex(1, 2), 96, 7);
  });
  EXPECT_EQ(write.allocations, 1u);
  EXPECT_LE(write.bytes, sizeof(CellChannel) + 32);  // the copy, with its shared count

  const AllocationCount intoEmpty = CountAllocations([&] {  // the record itself
    EditRecorder step(doc);
    step.Put(RecordIndex(2, 2), 0, 7);
  });
  EXPECT_EQ(intoEmpty.allocations, 1u);
  EXPECT_GE(intoEmpty.bytes, sizeof(CellChannel));
  EXPECT_TRUE(doc.Undo());
  EXPECT_EQ(doc.GetCellChannel(RecordIndex(2, 2))->division, 0);
  EXPECT_TRUE(doc.Redo());
}

TEST_F(Allocation, UndoAndRedoAllocateOnlyTheRecordsTheyKeep) {
  doc.PutNote(RecordIndex(1, 2), 0, 1);
  {
    EditRecorder step(doc);
    step.Put(RecordIndex(1, 2), 48, 7);
  }
  // Undo and redo exchange records with the step: nothing is copied.
  const AllocationCount undo = CountAllocations([&] { doc.Undo(); });
  EXPECT_EQ(undo.allocations, 0u);
  const AllocationCount redo = CountAllocations([&] { doc.Redo(); });
  EXPECT_EQ(redo.allocations, 0u);
}

TEST_F(Allocation, ACopyOfTheChartSharesItsRecordsUntilWritten) {
  LevelEdit e(chart, 0);
  for (int c = 0; c < 50; ++c) e.PutNote(RecordIndex(c, 2), 0, 1, 16);
  Chart copy;
  const AllocationCount copying = CountAllocations([&] { copy = chart; });
  EXPECT_LE(copying.allocations, static_cast<size_t>(LEVEL_COUNT));  // the levels' slot tables at most
  const AllocationCount firstWrite = CountAllocations([&] { e.PutNote(RecordIndex(7, 2), 0, 2, 16); });
  EXPECT_EQ(firstWrite.allocations, 1u);  // the shared record, cloned
  const AllocationCount secondWrite = CountAllocations([&] { e.PutNote(RecordIndex(7, 2), 0, 3, 16); });
  EXPECT_EQ(secondWrite.allocations, 0u);
  EXPECT_EQ(copy.Record(0, RecordIndex(7, 2)).ticks[0], 1u);
}

}  // namespace
