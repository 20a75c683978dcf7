// A single-note edit costs at most one allocation: an edit into a record already in use allocates
// only its undo record's values; an edit into a record never used allocates that record and no
// undo values. Editing records already in use without history allocates nothing. Counted with a
// replaced global operator new (its own test program, so the replacement touches no other test).

#include <gtest/gtest.h>

#include "CBeatDeskDoc.h"
#include "CountingNew.h"
#include "EditRecorder.h"

namespace {

struct Allocation : ::testing::Test {
  CBeatDeskDoc doc;
  void SetUp() override { doc.CreateFirstDocument(); }
  void EditWithoutHistory() {
    for (int i = 0; i < 100; ++i) doc.PutNote(RecordIndex(i, 2), 48, 5);
    for (int i = 0; i < 100; ++i) doc.RemoveNote(RecordIndex(i, 2), 48);
    doc.InsertCell(3);
    doc.DeleteCell(3);
    doc.ClearCell(4);
  }
};

TEST_F(Allocation, EditingRecordsInUseWithoutHistoryAllocatesNothing) {
  EditWithoutHistory();  // the first write to each record makes it
  const AllocationCount c = CountAllocations([&] { EditWithoutHistory(); });
  EXPECT_EQ(c.allocations, 0u);
}

TEST_F(Allocation, EachFreshRecordIsAllocatedOnceAndOnlyOnce) {
  const AllocationCount unrecorded = CountAllocations([&] {
    for (int i = 0; i < 100; ++i) {
      doc.PutNote(RecordIndex(i, 2), 0, 5);
      doc.PutNote(RecordIndex(i, 2), 96, 6);  // the same record again: nothing more
    }
  });
  EXPECT_EQ(unrecorded.allocations, 100u);
  EXPECT_EQ(doc.GetChart().m_levels[0].AllocatedRecords(), 100u);

  const AllocationCount recorded = CountAllocations([&] {
    for (int i = 0; i < 100; ++i) {
      EditRecorder step(doc);
      step.Put(RecordIndex(i, 3), 48, 7);
    }
  });
  EXPECT_EQ(recorded.allocations, 100u);
  EXPECT_EQ(doc.GetChart().m_levels[0].AllocatedRecords(), 200u);
}

TEST_F(Allocation, ASingleNoteEditAllocatesAtMostOnce) {
  doc.PutNote(RecordIndex(1, 2), 0, 1);
  doc.PutNote(RecordIndex(1, 2), 96, 1);  // division 16
  const AllocationCount write = CountAllocations([&] {
    EditRecorder step(doc);
    step.Put(RecordIndex(1, 2), 48, 7);
  });
  EXPECT_EQ(write.allocations, 1u);  // the undo record's values
  EXPECT_EQ(write.bytes, 16 * sizeof(int32_t));

  const AllocationCount intoEmpty = CountAllocations([&] {  // the record itself; no undo values
    EditRecorder step(doc);
    step.Put(RecordIndex(2, 2), 0, 7);
  });
  EXPECT_EQ(intoEmpty.allocations, 1u);
  EXPECT_GE(intoEmpty.bytes, sizeof(CellChannel));
  doc.m_undoSteps.StepBack();
  const UndoRecord* r = doc.m_undoRecords.StepBack();
  EXPECT_EQ(r->count, 0);  // an empty record is recorded without values
  EXPECT_EQ(r->values, nullptr);
  doc.m_undoRecords.StepForward();
  doc.m_undoSteps.StepForward();

  // Once the step ring is full, pushing drops the oldest step in place: still one allocation.
  for (int i = 0; i < 60; ++i) {
    EditRecorder step(doc);
    step.Put(RecordIndex(1, 2), 48, static_cast<NoteWord>(8 + i % 2));
  }
  ASSERT_EQ(doc.m_undoSteps.Count(), doc.m_undoSteps.Capacity());
  const AllocationCount full = CountAllocations([&] {
    EditRecorder step(doc);
    step.Remove(RecordIndex(1, 2), 48);
  });
  EXPECT_EQ(full.allocations, 1u);
}

TEST_F(Allocation, UndoAndRedoAllocateOnlyTheRecordsTheyKeep) {
  doc.PutNote(RecordIndex(1, 2), 0, 1);
  {
    EditRecorder step(doc);
    step.Put(RecordIndex(1, 2), 48, 7);
  }
  const AllocationCount undo = CountAllocations([&] { doc.Undo(); });
  EXPECT_EQ(undo.allocations, 1u);  // the redo record
  EXPECT_EQ(undo.bytes, 16 * sizeof(int32_t));
  const AllocationCount redo = CountAllocations([&] { doc.Redo(); });
  EXPECT_EQ(redo.allocations, 0u);
}

TEST_F(Allocation, ACopyOfTheChartSharesItsRecordsUntilWritten) {
  for (int c = 0; c < 50; ++c) doc.PutNote(RecordIndex(c, 2), 0, 1);
  Chart copy;
  const AllocationCount copying = CountAllocations([&] { copy = doc.GetChart(); });
  EXPECT_LE(copying.allocations, static_cast<size_t>(LEVEL_COUNT));  // the levels' slot tables at most
  const AllocationCount firstWrite = CountAllocations([&] { doc.PutNote(RecordIndex(7, 2), 0, 2); });
  EXPECT_EQ(firstWrite.allocations, 1u);  // the shared record, cloned
  const AllocationCount secondWrite = CountAllocations([&] { doc.PutNote(RecordIndex(7, 2), 0, 3); });
  EXPECT_EQ(secondWrite.allocations, 0u);
  EXPECT_EQ(copy.Record(0, RecordIndex(7, 2)).ticks[0], 1u);
}

}  // namespace
