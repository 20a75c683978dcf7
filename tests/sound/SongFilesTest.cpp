// A song read whole (chart and sample bytes) and written whole: the song writer and the editor's
// save write the same files, a song read back from them holds the same samples whether they come
// from the path list's files or from the library's records, and a sample without a source keeps
// the path list out while its bytes stay in the library.
#include <gtest/gtest.h>

#include <filesystem>

#include "FormatRegistry.h"
#include "SampleSetFiles.h"
#include "SoundEditor.h"
#include "SoundFixtures.h"
#include "TempDir.h"

namespace fs = std::filesystem;

namespace {
// An editor with a 16-bit WAV in W-slot 2, a 24-bit WAV in W-slot 5 (converted when registered)
// and an OGG in M-slot 0, each from its own file in `folder`, and one note.
struct SampleEditor : SoundEditor {
  explicit SampleEditor(const std::string& folder) {
    FillInfo();
    sound.Library().SetReportFolder(folder);
    WaveSpec plain;
    plain.data = Ramp(300, 3);
    WriteWholeFile(folder + "/plain.wav", MakeWave(plain));
    WaveSpec wide;
    wide.bits = 24;
    wide.data = Ramp(90, 7);
    WriteWholeFile(folder + "/wide.wav", MakeWave(wide));
    Bytes ogg = {'O', 'g', 'g', 'S'};
    ogg.resize(64, 0x5A);
    WriteWholeFile(folder + "/loop.ogg", ogg);
    EXPECT_TRUE(sound.Catalogues().RegisterWav(2, folder + "/plain.wav"));
    EXPECT_TRUE(sound.Catalogues().RegisterWav(5, folder + "/wide.wav"));
    sound.Catalogues().RegisterCompressed(0, folder + "/loop.ogg");
    PutOneNote(0);
  }
};

const SongFormat& Tvn() { return *FormatRegistry::Standard().DefaultWriter(); }

std::vector<Bytes> BytesOf(const Song& song) {
  std::vector<Bytes> all;
  for (const SongSample& s : song.samples) all.push_back(s.bytes);
  return all;
}
}  // namespace

TEST(SongFiles, TheSongWriterWritesWhatTheEditorSaves) {
  TempDir dir;
  fs::create_directories(dir.File("editor"));
  fs::create_directories(dir.File("song"));
  SampleEditor editor(dir.Path());
  ASSERT_TRUE(SaveChart(*editor.doc, dir.File("editor/stage.tvn"), true, editor.ctx));

  Song song;
  FormatError error;
  ASSERT_TRUE(Tvn().ReadSong(dir.File("editor/stage.tvn"), song, error)) << error.Text();
  ASSERT_EQ(song.samples.size(), 3u);
  SongWriteResult result;
  ASSERT_TRUE(Tvn().WriteSong(song, dir.File("song/stage.tvn"), result)) << result.error.Text();
  EXPECT_EQ(result.written.size(), 3u);
  for (const char* ext : {".tvn", ".tvm", ".tsp"})
    EXPECT_EQ(ReadWholeFile(dir.File(std::string("song/stage") + ext)),
              ReadWholeFile(dir.File(std::string("editor/stage") + ext)))
        << ext;
}

TEST(SongFiles, SamplesReadTheSameFromThePathListAndFromTheLibrary) {
  TempDir dir;
  SampleEditor editor(dir.Path());
  ASSERT_TRUE(SaveChart(*editor.doc, dir.File("stage.tvn"), true, editor.ctx));
  Song fromList, fromLibrary;
  FormatError error;
  ASSERT_TRUE(Tvn().ReadSong(dir.File("stage.tvn"), fromList, error)) << error.Text();
  fs::remove(dir.File("stage.tsp"));
  ASSERT_TRUE(Tvn().ReadSong(dir.File("stage.tvn"), fromLibrary, error)) << error.Text();
  EXPECT_EQ(BytesOf(fromList), BytesOf(fromLibrary));
  ASSERT_EQ(fromLibrary.samples.size(), 3u);
  // The 24-bit sample is kept as the library keeps it: 16-bit PCM.
  WaveFormat format;
  Bytes pcm;
  std::string reason;
  ASSERT_TRUE(ParseWavFile(fromLibrary.samples[1].bytes.data(), fromLibrary.samples[1].bytes.size(), format, pcm,
                           reason));
  EXPECT_EQ(format.bitsPerSample, 16);
  EXPECT_EQ(pcm.size(), 60u);  // 30 frames of 3 bytes became 30 of 2
  EXPECT_EQ(fromLibrary.samples[2].form, SampleForm::OGG);
  EXPECT_EQ(fromList.samples[0].sourcePath, dir.File("plain.wav"));
}

TEST(SongFiles, ASampleWithoutASourceKeepsThePathListOutButItsBytesIn) {
  TempDir dir;
  SampleEditor editor(dir.Path());
  ASSERT_TRUE(SaveChart(*editor.doc, dir.File("stage.tvn"), true, editor.ctx));
  Song song;
  FormatError error;
  ASSERT_TRUE(Tvn().ReadSong(dir.File("stage.tvn"), song, error)) << error.Text();
  song.samples[0].sourcePath.clear();
  fs::remove(dir.File("NoPath.inf"));  // the editor's save wrote one too
  SongWriteResult result;
  ASSERT_TRUE(Tvn().WriteSong(song, dir.File("stage.tvn"), result)) << result.error.Text();
  EXPECT_EQ(result.samplesWithoutPath, 1);
  EXPECT_FALSE(fs::exists(dir.File("stage.tsp")));  // the old list named a file no longer used
  EXPECT_TRUE(fs::exists(dir.File("NoPath.inf")));
  Song back;
  ASSERT_TRUE(Tvn().ReadSong(dir.File("stage.tvn"), back, error)) << error.Text();
  EXPECT_EQ(BytesOf(back), BytesOf(song));
}

TEST(SongFiles, AMissingSourceFileOrLibraryFailsWithTheFileNamed) {
  TempDir dir;
  SampleEditor editor(dir.Path());
  ASSERT_TRUE(SaveChart(*editor.doc, dir.File("stage.tvn"), true, editor.ctx));
  Song song;
  FormatError error;
  fs::remove(dir.File("wide.wav"));
  EXPECT_FALSE(Tvn().ReadSong(dir.File("stage.tvn"), song, error));
  EXPECT_NE(error.Text().find("W-slot 5: its source file " + dir.File("wide.wav")), std::string::npos)
      << error.Text();
  fs::remove(dir.File("stage.tsp"));
  fs::remove(dir.File("stage.tvm"));
  Song none;
  EXPECT_FALSE(Tvn().ReadSong(dir.File("stage.tvn"), none, error));
  EXPECT_NE(error.Text().find(dir.File("stage.tvm")), std::string::npos) << error.Text();
}
