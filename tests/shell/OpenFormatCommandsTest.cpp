// File > Import… and File > Export > BMS… in the command layer: a small BMS chart becomes a new
// modified chart without a path, its sample in the W page and its changes in the check list;
// Save then names it and writes the set; export writes .bme files that import back the same.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "FormatRegistry.h"
#include "OpenFormatCommands.h"
#include "OpenFormats.h"
#include "ShellHarness.h"
#include "TempDir.h"

namespace {

struct RecordingCheckList : CheckListPort {
  std::vector<std::pair<std::string, std::vector<CheckListRow>>> shown;
  void ShowCheckListRows(const std::string& source, const std::vector<CheckListRow>& rows) override {
    shown.emplace_back(source, rows);
  }
};

struct RecordingProgress : ProgressPort {
  int begun = 0, steps = 0, ended = 0;
  bool cancel = false;
  void Begin(const std::string&, size_t) override { ++begun; }
  bool Step(size_t, const std::string&) override {
    ++steps;
    return !cancel;
  }
  void End() override { ++ended; }
};

void WriteText(const std::string& path, const std::string& text) {
  WriteWholeFile(path, std::vector<uint8_t>(text.begin(), text.end()));
}

// Three notes on lanes 1 and 2 with kick.wav, one scratch note (moved to the background), an
// index without #WAV (played by the silent sample) and an OGG sample on lane 3.
const char* const TINY_BMS =
    "#TITLE Tiny [HYPER]\n#ARTIST Someone\n#MAKER Maker\n#BPM 120\n#WAV01 kick.wav\n#WAV03 pad.ogg\n"
    "#00111:01000100\n#00112:0001\n#00216:01\n#00311:02\n#00413:03\n";

class OpenFormatCommandsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    FormatRegistry::ExtendStandard(RegisterOpenFormats);
    commands.SetCheckList(&list);
    commands.SetProgress(&progress);
    WriteWholeFile(dir.File("kick.wav"), MakeWavFile(400));
    WriteWholeFile(dir.File("pad.ogg"), MakeOggStub(300));
    WriteText(dir.File("tiny.bms"), TINY_BMS);
  }
  ShellHarness h;
  RecordingCheckList list;
  RecordingProgress progress;
  OpenFormatCommands commands{h.session, h.dialogs};
  TempDir dir;
};

TEST_F(OpenFormatCommandsTest, ImportOpensANewModifiedChartWithItsSamplesAndChanges) {
  h.PutNote(0, 0);  // the chart before, unsaved: the import asks first
  h.prompter.answers.push_back(PromptAnswer::No);
  h.dialogs.answers.push_back(dir.File("tiny.bms"));
  const ImportOutcome outcome = commands.Import();
  ASSERT_TRUE(outcome.imported) << outcome.error;
  EXPECT_EQ(h.prompter.questions.size(), 1u);
  ASSERT_EQ(h.dialogs.opens.size(), 1u);
  EXPECT_NE(h.dialogs.opens[0].filter.find("*.bmson"), std::string::npos);

  const Chart& chart = h.Doc().GetChart();
  EXPECT_TRUE(h.Doc().m_szChartPath.empty());
  EXPECT_TRUE(h.Commands().IsModified());
  EXPECT_EQ(chart.m_header.Title(), "Tiny");
  EXPECT_EQ(chart.m_header.NoteCount(0), 5u);
  EXPECT_EQ(outcome.notes, 5);
  EXPECT_EQ(progress.begun, 1);
  EXPECT_EQ(progress.ended, 1);

  // kick.wav in W-slot 0 from the import's bytes, with its file as source; the silent sample
  // beside the chart in W-slot 1.
  const WavVoice* kick = h.bank.WavAt(0);
  ASSERT_NE(kick, nullptr);
  EXPECT_EQ(kick->SourcePath(), dir.File("kick.wav"));
  EXPECT_EQ(kick->DataSize(), 800u);
  EXPECT_EQ(h.session.Samples().Wav().Name(0), "kick");
  ASSERT_NE(h.bank.WavAt(1), nullptr);
  EXPECT_TRUE(std::filesystem::exists(h.bank.WavAt(1)->SourcePath()));
  EXPECT_TRUE(outcome.silenceNotWritten.empty());
  EXPECT_TRUE(outcome.samplesNotTaken.empty());
  // pad.ogg in M-slot 0, by its file.
  EXPECT_EQ(h.bank.Compressed().CompressedPath(CompressedSampleSet::FIRST_M_INDEX), dir.File("pad.ogg"));
  EXPECT_EQ(outcome.compressedSamples, 1);

  // The changes reach the check list, each with its place.
  ASSERT_EQ(list.shown.size(), 1u);
  EXPECT_EQ(list.shown[0].first, OpenFormatCommands::IMPORT_SOURCE);
  const auto& rows = list.shown[0].second;
  ASSERT_EQ(rows.size(), outcome.changes.size());
  const auto scratch = std::find_if(rows.begin(), rows.end(), [](const CheckListRow& r) {
    return r.code == "scratch-to-background";
  });
  ASSERT_NE(scratch, rows.end());
  EXPECT_EQ(scratch->level, 0);
  EXPECT_EQ(scratch->cell, 2);
  EXPECT_NE(scratch->message.find("tiny.bms, measure 2, channel 16: "), std::string::npos) << scratch->message;
  EXPECT_TRUE(std::any_of(rows.begin(), rows.end(), [](const CheckListRow& r) { return r.code == "sample-undefined"; }));

  // Save names the chart first, then writes it with its library and a whole path list.
  h.dialogs.answers.push_back(dir.File("saved/tiny.tvn"));
  std::filesystem::create_directory(dir.File("saved"));
  ASSERT_TRUE(h.Commands().TrySave());
  EXPECT_EQ(h.dialogs.saves.size(), 1u);
  EXPECT_FALSE(h.Commands().IsModified());
  for (const char* name : {"tiny.tvn", "tiny.tvm", "tiny.tsp"})
    EXPECT_TRUE(std::filesystem::exists(dir.File(std::string("saved/") + name))) << name;
}

TEST_F(OpenFormatCommandsTest, AFailedOrCancelledImportChangesNothing) {
  WriteText(dir.File("empty.bme"), "#TITLE E\n#BPM 120\n#WAV01 kick.wav\n#00101:01\n");
  WriteText(dir.File("nine.pms"), "#TITLE P\n#BPM 120\n#00111:01\n");
  const struct {
    std::vector<std::string> paths;
    const char* reason;  // a part of the reason; empty: cancelled
  } cases[] = {
      {{dir.File("empty.bme")}, "no playable notes"},
      {{dir.File("missing.bms")}, "missing.bms"},
      {{dir.File("tiny.bms"), dir.File("tiny.bms"), dir.File("tiny.bms"), dir.File("tiny.bms")}, "one to three"},
      {{dir.File("kick.wav")}, "kick.wav"},
      {{dir.File("nine.pms")}, "nine.pms"},
      {{dir.File("tiny.bms")}, ""},
  };
  h.PutNote(3, 0);
  const Chart before = h.Doc().GetChart();
  for (const auto& c : cases) {
    progress.cancel = !*c.reason;
    const ImportOutcome outcome = commands.ImportCharts(c.paths);
    EXPECT_FALSE(outcome.imported) << c.paths[0];
    EXPECT_EQ(outcome.cancelled, !*c.reason);
    EXPECT_NE(outcome.error.find(c.reason), std::string::npos) << outcome.error;
    EXPECT_TRUE(h.Doc().GetChart() == before);
    EXPECT_EQ(h.session.Samples().Wav().Count(), 0);
  }
  EXPECT_TRUE(list.shown.empty());
}

TEST_F(OpenFormatCommandsTest, ExportWritesOneBmePerLevelThatImportsBackTheSame) {
  ASSERT_TRUE(commands.ImportCharts({dir.File("tiny.bms")}).imported);
  h.values.volume = 5;  // what BMS cannot hold is said
  ASSERT_TRUE(h.Doc().EditNoteVolume(RecordIndex(1, FIRST_LANE_CHANNEL), 0));
  const std::string out = dir.File("out");
  std::filesystem::create_directory(out);
  h.dialogs.answers.push_back(out);
  const ExportOutcome exported = commands.ExportBms();
  ASSERT_TRUE(exported.exported) << exported.error;
  ASSERT_EQ(h.dialogs.folders.size(), 1u);
  ASSERT_FALSE(exported.written.empty());
  for (const std::string& path : exported.written) EXPECT_TRUE(std::filesystem::exists(path)) << path;
  EXPECT_TRUE(std::filesystem::exists(out + "/Tiny_EZ.bme"));
  EXPECT_FALSE(std::filesystem::exists(out + "/Tiny_NM.bme"));  // an empty level is left out
  EXPECT_TRUE(std::filesystem::exists(out + "/kick.wav"));
  EXPECT_EQ(ReadWholeFile(out + "/pad.ogg"), MakeOggStub(300));
  ASSERT_EQ(exported.losses.size(), 1u);
  EXPECT_EQ(exported.losses[0].code, "volume-dropped");

  ASSERT_TRUE(h.Doc().Undo());  // the volume (not carried) aside, the notes come back the same
  const Chart first = h.Doc().GetChart();
  ASSERT_TRUE(commands.ImportCharts({out + "/Tiny_EZ.bme"}).imported);
  EXPECT_EQ(h.Doc().GetChart().m_header.NoteCount(0), first.m_header.NoteCount(0));
  for (int cell = 0; cell < 4; ++cell)
    for (int channel : {FIRST_LANE_CHANNEL, FIRST_LANE_CHANNEL + 1}) {
      const CellChannel& again = h.Doc().GetChart().Record(0, RecordIndex(cell, channel));
      const CellChannel& was = first.Record(0, RecordIndex(cell, channel));
      EXPECT_TRUE(std::equal(std::begin(again.ticks), std::end(again.ticks), std::begin(was.ticks)))
          << cell << "/" << channel;
    }
  EXPECT_EQ(h.bank.WavAt(0)->DataSize(), 800u);

  // Nowhere to write, or nothing to write: the reason.
  EXPECT_NE(commands.ExportBmsTo(dir.File("nowhere")).error.find("nowhere"), std::string::npos);
  h.Commands().StartNewChart();
  EXPECT_EQ(commands.ExportBmsTo(out).error, "the chart holds no notes");
}

TEST_F(OpenFormatCommandsTest, OpeningAnOpenFormatChartTakesItsWavSamples) {
  ASSERT_TRUE(h.Commands().OpenByPath(dir.File("tiny.bms")));
  ASSERT_NE(h.bank.WavAt(0), nullptr);
  EXPECT_EQ(h.bank.WavAt(0)->DataSize(), 800u);
  EXPECT_EQ(h.Doc().GetChart().m_header.NoteCount(0), 5u);
}

}  // namespace
