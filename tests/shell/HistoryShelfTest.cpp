// Earlier versions: every successful save keeps the chart and library it replaces, only the
// newest are kept, a failed save keeps nothing, and an earlier version opens as a modified
// chart at the current path without touching the file there.
#include <gtest/gtest.h>

#include <filesystem>

#include "HistoryShelf.h"
#include "ShellHarness.h"
#include "TempDir.h"

namespace fs = std::filesystem;

namespace {
TEST(HistoryShelf, SavesKeepTheNewestVersionsTheyReplaced) {
  TempDir dir;
  ShellHarness h;
  HistoryShelf shelf(dir.File("history"), 3);
  h.Commands().FileContext().history = &shelf;
  const std::string chart = dir.File("song.tvn");
  h.FillForm();
  WriteWholeFile(dir.File("kick.wav"), MakeWavFile(2000));
  ASSERT_TRUE(h.session.Samples().RegisterWav(0, dir.File("kick.wav")));

  // Save n has n notes; what each save replaced is the file of the save before.
  std::vector<std::vector<uint8_t>> charts, libraries;
  for (int n = 1; n <= 6; ++n) {
    h.PutNote(n, 0);
    ASSERT_TRUE(SaveChart(h.Doc(), chart, true, h.Commands().FileContext()));
    charts.push_back(ReadWholeFile(chart));
    libraries.push_back(ReadWholeFile(dir.File("song.tvm")));
    EXPECT_EQ(shelf.List(chart).size(), static_cast<size_t>(std::min(n - 1, 3))) << n;
  }
  const std::vector<ChartCopyInfo> versions = shelf.List(chart);
  ASSERT_EQ(versions.size(), 3u);
  for (size_t i = 0; i < versions.size(); ++i) {
    SCOPED_TRACE(i);
    const size_t save = 4 - i;  // newest first: the files of saves 5, 4, 3 (indexes 4, 3, 2)
    EXPECT_EQ(ReadWholeFile(versions[i].chartFile), charts[save]);
    EXPECT_EQ(ReadWholeFile(versions[i].folder + "/song.tvm"), libraries[save]);
    EXPECT_EQ(versions[i].notes[0], save + 1);
    EXPECT_EQ(versions[i].originalPath, chart);
    EXPECT_EQ(versions[i].size, charts[save].size() + libraries[save].size());
    if (i) {
      EXPECT_GE(versions[i - 1].time, versions[i].time);
    }
  }
  // Another chart of the same name elsewhere has versions of its own.
  EXPECT_NE(shelf.FolderOf(chart), shelf.FolderOf(dir.File("other/song.tvn")));
  EXPECT_TRUE(shelf.List(dir.File("other/song.tvn")).empty());

  // A save that fails keeps nothing.
  fs::create_directories(dir.File("locked.tvn/x"));
  EXPECT_FALSE(SaveChart(h.Doc(), dir.File("locked.tvn"), false, h.Commands().FileContext()));
  EXPECT_TRUE(shelf.List(dir.File("locked.tvn")).empty());

  // An earlier version opens as the modified chart at the current path; the file stays.
  ASSERT_TRUE(h.Commands().OpenCopyAs(versions[2].chartFile, chart));
  EXPECT_EQ(h.Doc().m_header.NoteCount(0), 3u);
  EXPECT_EQ(h.Doc().m_szChartPath, chart);
  EXPECT_TRUE(h.Commands().IsModified());
  EXPECT_EQ(ReadWholeFile(chart), charts.back());
  EXPECT_NE(h.bank.WavAt(0), nullptr);

  // Keeping none: saves keep nothing more.
  shelf.SetVersions(0);
  ASSERT_TRUE(SaveChart(h.Doc(), chart, true, h.Commands().FileContext()));
  EXPECT_EQ(shelf.List(chart).size(), 3u);
}
// A history folder that cannot be written (read-only, full; here its place is taken by a file):
// the saves still save, and the first one says once that its earlier version could not be kept,
// with the reason.
TEST(HistoryShelf, ASaveThatCannotKeepItsVersionSavesAndSaysSoOnce) {
  TempDir dir;
  ShellHarness h;
  WriteWholeFile(dir.File("data"), {1});
  HistoryShelf shelf(dir.File("data/history"), 3);
  h.Commands().FileContext().history = &shelf;
  const std::string chart = dir.File("song.tvn");
  h.FillForm();
  h.PutNote(1, 0);
  ASSERT_TRUE(SaveChart(h.Doc(), chart, false, h.Commands().FileContext()));  // nothing to keep yet
  EXPECT_TRUE(h.prompter.messages.empty());
  for (int n = 2; n <= 3; ++n) {
    h.PutNote(n, 0);
    ASSERT_TRUE(SaveChart(h.Doc(), chart, false, h.Commands().FileContext()));
    EXPECT_EQ(h.Doc().GetChart().m_header.NoteCount(0), static_cast<uint32_t>(n));
  }
  ASSERT_EQ(h.prompter.messages.size(), 1u);
  EXPECT_NE(h.prompter.messages[0].text.find("could not be kept"), std::string::npos);
  EXPECT_NE(h.prompter.messages[0].text.find("Not a directory"), std::string::npos) << h.prompter.messages[0].text;
}
}  // namespace
