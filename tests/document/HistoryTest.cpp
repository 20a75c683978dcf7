// Undo and redo: the recording contract, the rings and the mended faults.

#include <gtest/gtest.h>

#include <tuple>

#include "DocTestKit.h"
#include "EditRecorder.h"

namespace {

constexpr NoteWord Start(uint32_t sample) { return WithNoteKind(sample, NOTE_KIND_LONG_START); }
constexpr NoteWord End(uint32_t sample) { return WithNoteKind(sample, NOTE_KIND_LONG_END); }

struct History : ::testing::Test {
  CBeatDeskDoc doc;
  EditorState editor;
  FakeView view;
  CountingObserver observer;
  void SetUp() override {
    doc.CreateFirstDocument();
    doc.SetEditorState(&editor);
    doc.AddObserver(&view);
    doc.AddObserver(&observer);
  }
  // A press in write mode: one step, whatever happens.
  void Write(int cell, int channel, int tick, NoteWord word) {
    EditRecorder step(doc);
    step.Put(RecordIndex(cell, channel), tick, word);
  }
  void Delete(int cell, int channel, int tick) {
    EditRecorder step(doc);
    step.Remove(RecordIndex(cell, channel), tick);
  }
  uint32_t At(int cell, int channel, int tick) {
    return doc.GetCellChannel(RecordIndex(cell, channel))->ticks[tick];
  }
  void ExpectChart(const ChartImage& expected) {
    const ChartImage now = TakeImage(doc);
    EXPECT_TRUE(now == expected) << "first difference: " << FirstDifference(now, expected);
  }
  // Undo gives back `before`, redo `after`.
  void ExpectUndoRedo(const ChartImage& before, const ChartImage& after) {
    doc.Undo();
    ExpectChart(before);
    doc.Redo();
    ExpectChart(after);
  }
  int Division(int cell, int channel) { return doc.GetCellChannel(RecordIndex(cell, channel))->division; }
};

TEST_F(History, WriteIntoEmptyRecordThenUndoAndRedo) {
  const ChartImage empty = TakeImage(doc);
  Write(3, 4, 0, 7);
  ASSERT_EQ(Division(3, 4), 1);
  const ChartImage written = TakeImage(doc);
  view.calls.clear();
  EXPECT_TRUE(doc.Undo());
  EXPECT_EQ(Division(3, 4), 0);
  EXPECT_EQ(doc.RecordCount(), 0u);
  EXPECT_EQ(doc.LastCell(), 0u);  // the step remembered the last cell
  ExpectChart(empty);
  EXPECT_EQ(view.calls, std::vector<std::string>{"PlaceNotes(1,1)"});
  EXPECT_TRUE(doc.Redo());
  EXPECT_EQ(At(3, 4, 0), 7u);
  ExpectChart(written);
}

// Inserting a cell is a step of its own, even beyond the last cell (only the last cell moves):
// undo takes back exactly that, and the older steps still name their own cells.
TEST_F(History, InsertingACellIsAStepAndOlderStepsKeepTheirCells) {
  Write(2, 2, 0, 1);
  Write(9, 2, 0, 2);
  doc.InsertCell(40);  // beyond the last cell: the level grows by an empty cell
  ASSERT_EQ(doc.LastCell(), 10u);
  ASSERT_EQ(doc.UndoStepCount(), 3u);
  doc.Undo();
  EXPECT_EQ(doc.LastCell(), 9u);
  EXPECT_EQ(At(9, 2, 0), 2u);
  doc.Redo();
  doc.InsertCell(5);  // both notes after cell 5 move up one cell
  EXPECT_EQ(At(10, 2, 0), 2u);
  doc.Undo();
  EXPECT_EQ(At(9, 2, 0), 2u);
  EXPECT_EQ(At(10, 2, 0), 0u);
  doc.Undo();  // the cell beyond the last
  doc.Undo();  // the second write: cell 9's note goes, cell 2's stays
  EXPECT_EQ(At(9, 2, 0), 0u);
  EXPECT_EQ(At(2, 2, 0), 1u);
  EXPECT_EQ(doc.NoteCount(), 1u);
}

TEST_F(History, DeleteAndUndoBringsBackTheExactWord) {
  const NoteWord word = 0x005A0123u;  // volume, pan and sample
  Write(0, 2, 96, word);
  Delete(0, 2, 96);
  EXPECT_EQ(At(0, 2, 96), 0u);
  doc.Undo();
  EXPECT_EQ(At(0, 2, 96), word);
  EXPECT_EQ(doc.NoteCount(), 1u);
  Write(1, 2, 0, Start(5));
  Write(1, 2, 48, End(5));
  Delete(1, 2, 48);
  EXPECT_EQ(At(1, 2, 0), 0u);  // the start went with its end
  doc.Undo();
  EXPECT_EQ(At(1, 2, 0), Start(5));
  EXPECT_EQ(At(1, 2, 48), End(5));
}

TEST_F(History, CutOfALongNoteAcrossCellsUndoesInOneStep) {
  Write(2, 6, 96, Start(8));
  Write(4, 6, 48, End(8));
  Write(3, 6, 0, 1);
  const ChartImage before = TakeImage(doc);
  {
    EditRecorder cut(doc);
    for (int c = 2; c <= 4; ++c)
      for (int t = 0; t < TICKS_PER_CELL; t += 12) cut.Remove(RecordIndex(c, 6), t);
  }
  EXPECT_EQ(doc.NoteCount(), 0u);
  ExpectUndoRedo(before, TakeImage(doc));
}

TEST_F(History, AStepLimitKeepsTheNewestWholeSteps) {
  EXPECT_EQ(doc.History().StepLimit(), 1000u);
  doc.SetHistoryLimits(50, size_t{1} << 30);
  for (int i = 0; i < 51; ++i) Write(i, 2, 0, 1);
  int undone = 0;
  while (doc.Undo()) ++undone;
  EXPECT_EQ(undone, 50);
  EXPECT_EQ(At(0, 2, 0), 1u);  // the first edit is out of reach
  EXPECT_EQ(At(1, 2, 0), 0u);
  EXPECT_FALSE(doc.Undo());
}

TEST_F(History, UndoNewEditUndoTwice) {
  Write(0, 2, 0, 1);  // A
  Write(0, 3, 0, 2);  // B
  doc.Undo();         // B undone
  Write(0, 4, 0, 3);  // C: B is gone from the history, and so is its redo
  EXPECT_EQ(doc.RedoStepCount(), 0u);
  EXPECT_FALSE(doc.Redo());
  EXPECT_EQ(At(0, 3, 0), 0u);
  doc.Undo();  // C
  EXPECT_EQ(At(0, 4, 0), 0u);
  EXPECT_EQ(At(0, 2, 0), 1u);
  doc.Undo();  // A
  EXPECT_EQ(At(0, 2, 0), 0u);
  EXPECT_FALSE(doc.Undo());
  doc.Redo();
  doc.Redo();
  EXPECT_EQ(At(0, 2, 0), 1u);
  EXPECT_EQ(At(0, 4, 0), 3u);
  EXPECT_EQ(At(0, 3, 0), 0u);
}

TEST_F(History, NothingToUndoOrRedoChangesNothing) {
  EXPECT_FALSE(doc.Undo());
  EXPECT_FALSE(doc.Redo());
  EXPECT_TRUE(view.changes.empty());
}

TEST_F(History, ARefreshedRecordComesBackOnTheRecordedGrid) {
  Write(5, 3, 48, 9);  // 1/16
  Delete(5, 3, 48);
  doc.Recount();  // the refresh clears the emptied record: a step of its own
  ASSERT_EQ(Division(5, 3), 0);
  editor.m_nMainGrid = 7;  // 1/3
  doc.Undo();
  doc.Undo();
  EXPECT_EQ(At(5, 3, 48), 9u);
  EXPECT_EQ(Division(5, 3), 16);
  EXPECT_FALSE(CountLevel(doc, 0).offGridEntry);
  doc.Redo();
  doc.Redo();  // gives back the state before the undo, division 0 included
  EXPECT_EQ(Division(5, 3), 0);
  EXPECT_EQ(doc.RecordCount(), CountLevel(doc, 0).recordsWithDivision);
}

TEST_F(History, AnEditFinerThanTheRecordUndoesExactly) {
  editor.m_nMainGrid = 3;  // 1/4
  Write(0, 2, 0, 1);
  Write(0, 2, 48, 2);
  ASSERT_EQ(Division(0, 2), 4);
  const ChartImage before = TakeImage(doc);
  editor.m_nMainGrid = 0;  // 1/16: tick 12 is not on the record's grid of 4
  Write(0, 2, 12, 3);
  ASSERT_EQ(Division(0, 2), 16);
  doc.Undo();
  EXPECT_EQ(At(0, 2, 0), 1u);  // the record of the old grid would have removed this one
  EXPECT_EQ(At(0, 2, 12), 0u);
  ExpectChart(before);
}

TEST_F(History, AStepRemembersItsLevel) {
  Write(0, 2, 0, 1);  // on Easy
  doc.MakeLevelCurrent(2);
  observer.levels.clear();
  view.calls.clear();
  doc.Undo();
  EXPECT_EQ(doc.m_nLevel, 0);
  EXPECT_EQ(observer.levels, std::vector<int>{0});
  EXPECT_EQ(view.calls, std::vector<std::string>{"Refresh(1,1)"});
  EXPECT_EQ(At(0, 2, 0), 0u);
  doc.MakeLevelCurrent(1);
  doc.Redo();
  EXPECT_EQ(doc.m_nLevel, 0);
  EXPECT_EQ(At(0, 2, 0), 1u);
  EXPECT_EQ(doc.m_header.NoteCount(1), 0u);
}

TEST_F(History, LevelChangeTellsTheObserverOnce) {
  doc.PutNote(RecordIndex(0, 2), 0, 1);
  observer.levels.clear();
  EXPECT_TRUE(doc.MakeLevelCurrent(1));
  EXPECT_EQ(observer.levels, std::vector<int>{1});
  EXPECT_EQ(doc.NoteCount(), 0u);  // the figures are Normal's now
  EXPECT_FALSE(doc.MakeLevelCurrent(1));
  EXPECT_FALSE(doc.MakeLevelCurrent(3));
  EXPECT_FALSE(doc.MakeLevelCurrent(-1));
  EXPECT_EQ(observer.levels, std::vector<int>{1});
  EXPECT_EQ(doc.m_nLevel, 1);
}

TEST_F(History, BeatFractionSetAndUndoneLeavesTheCellWhole) {
  ScriptedValues values;
  doc.SetValuePrompter(&values);
  values.fractions = {1};
  doc.EditBeatFraction(6);
  ASSERT_EQ(WordToFloat(At(6, 0, 0)), 0.75f);
  view.calls.clear();
  doc.Undo();
  EXPECT_EQ(At(6, 0, 0), 0u);
  EXPECT_EQ(Division(6, 0), 0);
  // The grid lines follow the fraction.
  EXPECT_EQ(view.calls,
            (std::vector<std::string>{"PlaceMainGrid(1,1)", "PlaceAuxGrid(1,1)", "PlaceNotes(1,1)"}));
}

TEST_F(History, LongNoteWrittenInTwoStepsUndoesOneStepAtATime) {
  Write(0, 5, 0, Start(3));  // press
  Write(2, 5, 96, End(3));   // release
  doc.Undo();
  EXPECT_EQ(At(0, 5, 0), Start(3));  // only the end went
  EXPECT_EQ(At(2, 5, 96), 0u);
  EXPECT_EQ(doc.NoteCount(), 1u);
  doc.Undo();
  EXPECT_EQ(At(0, 5, 0), 0u);
  doc.Redo();
  EXPECT_EQ(At(0, 5, 0), Start(3));
  EXPECT_EQ(At(2, 5, 96), 0u);
  doc.Redo();
  EXPECT_EQ(At(2, 5, 96), End(3));
}

TEST_F(History, MovingALongNoteEndUndoes) {
  Write(0, 5, 0, Start(3));
  Write(1, 5, 0, End(3));
  const ChartImage before = TakeImage(doc);
  {  // Ctrl+press on the end: cleared in place, the start stays
    EditRecorder step(doc);
    step.Clear(RecordIndex(1, 5), 0);
  }
  EXPECT_EQ(doc.NoteCount(), 1u);
  Write(3, 5, 0, End(3));  // the release
  EXPECT_EQ(doc.NoteCount(), 2u);
  doc.Undo();
  doc.Undo();
  ExpectChart(before);
}

TEST_F(History, OverwritingALongNoteStartRecordsItsEnd) {
  Write(0, 5, 0, Start(3));
  Write(2, 5, 0, End(3));
  Write(4, 5, 0, Start(3));  // a second long note of the same sample, no end yet
  Write(5, 5, 0, End(3));
  const ChartImage before = TakeImage(doc);
  Write(0, 5, 0, 1);  // a plain note over the first start: its end goes too
  EXPECT_EQ(At(2, 5, 0), 0u);
  EXPECT_EQ(At(5, 5, 0), End(3));
  doc.Undo();
  ExpectChart(before);
}

TEST_F(History, UndoOfAStartLeavesAnotherLongNotesEndAlone) {
  Write(4, 5, 0, Start(3));
  Write(5, 5, 0, End(3));
  Write(1, 5, 0, Start(3));  // an unfinished start before that long note
  doc.Undo();
  EXPECT_EQ(At(1, 5, 0), 0u);
  EXPECT_EQ(At(5, 5, 0), End(3));  // removing the start exactly does not search for a partner
  EXPECT_EQ(doc.NoteCount(), 2u);
}

TEST_F(History, APressThatChangesNothingAddsNoStep) {
  Write(0, 2, 0, 4);
  Write(0, 2, 0, 4);
  EXPECT_EQ(doc.UndoStepCount(), 1u);
  doc.Undo();  // takes back the write itself, not an empty step
  EXPECT_EQ(At(0, 2, 0), 0u);
}

TEST_F(History, ADropThatRevisitsARecordUndoesExactly) {
  editor.m_nMainGrid = 3;
  Write(1, 9, 0, 1);
  const ChartImage before = TakeImage(doc);
  {
    EditRecorder drop(doc);
    drop.MergeDivision(RecordIndex(1, 9), 8);
    drop.Put(RecordIndex(1, 9), 24, 2);
    drop.Put(RecordIndex(2, 9), 0, 3);
    drop.MergeDivision(RecordIndex(1, 9), 32);  // back to the first record, a finer grid
    drop.Put(RecordIndex(1, 9), 6, 4);
    drop.Put(RecordIndex(1, 9), 0, 5);
  }
  ExpectUndoRedo(before, TakeImage(doc));
}

// A history over its memory limit drops whole oldest steps: undoing everything that is left
// only ever reaches states that existed.
TEST_F(History, AFullHistoryDropsWholeStepsNeverPartOfOne) {
  doc.SetHistoryLimits(1000, 40 * (sizeof(SlotSave) + sizeof(CellChannel)) + 3 * sizeof(HistoryStep));
  std::vector<ChartImage> states{TakeImage(doc)};
  for (int s = 0; s < 6; ++s) {
    EditRecorder step(doc);
    for (int c = 0; c < 10; ++c) step.Put(RecordIndex(s * 10 + c, 2 + s % 3), 0, static_cast<NoteWord>(s + 1));
    step.Close();
    states.push_back(TakeImage(doc));
  }
  EXPECT_LT(doc.UndoStepCount(), 6u);
  EXPECT_GE(doc.UndoStepCount(), 1u);
  size_t undone = 0;
  while (doc.Undo()) {
    ++undone;
    ExpectChart(states[states.size() - 1 - undone]);
  }
  EXPECT_EQ(undone, doc.RedoStepCount());
  while (doc.Redo()) {}
  ExpectChart(states.back());
}

TEST_F(History, RemovingWhatLiesBeyondShortenedCellsIsOneUndoStep) {
  doc.PutValue(RecordIndex(2, CHANNEL_BEAT_FRACTION), 0, 0.5f);  // cell 2 ends at tick 96
  doc.PutNote(RecordIndex(2, 2), 48, 0x00000001u);               // before the end: stays
  doc.PutNote(RecordIndex(2, 2), 120, 0x00000002u);
  doc.PutNote(RecordIndex(2, 12), 144, 0x00000003u);      // background
  doc.PutValue(RecordIndex(2, CHANNEL_BPM), 96, 150.0f);  // a tempo change at the very end
  doc.PutNote(RecordIndex(2, 5), 144, Start(4));          // a long note starting beyond ...
  doc.PutNote(RecordIndex(3, 5), 48, End(4));             // ... and ending in the next cell
  doc.PutNote(RecordIndex(2, 6), 0, Start(5));            // a long note ending beyond: its
  doc.PutNote(RecordIndex(2, 6), 168, End(5));            // start goes with it
  doc.PutNote(RecordIndex(4, 2), 0, 0x00000007u);
  ASSERT_EQ(doc.NoteCount(), 7u);
  const Chart before = doc.GetChart();
  const ChartImage image = TakeImage(doc);
  const size_t stepsBefore = doc.UndoStepCount();

  int firstCell = -1;
  EXPECT_EQ(doc.RemoveEntriesBeyondFractionsRecorded(&firstCell), 6);
  EXPECT_EQ(firstCell, 2);
  EXPECT_EQ(doc.UndoStepCount(), stepsBefore + 1);
  for (auto [cell, channel, tick] : {std::tuple{2, 2, 120},
                                     {2, 12, 144},
                                     {2, 5, 144},
                                     {3, 5, 48},
                                     {2, 6, 0},
                                     {2, 6, 168}})
    EXPECT_EQ(At(cell, channel, tick), 0u) << cell << " " << channel << " " << tick;
  EXPECT_EQ(At(2, 2, 48), 1u);
  // The writer's rule: tempo and beat fraction stay, as the file keeps them.
  EXPECT_EQ(WordToFloat(At(2, CHANNEL_BPM, 96)), 150.0f);
  EXPECT_EQ(WordToFloat(At(2, CHANNEL_BEAT_FRACTION, 0)), 0.5f);
  EXPECT_EQ(doc.NoteCount(), 2u);
  EXPECT_EQ(doc.EventCount(), 2u);
  const ChartImage removed = TakeImage(doc);
  EXPECT_EQ(doc.RemoveEntriesBeyondFractionsRecorded(&firstCell), 0);  // nothing left: no step
  EXPECT_EQ(firstCell, -1);
  EXPECT_EQ(doc.UndoStepCount(), stepsBefore + 1);

  EXPECT_TRUE(doc.Undo());
  EXPECT_EQ(doc.GetChart(), before);
  ExpectChart(image);
  EXPECT_TRUE(doc.Redo());
  ExpectChart(removed);
}

TEST_F(History, RemovingBeyondShortenedCellsOfAnotherLevelUndoesThere) {
  doc.MakeLevelCurrent(1);
  doc.PutValue(RecordIndex(0, CHANNEL_BEAT_FRACTION), 0, 0.75f);
  doc.PutNote(RecordIndex(0, 3), 168, 0x00000002u);
  doc.MakeLevelCurrent(0);
  doc.PutNote(RecordIndex(0, 3), 168, 0x00000004u);  // Easy's cell 0 is whole
  const ChartImage image = TakeImage(doc);
  EXPECT_EQ(doc.RemoveEntriesBeyondFractionsRecorded(), 1);
  EXPECT_EQ(doc.m_nLevel, 0);
  EXPECT_EQ(doc.GetLevelRecord(1, RecordIndex(0, 3))->ticks[168], 0u);
  EXPECT_EQ(At(0, 3, 168), 4u);
  EXPECT_EQ(doc.m_header.NoteCount(1), 0u);
  doc.Undo();  // the step remembered Normal
  EXPECT_EQ(doc.m_nLevel, 1);
  doc.MakeLevelCurrent(0);
  ExpectChart(image);
}

// Overwriting a level is one step made on the target level: undo gives the target back whole,
// and the target's older steps then apply to its own notes again.
TEST_F(History, OverwritingALevelUndoesAndTheTargetsOlderStepsStillApply) {
  doc.MakeLevelCurrent(1);
  Write(0, 2, 0, 1);
  Write(1, 2, 0, 2);
  doc.MakeLevelCurrent(0);
  Write(5, 3, 0, 7);
  doc.CopyLevel(0, 1);
  ASSERT_EQ(doc.m_header.NoteCount(1), 1u);
  EXPECT_TRUE(doc.Undo());
  EXPECT_EQ(doc.m_nLevel, 1);
  EXPECT_EQ(doc.m_header.NoteCount(1), 2u);
  EXPECT_EQ(At(1, 2, 0), 2u);
  EXPECT_TRUE(doc.Undo());  // the Easy write
  EXPECT_TRUE(doc.Undo());  // Normal's second write: its first stays
  EXPECT_EQ(doc.m_nLevel, 1);
  EXPECT_EQ(At(0, 2, 0), 1u);
  EXPECT_EQ(At(1, 2, 0), 0u);
  EXPECT_EQ(doc.m_header.NoteCount(1), 1u);
}

// A header field typed and left is one step; an edit made while a field is still being typed
// first closes the field's step.
TEST_F(History, HeaderFieldsAreStepsOfTheirOwn) {
  doc.m_header.SetBpm(133.333f);
  doc.CommitHeaderEdit();
  doc.m_header.SetBpm(150.0f);  // typed, not yet left
  Write(0, 2, 0, 1);
  ASSERT_EQ(doc.UndoStepCount(), 3u);
  EXPECT_TRUE(doc.Undo());
  EXPECT_EQ(At(0, 2, 0), 0u);
  EXPECT_EQ(doc.m_header.Bpm(), 150.0f);
  EXPECT_TRUE(doc.Undo());
  EXPECT_EQ(doc.m_header.Bpm(), 133.333f);
  EXPECT_TRUE(doc.Undo());
  EXPECT_EQ(doc.m_header.Bpm(), 0.0f);
  EXPECT_EQ(view.changes.back().what & ChartChange::HEADER, ChartChange::HEADER);
}

}  // namespace
