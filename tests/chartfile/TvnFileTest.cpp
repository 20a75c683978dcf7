/*
 * Tests the .tvn chart reader and writer through LoadChart and SaveChart. Each test builds a
 * Fixture whose context wires a scripted prompter, a sound port that records each call as text,
 * and an information form, so tests can check which library calls a load or save makes and what
 * the form shows. The reader tests load a file built byte by byte and then patch single offsets to
 * check the version-dependent choice of library loader, the refusal of values the model can't
 * hold, and the skipping of bad blocks. The writer tests check the pre-save messages, the byte
 * layout of a saved file, format-version handling, whole-file replacement, and a full round trip.
 */
#include <gtest/gtest.h>

#include <memory>

#include "CBeatDeskDoc.h"
#include "ChartFiles.h"
#include "FileBytes.h"
#include "TvnFixture.h"
#include "InfoForm.h"
#include "ScriptedPrompter.h"
#include "SoundLibraryPort.h"
#include "TempDir.h"

namespace {

// Records what the chart files ask of the sample side.
struct RecordingSound : SoundLibraryPort {
  // One entry per port call, in call order, with the path and a word for the mode.
  std::vector<std::string> calls;
  // Result of SaveSoundLibrary; a test sets it false to make the library save fail.
  bool saveOk = true;
  bool SaveSoundLibrary(const std::string& p, bool s) override {
    calls.push_back("save " + p + (s ? " TMC" : " TVM"));
    return saveOk;
  }
  bool SaveSamplePathList(const std::string& p) override { calls.push_back("paths " + p); return true; }
  bool LoadSoundLibrary(const std::string& p, bool s) override {
    calls.push_back("load " + p + (s ? " scrambled" : " plain"));
    return true;
  }
  bool LoadOldSoundLibrary(const std::string& p) override { calls.push_back("old " + p); return true; }
  void ClearCompressedCatalogue() override { calls.push_back("clear M"); }
  bool RegisterCompressed(int slot, const std::string& p) override {
    calls.push_back("M" + std::to_string(slot) + " " + p);
    return true;
  }
};

// ctx is declared after prompter, sound and info, so the objects it refers to are already
// constructed when it is built; each Fixture has its own temporary folder.
struct Fixture {
  std::unique_ptr<CBeatDeskDoc> doc = std::make_unique<CBeatDeskDoc>();
  ScriptedPrompter prompter;
  RecordingSound sound;
  InfoForm info;
  ChartFileContext ctx{prompter, sound, info, nullptr};
  TempDir dir;
  Fixture() { doc->CreateFirstDocument(); }
  // Fills each field the pre-save check asks about; with the form filled and no note placed, a
  // save is still refused with the last message of PreSaveCheckMessagesInOrder.
  void FillForm() {
    info.title = "Song";
    info.artist = "Artist";
    info.editor = "Maker";
    info.genre = 2;
    info.songId = "1234";
    info.bpm = "150";
    info.formatVersion = "2.95";
    info.fileVersion = "1.25";
  }
};

TEST(TvnReader, LoadsByteBuiltChart) {
  Fixture fx;
  const std::string path = fx.dir.File("song_2.tvn");
  WriteWholeFile(path, BuildChart().b);
  ASSERT_TRUE(LoadChart(*fx.doc, path, true, fx.ctx));
  CBeatDeskDoc& doc = *fx.doc;
  const ChartHeader& h = doc.m_header;
  EXPECT_EQ(h.SongId(), 7u);  // the file-name half is cleared
  EXPECT_EQ(h.Genre(), 4);
  EXPECT_FLOAT_EQ(h.Bpm(), 128.0f);
  EXPECT_EQ(h.LevelNumber(2), 7);
  EXPECT_EQ(h.NoteCount(0), 2u);
  EXPECT_EQ(h.PlayTime(0), 61u);
  EXPECT_EQ(h.Title(), "Title");
  EXPECT_EQ(h.SoundLibraryName(), "lib.tvm");
  // Division 3 with (a, 0, b): a at tick 0, b at tick 128, nothing at 64.
  const CellChannel* lane = doc.GetCellChannel(RecordIndex(0, 2));
  EXPECT_EQ(lane->division, 3);
  EXPECT_EQ(lane->ticks[0], 0x00A00011u);
  EXPECT_EQ(lane->ticks[64], 0u);
  EXPECT_EQ(lane->ticks[128], 0x02000005u);
  EXPECT_FLOAT_EQ(WordToFloat(doc.GetCellChannel(RecordIndex(0, 0))->ticks[0]), 0.75f);
  // GetCellChannel reads the current level, so m_nLevel is switched to reach level 1's records.
  doc.m_nLevel = 1;
  EXPECT_FLOAT_EQ(WordToFloat(doc.GetCellChannel(RecordIndex(1, 1))->ticks[96]), 140.0f);
  EXPECT_EQ(doc.GetCellChannel(RecordIndex(1, 1))->ticks[0], 0u);
  EXPECT_EQ(std::string(doc.m_pSongImage.begin(), doc.m_pSongImage.end()), "JPEG");
  EXPECT_EQ(std::string(doc.m_pSmallImage.begin(), doc.m_pSmallImage.end()), "BMP");
  // Version 2.9 with a foreign offset-76 value: the library is taken as plain.
  ASSERT_EQ(fx.sound.calls.size(), 1u);
  // The library path joins the chart's folder with the library name stored in the header.
  EXPECT_EQ(fx.sound.calls[0], "load " + fx.dir.Path() + "/lib.tvm plain");
  // The information form shows the header.
  EXPECT_EQ(fx.info.bpm, "128.00");
  EXPECT_EQ(fx.info.formatVersion, "2.900");
  EXPECT_EQ(fx.info.songId, "7");
}

// Each case stores a float version at offset 8 and checks which loader runs: 2.0 and 2.8 give one
// scrambled load, 1.8 no call, and 1.5 and 0.0 the old loader with three calls.
TEST(TvnReader, VersionDecidesWhichLibraryLoads) {
  struct Case { float version; const char* firstCall; size_t calls; } cases[] = {
      {2.0f, "load", 1}, {2.8f, "load", 1}, {1.8f, "", 0}, {1.5f, "old lib.tvm", 3}, {0.0f, "old lib.tvm", 3},
  };
  for (const auto& c : cases) {
    Fixture fx;
    FileBytes f = BuildChart();
    uint32_t w;
    // memcpy moves the float's bits into a word, so PutU32 stores the exact bit pattern.
    std::memcpy(&w, &c.version, 4);
    f.PutU32(8, w);
    WriteWholeFile(fx.dir.File("c.tvn"), f.b);
    ASSERT_TRUE(LoadChart(*fx.doc, fx.dir.File("c.tvn"), true, fx.ctx)) << c.version;
    ASSERT_EQ(fx.sound.calls.size(), c.calls) << c.version;
    if (c.calls) {
      // rfind(prefix, 0) == 0 is true only when the first call starts with the expected text.
      EXPECT_EQ(fx.sound.calls[0].rfind(c.firstCall, 0), 0u) << c.version << " " << fx.sound.calls[0];
    }
    if (c.calls == 3) {
      EXPECT_EQ(fx.sound.calls[2], "M0 lib.mp3");  // the music file of very old charts
    }
    if (c.calls == 1) {  // versions before 2.9 always have a scrambled library
      EXPECT_NE(fx.sound.calls[0].find("scrambled"), std::string::npos);
    }
  }
}

TEST(TvnReader, RefusesWhatTheModelCannotHold) {
  Fixture fx;
  const std::string path = fx.dir.File("bad.tvn");
  FileBytes f = BuildChart();
  f.PutU32(52 + 4, 300);  // Normal's last cell
  WriteWholeFile(path, f.b);
  // A failed load leaves the level at 0; since 299 is accepted below, the last cell must stay
  // under 300.
  EXPECT_FALSE(LoadChart(*fx.doc, path, false, fx.ctx));
  EXPECT_EQ(fx.doc->m_nLevel, 0);

  f = BuildChart();
  f.PutU32(52 + 4, 299);
  WriteWholeFile(path, f.b);
  EXPECT_TRUE(LoadChart(*fx.doc, path, false, fx.ctx));

  f = BuildChart();
  f.PutU32(268, 1000);  // a song image larger than the file
  WriteWholeFile(path, f.b);
  EXPECT_FALSE(LoadChart(*fx.doc, path, false, fx.ctx));
  // The refused load leaves no partial song image behind.
  EXPECT_TRUE(fx.doc->m_pSongImage.empty());

  f = BuildChart();
  f.b[4] = 'T';  // signature compared without regard to case
  WriteWholeFile(path, f.b);
  EXPECT_TRUE(LoadChart(*fx.doc, path, false, fx.ctx));
  // Changing the second signature byte makes it no longer match; a file that doesn't exist is
  // refused too.
  f.b[5] = 'x';
  WriteWholeFile(path, f.b);
  EXPECT_FALSE(LoadChart(*fx.doc, path, false, fx.ctx));
  EXPECT_FALSE(LoadChart(*fx.doc, fx.dir.File("missing.tvn"), false, fx.ctx));
}

TEST(TvnReader, SkipsBlocksOutsideTheModelAndStopsAtTheEnd) {
  Fixture fx;
  // A zeroed 300-byte header holding only the signature and Easy's block count; each appended
  // block is a 32-bit cell, 16-bit channel, 16-bit division and then its words.
  FileBytes f;
  f.Zeros(300);
  f.b[4] = 't'; f.b[5] = 'v'; f.b[6] = 'n';
  // Five blocks are claimed but only three follow, so the reader must stop at the end of the file
  // rather than read past it.
  f.PutU32(64, 5);  // five blocks claimed for Easy
  f.U32(400).U16(2).U16(1).U32(9);      // cell out of range: skipped
  f.U32(1).U16(40).U16(1).U32(9);       // channel out of range: skipped
  f.U32(1).U16(3).U16(500).U32(9);      // division above 192 cut short by the end of the file
  WriteWholeFile(fx.dir.File("x.tvn"), f.b);
  EXPECT_TRUE(LoadChart(*fx.doc, fx.dir.File("x.tvn"), false, fx.ctx));
  // No record gains a division: every bad block is skipped, yet the load still reports success.
  for (int i = 0; i < RECORDS_PER_LEVEL; ++i) ASSERT_EQ(fx.doc->GetCellChannel(i)->division, 0) << i;
}

TEST(TvnWriter, PreSaveCheckMessagesInOrder) {
  // Each case breaks one field of a filled form (the last none) and expects exactly one Caution
  // message, no library call and no file written.
  struct Case { void (*edit)(InfoForm&); const char* message; } cases[] = {
      {[](InfoForm& f) { f.genre = -1; }, "Please choose the category."},
      {[](InfoForm& f) { f.bpm = "0"; }, "Please input BPM."},
      {[](InfoForm& f) { f.title.clear(); }, "Please input a music Name."},
      {[](InfoForm& f) { f.artist.clear(); }, "Please input the song to producer."},
      {[](InfoForm& f) { f.editor.clear(); }, "Please input the note to manufacture the person."},
      {[](InfoForm&) {}, "After the hypothesis note please store up."},
  };
  for (const auto& c : cases) {
    Fixture fx;
    fx.FillForm();
    c.edit(fx.info);
    EXPECT_FALSE(SaveChart(*fx.doc, fx.dir.File("a.tvn"), true, fx.ctx));
    ASSERT_EQ(fx.prompter.messages.size(), 1u);
    EXPECT_EQ(fx.prompter.messages[0].text, c.message);
    EXPECT_EQ(fx.prompter.messages[0].caption, "Caution");
    EXPECT_TRUE(fx.sound.calls.empty());
    EXPECT_TRUE(ReadWholeFile(fx.dir.File("a.tvn")).empty());
  }
}

TEST(TvnWriter, WritesLayoutCompanionsAndSuffix) {
  Fixture fx;
  fx.FillForm();
  CBeatDeskDoc& doc = *fx.doc;
  doc.m_nMainGrid = 8;
  doc.PutNote(RecordIndex(0, 2), 0, 0x11, nullptr);
  doc.PutNote(RecordIndex(0, 2), 95, 0x12, nullptr);
  doc.PutNote(RecordIndex(0, 2), 96, 0x13, nullptr);  // beyond the half cell below
  doc.PutValue(RecordIndex(0, 0), 0, 0.5f, nullptr);
  doc.m_pSongImage = {1, 2, 3};
  const std::string path = fx.dir.File("stage_3.tvn");
  ASSERT_TRUE(SaveChart(doc, path, true, fx.ctx));

  // The library is saved as TMC with the stem's _3 removed, stage.tvm, followed by the sample path
  // list.
  EXPECT_EQ(fx.sound.calls, (std::vector<std::string>{"save " + fx.dir.File("stage.tvm") + " TMC",
                                                       "paths " + fx.dir.File("stage.tsp")}));
  const std::vector<uint8_t> b = ReadWholeFile(path);
  // Blocks: (0,0) division 1 = 12 bytes, (0,2) division 192 = 776 bytes; then the song image.
  ASSERT_EQ(b.size(), 300u + 12 + 776 + 3);
  // The file name's number 3 goes into the high half of the ID word, above the song ID 1234 typed
  // in the form.
  EXPECT_EQ(U32At(b, 0), 1234u | (3u << 16));
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(&b[4])), "tvn");
  EXPECT_EQ(U32At(b, 64), 2u);  // Easy's block count
  // Offset 76 holds the mark that WriterMarkFor computes for this document.
  EXPECT_EQ(U32At(b, 76), WriterMarkFor(doc));
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(&b[236])), "stage.tvm");
  EXPECT_EQ(U32At(b, 284), 300u);
  EXPECT_EQ(U32At(b, 288), 1088u);  // Normal starts where Easy ends: empty levels share offsets
  EXPECT_EQ(U32At(b, 292), 1088u);
  EXPECT_EQ(U32At(b, 296), 1088u);
  float version;
  std::memcpy(&version, &b[8], 4);
  EXPECT_FLOAT_EQ(version, 2.95f);
  // The note at tick 96 lies beyond the half cell: removed from the model and stored as 0.
  EXPECT_EQ(U32At(b, 312 + 8), 0x11u);
  EXPECT_EQ(U32At(b, 312 + 8 + 4 * 95), 0x12u);
  EXPECT_EQ(U32At(b, 312 + 8 + 4 * 96), 0u);
  EXPECT_EQ(doc.GetCellChannel(RecordIndex(0, 2))->ticks[96], 0u);
  // A successful save records the saved path in the document.
  EXPECT_EQ(doc.m_szChartPath, path);
}

TEST(TvnWriter, FormatVersionArithmetic) {
  // Each typed version is saved and the header's stored value compared: 2.9, 2.95 and 2.999 are
  // kept, 3.05 is stored as 2.95, and 0 and 1e30 as 2.9.
  struct Case { const char* typed; float stored; } cases[] = {
      {"2.9", 2.9f}, {"2.95", 2.95f}, {"3.05", 2.95f}, {"0", 2.9f}, {"2.999", 2.999f}, {"1e30", 2.9f},
  };
  for (const auto& c : cases) {
    Fixture fx;
    fx.FillForm();
    fx.info.formatVersion = c.typed;
    fx.doc->PutNote(RecordIndex(0, 2), 0, 1, nullptr);
    ASSERT_TRUE(SaveChart(*fx.doc, fx.dir.File("v.tvn"), false, fx.ctx));
    EXPECT_FLOAT_EQ(fx.doc->m_header.FormatVersion(), c.stored) << c.typed;
  }
}

TEST(TvnWriter, ReplacesTheOldFileWholeAndKeepsItWhenTheLibraryFails) {
  Fixture fx;
  fx.FillForm();
  fx.doc->PutNote(RecordIndex(0, 2), 0, 1, nullptr);
  const std::string path = fx.dir.File("song.tvn");
  // A 5000-byte old file must be replaced whole: the result is only the 300-byte header plus one
  // 12-byte division-1 block.
  WriteWholeFile(path, std::vector<uint8_t>(5000, 0xEE));
  ASSERT_TRUE(SaveChart(*fx.doc, path, false, fx.ctx));
  EXPECT_EQ(ReadWholeFile(path).size(), 300u + 12);  // no stale tail of the longer file

  const auto before = ReadWholeFile(path);
  // When the library save fails, SaveChart returns false and the chart file keeps its previous
  // bytes.
  fx.sound.saveOk = false;
  fx.doc->PutNote(RecordIndex(1, 2), 0, 1, nullptr);
  EXPECT_FALSE(SaveChart(*fx.doc, path, true, fx.ctx));
  EXPECT_EQ(ReadWholeFile(path), before);
}

TEST(TvnRoundTrip, EveryEntrySurvives) {
  Fixture fx;
  fx.FillForm();
  CBeatDeskDoc& doc = *fx.doc;
  doc.m_nMainGrid = 8;
  for (int level = 0; level < LEVEL_COUNT; ++level) {
    doc.m_nLevel = level;
    for (int i = 0; i < 200; ++i) {
      // The multipliers 37, 13 and 29 spread 200 entries over cells 0-299, channels 2-33 and ticks
      // 0-191; a repeated position just overwrites, and i varies the high bits of each word.
      const int cell = (i * 37) % 300, ch = 2 + (i * 13) % 32, tick = (i * 29) % 192;
      doc.PutNote(RecordIndex(cell, ch), tick, 0x00100000u * (i % 15) + 1 + i, nullptr);
    }
    doc.PutValue(RecordIndex(5, 1), 24, 180.5f, nullptr);
  }
  doc.m_nLevel = 0;
  doc.Recount();
  const std::string path = fx.dir.File("round.tvn");
  ASSERT_TRUE(SaveChart(doc, path, false, fx.ctx));

  Fixture other;
  ASSERT_TRUE(LoadChart(*other.doc, path, false, other.ctx));
  for (int level = 0; level < LEVEL_COUNT; ++level)
    for (int i = 0; i < RECORDS_PER_LEVEL; ++i) {
      const CellChannel* a = doc.GetLevelRecord(level, i);
      const CellChannel* b = other.doc->GetLevelRecord(level, i);
      ASSERT_EQ(a->division, b->division) << level << " " << i;
      ASSERT_EQ(0, std::memcmp(a->ticks, b->ticks, sizeof a->ticks)) << level << " " << i;
    }
  // Everything but the high half of the ID word and the offsets kept only in the file.
  EXPECT_EQ(0, std::memcmp(doc.m_header.Data() + 4, other.doc->m_header.Data() + 4, 280));
}

}  // namespace
