// The document's modified state: every kind of change to the chart counts, the clean copy it
// compares with never sees the edits (its records are shared with the chart until written), and
// going back to the clean state by undo or by setting a field back reads as unmodified.

#include <gtest/gtest.h>

#include <functional>

#include "DocTestKit.h"
#include "EditRecorder.h"

namespace {

constexpr int GRID = 16;
constexpr uint64_t SAMPLES = 7;  // the samples' revision when the chart was "opened"

// A chart as a load leaves it: notes in two cells of Easy, a long note, a tempo change, a note in
// Normal and both pictures.
Chart LoadedChart() {
  Chart chart;
  chart.m_header.SetBpm(140.0f);
  chart.m_header.SetTitle("Song");
  LevelEdit easy(chart, 0);
  easy.PutNote(RecordIndex(0, 2), 0, 0x00000001u, GRID);
  easy.PutNote(RecordIndex(0, 3), 96, WithNoteKind(7, NOTE_KIND_LONG_START), GRID);
  easy.PutNote(RecordIndex(1, 3), 48, WithNoteKind(7, NOTE_KIND_LONG_END), GRID);
  easy.PutValue(RecordIndex(1, CHANNEL_BPM), 0, 150.0f, GRID);
  easy.PutNote(RecordIndex(2, 5), 0, 0x00000002u, GRID);
  LevelEdit(chart, 1).PutNote(RecordIndex(1, 8), 24, 0x00000005u, GRID);
  chart.m_pSongImage = {'J', 'P', 'G'};
  chart.m_pSmallImage = {'B', 'M'};
  return chart;
}

struct ModifiedState : ::testing::Test {
  CBeatDeskDoc doc;
  EditorState editor;
  FakeView view;
  void SetUp() override {
    doc.CreateFirstDocument();
    doc.SetEditorState(&editor);
    doc.AddObserver(&view);
    doc.ReplaceChart(LoadedChart(), "song.tvn");
    doc.MarkClean(SAMPLES);
  }
  bool Modified() const { return doc.IsModified(SAMPLES); }
};

TEST_F(ModifiedState, EveryKindOfChangeCountsAndUndoBringsTheCleanStateBack) {
  struct Case {
    const char* name;
    std::function<void(CBeatDeskDoc&)> edit;
    bool undoable;  // one undo step goes back to the loaded chart
  };
  const Case cases[] = {
      {"write a note", [](CBeatDeskDoc& d) { EditRecorder(d).Put(RecordIndex(0, 4), 48, 3); }, true},
      {"overwrite a note", [](CBeatDeskDoc& d) { EditRecorder(d).Put(RecordIndex(0, 2), 0, 9); }, true},
      {"remove a long note", [](CBeatDeskDoc& d) { EditRecorder(d).Remove(RecordIndex(0, 3), 96); }, true},
      {"change a tempo", [](CBeatDeskDoc& d) { EditRecorder(d).PutValue(RecordIndex(1, CHANNEL_BPM), 0, 90.0f); },
       true},
      {"write in another level",
       [](CBeatDeskDoc& d) {
         d.MakeLevelCurrent(2);
         EditRecorder(d).Put(RecordIndex(5, 6), 0, 4);
       },
       true},
      {"a note's volume in place", [](CBeatDeskDoc& d) { d.ReplaceWord(RecordIndex(0, 2), 0, 0x00500001u); }, false},
      {"clear a record", [](CBeatDeskDoc& d) { d.ClearRecord(RecordIndex(2, 5)); }, false},
      {"insert a cell", [](CBeatDeskDoc& d) { d.InsertCell(0); }, false},
      {"delete a cell", [](CBeatDeskDoc& d) { d.DeleteCell(1); }, false},
      {"overwrite a level", [](CBeatDeskDoc& d) { d.CopyLevel(0, 2); }, false},
      {"a header field", [](CBeatDeskDoc& d) { d.m_header.SetTitle("Other"); }, false},
      {"the song image", [](CBeatDeskDoc& d) { d.m_pSongImage = {'P', 'N', 'G'}; }, false},
      {"no small image", [](CBeatDeskDoc& d) { d.m_pSmallImage.clear(); }, false},
  };
  for (const Case& c : cases) {
    SetUp();
    ASSERT_FALSE(Modified()) << c.name;
    c.edit(doc);
    EXPECT_TRUE(Modified()) << c.name << ": the edit reached the clean copy, or was not seen";
    if (!c.undoable) continue;
    ASSERT_TRUE(doc.Undo()) << c.name;
    EXPECT_FALSE(Modified()) << c.name << ": undo went back to the loaded chart";
    doc.Redo();
    EXPECT_TRUE(Modified()) << c.name << ": redo";
  }
}

TEST_F(ModifiedState, ViewingAndSettingBackAreNoChange) {
  doc.MakeLevelCurrent(1);
  doc.MakeLevelCurrent(0);
  EXPECT_FALSE(doc.Undo()) << "nothing to undo";
  EXPECT_EQ(doc.ProbeTick(RecordIndex(0, 2), 0, 1), PROBE_SAME_NOTE);
  EXPECT_FALSE(Modified()) << "level switches, an empty undo and reading change nothing";

  // A record is written and written back: it is a copy of its own now, equal to the clean one.
  EditRecorder(doc).Put(RecordIndex(0, 2), 0, 9);
  EditRecorder(doc).Put(RecordIndex(0, 2), 0, 1);
  doc.m_header.SetBpm(120.0f);
  doc.m_header.SetBpm(140.0f);
  EXPECT_FALSE(Modified()) << "the same entries and fields as when opened";
}

TEST_F(ModifiedState, SamplesAndTheForcedMarkCountUntilTheNextClean) {
  EXPECT_TRUE(doc.IsModified(SAMPLES + 1)) << "the samples changed since";

  doc.MarkModified();
  EXPECT_TRUE(Modified()) << "a restored copy is modified with the chart unchanged";
  EditRecorder(doc).Put(RecordIndex(0, 4), 0, 3);
  doc.Undo();
  EXPECT_TRUE(Modified()) << "undo does not take the mark away";

  EditRecorder(doc).Put(RecordIndex(0, 4), 0, 3);
  doc.MarkClean(SAMPLES + 1);  // saved
  EXPECT_FALSE(doc.IsModified(SAMPLES + 1));
  doc.Undo();
  EXPECT_TRUE(doc.IsModified(SAMPLES + 1)) << "undo past a save changes what was saved";
}

}  // namespace
