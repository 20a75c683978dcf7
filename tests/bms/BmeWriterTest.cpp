// The BME writer: cells, tempos and data strings as text, what BMS cannot hold, files beside the
// chart, and the round trip export -> import.

#include <gtest/gtest.h>

#include "BmeWriter.h"
#include "BmsImport.h"
#include "NoteEncoding.h"
#include "BmsWavKit.h"
#include "TempDir.h"

namespace {

// Stores the text's bytes as they are, with no line-ending change, so each chart keeps the \n
// endings its test gives.
void Write(const std::string& path, const std::string& text) {
  WriteWholeFile(path, std::vector<uint8_t>(text.begin(), text.end()));
}

// True when the line appears followed by CRLF, so it also checks that the writer ends lines with
// \r\n; being a substring search, it would also match the tail of a longer line.
bool HasLine(const std::string& text, const std::string& line) {
  return text.find(line + "\r\n") != std::string::npos;
}

TEST(BmeText, CellsTemposAndTheSmallestDivision) {
  Chart chart;
  chart.m_header.SetBpm(180.0f);
  chart.m_header.SetTitle("T");
  // Level 0 is the one written below; the expected lines show it gets the [EZ] title mark and
  // #DIFFICULTY 1.
  LevelEdit edit(chart, 0);
  const NoteWord w = MakeNoteWord(0, false, 0, PAN_CHOICE_CENTRE);
  edit.PutValue(RecordIndex(3, CHANNEL_BEAT_FRACTION), 0, 0.75f, 1);
  edit.PutNote(RecordIndex(3, 2), 96, w, 2);
  edit.PutValue(RecordIndex(2, CHANNEL_BPM), 48, 150.5f, 4);
  edit.PutValue(RecordIndex(2, CHANNEL_BPM), 0, 180.0f, 1);
  edit.PutNote(RecordIndex(2, 9), 0, w, 1);
  // The only note whose third and fourth fields are not 0 and the centre pan choice; every other
  // note leaves them at those values, yet the losses checked at the end are reported.
  edit.PutNote(RecordIndex(2, 10), 64, MakeNoteWord(1, true, 3, 2), 3);
  edit.PutNote(RecordIndex(4, 8), 0, WithNoteKind(w, NOTE_KIND_LONG_START), 1);
  edit.PutNote(RecordIndex(4, 8), 144, WithNoteKind(w, NOTE_KIND_LONG_END), 4);
  const BmeSampleIndexes indexes = BmeIndexesFor(chart, 0);
  BmsChangeLog losses;
  const std::string text = BmeLevelText(chart, 0, indexes, {{1, "a.wav"}, {2, "b.ogg"}}, losses);
  // Worked values: tick 96 of the 3/4 cell 3 is two thirds of its 144 ticks, so three slots with
  // 01 last; the whole 180 goes to channel 03 as hex B4, while 150.5 needs #BPM01 on channel 08 at
  // tick 48, a quarter of 192; the long note from tick 0 to 144 is four slots on channel 59.
  for (const char* line : {"#PLAYER 1", "#TITLE T [EZ]", "#BPM 180", "#DIFFICULTY 1", "#WAV01 a.wav", "#WAV02 b.ogg",
                           "#00302:0.75", "#00311:000001", "#BPM01 150.5", "#00208:00010000", "#00203:B4",
                           "#00201:01", "#00201:000200", "#00459:01000001"})
    EXPECT_TRUE(HasLine(text, line)) << line << "\n" << text;
  EXPECT_TRUE(losses.Has(bmscode::VOLUME_DROPPED));
  EXPECT_TRUE(losses.Has(bmscode::PAN_DROPPED));
}

// A chart with a bit of everything, imported, exported and imported again.
TEST(BmeRoundTrip, ImportOfAnExportGivesTheSameChartAndSamples) {
  TempDir source, out;
  // c.ogg is a short stub that begins with the Ogg page marker; its bytes only have to come back
  // unchanged after the round trip.
  WriteWholeFile(source.File("a.wav"), TestWav(10, 16, 22050));
  WriteWholeFile(source.File("b.wav"), TestWav(20, 16, 22050));
  WriteWholeFile(source.File("c.ogg"), {'O', 'g', 'g', 'S', 0, 2, 1, 2, 3});
  // The source ends lines with \n while the writer uses CRLF, so the checks below compare imported
  // content, not text.
  Write(source.File("song.bme"),
        "#TITLE Round\n#ARTIST A\n#MAKER M\n#GENRE Jazz\n#BPM 133.25\n#WAV01 a.wav\n#WAV02 b.wav\n#WAV03 c.ogg\n"
        "#BPM01 97.5\n#STOP01 24\n"
        "#00111:01000200\n#00302:0.75\n#00311:000001\n#00151:01000200\n#00101:01\n#00101:02\n#00101:03\n"
        "#00208:0001\n#00209:01\n#00403:50\n#00419:000000000003\n#00402:1.75\n#00512:01\n");
  BmsImportResult first;
  std::string error;
  ASSERT_TRUE(ImportOpenCharts({source.File("song.bme")}, BmsImportOptions{}, first, error)) << error;

  BmeExportResult exported;
  ASSERT_TRUE(ExportBme(first.song, out.Path(), "song", -1, {source.File("song.bme")}, exported, error)) << error;
  ASSERT_EQ(exported.written.size(), 4u);  // three samples and one level
  // Everything this chart holds came from BME, so the export is expected to report nothing lost.
  EXPECT_TRUE(exported.losses.empty());

  BmsImportResult second;
  // The level file is named from the base name given to ExportBme plus the level's _EZ mark.
  ASSERT_TRUE(ImportOpenCharts({out.File("song_EZ.bme")}, BmsImportOptions{}, second, error)) << error;
  EXPECT_TRUE(second.song.chart.m_levels[0] == first.song.chart.m_levels[0]);
  const ChartHeader &a = first.song.chart.m_header, &b = second.song.chart.m_header;
  EXPECT_EQ(a.Title(), b.Title());
  EXPECT_EQ(a.Artist(), b.Artist());
  EXPECT_EQ(a.Editor(), b.Editor());
  EXPECT_EQ(a.Genre(), b.Genre());
  EXPECT_EQ(a.Bpm(), b.Bpm());
  // Samples are compared position by position, so the re-import must list them in the same order
  // with the same slot, form and bytes.
  ASSERT_EQ(first.song.samples.size(), second.song.samples.size());
  for (size_t i = 0; i < first.song.samples.size(); ++i) {
    EXPECT_EQ(first.song.samples[i].slot, second.song.samples[i].slot);
    EXPECT_EQ(first.song.samples[i].form, second.song.samples[i].form);
    EXPECT_EQ(first.song.samples[i].bytes, second.song.samples[i].bytes);
  }
}

TEST(BmeFiles, NeverWritesOverItsInputs) {
  TempDir dir;
  Song song;
  song.chart.m_header.SetTitle("T");
  LevelEdit(song.chart, 0).PutNote(RecordIndex(0, 2), 0, MakeNoteWord(0, false, 0, PAN_CHOICE_CENTRE), 1);
  LevelEdit(song.chart, 0).PutNote(RecordIndex(0, 3), 0, MakeNoteWord(1, false, 0, PAN_CHOICE_CENTRE), 1);
  // Two sample files that are inputs of the export in the folder it writes into: one holds what
  // would be written, the other holds something else (the library's converted form differs).
  WriteWholeFile(dir.File("same.wav"), TestWav(1, 16, 22050));
  WriteWholeFile(dir.File("other.wav"), TestWav(5, 16, 22050));
  // The in-memory bytes equal the file on disk, and the checks expect #WAV01 to point at that
  // existing file.
  song.samples.push_back(SongSample{0, "same.wav", dir.File("same.wav"), TestWav(1, 16, 22050), SampleForm::WAV});
  // Here the bytes (TestWav 2) differ from the file on disk (TestWav 5), so writing them under the
  // same name would overwrite an input; the checks expect the file untouched and the bytes under
  // the export1_ prefix instead.
  song.samples.push_back(SongSample{1, "other.wav", dir.File("other.wav"), TestWav(2, 16, 22050), SampleForm::WAV});
  BmeExportResult result;
  std::string error;
  ASSERT_TRUE(ExportBme(song, dir.Path(), "t", -1, {dir.File("same.wav"), dir.File("other.wav")}, result, error))
      << error;
  EXPECT_EQ(ReadWholeFile(dir.File("other.wav")), TestWav(5, 16, 22050));
  EXPECT_EQ(ReadWholeFile(dir.File("export1_other.wav")), TestWav(2, 16, 22050));
  const std::vector<uint8_t> text = ReadWholeFile(dir.File("t_EZ.bme"));
  const std::string bme(text.begin(), text.end());
  EXPECT_TRUE(HasLine(bme, "#WAV01 same.wav")) << bme;
  EXPECT_TRUE(HasLine(bme, "#WAV02 export1_other.wav")) << bme;
}

}  // namespace
