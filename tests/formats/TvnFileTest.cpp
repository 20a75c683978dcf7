#include <gtest/gtest.h>

#include <memory>
#include <random>

#include "CBeatDeskDoc.h"
#include "ChartFiles.h"
#include "ChartFormats.h"
#include "EditRecorder.h"
#include "FileBytes.h"
#include "TvnFixture.h"
#include "InfoForm.h"
#include "ScriptedPrompter.h"
#include "SoundLibraryPort.h"
#include "TempDir.h"

namespace {

// Records what the chart files ask of the sample side.
struct RecordingSound : SoundLibraryPort {
  std::vector<std::string> calls;
  bool saveOk = true;
  bool SaveSoundLibrary(const std::string& p, bool s) override {
    calls.push_back("save " + p + (s ? " TMC" : " TVM"));
    return saveOk;
  }
  bool SaveSamplePathList(const std::string& p) override { calls.push_back("paths " + p); return true; }
  bool LoadSoundLibrary(const std::string& p, bool s, float&) override {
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

struct Fixture {
  std::unique_ptr<CBeatDeskDoc> doc = std::make_unique<CBeatDeskDoc>();
  EditorState editor;
  ScriptedPrompter prompter;
  RecordingSound sound;
  InfoForm info;
  ChartFileContext ctx{prompter, sound, info, nullptr};
  TempDir dir;
  Fixture() {
    doc->CreateFirstDocument();
    doc->SetEditorState(&editor);
  }
  void FillForm() {
    info.title = "Song";
    info.artist = "Artist";
    info.editor = "Maker";
    info.genre = 2;
    info.songId = "1234";
    info.bpm = "150";
    info.formatVersion = "2.95";
    info.fileVersion = "1.25";
    info.StoreFields(doc->m_header);  // as typed: the page stores each field at once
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
  doc.m_nLevel = 1;
  EXPECT_FLOAT_EQ(WordToFloat(doc.GetCellChannel(RecordIndex(1, 1))->ticks[96]), 140.0f);
  EXPECT_EQ(doc.GetCellChannel(RecordIndex(1, 1))->ticks[0], 0u);
  EXPECT_EQ(std::string(doc.m_pSongImage.begin(), doc.m_pSongImage.end()), "JPEG");
  EXPECT_EQ(std::string(doc.m_pSmallImage.begin(), doc.m_pSmallImage.end()), "BMP");
  // Version 2.9 with a foreign offset-76 value: the library is taken as plain.
  ASSERT_EQ(fx.sound.calls.size(), 1u);
  EXPECT_EQ(fx.sound.calls[0], "load " + fx.dir.Path() + "/lib.tvm plain");
  // The information form shows the header.
  EXPECT_EQ(fx.info.bpm, "128.00");
  EXPECT_EQ(fx.info.formatVersion, "2.900");
  EXPECT_EQ(fx.info.songId, "7");
}

TEST(TvnReader, VersionDecidesWhichLibraryLoads) {
  // Very old charts name their library and music file by name alone: both beside the chart.
  struct Case { float version; const char* firstCall; size_t calls; } cases[] = {
      {2.0f, "load", 1}, {2.8f, "load", 1}, {1.8f, "", 0}, {1.5f, "old ", 3}, {0.0f, "old ", 3},
  };
  for (const auto& c : cases) {
    Fixture fx;
    FileBytes f = BuildChart();
    uint32_t w;
    std::memcpy(&w, &c.version, 4);
    f.PutU32(8, w);
    WriteWholeFile(fx.dir.File("c.tvn"), f.b);
    ASSERT_TRUE(LoadChart(*fx.doc, fx.dir.File("c.tvn"), true, fx.ctx)) << c.version;
    ASSERT_EQ(fx.sound.calls.size(), c.calls) << c.version;
    if (c.calls) {
      EXPECT_EQ(fx.sound.calls[0].rfind(c.firstCall, 0), 0u) << c.version << " " << fx.sound.calls[0];
    }
    if (c.calls == 3) {
      EXPECT_EQ(fx.sound.calls[0], "old " + fx.dir.File("lib.tvm"));
      EXPECT_EQ(fx.sound.calls[2], "M0 " + fx.dir.File("lib.mp3"));  // the music file of very old charts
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
  EXPECT_FALSE(LoadChart(*fx.doc, path, false, fx.ctx));
  EXPECT_EQ(fx.doc->m_nLevel, 0);

  f = BuildChart();
  f.PutU32(52 + 4, 299);
  WriteWholeFile(path, f.b);
  EXPECT_TRUE(LoadChart(*fx.doc, path, false, fx.ctx));
  const Chart loaded = fx.doc->GetChart();

  f = BuildChart();
  f.PutU32(268, 1000);  // a song image larger than the file
  WriteWholeFile(path, f.b);
  EXPECT_FALSE(LoadChart(*fx.doc, path, false, fx.ctx));
  EXPECT_EQ(fx.ctx.lastError.offset, 268);
  // Nothing half-read stays: the chart loaded before is still there, its pictures included.
  EXPECT_TRUE(fx.doc->GetChart() == loaded);
  EXPECT_EQ(std::string(fx.doc->m_pSongImage.begin(), fx.doc->m_pSongImage.end()), "JPEG");

  f = BuildChart();
  f.b[4] = 'T';  // signature compared without regard to case
  WriteWholeFile(path, f.b);
  EXPECT_TRUE(LoadChart(*fx.doc, path, false, fx.ctx));
  f.b[5] = 'x';
  WriteWholeFile(path, f.b);
  EXPECT_FALSE(LoadChart(*fx.doc, path, false, fx.ctx));
  EXPECT_FALSE(LoadChart(*fx.doc, fx.dir.File("missing.tvn"), false, fx.ctx));
}

// Bytes that are not a chart, or a file that is not there: the open fails with its reason and
// the document keeps its chart, level, history and path; no sound library is loaded.
TEST(TvnReader, FailedOpenLeavesTheDocumentAsItWas) {
  std::mt19937 rng(20240611);
  std::vector<uint8_t> noise(2000);
  for (auto& b : noise) b = static_cast<uint8_t>(rng());
  std::vector<uint8_t> signedNoise = noise;
  std::memcpy(&signedNoise[4], "tvn", 4);
  ASSERT_GE(U32At(signedNoise, 52), 300u);  // Easy's last cell, random: beyond the chart
  FileBytes lastCell = BuildChart();
  lastCell.PutU32(52 + 8, 300);  // Hard's last cell
  const std::vector<uint8_t> chart = BuildChart().b;
  const std::vector<uint8_t> header(chart.begin(), chart.begin() + 150);

  struct Case {
    const char* name;
    const std::vector<uint8_t>* bytes;  // null: no file
    int64_t offset;
  } cases[] = {
      {"missing file", nullptr, -1},
      {"random bytes", &noise, 4},
      {"random bytes after the signature", &signedNoise, 52},
      {"shorter than the header", &header, 150},
      {"last cell 300", &lastCell.b, 60},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Fixture fx;
    CBeatDeskDoc& doc = *fx.doc;
    const std::string good = fx.dir.File("good_2.tvn");
    WriteWholeFile(good, chart);
    ASSERT_TRUE(LoadChart(doc, good, true, fx.ctx));
    ASSERT_TRUE(doc.MakeLevelCurrent(1));
    {
      EditRecorder step(doc);
      step.Put(RecordIndex(3, 4), 96, 0x00000021u);
    }
    const Chart before = doc.GetChart();
    const size_t undoSteps = doc.UndoStepCount();
    const size_t soundCalls = fx.sound.calls.size();
    const size_t messages = fx.prompter.messages.size();

    const std::string path = fx.dir.File("bad.tvn");
    if (c.bytes) WriteWholeFile(path, *c.bytes);
    EXPECT_FALSE(LoadChart(doc, path, true, fx.ctx));

    EXPECT_TRUE(doc.GetChart() == before);
    EXPECT_EQ(doc.m_nLevel, 1);
    EXPECT_EQ(doc.m_szChartPath, good);
    EXPECT_EQ(doc.UndoStepCount(), undoSteps);
    EXPECT_EQ(fx.sound.calls.size(), soundCalls);
    EXPECT_FALSE(fx.ctx.lastError.reason.empty());
    EXPECT_EQ(fx.ctx.lastError.offset, c.offset);
    ASSERT_EQ(fx.prompter.messages.size(), messages + 1);
    EXPECT_EQ(fx.prompter.messages.back().text, "Cannot open the file " + path + ": " + fx.ctx.lastError.Text() + ".");
    EXPECT_EQ(fx.prompter.messages.back().caption, "Error");
    // The history is still the chart's: undo takes back the edit made before the open.
    ASSERT_TRUE(doc.Undo());
    EXPECT_EQ(doc.GetCellChannel(RecordIndex(3, 4))->ticks[96], 0u);
  }
}

TEST(TvnReader, SkipsBlocksOutsideTheModelAndStopsAtTheEnd) {
  Fixture fx;
  FileBytes f;
  f.Zeros(300);
  f.b[4] = 't'; f.b[5] = 'v'; f.b[6] = 'n';
  f.PutU32(64, 5);  // five blocks claimed for Easy
  f.U32(400).U16(2).U16(1).U32(9);      // cell out of range: skipped
  f.U32(1).U16(40).U16(1).U32(9);       // channel out of range: skipped
  f.U32(1).U16(3).U16(500).U32(9);      // division above 192 cut short by the end of the file
  WriteWholeFile(fx.dir.File("x.tvn"), f.b);
  EXPECT_TRUE(LoadChart(*fx.doc, fx.dir.File("x.tvn"), false, fx.ctx));
  for (int i = 0; i < RECORDS_PER_LEVEL; ++i) ASSERT_EQ(fx.doc->GetCellChannel(i)->division, 0) << i;
}

TEST(TvnWriter, PreSaveCheckMessagesInOrder) {
  // The check reads the header, where the page's typing lands.
  struct Case { void (*edit)(ChartHeader&); const char* message; } cases[] = {
      {[](ChartHeader& h) { h.SetGenre(-1); }, "Please choose the category."},
      {[](ChartHeader& h) { h.SetGenre(GENRE_COUNT); }, "Please choose the category."},
      {[](ChartHeader& h) { h.SetBpm(0.0f); }, "Please input BPM."},
      {[](ChartHeader& h) { h.SetTitle(""); }, "Please input a music Name."},
      {[](ChartHeader& h) { h.SetArtist(""); }, "Please input the song to producer."},
      {[](ChartHeader& h) { h.SetEditor(""); }, "Please input the note to manufacture the person."},
      {[](ChartHeader&) {}, "After the hypothesis note please store up."},
  };
  for (const auto& c : cases) {
    Fixture fx;
    fx.FillForm();
    c.edit(fx.doc->m_header);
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
  fx.editor.m_nMainGrid = 8;
  doc.PutNote(RecordIndex(0, 2), 0, 0x11);
  doc.PutNote(RecordIndex(0, 2), 95, 0x12);
  doc.PutNote(RecordIndex(0, 2), 96, 0x13);  // beyond the half cell below
  doc.PutValue(RecordIndex(0, 0), 0, 0.5f);
  doc.m_pSongImage = {1, 2, 3};
  const std::string path = fx.dir.File("stage_3.tvn");
  ASSERT_TRUE(SaveChart(doc, path, true, fx.ctx));

  EXPECT_EQ(fx.sound.calls, (std::vector<std::string>{"save " + fx.dir.File("stage.tvm") + " TMC",
                                                       "paths " + fx.dir.File("stage.tsp")}));
  const std::vector<uint8_t> b = ReadWholeFile(path);
  // Blocks: (0,0) division 1 = 12 bytes, (0,2) division 192 = 776 bytes; then the song image.
  ASSERT_EQ(b.size(), 300u + 12 + 776 + 3);
  EXPECT_EQ(U32At(b, 0), 1234u | (3u << 16));
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(&b[4])), "tvn");
  EXPECT_EQ(U32At(b, 64), 2u);  // Easy's block count
  EXPECT_EQ(U32At(b, 76), SCRAMBLED_LIBRARY_MARK);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(&b[236])), "stage.tvm");
  EXPECT_EQ(U32At(b, 284), 300u);
  EXPECT_EQ(U32At(b, 288), 1088u);  // Normal starts where Easy ends: empty levels share offsets
  EXPECT_EQ(U32At(b, 292), 1088u);
  EXPECT_EQ(U32At(b, 296), 1088u);
  float version;
  std::memcpy(&version, &b[8], 4);
  EXPECT_FLOAT_EQ(version, 2.95f);
  // The note at tick 96 lies beyond the half cell: stored as 0 and left out of the file's
  // counters, while the document keeps it (the Refresh command removes it as an edit).
  EXPECT_EQ(U32At(b, 312 + 8), 0x11u);
  EXPECT_EQ(U32At(b, 312 + 8 + 4 * 95), 0x12u);
  EXPECT_EQ(U32At(b, 312 + 8 + 4 * 96), 0u);
  EXPECT_EQ(U32At(b, 28), 2u);  // Easy's events
  EXPECT_EQ(U32At(b, 40), 2u);  // Easy's notes
  EXPECT_EQ(doc.GetCellChannel(RecordIndex(0, 2))->ticks[96], 0x13u);
  EXPECT_EQ(doc.NoteCount(), 3u);
  EXPECT_EQ(doc.m_szChartPath, path);
}

// Beyond a shortened cell the writer leaves out the lane and background notes (a long note
// with its partner, wherever that lies) but keeps the beat-fraction and tempo entries; the
// chart it was given stays as it was.
TEST(TvnWriter, KeepsValuesBeyondAShortenedCellButNotNotes) {
  Chart chart;
  chart.m_header.SetSignature("tvn");
  LevelEdit easy(chart, 0);
  easy.PutValue(RecordIndex(0, CHANNEL_BEAT_FRACTION), 0, 0.5f, 16);
  easy.PutValue(RecordIndex(0, CHANNEL_BEAT_FRACTION), 144, 0.25f, 16);  // stored as it stands
  easy.PutValue(RecordIndex(0, CHANNEL_BPM), 144, 180.0f, 16);
  easy.PutNote(RecordIndex(0, 2), 48, 0x11, 16);   // inside the half cell
  easy.PutNote(RecordIndex(0, 2), 144, 0x12, 16);  // lane note beyond it
  easy.PutNote(RecordIndex(0, 20), 156, 0x13, 16); // background note beyond it
  easy.PutNote(RecordIndex(0, 3), 120, WithNoteKind(0x14, NOTE_KIND_LONG_START), 16);
  easy.PutNote(RecordIndex(1, 3), 0, WithNoteKind(0x14, NOTE_KIND_LONG_END), 16);
  easy.PutNote(RecordIndex(1, 4), 0, 0x15, 16);
  ASSERT_EQ(chart.m_header.NoteCount(0), 5u);
  const Chart before = chart;

  std::vector<uint8_t> bytes;
  FormatError error;
  ASSERT_TRUE(TvnFormat().Write(chart, bytes, error)) << error.Text();
  EXPECT_TRUE(chart == before);

  Chart back;
  ASSERT_TRUE(TvnFormat().Read(bytes.data(), bytes.size(), back, error)) << error.Text();
  auto at = [&](int cell, int channel, int tick) { return back.Record(0, RecordIndex(cell, channel)).ticks[tick]; };
  EXPECT_FLOAT_EQ(WordToFloat(at(0, CHANNEL_BEAT_FRACTION, 0)), 0.5f);
  EXPECT_FLOAT_EQ(WordToFloat(at(0, CHANNEL_BEAT_FRACTION, 144)), 0.25f);
  EXPECT_FLOAT_EQ(WordToFloat(at(0, CHANNEL_BPM, 144)), 180.0f);
  EXPECT_EQ(at(0, 2, 48), 0x11u);
  EXPECT_EQ(at(0, 2, 144), 0u);
  EXPECT_EQ(at(0, 20, 156), 0u);
  EXPECT_EQ(at(0, 3, 120), 0u);
  EXPECT_EQ(at(1, 3, 0), 0u) << "the long note's end goes with its start";
  EXPECT_EQ(at(1, 4, 0), 0x15u);
  // The file's counters describe the notes it holds.
  EXPECT_EQ(U32At(bytes, 40), 2u);
  EXPECT_EQ(U32At(bytes, 28), 2u);
}

// The sound library is named after the chart's name up to its first underscore: a name with
// nothing there is refused for what it is, a name too long for the header's field likewise,
// and neither writes anything.
TEST(TvnWriter, LibraryNameComesFromTheChartName) {
  struct Case {
    const char* file;
    const char* refusal;  // a part of the message; null: saved
    const char* notSaid;  // a part the message must not have
  } cases[] = {
      {"_3.tvn", "needs a name before its first underscore", "too long"},
      {"abcdefghijklmnopqrstuvwxyz12_3.tvn", "too long", "needs a name"},
      {"abcdefghijklmnopqrstuvwxyz1_3.tvn", nullptr, nullptr},  // 27 + ".tvm" fills the field
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    Fixture fx;
    fx.FillForm();
    fx.doc->PutNote(RecordIndex(0, 2), 0, 1);
    const std::string path = fx.dir.File(c.file);
    const bool saved = SaveChart(*fx.doc, path, true, fx.ctx);
    if (!c.refusal) {
      EXPECT_TRUE(saved);
      EXPECT_EQ(fx.doc->m_header.SoundLibraryName(), "abcdefghijklmnopqrstuvwxyz1.tvm");
      continue;
    }
    EXPECT_FALSE(saved);
    ASSERT_EQ(fx.prompter.messages.size(), 1u);
    const std::string& text = fx.prompter.messages[0].text;
    EXPECT_NE(text.find(c.refusal), std::string::npos) << text;
    EXPECT_EQ(text.find(c.notSaid), std::string::npos) << text;
    EXPECT_EQ(fx.ctx.lastError.reason, text);
    EXPECT_TRUE(fx.sound.calls.empty());
    EXPECT_TRUE(ReadWholeFile(path).empty());
  }
}

TEST(TvnWriter, FormatVersionArithmetic) {
  struct Case { const char* typed; float stored; } cases[] = {
      {"2.9", 2.9f}, {"2.95", 2.95f}, {"3.05", 2.95f}, {"0", 2.9f}, {"2.999", 2.999f}, {"1e30", 2.9f},
  };
  for (const auto& c : cases) {
    Fixture fx;
    fx.FillForm();
    fx.info.Type(InfoField::FormatVersion, c.typed, fx.doc->m_header);
    fx.doc->PutNote(RecordIndex(0, 2), 0, 1);
    ASSERT_TRUE(SaveChart(*fx.doc, fx.dir.File("v.tvn"), false, fx.ctx));
    EXPECT_FLOAT_EQ(fx.doc->m_header.FormatVersion(), c.stored) << c.typed;
  }
}

TEST(TvnWriter, ReplacesTheOldFileWholeAndKeepsItWhenTheLibraryFails) {
  Fixture fx;
  fx.FillForm();
  fx.doc->PutNote(RecordIndex(0, 2), 0, 1);
  const std::string path = fx.dir.File("song.tvn");
  WriteWholeFile(path, std::vector<uint8_t>(5000, 0xEE));
  ASSERT_TRUE(SaveChart(*fx.doc, path, false, fx.ctx));
  EXPECT_EQ(ReadWholeFile(path).size(), 300u + 12);  // no stale tail of the longer file

  const auto before = ReadWholeFile(path);
  fx.sound.saveOk = false;
  fx.doc->PutNote(RecordIndex(1, 2), 0, 1);
  EXPECT_FALSE(SaveChart(*fx.doc, path, true, fx.ctx));
  EXPECT_EQ(ReadWholeFile(path), before);
}

TEST(TvnRoundTrip, EveryEntrySurvives) {
  Fixture fx;
  fx.FillForm();
  CBeatDeskDoc& doc = *fx.doc;
  fx.editor.m_nMainGrid = 8;
  for (int level = 0; level < LEVEL_COUNT; ++level) {
    doc.m_nLevel = level;
    for (int i = 0; i < 200; ++i) {
      const int cell = (i * 37) % 300, ch = 2 + (i * 13) % 32, tick = (i * 29) % 192;
      doc.PutNote(RecordIndex(cell, ch), tick, 0x00100000u * (i % 15) + 1 + i);
    }
    doc.PutValue(RecordIndex(5, 1), 24, 180.5f);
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

// A division just above half the grid steps by one tick like the full grid, but its block holds
// fewer entries: each is read from its own bytes, the ticks after them stay empty, and the next
// block is read as itself.
TEST(TvnRoundTrip, DivisionsNearTheFullGridReadTheirOwnEntries) {
  for (const int division : {97, 100, 191, 192}) {
    Chart chart;
    chart.m_header.SetSignature("tvn");
    chart.m_header.SetLastCell(0, 1);
    CellChannel& rec = chart.MutableRecord(0, RecordIndex(0, 2));
    rec.division = static_cast<uint16_t>(division);
    for (int k = 0; k < division; ++k) rec.ticks[k * (TICKS_PER_CELL / division)] = 0x100u + static_cast<uint32_t>(k);
    CellChannel& next = chart.MutableRecord(0, RecordIndex(1, 2));
    next.division = 1;
    next.ticks[0] = 0x777u;
    TvnFormat::StoreLayout(chart);
    std::vector<uint8_t> bytes;
    FormatError error;
    ASSERT_TRUE(TvnFormat().Write(chart, bytes, error));
    Chart read;
    ASSERT_TRUE(TvnFormat().Read(bytes.data(), bytes.size(), read, error)) << error.Text();
    EXPECT_TRUE(read.m_levels[0] == chart.m_levels[0]) << division;
  }
}

}  // namespace

// The library is a file in the chart's folder: a header naming a path elsewhere opens the chart
// without it and says why, and nothing outside the folder is read.
TEST(TvnReader, ALibraryNameWithAFolderPartIsNotFollowed) {
  for (const char* name : {"../../../etc/x.tvm", "/etc/passwd", "sub\\x.tvm", ".."}) {
    SCOPED_TRACE(name);
    Fixture fx;
    FileBytes f = BuildChart();
    Chart chart;
    FormatError error;
    ASSERT_TRUE(TvnFormat().Read(f.b.data(), f.b.size(), chart, error));
    chart.m_header.SetSoundLibraryName(name);
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(TvnFormat().Write(chart, bytes, error));
    WriteWholeFile(fx.dir.File("c.tvn"), bytes);
    ASSERT_TRUE(LoadChart(*fx.doc, fx.dir.File("c.tvn"), true, fx.ctx));
    EXPECT_TRUE(fx.sound.calls.empty()) << fx.sound.calls[0];
    ASSERT_EQ(fx.prompter.messages.size(), 1u);
    EXPECT_NE(fx.prompter.messages[0].text.find("not a file name in the chart's folder"), std::string::npos)
        << fx.prompter.messages[0].text;
  }
}
