// The sample side behind the chart files: saving a chart writes its library and path list
// beside it, and opening it brings the samples back (from their files while the path list is
// there, from the scrambled library once it is gone).
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <sstream>

#include "CBeatDeskDoc.h"
#include "ChartFiles.h"
#include "InfoForm.h"
#include "RecordingAudioBackend.h"
#include "ScriptedPrompter.h"
#include "SoundFixtures.h"
#include "SoundWorkspace.h"
#include "TempDir.h"

namespace {
struct Editor {
  std::unique_ptr<CBeatDeskDoc> doc = std::make_unique<CBeatDeskDoc>();
  ScriptedPrompter prompter;
  std::ostringstream out;
  SoundWorkspace sound{*doc, prompter, std::make_unique<RecordingAudioBackend>(), out};
  InfoForm info;
  ChartFileContext ctx{prompter, sound.Library(), info, nullptr};
  Editor() { doc->CreateFirstDocument(); }
};

TEST(ChartWithLibrary, SaveWritesTheCompanionsAndOpenBringsTheSamplesBack) {
  TempDir dir;
  WaveSpec spec;
  spec.data = Ramp(300, 3);
  WriteWholeFile(dir.File("kick.wav"), MakeWave(spec));
  Bytes ogg = Ramp(50);
  ogg[0] = 'O', ogg[1] = 'g', ogg[2] = 'g', ogg[3] = 'S';
  WriteWholeFile(dir.File("bgm.ogg"), ogg);
  {
    Editor e;
    e.sound.Library().SetReportFolder(dir.Path());  // NoPath.inf
    ASSERT_TRUE(e.sound.Catalogues().RegisterWav(2, dir.File("kick.wav")));
    ASSERT_TRUE(e.sound.Catalogues().RegisterCompressed(0, dir.File("bgm.ogg")));
    e.info = InfoForm{"Song", "Artist", "Maker", 2, "1", "150", "", "", "", "2.95", "1.0"};
    CellChannel* lane = &e.doc->MutableChart().MutableRecord(0, RecordIndex(0, 2));
    lane->division = 1;
    lane->ticks[0] = 3;  // W-slot 2
    e.doc->m_header.SetNoteCount(0, 1);
    e.doc->m_header.SetEventCount(0, 1);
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
    Editor e;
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
}  // namespace
