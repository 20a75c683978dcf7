/*
 * Tests the loading of old .kmn charts into a document. KmnHeader builds a header field by field
 * with FileBytes, and each test appends counts, row bitmaps and entries to it. Loaded writes those
 * bytes to a temporary folder and runs LoadOldChart on a document that already holds a note. It
 * keeps the result, the error, and what the prompter and the sound stub received. The tests check
 * where entries land, that unusable entries are dropped, and that refused files leave the chart
 * untouched with a single error message.
 */
#include <gtest/gtest.h>

#include <limits>
#include <memory>

#include "CBeatDeskDoc.h"
#include "ChartFiles.h"
#include "FileBytes.h"
#include "InfoForm.h"
#include "ScriptedPrompter.h"
#include "SoundLibraryPort.h"
#include "TempDir.h"

namespace {

// Records each path the load hands to the sound layer and reports success, so a test can check
// which library and music file were asked for without loading any sound.
struct CountingSound : NoSoundLibrary {
  std::vector<std::string> old, music;
  bool LoadOldSoundLibrary(const std::string& p) override { old.push_back(p); return true; }
  bool RegisterCompressed(int, const std::string& p) override { music.push_back(p); return true; }
};

// The packed byte 2 << 6 | 5 is 133. The tests read it back as genre 5 and level number 2, with
// 140 as the tempo. musicPos 20 is cell 1, row 4 at 16 rows per cell.
FileBytes KmnHeader(const char* signature = "KMN", float version = 1.5f, uint16_t musicPos = 0) {
  FileBytes f;
  f.U32(42).Text(signature).F32(version);
  f.U8(5).Text("Title").U8(2).Text("Ar").U8(2).Text("Ed");
  f.U8(7).Text("old.ksl").U16(musicPos).U8(7).Text("bgm.mp3");
  f.U8(uint8_t(2 << 6 | 5)).U16(140).U8(0).Zeros(6);
  return f;
}

// The member order matters: the document is built and given a note before the load, and `before`
// is compared afterwards, so a failed load can be proved to change nothing.
struct Loaded {
  std::unique_ptr<CBeatDeskDoc> doc = std::make_unique<CBeatDeskDoc>();
  EditorState editor;
  ScriptedPrompter prompter;
  CountingSound sound;
  InfoForm info;
  TempDir dir;
  Chart before;  // the document's chart before the load
  FormatError error;
  bool ok = false;
  explicit Loaded(const FileBytes& f) {
    doc->CreateFirstDocument();
    editor.m_nMainGrid = 3;  // a coarse grid must not hide the 1/16 rows
    doc->SetEditorState(&editor);
    doc->PutNote(RecordIndex(5, 2), 0, 0x7);  // something a failed load must leave
    before = doc->GetChart();
    ChartFileContext ctx{prompter, sound, info, nullptr};
    WriteWholeFile(dir.File("old.kmn"), f.b);
    ok = LoadOldChart(*doc, dir.File("old.kmn"), ctx);
    error = ctx.lastError;
  }
};

// Each bitmap byte is one row, indexed cell * 16 + row, and each set bit takes the next entry in
// turn. Rows become ticks at 12 per row, so row 1 gives tick 12 and row 3 gives tick 36. Lane 7
// lands in channel 15 as background, which NoteCount leaves out, hence 2.
TEST(KmnReader, RowBitsConsumeEntriesIntoLanesAndBackground) {
  FileBytes f = KmnHeader("KMN", 1.5f, /*music at cell 1 row 4*/ 20);
  f.U16(3).U16(0).U16(0);
  std::vector<uint8_t> bitmap(4800, 0);
  bitmap[0 * 16 + 1] = 0x41;  // cell 0 row 1: lanes 1 and 7
  bitmap[2 * 16 + 3] = 0x20;  // cell 2 row 3: lane 2
  f.b.insert(f.b.end(), bitmap.begin(), bitmap.end());
  f.U32(0x80000001u).U32(0x00000002u).U32(0x80000003u);
  f.Zeros(4800 * 2);
  Loaded l(f);
  ASSERT_TRUE(l.ok);
  CBeatDeskDoc& doc = *l.doc;
  EXPECT_EQ(doc.m_header.SongId(), 42u);
  EXPECT_EQ(doc.m_header.Title(), "Title");
  EXPECT_EQ(doc.m_header.Genre(), 5);
  EXPECT_EQ(doc.m_header.LevelNumber(1), 2);
  EXPECT_FLOAT_EQ(doc.m_header.Bpm(), 140.0f);
  EXPECT_EQ(doc.GetCellChannel(RecordIndex(0, 2))->ticks[12], 0x80000001u);  // lane 1, bit 31 set
  EXPECT_EQ(doc.GetCellChannel(RecordIndex(0, 15))->ticks[12], 0x00000002u); // background 7
  EXPECT_EQ(doc.GetCellChannel(RecordIndex(2, 3))->ticks[36], 0x80000003u);
  EXPECT_EQ(doc.GetCellChannel(RecordIndex(1, 9))->ticks[48], 1u | NOTE_FLAG_MSLOT);
  EXPECT_EQ(doc.NoteCount(), 2u);
  EXPECT_EQ(doc.m_szChartPath, "old.kmn");
  EXPECT_EQ(l.editor.m_nMainGrid, 3);
  EXPECT_EQ(doc.GetCellChannel(RecordIndex(0, 2))->division, 16) << "rows are sixteenths whatever the grid";
  EXPECT_EQ(doc.GetCellChannel(RecordIndex(5, 2))->ticks[0], 0u) << "the chart read replaces the old one";
  EXPECT_EQ(l.sound.old, std::vector<std::string>{l.dir.Path() + "/old.ksl"});
  EXPECT_EQ(l.sound.music, std::vector<std::string>{l.dir.Path() + "/bgm.mp3"});
  // After switching to level 1 the music note is still found at cell 1, tick 48.
  doc.m_nLevel = 1;
  EXPECT_EQ(doc.GetCellChannel(RecordIndex(1, 9))->ticks[48], 1u | NOTE_FLAG_MSLOT);
}

TEST(KmnReader, UnusableEntriesSkipTheRestOfTheRow) {
  FileBytes f = KmnHeader();
  f.U16(2).U16(0).U16(0);
  std::vector<uint8_t> bitmap(4800, 0);
  bitmap[0] = 0x60;  // row 0: lanes 1 and 2
  bitmap[1] = 0x40;  // row 1: lane 1
  f.b.insert(f.b.end(), bitmap.begin(), bitmap.end());
  // Sample 9 exceeds the entry count: lane 1 of row 0 skips the row; row 1 then takes it again.
  f.U32(0x80000009u).U32(0x40000001u);
  f.Zeros(4800 * 2);
  Loaded l(f);
  ASSERT_TRUE(l.ok);
  EXPECT_EQ(l.doc->NoteCount(), 0u);
}

TEST(KmnReader, Refusals) {
  struct Case { FileBytes file; const char* message; } cases[] = {
      {KmnHeader("kmx"), "Not Kip's Note File."},
      {KmnHeader("kmn", 1.4f), "Version Check Please."},
      {KmnHeader("kmn", std::numeric_limits<float>::quiet_NaN()), "Version Check Please."},
      {KmnHeader("kmn", std::numeric_limits<float>::infinity()), "Version Check Please."},
      {KmnHeader("kmn", -std::numeric_limits<float>::infinity()), "Version Check Please."},
      {[] { FileBytes f = KmnHeader(); f.U16(0).U16(0).U16(0); f.Zeros(100); return f; }(), nullptr},
      {[] { FileBytes f = KmnHeader(); f.U16(40000).U16(0).U16(0); f.Zeros(4800 + 160000); return f; }(), nullptr},
  };
  // Every case, whatever its cause, must keep the chart equal to `before`, load no old library,
  // and raise exactly one "Error" prompt. Files cut short in their notes also name the byte offset
  // where reading stopped.
  for (auto& c : cases) {
    Loaded l(c.file);
    EXPECT_FALSE(l.ok);
    EXPECT_TRUE(l.doc->GetChart() == l.before);
    EXPECT_TRUE(l.sound.old.empty());
    ASSERT_EQ(l.prompter.messages.size(), 1u);
    EXPECT_EQ(l.prompter.messages[0].caption, "Error");
    if (c.message) {
      EXPECT_EQ(l.prompter.messages[0].text, c.message);
    } else {
      // Notes cut short by the end of the file: the reason says where.
      EXPECT_GT(l.error.offset, 0);
      EXPECT_EQ(l.prompter.messages[0].text,
                "Cannot open the file " + l.dir.File("old.kmn") + ": " + l.error.Text() + ".");
    }
  }
}

}  // namespace
