// Putting, removing and clearing entries; divisions; the note word's volume and pan.

#include <gtest/gtest.h>

#include "DocTestKit.h"
#include "EditRecorder.h"
#include "NoteEncoding.h"

namespace {

constexpr NoteWord Start(uint32_t sample) { return WithNoteKind(sample, NOTE_KIND_LONG_START); }
constexpr NoteWord End(uint32_t sample) { return WithNoteKind(sample, NOTE_KIND_LONG_END); }

// Each case sets the record's division directly and asks MergeDivision for the grid that holds
// both old and requested steps. For example, {4, 3} gives 12, while {16, 12} would give 48, which
// is above 32, so it becomes 192. A request of 0 takes the main grid's steps instead: grid 7
// ("1/3") gives 3, and grid 3 ("1/4") with division 2 gives 4.
TEST(MergeDivision, Table) {
  struct Case {
    int current, requested, mainGrid, expected;
  } cases[] = {
      {0, 16, 0, 16},     // empty record: takes the request
      {0, 0, 7, 3},       // 0 asks for the main grid ("1/3")
      {16, 16, 0, 16},    // same
      {4, 16, 0, 16},     // a multiple
      {16, 4, 0, 16},     // combined: 16 already holds 4
      {4, 3, 0, 12},      // combined
      {192, 24, 0, 192},  // the finest grid stays
      {16, 12, 0, 192},   // combination above 32
      {2, 0, 3, 4},       // a file's division 2 with "1/4"
  };
  for (const Case& c : cases) {
    CBeatDeskDoc doc;
    EditorState editor;
    doc.SetEditorState(&editor);
    editor.m_nMainGrid = c.mainGrid;
    WritableRecord(doc, 0).division = static_cast<uint16_t>(c.current);
    EXPECT_EQ(doc.MergeDivision(0, c.requested), c.expected) << c.current << " " << c.requested;
    // Writing the division through WritableRecord counts nothing, so RecordCount rises to one only
    // when the merge fills an empty record.
    EXPECT_EQ(doc.RecordCount(), c.current == 0 ? 1u : 0u);
  }
}

TEST(PutNote, OffGridTickOfAFileDivisionIsKeptVisible) {
  CBeatDeskDoc doc;
  EditorState editor;
  doc.SetEditorState(&editor);
  const int idx = RecordIndex(0, 2);
  WritableRecord(doc, idx).division = 5;  // steps of 38, possible only from a file
  editor.m_nMainGrid = 3;                 // 1/4: combine(5, 4) = 20, whose grid misses tick 48
  ASSERT_TRUE(doc.PutNote(idx, 48, 1));
  // The combined 20 steps miss tick 48, so the record falls back to 192, whose grid holds every
  // tick; that is why CountLevel finds no off-grid entry.
  EXPECT_EQ(doc.GetCellChannel(idx)->division, 192);
  EXPECT_FALSE(CountLevel(doc, 0).offGridEntry);
}

// Both halves of a long note count as notes: three notes drop to one when the start is removed,
// because its end three cells later goes with it.
TEST(RemoveNote, LongNoteStartTakesItsEndThreeCellsLater) {
  CBeatDeskDoc doc;
  doc.PutNote(RecordIndex(2, 4), 0, Start(9));
  doc.PutNote(RecordIndex(5, 4), 96, End(9));
  doc.PutNote(RecordIndex(3, 4), 0, 1);
  ASSERT_EQ(doc.NoteCount(), 3u);
  EXPECT_EQ(doc.RemoveNote(RecordIndex(2, 4), 0), Start(9));
  EXPECT_EQ(doc.NoteCount(), 1u);
  EXPECT_EQ(doc.EventCount(), 1u);
  EXPECT_EQ(doc.GetCellChannel(RecordIndex(5, 4))->ticks[96], 0u);
  // Removing never lowers a division.
  EXPECT_EQ(doc.GetCellChannel(RecordIndex(5, 4))->division, 16);
}

// The BPM channel holds a float value, not a note, so it adds no event, and RemoveNote on it
// clears the tick but returns 0.
TEST(RemoveNote, ValueChannelsReturnZeroAndCountNothing) {
  CBeatDeskDoc doc;
  doc.PutValue(RecordIndex(0, CHANNEL_BPM), 0, 150.0f);
  EXPECT_EQ(doc.EventCount(), 0u);
  EXPECT_EQ(doc.RemoveNote(RecordIndex(0, CHANNEL_BPM), 0), 0u);
  EXPECT_EQ(doc.GetCellChannel(RecordIndex(0, CHANNEL_BPM))->ticks[0], 0u);
  EXPECT_FALSE(doc.PutValue(RecordIndex(0, CHANNEL_BPM), 0, 0.0f));  // equal as floats
}

TEST(ClearEntry, CorrectsCountersAtOnceAndLeavesThePartner) {
  // Moving a long-note end clears the old end in place: the counters follow at once.
  CBeatDeskDoc doc;
  doc.PutNote(RecordIndex(0, 3), 0, Start(4));
  doc.PutNote(RecordIndex(1, 3), 0, End(4));
  ASSERT_EQ(doc.NoteCount(), 2u);
  // ClearEntry returns the word it cleared and drops the counters for that entry alone; the start
  // stays where it is.
  EXPECT_EQ(doc.ClearEntry(RecordIndex(1, 3), 0), End(4));
  EXPECT_EQ(doc.NoteCount(), 1u);
  EXPECT_EQ(doc.EventCount(), 1u);
  EXPECT_EQ(doc.GetCellChannel(RecordIndex(0, 3))->ticks[0], Start(4));
  EXPECT_EQ(doc.ClearEntry(RecordIndex(1, 3), 0), 0u);  // nothing left there: nothing drops twice
  EXPECT_EQ(doc.NoteCount(), 1u);
  // The new end raises them again.
  doc.PutNote(RecordIndex(2, 3), 0, End(4));
  EXPECT_EQ(doc.NoteCount(), 2u);
}

// ClearRecord zeroes the division and lowers RecordCount; the other record's note keeps EventCount
// at one.
TEST(ClearRecord, LowersRecordCountWithTheDivision) {
  CBeatDeskDoc doc;
  doc.PutNote(RecordIndex(0, 2), 0, 1);
  doc.PutNote(RecordIndex(0, 3), 0, 1);
  ASSERT_EQ(doc.RecordCount(), 2u);
  doc.ClearRecord(RecordIndex(0, 2));
  EXPECT_EQ(doc.GetCellChannel(RecordIndex(0, 2))->division, 0);
  EXPECT_EQ(doc.RecordCount(), 1u);
  EXPECT_EQ(doc.EventCount(), 1u);
  doc.ClearRecord(RecordIndex(0, 2));  // already empty: nothing more
  EXPECT_EQ(doc.RecordCount(), 1u);
}

// A write of a different word on an occupied tick returns true but counts no new note, record or
// event; writing the same word returns false.
TEST(PutNote, ReplacingAWordKeepsOneNote) {
  CBeatDeskDoc doc;
  const int idx = RecordIndex(0, 2);
  EXPECT_TRUE(doc.PutNote(idx, 0, 1));
  EXPECT_TRUE(doc.PutNote(idx, 0, 2));
  EXPECT_FALSE(doc.PutNote(idx, 0, 2));  // the word already there
  EXPECT_EQ(doc.GetCellChannel(idx)->ticks[0], 2u);
  EXPECT_EQ(doc.NoteCount(), 1u);
  EXPECT_EQ(doc.EventCount(), 1u);
  EXPECT_EQ(doc.RecordCount(), 1u);
}

// Volume choice 0 ("16") is nibble 0 and every other choice c is nibble 16 - c. Pan choice 7 ("8")
// is nibble 0 and every other choice c is nibble c + 1.
TEST(NoteEncoding, VolumeAndPanNibbles) {
  struct Case {
    int choice;
    uint32_t nibble;
  };
  const Case volumes[] = {{0, 0}, {1, 15}, {8, 8}, {15, 1}};  // "16" "15" "8" "1"
  for (const Case& c : volumes) {
    EXPECT_EQ(VolumeNibbleOfChoice(c.choice), c.nibble) << c.choice;
    EXPECT_EQ(VolumeChoiceOfNibble(c.nibble), c.choice) << c.nibble;
  }
  const Case pans[] = {{0, 1}, {6, 7}, {7, 0}, {8, 9}, {14, 15}};  // "1" "7" "8" "9" "15"
  for (const Case& c : pans) {
    EXPECT_EQ(PanNibbleOfChoice(c.choice), c.nibble) << c.choice;
    EXPECT_EQ(PanChoiceOfNibble(c.nibble), c.choice) << c.nibble;
  }
  EXPECT_EQ(PanChoiceOfNibble(8), 7);  // an explicit centre from a file reads as "8" too
  // Volume choice 0 writes nibble 0 over the word's F, so NoteVolume reads 0.
  EXPECT_EQ(NoteVolume(WithVolumeChoice(0x00F00005u, 0)), 0u);
  EXPECT_EQ(NotePan(WithPanChoice(0x00F00005u, 14)), 15u);
}

// In these words the low 16 bits hold the slot plus one (41 gives 0x2A, 999 gives 0x3E8). The pan
// nibble sits in bits 16 to 19 and the volume nibble in bits 20 to 23, so volume choice 1 adds
// 0x00F00000 and pan choice 0 adds 0x00010000.
TEST(NoteEncoding, NewNoteWord) {
  CBeatDeskDoc doc;
  EXPECT_EQ(doc.NewNoteWord(), 0u);  // no sample pane
  FakeSampleSelection samples;
  doc.SetSampleSelection(&samples);
  EXPECT_EQ(doc.NewNoteWord(), 0u);  // nothing selected
  struct Case {
    int slot, page, volume, pan;
    uint32_t kind;
    NoteWord expected;
  } cases[] = {
      {0, SAMPLE_PAGE_WAV, 0, 7, NOTE_KIND_PLAIN, 0x00000001u},
      {41, SAMPLE_PAGE_WAV, 1, 7, NOTE_KIND_PLAIN, 0x00F0002Au},
      {41, SAMPLE_PAGE_WAV, 0, 0, NOTE_KIND_PLAIN, 0x0001002Au},
      {999, SAMPLE_PAGE_COMPRESSED, 15, 14, NOTE_KIND_LONG_START, 0x061F03E8u},
      {5, SAMPLE_PAGE_COMPRESSED, 0, 7, NOTE_KIND_LONG_END, 0x07000006u},
  };
  EditorState editor;
  doc.SetEditorState(&editor);
  for (const Case& c : cases) {
    samples.slot = c.slot;
    samples.page = c.page;
    editor.m_nVolumeChoice = c.volume;
    editor.m_nPanChoice = c.pan;
    EXPECT_EQ(doc.NewNoteWord(c.kind), c.expected) << c.slot;
  }
  doc.SetEditorState(nullptr);  // without the boxes: volume "16", pan "8"
  samples.slot = 41;
  samples.page = SAMPLE_PAGE_WAV;
  EXPECT_EQ(doc.NewNoteWord(), 0x0000002Au);
}

TEST(SetLineSpacing, SizesFollowTheSpacingWithinOneToEight) {
  // Pure: the command that chooses the spacing redraws the view and gives it the focus.
  EditorState editor;
  // Spacing 2 gives a beat height of 96 and 24 pixels for the first grid entry. Values outside one
  // to eight are clamped, and at 8 the cell height is 8 times TICKS_PER_CELL.
  editor.SetLineSpacing(2);
  EXPECT_EQ(editor.m_nBeatHeight, 96);
  EXPECT_EQ(editor.m_anGridPixels[0], 24);
  editor.SetLineSpacing(12);  // beyond "8X"
  EXPECT_EQ(editor.m_nLineSpacing, 8);
  EXPECT_EQ(editor.m_nCellHeight, 8 * TICKS_PER_CELL);
  editor.SetLineSpacing(0);
  EXPECT_EQ(editor.m_nLineSpacing, 1);
}

// The figures counter is reset after the setup writes, so only the recorded step is counted.
TEST(Figures, OneNotificationForAnEditOfManyNotes) {
  CBeatDeskDoc doc;
  doc.CreateFirstDocument();
  CountingObserver observer;
  doc.AddObserver(&observer);
  EditorState editor;
  editor.m_nMainGrid = 8;
  doc.SetEditorState(&editor);
  for (int t = 0; t < 20; ++t) doc.PutNote(RecordIndex(1, 2), t, 1);
  observer.figures = 0;
  {
    EditRecorder step(doc);
    for (int t = 0; t < 20; ++t) step.Remove(RecordIndex(1, 2), t);
    // While the EditRecorder is open, the twenty removals send no notification; its end at the
    // closing brace sends one for the whole step, and Undo of that step also sends just one.
    EXPECT_EQ(observer.figures, 0);
  }
  EXPECT_EQ(observer.figures, 1);
  observer.figures = 0;
  doc.Undo();
  EXPECT_EQ(observer.figures, 1);
}

}  // namespace
