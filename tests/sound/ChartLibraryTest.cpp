// The sample side behind the chart files: saving a chart writes its library and path list
// beside it, and opening it brings the samples back (from their files while the path list is
// there, from the scrambled library once it is gone).
#include <gtest/gtest.h>

#include <filesystem>

#include "LibraryFileReader.h"
#include "SoundEditor.h"
#include "SoundFixtures.h"
#include "TempDir.h"

namespace {

TEST(ChartWithLibrary, SaveWritesTheCompanionsAndOpenBringsTheSamplesBack) {
  TempDir dir;
  WaveSpec spec;
  spec.data = Ramp(300, 3);
  WriteWholeFile(dir.File("kick.wav"), MakeWave(spec));
  Bytes ogg = Ramp(50);
  ogg[0] = 'O', ogg[1] = 'g', ogg[2] = 'g', ogg[3] = 'S';
  WriteWholeFile(dir.File("bgm.ogg"), ogg);
  {
    SoundEditor e;
    e.sound.Library().SetReportFolder(dir.Path());  // NoPath.inf
    ASSERT_TRUE(e.sound.Catalogues().RegisterWav(2, dir.File("kick.wav")));
    ASSERT_TRUE(e.sound.Catalogues().RegisterCompressed(0, dir.File("bgm.ogg")));
    e.FillInfo();
    e.PutOneNote(0);
    ASSERT_TRUE(SaveChart(*e.doc, dir.File("stage.tvn"), true, e.ctx))
        << (e.prompter.messages.empty() ? "" : e.prompter.messages[0].text);
  }
  ASSERT_TRUE(std::filesystem::exists(dir.File("stage.tvm")));
  ASSERT_TRUE(std::filesystem::exists(dir.File("stage.tsp")));
  EXPECT_EQ(ReadWholeFile(dir.File("stage.tvm"))[0], 'T');
  EXPECT_EQ(ReadWholeFile(dir.File("stage.tvm"))[1], 'M');
  EXPECT_EQ(ReadWholeFile(dir.File("stage.tvm"))[2], 'C');

  for (bool withPathList : {true, false}) {
    if (!withPathList) std::filesystem::remove(dir.File("stage.tsp"));
    SoundEditor e;
    ASSERT_TRUE(LoadChart(*e.doc, dir.File("stage.tvn"), true, e.ctx));
    EXPECT_TRUE(e.sound.Library().LastLoad().Complete()) << e.sound.Library().LastLoad().Text();
    const WavVoice* v = e.sound.Bank().WavAt(2);
    ASSERT_NE(v, nullptr) << withPathList;
    EXPECT_EQ(Bytes(v->Data(), v->Data() + v->DataSize()), Ramp(300, 3)) << withPathList;
    EXPECT_EQ(v->SourcePath().empty(), !withPathList);
    EXPECT_EQ(e.sound.Catalogues().Wav().Row(2), "W002 : kick");
    EXPECT_EQ(e.sound.Bank().Compressed().CompressedBytes(1000), ogg);
    EXPECT_EQ(e.sound.Catalogues().Compressed().Row(0), "M000 : bgm.ogg");
    EXPECT_TRUE(e.prompter.messages.empty());
  }
}

// Opening a copy looks at the library beside it by its signature alone: which form it has, or
// none when there is no file whose signature can be read.
TEST(ChartWithLibrary, LibraryFileFormIsToldByItsSignature) {
  TempDir dir;
  std::filesystem::create_directories(dir.File("folder.tvm"));
  const struct {
    const char* name;
    Bytes bytes;  // empty: no file written
    SoundLibraryForm form;
  } cases[] = {
      {"missing.tvm", {}, SoundLibraryForm::NONE},
      {"folder.tvm", {}, SoundLibraryForm::NONE},
      {"short.tvm", {'T', 'M', 'C'}, SoundLibraryForm::NONE},
      {"plain.tvm", {'T', 'V', 'M', 0, 1}, SoundLibraryForm::PLAIN},
      {"scrambled.tvm", {'T', 'M', 'C', 0}, SoundLibraryForm::SCRAMBLED},
      {"pathlist.tvm", {'T', 'S', 'P', 0}, SoundLibraryForm::UNKNOWN},
      {"longer.tvm", {'T', 'M', 'C', 'X'}, SoundLibraryForm::UNKNOWN},
      {"zero.tvm", {0, 0, 0, 0}, SoundLibraryForm::UNKNOWN},
  };
  for (const auto& c : cases) {
    if (!c.bytes.empty()) WriteWholeFile(dir.File(c.name), c.bytes);
    EXPECT_EQ(SoundLibraryFileForm(dir.File(c.name)), c.form) << c.name;
  }
}
}  // namespace
