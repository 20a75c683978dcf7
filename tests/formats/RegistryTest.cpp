// The format registry: which format a file is read by (its signature first, then its name), the
// reasons given when none reads or writes it, and the filters the dialogs take from it.

#include <gtest/gtest.h>

#include <cstring>

#include "ChartFormats.h"
#include "FileBytes.h"
#include "FormatRegistry.h"
#include "TempDir.h"
#include "TvnFixture.h"

namespace {

FileBytes Kmn() {
  FileBytes f;
  f.U32(42).Text("kmn").F32(1.5f);
  f.U8(5).Text("Title").U8(2).Text("Ar").U8(2).Text("Ed");
  f.U8(7).Text("old.ksl").U16(0).U8(7).Text("bgm.mp3");
  f.U8(uint8_t(2 << 6 | 5)).U16(140).U8(0).Zeros(6);
  f.U16(0).U16(0).U16(0);
  f.Zeros(4800 * 3);  // the row bitmaps of the three levels
  return f;
}

FileBytes Raw(const char* text, size_t zeros = 16) {
  FileBytes f;
  f.Text(text).Zeros(zeros);
  return f;
}

const SongFormat* Format(const char* ext) { return FormatRegistry::Standard().ByExtension(ext); }

TEST(FormatRegistry, ChoosesTheReaderOrSaysWhy) {
  FileBytes wav = Raw("RIFF");
  wav.Text("WAVE");
  FileBytes cutShort = BuildChart();
  cutShort.PutU32(268, 0);  // no pictures: the file may end in the notes
  cutShort.PutU32(100, 0);
  cutShort.b[99] = 0;
  cutShort.b.resize(330);  // inside Easy's blocks
  FileBytes headerOnly = BuildChart();
  headerOnly.b.resize(100);
  struct Case {
    const char* name;
    FileBytes bytes;
    const char* format;  // the extension of the format chosen; nullptr: refused
    const char* reason;  // the refusal, or the read's failure (nullptr: it reads)
  } cases[] = {
      {"song.tvn", BuildChart(), "tvn", nullptr},
      {"SONG.TVN", BuildChart(), "tvn", nullptr},
      {"old.kmn", Kmn(), "kmn", nullptr},
      // A wrong extension: the signature decides within charts, and for a name no format has.
      {"old.tvn", Kmn(), "kmn", nullptr},
      {"song.kmn", BuildChart(), "tvn", nullptr},
      {"song.dat", BuildChart(), "tvn", nullptr},
      // Unknown types, and files of another kind.
      {"notes.txt", Raw("some notes"), nullptr, "No chart format reads notes.txt."},
      {"noext", Raw("x"), nullptr, "No chart format reads noext."},
      {"beat.wav", wav, nullptr, "No chart format reads beat.wav: it is a WAV sample."},
      {"song.tvm", Raw("TMC"), nullptr, "No chart format reads song.tvm: it is a sound library (.tvm)."},
      {"fake.tvn", Raw("OggS"), nullptr, "fake.tvn is named as a chart (.tvn) but holds an OGG sample."},
      // Damaged files are read by their name's format, which says what is wrong and where.
      {"junk.tvn", Raw("garbage that is no chart", 300), "tvn",
       "not a chart file: its signature is not \"tvn\" (at byte 4)"},
      {"short.tvn", headerOnly, "tvn", "the file is shorter than a chart header (100 of 300 bytes) (at byte 100)"},
      {"junk.kmn", Raw("garbage"), "kmn", "Not Kip's Note File. (at byte 4)"},
      {"tiny.dat", Raw("1234kmn", 0), "kmn", "Version Check Please. (at byte 7)"},  // shorter than a sniff
      {"cut.tvn", cutShort, "tvn", nullptr},
  };
  TempDir dir;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WriteWholeFile(dir.File(c.name), c.bytes.b);
    const FileChoice choice = FormatRegistry::Standard().ForReading(dir.File(c.name));
    if (!c.format) {
      EXPECT_FALSE(choice);
      EXPECT_EQ(choice.reason, c.reason);
      continue;
    }
    ASSERT_TRUE(choice);
    EXPECT_EQ(choice.kind, FileKind::CHART);
    EXPECT_EQ(choice.format, Format(c.format));
    Song song;
    FormatError error;
    SongReadReport report;
    const bool read = choice.format->ReadFile(dir.File(c.name), song, error, &report);
    EXPECT_EQ(read, c.reason == nullptr) << error.Text();
    if (c.reason) {
      EXPECT_EQ(error.Text(), c.reason);
    }
    EXPECT_EQ(report.truncated, std::string(c.name) == "cut.tvn");
  }
  // A file that is not there is its name's format's to report.
  const FileChoice missing = FormatRegistry::Standard().ForReading(dir.File("gone.tvn"));
  ASSERT_TRUE(missing);
  Song song;
  FormatError error;
  EXPECT_FALSE(missing.format->ReadFile(dir.File("gone.tvn"), song, error));
  EXPECT_TRUE(error.Failed());
}

TEST(FormatRegistry, IdentifiesLibrariesAndSamples) {
  FileBytes wav = Raw("RIFF");
  wav.Text("WAVE");
  FileBytes mpegFrame;
  mpegFrame.U8(0xFF).U8(0xFB).U8(0x90).Zeros(20);
  struct Case {
    const char* name;
    FileBytes bytes;
    FileKind kind;
    const char* format;  // the library's chart format
    SampleForm form;
  } cases[] = {
      {"lib.tvm", Raw("TVM"), FileKind::LIBRARY, "tvn", SampleForm::WAV},
      {"lib.TVM", Raw("TMC"), FileKind::LIBRARY, "tvn", SampleForm::WAV},
      {"old.ksl", Raw("KSL"), FileKind::LIBRARY, "kmn", SampleForm::WAV},
      {"beat.wav", wav, FileKind::SAMPLE, nullptr, SampleForm::WAV},
      {"bgm.ogg", Raw("OggS"), FileKind::SAMPLE, nullptr, SampleForm::OGG},
      {"bgm.mp3", Raw("ID3"), FileKind::SAMPLE, nullptr, SampleForm::MP3},
      {"bgm.MP3", mpegFrame, FileKind::SAMPLE, nullptr, SampleForm::MP3},
      // Within samples the bytes decide; a damaged sample is its name's to report.
      {"bgm.ogg.mp3", Raw("OggS"), FileKind::SAMPLE, nullptr, SampleForm::OGG},
      {"broken.wav", Raw("nothing"), FileKind::SAMPLE, nullptr, SampleForm::WAV},
      {"chart.tvn", BuildChart(), FileKind::CHART, "tvn", SampleForm::WAV},
  };
  TempDir dir;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WriteWholeFile(dir.File(c.name), c.bytes.b);
    const FileChoice choice = FormatRegistry::Standard().Identify(dir.File(c.name));
    EXPECT_EQ(choice.kind, c.kind);
    if (c.format) {
      EXPECT_EQ(choice.format, Format(c.format));
    }
    if (c.kind == FileKind::SAMPLE) {
      EXPECT_EQ(choice.sampleForm, c.form);
    }
  }
  WriteWholeFile(dir.File("notes.txt"), Raw("text").b);
  EXPECT_EQ(FormatRegistry::Standard().Identify(dir.File("notes.txt")).reason,
            "No chart format reads notes.txt, and it is not a sound library or a WAV, OGG or MP3 sample.");
}

TEST(FormatRegistry, WritingNeedsAFormatThatWrites) {
  const FormatRegistry& registry = FormatRegistry::Standard();
  EXPECT_EQ(registry.ForWriting("/x/out.tvn").format, Format("tvn"));
  EXPECT_EQ(registry.ForWriting("/x/OUT.Tvn").format, Format("tvn"));
  EXPECT_EQ(registry.ForWriting("/x/old.kmn").reason,
            "old.kmn cannot be written: the old chart (.kmn) format can only be read.");
  EXPECT_EQ(registry.ForWriting("/x.tvn/out.txt").reason, "No chart format writes out.txt.");
  EXPECT_EQ(registry.ForWriting("/x/out").reason, "No chart format writes out.");

  // The read-only format refuses a song too; the writing one writes what it reads.
  Song song;
  FormatError error;
  ASSERT_TRUE(Format("tvn")->Read(BuildChart().b.data(), BuildChart().b.size(), "/x/song.tvn", song, error, nullptr));
  TvnFormat::StoreLayout(song.chart);  // the header as the writer lays the file out
  std::vector<uint8_t> bytes;
  EXPECT_FALSE(Format("kmn")->Write(song, bytes, error));
  EXPECT_EQ(error.Text(), "the old chart (.kmn) format can only be read");
  EXPECT_TRUE(Format("tvn")->Write(song, bytes, error));
  Song again;
  ASSERT_TRUE(Format("tvn")->Read(bytes.data(), bytes.size(), "/x/song.tvn", again, error, nullptr));
  EXPECT_TRUE(again.chart == song.chart);
}

TEST(FormatRegistry, SongsNameTheirSamples) {
  Song tvn;
  FormatError error;
  const FileBytes chart = BuildChart(0x00434D54u);
  ASSERT_TRUE(Format("tvn")->Read(chart.b.data(), chart.b.size(), "/songs/a.tvn", tvn, error, nullptr));
  EXPECT_EQ(tvn.library.kind, SongLibraryKind::LIBRARY);
  EXPECT_EQ(tvn.library.path, "/songs/lib.tvm");
  EXPECT_TRUE(tvn.library.scrambled);
  EXPECT_TRUE(tvn.samples.empty());

  Song kmn;
  const FileBytes old = Kmn();
  ASSERT_TRUE(Format("kmn")->Read(old.b.data(), old.b.size(), "/songs/old.kmn", kmn, error, nullptr));
  EXPECT_EQ(kmn.library.kind, SongLibraryKind::OLD_LIBRARY);
  EXPECT_EQ(kmn.library.path, "/songs/old.ksl");
  ASSERT_EQ(kmn.samples.size(), 1u);
  EXPECT_EQ(kmn.samples[0].sourcePath, "/songs/bgm.mp3");
  EXPECT_EQ(kmn.samples[0].form, SampleForm::MP3);
  // The music's note goes in once it is known whether the music loaded.
  Format("kmn")->SamplesFetched(kmn, {true});
  EXPECT_EQ(kmn.chart.Record(0, RecordIndex(0, FIRST_BACKGROUND_CHANNEL)).ticks[0], 1u | NOTE_FLAG_MSLOT);
}

TEST(FormatRegistry, DialogFiltersComeFromTheFormats) {
  const FormatRegistry& registry = FormatRegistry::Standard();
  EXPECT_EQ(registry.OpenFilter(),
            "Music Files ( *.tvn )|*.tvn|Old Mudic Files ( *.kmn )|*.kmn|TVM Files(*.tvm)|*.tvm|");
  EXPECT_EQ(registry.SaveFilter(), "Music Files ( *.tvn )|*.tvn|All Files( *.* )|*.*|");
  EXPECT_EQ(registry.WritableExtensions(), std::vector<std::string>{"tvn"});
  EXPECT_EQ(registry.DefaultWriter(), Format("tvn"));
}

}  // namespace
