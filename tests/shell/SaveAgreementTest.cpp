// The header as the information page's one source, and Save, Save As and `beatdesk-cli resave`
// writing the same bytes for the same chart.

#include <gtest/gtest.h>

#include <cstring>

#include "CliRun.h"
#include "CommandIds.h"
#include "FileBytes.h"
#include "ShellHarness.h"
#include "TempDir.h"

namespace {

float FileBpm(const std::vector<uint8_t>& bytes) {
  float v = 0;
  std::memcpy(&v, bytes.data() + ChartHeader::OFF_BPM, sizeof v);
  return v;
}

// A chart with a shortened cell holding a lane note, a tempo change and a background note beyond
// its fraction, and a header BPM of 133.333 typed into the page.
void MakeShortenedChart(ShellHarness& h) {
  h.FillForm();
  h.session.Pages().FormEdited(InfoField::Bpm, "133.333");
  h.Doc().m_bWithSoundLibrary = false;
  CBeatDeskDoc& doc = h.Doc();
  h.PutNote(0, 0);
  h.PutNote(2, 0);
  ASSERT_TRUE(doc.PutValue(RecordIndex(1, CHANNEL_BEAT_FRACTION), 0, 0.5f));
  ASSERT_TRUE(doc.PutNote(RecordIndex(1, FIRST_LANE_CHANNEL), 120, 1));
  ASSERT_TRUE(doc.PutNote(RecordIndex(1, 20), 144, 1));
  ASSERT_TRUE(doc.PutValue(RecordIndex(1, CHANNEL_BPM), 150, 90.0f));
}

TEST(HeaderSource, TypedFieldsReachTheHeaderExactlyAndNothingCopiesTheBoxesBack) {
  ShellHarness h;
  InfoPages& pages = h.session.Pages();
  pages.FormEdited(InfoField::Bpm, "133.333");
  EXPECT_EQ(h.Doc().m_header.Bpm(), 133.333f);
  pages.RefreshFromDocument();
  EXPECT_EQ(pages.Form().bpm, "133.33");  // the page shows it rounded
  pages.FormEdited(InfoField::Title, "Later");  // another field leaves the BPM alone
  h.Commands().Refresh();
  h.Commands().Execute(Cmd::PLAY_FROM_START);
  h.Commands().Stop();
  EXPECT_EQ(h.Doc().m_header.Bpm(), 133.333f);
  EXPECT_EQ(h.Doc().m_header.Title(), "Later");
}

TEST(SaveAgreement, SaveSaveAsAndResaveWriteTheSameBytes) {
  TempDir dir;
  ShellHarness h;
  MakeShortenedChart(h);
  const uint32_t staleTime = h.Doc().m_header.PlayTime(0);
  h.dialogs.answers = {dir.File("a.tvn")};
  ASSERT_TRUE(h.Commands().TrySaveAs());
  const auto saveAs = ReadWholeFile(dir.File("a.tvn"));
  EXPECT_EQ(h.status.messages.back(), "File is saved.");
  // Save As refreshed first: the play time is counted and what lies beyond the shortened cell is
  // gone in lanes and background, kept in tempo, in the chart as in the file.
  CBeatDeskDoc& doc = h.Doc();
  EXPECT_NE(doc.m_header.PlayTime(0), staleTime);
  EXPECT_EQ(doc.GetCellChannel(RecordIndex(1, FIRST_LANE_CHANNEL))->ticks[120], 0u);
  EXPECT_EQ(doc.GetCellChannel(RecordIndex(1, 20))->ticks[144], 0u);
  EXPECT_EQ(WordToFloat(doc.GetCellChannel(RecordIndex(1, CHANNEL_BPM))->ticks[150]), 90.0f);
  EXPECT_EQ(FileBpm(saveAs), 133.333f);
  // The removal is an undo step of its own.
  ASSERT_TRUE(doc.Undo());
  EXPECT_NE(doc.GetCellChannel(RecordIndex(1, FIRST_LANE_CHANNEL))->ticks[120], 0u);
  ASSERT_TRUE(doc.Redo());

  ASSERT_TRUE(h.Commands().TrySave());
  EXPECT_EQ(ReadWholeFile(dir.File("a.tvn")), saveAs);

  ASSERT_EQ(RunCli("resave " + dir.File("a.tvn") + " " + dir.File("b.tvn")).status, 0);
  EXPECT_EQ(ReadWholeFile(dir.File("b.tvn")), saveAs);
  ASSERT_EQ(RunCli("resave " + dir.File("b.tvn") + " " + dir.File("c.tvn")).status, 0);
  EXPECT_EQ(ReadWholeFile(dir.File("c.tvn")), saveAs);

  // The same chart opened in the editor and saved by Save (after Open, no edit) agrees too.
  ShellHarness again;
  again.dialogs.answers = {dir.File("b.tvn")};
  again.Commands().OpenChartOnly();
  EXPECT_EQ(again.Doc().m_header.Bpm(), 133.333f);
  ASSERT_TRUE(again.Commands().TrySave());
  EXPECT_EQ(ReadWholeFile(dir.File("b.tvn")), saveAs);
}

TEST(SaveAgreement, ACancelledSaveAsChangesNothing) {
  ShellHarness h;
  MakeShortenedChart(h);
  const Chart before = h.Doc().GetChart();
  EXPECT_FALSE(h.Commands().TrySaveAs());  // no dialog answer: cancelled
  EXPECT_TRUE(h.Doc().GetChart() == before);
}

}  // namespace
