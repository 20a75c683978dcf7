// Whole imports from files: samples and their slots, levels, header text and encodings, bmson,
// and the charts that are refused.

#include <gtest/gtest.h>

#include <iconv.h>

#include <filesystem>

#include "BmsHeader.h"
#include "BmsImport.h"
#include "BmsSamples.h"
#include "TextCodec.h"
#include "InfoForm.h"
#include "NoteEncoding.h"
#include "BmsWavKit.h"
#include "TempDir.h"

namespace {

// A nine-byte stub that begins with the Ogg page marker; the tag byte makes each stub's content
// distinct, so a test can tell which file a sample was read from.
std::vector<uint8_t> Ogg(char tag) { return {'O', 'g', 'g', 'S', 0, 2, 0, 0, static_cast<uint8_t>(tag)}; }

void Write(const std::string& path, const std::string& text) {
  WriteWholeFile(path, std::vector<uint8_t>(text.begin(), text.end()));
}

// Re-encodes UTF-8 text through iconv into the named code page, giving a test the raw bytes a
// chart saved in that encoding would hold.
std::string Convert(const std::string& utf8, const char* to) {
  iconv_t cd = iconv_open(to, "UTF-8");
  std::string in = utf8, out(utf8.size() * 4, '\0');
  char* src = in.data();
  char* dst = out.data();
  size_t left = in.size(), room = out.size();
  iconv(cd, &src, &left, &dst, &room);
  iconv_close(cd);
  // room counts the unused tail of the buffer, so this keeps only the bytes iconv wrote.
  out.resize(out.size() - room);
  return out;
}

// Finds a sample by slot within one form; wav false matches every non-WAV form, and nullptr means
// no such sample.
const SongSample* SampleIn(const Song& song, bool wav, int slot) {
  for (const SongSample& s : song.samples)
    if ((s.form == SampleForm::WAV) == wav && s.slot == slot) return &s;
  return nullptr;
}

bool Has(const BmsImportResult& r, const std::string& code) {
  for (const BmsChange& c : r.changes)
    if (c.code == code) return true;
  return false;
}

// Raw word at one tick of the record for (cell, channel) in the given level; 0 there means no
// entry.
NoteWord At(const Song& song, int level, int cell, int channel, int tick) {
  return song.chart.Record(level, RecordIndex(cell, channel)).ticks[tick];
}

class BmsImport : public ::testing::Test {
 protected:
  // Resolves the names inside this test's own folder, checks the outcome against expectOk, and
  // keeps the error text so refusal tests can look for their reason.
  BmsImportResult Import(const std::vector<std::string>& names, bool expectOk = true) {
    std::vector<std::string> paths;
    for (const std::string& n : names) paths.push_back(dir.File(n));
    BmsImportResult result;
    std::string error;
    const bool ok = ImportOpenCharts(paths, BmsImportOptions{}, result, error);
    EXPECT_EQ(ok, expectOk) << error;
    lastError = error;
    return result;
  }
  TempDir dir;
  std::string lastError;
};

TEST_F(BmsImport, SamplesGetSlotsByUseAndContent) {
  // #WAV05 names sub\KICK.WAV, with a backslash and other letter case; the checks below expect it
  // to find Sub/Kick.wav.
  std::filesystem::create_directories(dir.File("Sub"));
  WriteWholeFile(dir.File("a.wav"), TestWav(1000));
  WriteWholeFile(dir.File("same.wav"), TestWav(1000));  // byte-identical to a.wav
  WriteWholeFile(dir.File("b.wav"), TestWav(2000));
  WriteWholeFile(dir.File("c.ogg"), Ogg('c'));
  WriteWholeFile(dir.File("k.ogg"), Ogg('k'));
  WriteWholeFile(dir.File("Sub/Kick.wav"), TestWav(3000));
  WriteWholeFile(dir.File("unused.wav"), TestWav(4000));
  // A WAV with no sound data; it ends up on the same silent slot as the missing and undefined
  // samples.
  WriteWholeFile(dir.File("empty.wav"), TestWav(0, 0));
  Write(dir.File("song.bme"),
        "#TITLE Song\n#ARTIST Someone\n#MAKER Me\n#BPM 120\n"
        "#WAV01 a.wav\n#WAV02 b.wav\n#WAV03 c.ogg\n#WAV04 k.wav\n#WAV05 sub\\KICK.WAV\n#WAV06 same.wav\n"
        "#WAV07 gone.wav\n#WAV08 unused.wav\n#WAV0A empty.wav\n"
        "#00111:0102030405060709\n#00211:0A\n");
  const BmsImportResult r = Import({"song.bme"});
  ASSERT_EQ(r.levels.size(), 1u);
  const Song& song = r.song;
  // Ascending index order: 01 a -> W0, 02 b -> W1, 03 c -> M0, 04 k.ogg -> M1, 05 -> W2, 06 = 01,
  // 07 missing, 09 undefined and 0A without sound data -> one silent W3. 08 is used by nothing: no slot.
  EXPECT_EQ(song.samples.size(), 6u);
  // Eight slots in 192 ticks put the indexes 24 ticks apart: 01 at 0, 03 at 48, 04 at 72, 05 at
  // 96, 06 at 120, 07 at 144 and 09 at 168.
  EXPECT_EQ(At(song, 0, 1, 2, 0), MakeNoteWord(0, false, 0, PAN_CHOICE_CENTRE));
  EXPECT_EQ(At(song, 0, 1, 2, 48), MakeNoteWord(0, true, 0, PAN_CHOICE_CENTRE));
  EXPECT_EQ(At(song, 0, 1, 2, 72), MakeNoteWord(1, true, 0, PAN_CHOICE_CENTRE));
  EXPECT_EQ(At(song, 0, 1, 2, 96), MakeNoteWord(2, false, 0, PAN_CHOICE_CENTRE));
  // 06 names a file byte-identical to 01's, so it shares slot W0.
  EXPECT_EQ(At(song, 0, 1, 2, 120), At(song, 0, 1, 2, 0));
  // Missing 07 and undefined 09 land on the one silent slot, as does 0A in cell 2 on the next
  // line.
  EXPECT_EQ(At(song, 0, 1, 2, 144), At(song, 0, 1, 2, 168));
  EXPECT_EQ(At(song, 0, 2, 2, 0), At(song, 0, 1, 2, 168));
  const SongSample* kick = SampleIn(song, true, 2);
  ASSERT_NE(kick, nullptr);
  EXPECT_EQ(kick->sourcePath, dir.File("Sub/Kick.wav"));
  EXPECT_EQ(kick->bytes, TestWav(3000));
  const SongSample* silence = SampleIn(song, true, 3);
  ASSERT_NE(silence, nullptr);
  EXPECT_EQ(silence->sourcePath, r.silencePath);
  // The silent sample's path is the chart's base name with _silence.wav, beside the chart; the
  // file is written by WriteImportCompanions below.
  EXPECT_EQ(r.silencePath, dir.File("song_silence.wav"));
  EXPECT_TRUE(r.silenceUsed);
  // #WAV04 asks for k.wav, which is absent; the import takes k.ogg instead, hence
  // SAMPLE_OTHER_EXTENSION among the codes checked next.
  EXPECT_EQ(SampleIn(song, false, 1)->bytes, Ogg('k'));
  for (const char* code : {bmscode::SAMPLE_MISSING, bmscode::SAMPLE_UNDEFINED, bmscode::SAMPLE_OTHER_EXTENSION})
    EXPECT_TRUE(Has(r, code)) << code;
  std::string error;
  ASSERT_TRUE(WriteImportCompanions(r, error)) << error;
  EXPECT_EQ(ReadWholeFile(r.silencePath), BmsSampleCollector::SilenceBytes());
}

TEST_F(BmsImport, FilesBecomeLevelsByDifficultyAndShareSamples) {
  WriteWholeFile(dir.File("a.wav"), TestWav(1000));
  // f0, f1 and f2 get difficulties 3, 1 and 2 and one, two and three notes; the checks expect
  // levels ordered by difficulty: f1, f2, f0.
  const char* difficulty[] = {"3", "1", "2"};
  for (int i = 0; i < 3; ++i)
    Write(dir.File("f" + std::to_string(i) + ".bme"),
          std::string("#TITLE Song [HYPER]\n#ARTIST A\n#MAKER M\n#BPM 150\n#WAV01 a.wav\n#DIFFICULTY ") +
              difficulty[i] + "\n#00111:" + (i == 0 ? "01" : i == 1 ? "0101" : "010101") + "\n");
  const BmsImportResult r = Import({"f0.bme", "f1.bme", "f2.bme"});
  ASSERT_EQ(r.levels.size(), 3u);
  EXPECT_EQ(r.levels[0].source, dir.File("f1.bme"));
  EXPECT_EQ(r.levels[1].source, dir.File("f2.bme"));
  EXPECT_EQ(r.levels[2].source, dir.File("f0.bme"));
  EXPECT_EQ(r.levels[0].notes, 2);
  EXPECT_EQ(r.levels[2].notes, 1);
  EXPECT_EQ(r.song.samples.size(), 1u);
  const ChartHeader& h = r.song.chart.m_header;
  // The [HYPER] mark is stripped from the stored title.
  EXPECT_EQ(h.Title(), "Song");
  EXPECT_EQ(h.Bpm(), 150.0f);
  EXPECT_GE(h.LevelNumber(0), 1);
}

TEST_F(BmsImport, HeaderTextIsTheSameFromEveryEncoding) {
  WriteWholeFile(dir.File("a.wav"), TestWav(1000));
  const std::string title = "テストの曲名、長いタイトルです";
  const std::string korean = "한국어로 된 노래 제목입니다 아주 길게";
  const std::string body = "\n#BPM 120\n#WAV01 a.wav\n#00111:01\n";
  // CP932 bytes of a Japanese title; the stored title must equal the one read from the UTF-8 file.
  Write(dir.File("sjis.bme"), "#TITLE " + Convert(title, "CP932") + "\n#ARTIST " + Convert(title, "CP932") + body);
  Write(dir.File("utf8.bme"), "\xEF\xBB\xBF#TITLE " + title + "\n#ARTIST " + title + body);
  Write(dir.File("euckr.bme"), "#TITLE " + Convert(korean, "CP949") + "\n#ARTIST " + Convert(korean, "CP949") + body);
  Write(dir.File("emoji.bme"), "#TITLE A \xF0\x9F\x98\x80 B\n#ARTIST x" + body);
  const BmsImportResult sjis = Import({"sjis.bme"}), utf8 = Import({"utf8.bme"}), euckr = Import({"euckr.bme"});
  EXPECT_EQ(sjis.song.chart.m_header.Title(), utf8.song.chart.m_header.Title());
  // The stored header text is CP949 bytes: converting it back gives the original, for the Japanese
  // title as well as the Korean one.
  EXPECT_EQ(Cp949ToUtf8(sjis.song.chart.m_header.Title()), title);
  EXPECT_EQ(Cp949ToUtf8(euckr.song.chart.m_header.Title()), korean);
  const BmsImportResult emoji = Import({"emoji.bme"});
  // A four-byte UTF-8 character has no CP949 form here, so it becomes ? and TEXT_NOT_REPRESENTABLE
  // is reported.
  EXPECT_EQ(emoji.song.chart.m_header.Title(), "A ? B");
  EXPECT_TRUE(Has(emoji, bmscode::TEXT_NOT_REPRESENTABLE));
  EXPECT_TRUE(Has(emoji, bmscode::EMPTY_NAME));  // no #MAKER
  EXPECT_EQ(emoji.song.chart.m_header.Editor(), "Unknown");
}

TEST(BmsHeaderText, DifficultyMarksAndGenres) {
  const std::pair<const char*, const char*> titles[] = {
      {"Song [ANOTHER]", "Song"},   {"Song (7keys HYPER)", "Song"}, {"Song -EX-", "Song"},
      {"Song [LIGHT7]", "Song"},    {"Song (Remix)", "Song (Remix)"}, {"Song [EZ]", "Song"},
      {"Song-Mix-", "Song-Mix-"},   {"[INSANE]", "[INSANE]"},
  };
  // A trailing difficulty mark in brackets, parentheses or dashes is stripped; (Remix) and -Mix-
  // stay, and a title that is only a mark stays whole rather than becoming empty.
  for (const auto& [in, out] : titles) EXPECT_EQ(TitleWithoutDifficulty(in), out) << in;
  // NearestGenre returns an index into GENRE_NAMES: free text maps to the closest listed genre,
  // and text that matches none maps to Etc.
  EXPECT_EQ(GENRE_NAMES[NearestGenre("Hard Techno")], std::string("Techno"));
  EXPECT_EQ(GENRE_NAMES[NearestGenre("J-ROCK")], std::string("Rock[락]"));
  EXPECT_EQ(GENRE_NAMES[NearestGenre("HIP HOP")], std::string("Hip-hop"));
  EXPECT_EQ(GENRE_NAMES[NearestGenre("Something")], std::string("Etc."));
}

TEST_F(BmsImport, ChartsThatCannotBeImportedAreRefusedWithTheReason) {
  // Only background (01) and scratch (16) notes, and scratch goes to the background, so no lane
  // holds a note.
  Write(dir.File("bg.bme"), "#BPM 120\n#WAV01 a.wav\n#00101:01\n#00116:01\n");
  Write(dir.File("nine.pms"), "#BPM 120\n#00111:01\n");
  // A continuation note (c true); the refusal names slicing.
  Write(dir.File("sliced.bmson"),
        R"({"info":{"init_bpm":120},"sound_channels":[{"name":"a.wav","notes":[{"x":1,"y":0,"l":0,"c":true}]}]})");
  Write(dir.File("empty.bme"), "nothing here\n");
  Import({"bg.bme"}, false);
  EXPECT_NE(lastError.find("no playable notes"), std::string::npos);
  Import({"nine.pms"}, false);
  EXPECT_NE(lastError.find(".pms"), std::string::npos);
  Import({"sliced.bmson"}, false);
  EXPECT_NE(lastError.find("sliced"), std::string::npos);
  Import({"empty.bme"}, false);
  Import({"missing.bme"}, false);
  // A note a billion measures on (resolution 1: four pulses a measure).
  Write(dir.File("far.bmson"),
        R"({"info":{"init_bpm":120,"resolution":1},"sound_channels":[{"name":"a.wav","notes":[{"x":1,"y":0},{"x":2,"y":4000000000}]}]})");
  // The note at y 0 alone would import; the far note makes the whole chart refused, with the cell
  // limit in the reason.
  Import({"far.bmson"}, false);
  EXPECT_NE(lastError.find("beyond the chart's 300 cells"), std::string::npos) << lastError;
}

TEST_F(BmsImport, BmsonNotesTimesAndBarLines) {
  WriteWholeFile(dir.File("a.wav"), TestWav(1000));
  WriteWholeFile(dir.File("b.wav"), TestWav(2000));
  // Resolution 240: a beat is 240 pulses; the first bar is 3/4 (720 pulses), then 4/4.
  Write(dir.File("s.bmson"), R"({"version":"1.0.0",
    "info":{"title":"B","artist":"A","init_bpm":120,"resolution":240,"chart_name":"HYPER","level":7},
    "lines":[{"y":0},{"y":720},{"y":1680}],
    "bpm_events":[{"y":1680,"bpm":60}],
    "stop_events":[{"y":960,"duration":240}],
    "sound_channels":[
      {"name":"a.wav","notes":[{"x":1,"y":0,"l":0,"c":false},{"x":7,"y":720,"l":480,"c":false},{"x":8,"y":240}]},
      {"name":"b.wav","notes":[{"y":1680},{"x":3,"y":1685}]}]})");
  const BmsImportResult r = Import({"s.bmson"});
  const Song& song = r.song;
  const NoteWord a = MakeNoteWord(0, false, 0, PAN_CHOICE_CENTRE), b = MakeNoteWord(1, false, 0, PAN_CHOICE_CENTRE);
  // Bar lines at 0, 720 and 1680 give a first bar of 720 pulses (3/4) and a second of 960 (4/4); a
  // beat is 48 ticks, so a pulse is 48/240 of a tick.
  EXPECT_FLOAT_EQ(WordToFloat(At(song, 0, 0, CHANNEL_BEAT_FRACTION, 0)), 0.75f);
  EXPECT_EQ(At(song, 0, 0, 2, 0), a);
  // y 240 is one beat into the first bar, tick 48, and x 8 is sent to the background channel.
  EXPECT_EQ(At(song, 0, 0, 9, 48), a);  // scratch
  EXPECT_EQ(At(song, 0, 1, 8, 0), WithNoteKind(a, NOTE_KIND_LONG_START));
  // l 480 pulses is two beats, so the long note ends 96 ticks after its start on the second bar
  // line.
  EXPECT_EQ(At(song, 0, 1, 8, 96), WithNoteKind(a, NOTE_KIND_LONG_END));
  // A note with no x is a background note; y 1680 is the third bar line, cell 2 tick 0.
  EXPECT_EQ(At(song, 0, 2, 9, 0), b);
  EXPECT_EQ(At(song, 0, 2, 4, 1), b);  // 5 pulses = one tick
  // A beat of stop at the second beat of cell 1 at 120 BPM: half a second in one tick.
  EXPECT_FLOAT_EQ(WordToFloat(At(song, 0, 1, CHANNEL_BPM, 48)), static_cast<float>(60.0 / (48 * (1 / 96.0 + 0.5))));
  // The bpm_events entry at y 1680 becomes a tempo at cell 2 tick 0.
  EXPECT_FLOAT_EQ(WordToFloat(At(song, 0, 2, CHANNEL_BPM, 0)), 60.0f);
  EXPECT_TRUE(Has(r, bmscode::SCRATCH_TO_BACKGROUND));
  EXPECT_TRUE(Has(r, bmscode::STOP_AS_TEMPO));
}

}  // namespace
