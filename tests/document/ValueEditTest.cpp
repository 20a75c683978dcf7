// The edits behind the beat-fraction, tempo, volume and pan dialogs.

#include <gtest/gtest.h>

#include "DocTestKit.h"
#include "NoteEncoding.h"

namespace {

// Each test starts from a fresh first document wired to an editor state, a view that records the
// calls it receives, and scripted answers. Each prompt takes the next answer from its list, and
// std::nullopt stands for the dialog being cancelled.
struct ValueEdits : ::testing::Test {
  CBeatDeskDoc doc;
  EditorState editor;
  FakeView view;
  ScriptedValues values;
  void SetUp() override {
    doc.CreateFirstDocument();
    doc.SetEditorState(&editor);
    doc.AddObserver(&view);
    doc.SetValuePrompter(&values);
  }
  // A cell's beat fraction lives as a float word at tick 0 of its channel 0. An empty record reads
  // back as 0.0f, as the removal test relies on.
  float Fraction(int cell) { return WordToFloat(doc.GetCellChannel(RecordIndex(cell, 0))->ticks[0]); }
};

// Choices map to fractions: 2 gives 0.5, 1 gives 0.75 and 3 gives 0.25. A cancel returns false,
// pushes no step and sends the view nothing.
TEST_F(ValueEdits, BeatFractionChoicesAndCancel) {
  values.fractions = {std::nullopt};
  EXPECT_FALSE(doc.EditBeatFraction(4));
  EXPECT_EQ(doc.UndoStepCount(), 0u);  // cancel records nothing
  EXPECT_TRUE(view.calls.empty());

  values.fractions = {2};
  EXPECT_TRUE(doc.EditBeatFraction(4));
  EXPECT_EQ(Fraction(4), 0.5f);
  EXPECT_TRUE(view.Called("PlaceMainGrid(1,1)"));
  EXPECT_TRUE(view.Called("PlaceAuxGrid(1,1)"));
  // Editing cell 4 moves the last cell to 4 even though no note was written.
  EXPECT_EQ(doc.LastCell(), 4u);

  values.fractions = {1};
  doc.EditBeatFraction(4);
  EXPECT_EQ(Fraction(4), 0.75f);
  // Overwriting the fraction keeps the record at division 1, so there is still a single value slot
  // and still one counted record.
  EXPECT_EQ(doc.GetCellChannel(RecordIndex(4, 0))->division, 1);  // one value, at tick 0
  EXPECT_EQ(doc.RecordCount(), 1u);
  EXPECT_EQ(doc.EventCount(), 0u);  // values are never counted
  EXPECT_EQ(doc.UndoStepCount(), 2u);
}

// Choice 0 (a fraction of one) clears the stored value. The two undos step back first to 0.25 and
// then to the record with no division at all.
TEST_F(ValueEdits, FractionOneRemovesItAndUndoBringsItBack) {
  values.fractions = {3, 0};
  doc.EditBeatFraction(1);
  ASSERT_EQ(Fraction(1), 0.25f);
  doc.EditBeatFraction(1);
  EXPECT_EQ(Fraction(1), 0.0f);
  doc.Undo();
  EXPECT_EQ(Fraction(1), 0.25f);
  doc.Undo();
  EXPECT_EQ(doc.GetCellChannel(RecordIndex(1, 0))->division, 0);  // the cell is whole again
}

// The answers run in order: cancel, 180, 999.5, then 1000, which removes the change. After an undo
// comes 0, which also removes it, then -5 on the now empty tick, which still returns true but
// leaves the tick empty. Tempo values never add to the event count.
TEST_F(ValueEdits, TempoValues) {
  const int idx = RecordIndex(2, CHANNEL_BPM);
  values.tempos = {std::nullopt, 180.0, 999.5, 1000.0, 0.0, -5.0};
  EXPECT_FALSE(doc.EditTempo(2, 48));
  EXPECT_TRUE(view.calls.empty());
  EXPECT_TRUE(doc.EditTempo(2, 48));
  EXPECT_EQ(WordToFloat(doc.GetCellChannel(idx)->ticks[48]), 180.0f);
  EXPECT_EQ(doc.GetCellChannel(idx)->division, 16);  // the main grid 1/16
  EXPECT_TRUE(view.Called("PlaceNotes(1,1)"));       // the view shows the new value
  EXPECT_TRUE(doc.EditTempo(2, 48));
  EXPECT_EQ(WordToFloat(doc.GetCellChannel(idx)->ticks[48]), 999.5f);
  EXPECT_TRUE(doc.EditTempo(2, 48));  // 1000 removes the change
  EXPECT_EQ(doc.GetCellChannel(idx)->ticks[48], 0u);
  doc.Undo();
  EXPECT_EQ(WordToFloat(doc.GetCellChannel(idx)->ticks[48]), 999.5f);
  EXPECT_TRUE(doc.EditTempo(2, 48));  // 0 removes it as well
  EXPECT_EQ(doc.GetCellChannel(idx)->ticks[48], 0u);
  EXPECT_TRUE(doc.EditTempo(2, 48));
  EXPECT_EQ(doc.GetCellChannel(idx)->ticks[48], 0u);
  EXPECT_EQ(doc.EventCount(), 0u);
}

// Tick 6 needs division 32, so the record's division is raised from 4. The undo must bring back
// division 4 and the old words exactly, rather than only clearing tick 6.
TEST_F(ValueEdits, TempoAtATickFinerThanTheRecordUndoesExactly) {
  const int idx = RecordIndex(0, CHANNEL_BPM);
  editor.m_nMainGrid = 3;  // 1/4
  values.tempos = {120.0, 90.0};
  doc.EditTempo(0, 48);
  ASSERT_EQ(doc.GetCellChannel(idx)->division, 4);
  editor.m_nMainGrid = 1;  // 1/32: tick 6 is not on the record's grid
  doc.EditTempo(0, 6);
  ASSERT_EQ(doc.GetCellChannel(idx)->division, 32);
  doc.Undo();
  EXPECT_EQ(doc.GetCellChannel(idx)->ticks[6], 0u);
  EXPECT_EQ(WordToFloat(doc.GetCellChannel(idx)->ticks[48]), 120.0f);
  // Raising the division must not have left a stray value at tick 0.
  EXPECT_EQ(WordToFloat(doc.GetCellChannel(idx)->ticks[0]), 0.0f);
  EXPECT_EQ(doc.GetCellChannel(idx)->division, 4);
}

// As the assertions show, volume choice c is stored as 16 − c: choice 3 opens the dialog on "13",
// and choice 5 is stored as 11. Pan choice c is stored as c + 1, except for the centre.
TEST_F(ValueEdits, VolumeAndPanOfOneNote) {
  const int idx = RecordIndex(3, 5);
  const NoteWord word = WithPanChoice(WithVolumeChoice(12, 3), 2);  // volume "13", pan "3"
  doc.PutNote(idx, 0, word);
  const size_t stepsBefore = doc.UndoStepCount();

  values.volumes = {5};
  EXPECT_TRUE(doc.EditNoteVolume(idx, 0));
  EXPECT_EQ(values.volumeOpenedOn, std::vector<int>{3});
  const NoteWord afterVolume = doc.GetCellChannel(idx)->ticks[0];
  EXPECT_EQ(NoteVolume(afterVolume), 11u);
  EXPECT_EQ(NotePan(afterVolume), 3u);
  EXPECT_EQ(NoteSample(afterVolume), NoteSample(word));
  EXPECT_TRUE(view.Called("PlaceNotes(1,1)"));  // the view places the changed word again

  values.pans = {7};
  EXPECT_TRUE(doc.EditNotePan(idx, 0));
  EXPECT_EQ(values.panOpenedOn, std::vector<int>{2});
  // Pan choice 7 is the centre, and the centre is stored as pan 0.
  EXPECT_EQ(NotePan(doc.GetCellChannel(idx)->ticks[0]), 0u);  // centre is stored as 0
  EXPECT_EQ(doc.NoteCount(), 1u);
  EXPECT_EQ(doc.UndoStepCount(), stepsBefore + 2);  // one step each
  doc.Undo();
  EXPECT_EQ(doc.GetCellChannel(idx)->ticks[0], afterVolume);
  doc.Undo();
  EXPECT_EQ(doc.GetCellChannel(idx)->ticks[0], word);
  doc.Redo();
  doc.Redo();

  // A cancelled volume dialog returns false and leaves the word exactly as it was.
  values.volumes = {std::nullopt};
  const NoteWord kept = doc.GetCellChannel(idx)->ticks[0];
  EXPECT_FALSE(doc.EditNoteVolume(idx, 0));
  EXPECT_EQ(doc.GetCellChannel(idx)->ticks[0], kept);
}

// Only plain notes and long-note starts open the dialog. A long-note end, an empty tick and
// channel 1's tempo value each return false without prompting. The start takes choice 9, which is
// stored as 16 − 9 = 7.
TEST_F(ValueEdits, OneNoteSkipsLongNoteEndsEmptyTicksAndValueChannels) {
  doc.PutNote(RecordIndex(0, 4), 0, WithNoteKind(3, NOTE_KIND_LONG_START));
  doc.PutNote(RecordIndex(1, 4), 0, WithNoteKind(3, NOTE_KIND_LONG_END));
  doc.PutValue(RecordIndex(0, 1), 0, 100.0f);
  values.volumes = {9, 9, 9, 9};
  EXPECT_FALSE(doc.EditNoteVolume(RecordIndex(1, 4), 0));  // an end
  EXPECT_FALSE(doc.EditNoteVolume(RecordIndex(2, 4), 0));  // empty
  EXPECT_FALSE(doc.EditNoteVolume(RecordIndex(0, 1), 0));  // tempo channel
  EXPECT_EQ(values.volumeOpenedOn.size(), 0u);             // no dialog for any of them
  EXPECT_TRUE(doc.EditNoteVolume(RecordIndex(0, 4), 0));   // a start
  EXPECT_EQ(NoteVolume(doc.GetCellChannel(RecordIndex(0, 4))->ticks[0]), 7u);
}

// The area covers absolute ticks 192 to 575 (cells 1 and 2) and channels 0 to 10. Inside it lie
// the two notes of channel 2, the note of channel 9 and the long start of channel 3, so four words
// change. The long end is skipped, and channel 20 and cell 3 fall outside.
TEST_F(ValueEdits, VolumeAndPanOfAnArea) {
  editor.m_nMainGrid = 3;
  doc.PutNote(RecordIndex(1, 2), 0, 1);
  doc.PutNote(RecordIndex(1, 2), 96, 2);
  doc.PutNote(RecordIndex(1, 9), 48, 3);
  doc.PutNote(RecordIndex(2, 3), 0, WithNoteKind(4, NOTE_KIND_LONG_START));
  doc.PutNote(RecordIndex(2, 3), 144, WithNoteKind(4, NOTE_KIND_LONG_END));
  doc.PutNote(RecordIndex(1, 20), 0, 5);  // outside the channels
  doc.PutNote(RecordIndex(3, 2), 0, 6);   // outside the ticks
  view.calls.clear();
  NoteArea area;
  area.firstChannel = 0;  // channels below 2 are never touched
  area.lastChannel = 10;
  area.firstTick = 192;
  area.lastTick = 2 * 192 + 191;
  area.firstCell = 0;
  area.lastCell = 9;
  values.volumes = {15};
  EXPECT_EQ(doc.EditAreaVolume(area), 4);
  // Every note in the area had volume 0, so the dialog opens on choice 0 ("16"). Choice 15 then
  // stores 1.
  EXPECT_EQ(values.volumeOpenedOn, std::vector<int>{0});  // opens on "16"
  EXPECT_EQ(NoteVolume(doc.GetCellChannel(RecordIndex(1, 2))->ticks[96]), 1u);
  EXPECT_EQ(NoteVolume(doc.GetCellChannel(RecordIndex(2, 3))->ticks[144]), 0u);  // the end is left
  EXPECT_EQ(NoteVolume(doc.GetCellChannel(RecordIndex(1, 20))->ticks[0]), 0u);
  EXPECT_EQ(NoteVolume(doc.GetCellChannel(RecordIndex(3, 2))->ticks[0]), 0u);
  EXPECT_TRUE(view.Called("PlaceNotes(1,1)"));  // the view makes the changed words' sprites again
  EXPECT_EQ(doc.NoteCount(), 5u);

  values.pans = {0};
  // With lastCell 1 only the three notes of cell 1 are walked. Pan choice 0 stores 1, and the long
  // start in cell 2 keeps pan 0.
  area.lastCell = 1;  // the view limits the cells walked
  EXPECT_EQ(doc.EditAreaPan(area), 3);
  EXPECT_EQ(values.panOpenedOn, std::vector<int>{7});  // opens on "8"
  EXPECT_EQ(NotePan(doc.GetCellChannel(RecordIndex(1, 9))->ticks[48]), 1u);
  EXPECT_EQ(NotePan(doc.GetCellChannel(RecordIndex(2, 3))->ticks[0]), 0u);
  values.pans = {std::nullopt};
  // A cancelled area dialog changes no word and reports 0.
  EXPECT_EQ(doc.EditAreaPan(area), 0);
}

// With no prompter set, every dialog counts as cancelled and no step is pushed.
TEST_F(ValueEdits, NoPrompterMeansCancelled) {
  doc.SetValuePrompter(nullptr);
  EXPECT_FALSE(doc.EditBeatFraction(0));
  EXPECT_FALSE(doc.EditTempo(0, 0));
  EXPECT_EQ(doc.UndoStepCount(), 0u);
}

}  // namespace
