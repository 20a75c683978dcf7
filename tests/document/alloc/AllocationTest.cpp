// Recording an edit allocates only the values of the records it pushes; editing without history
// allocates nothing. Counted with a replaced global operator new (its own test program, so the
// replacement touches no other test).

#include <gtest/gtest.h>

#include "CBeatDeskDoc.h"
#include "CountingNew.h"
#include "EditRecorder.h"

namespace {

struct Allocation : ::testing::Test {
  CBeatDeskDoc doc;
  void SetUp() override { doc.CreateFirstDocument(); }
};

TEST_F(Allocation, EditingWithoutHistoryAllocatesNothing) {
  const AllocationCount c = CountAllocations([&] {
    for (int i = 0; i < 100; ++i) doc.PutNote(RecordIndex(i, 2), 48, 5, nullptr);
    for (int i = 0; i < 100; ++i) doc.RemoveNote(RecordIndex(i, 2), 48, HISTORY_NONE);
    doc.InsertCell(3);
    doc.DeleteCell(3);
    doc.ClearCell(4);
  });
  EXPECT_EQ(c.allocations, 0u);
}

TEST_F(Allocation, ASingleNoteEditAllocatesItsRecordsValuesOnly) {
  doc.PutNote(RecordIndex(1, 2), 0, 1, nullptr);
  doc.PutNote(RecordIndex(1, 2), 96, 1, nullptr);  // division 16
  const AllocationCount write = CountAllocations([&] {
    EditRecorder step(doc);
    step.Put(RecordIndex(1, 2), 48, 7, nullptr);
  });
  EXPECT_EQ(write.allocations, 1u);
  EXPECT_EQ(write.bytes, 16 * sizeof(int32_t));

  const AllocationCount intoEmpty = CountAllocations([&] {  // an empty record is recorded without values
    EditRecorder step(doc);
    step.Put(RecordIndex(2, 2), 0, 7, nullptr);
  });
  EXPECT_EQ(intoEmpty.allocations, 0u);

  // Once the rings are full, pushing drops the oldest record in place: still one allocation.
  for (int i = 0; i < 60; ++i) {
    EditRecorder step(doc);
    step.Put(RecordIndex(1, 2), 48, static_cast<NoteWord>(8 + i % 2), nullptr);
  }
  const AllocationCount full = CountAllocations([&] {
    EditRecorder step(doc);
    step.Remove(RecordIndex(1, 2), 48);
  });
  EXPECT_EQ(full.allocations, 1u);
}

TEST_F(Allocation, UndoAndRedoAllocateOnlyTheRecordsTheyKeep) {
  doc.PutNote(RecordIndex(1, 2), 0, 1, nullptr);
  {
    EditRecorder step(doc);
    step.Put(RecordIndex(1, 2), 48, 7, nullptr);
  }
  const AllocationCount undo = CountAllocations([&] { doc.Undo(); });
  EXPECT_EQ(undo.allocations, 1u);  // the redo record
  EXPECT_EQ(undo.bytes, 16 * sizeof(int32_t));
  const AllocationCount redo = CountAllocations([&] { doc.Redo(); });
  EXPECT_EQ(redo.allocations, 0u);
}

}  // namespace
