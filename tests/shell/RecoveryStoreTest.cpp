// The recovery folder without a window: copies written from a snapshot, listed only when their
// editor no longer runs, one copy per editor whatever was cut off, and a copy opened as a
// modified chart with its original path, samples included; and the store knows whether its
// newest copy still holds the work as it is, so that autosave writes only what changed.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>

#include "RecoveryStore.h"
#include "ShellHarness.h"
#include "TempDir.h"

namespace fs = std::filesystem;

namespace {
std::vector<std::string> Entries(const std::string& folder) {
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(folder)) names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

// A session with a registered sample, notes in two levels and a title.
void MakeWork(ShellHarness& h, const TempDir& dir) {
  WriteWholeFile(dir.File("kick.wav"), MakeWavFile(3000));
  ASSERT_TRUE(h.session.Samples().RegisterWav(1, dir.File("kick.wav")));
  h.FillForm("Recovered song");
  h.PutNote(0, 0);
  h.PutNote(1, 96);
  h.PutNote(2, 0);
}

RecoverySnapshot Snapshot(ShellHarness& h, const std::string& originalPath, int64_t time) {
  RecoverySnapshot s;
  s.chart = h.Doc().GetChart();  // what the page shows is in the header already
  s.originalPath = originalPath;
  s.library = h.session.Library().Image(true);
  s.sampleRevision = h.session.Samples().Revision();
  s.time = time;
  return s;
}

TEST(RecoveryStore, CopiesOfARunningEditorAreNeitherOfferedNorTouched) {
  TempDir dir;
  ShellHarness h;
  MakeWork(h, dir);
  const std::string root = dir.File("recovery");
  auto running = std::make_unique<RecoveryStore>(root);
  ASSERT_TRUE(running->Open());
  std::string error;
  RecoverySnapshot first = Snapshot(h, "/charts/a\nb.tvn", 1000);
  ASSERT_TRUE(running->Write(first, error)) << error;
  RecoverySnapshot second = Snapshot(h, "/charts/a\nb.tvn", 2000);
  ASSERT_TRUE(running->Write(second, error)) << error;
  const std::string own = running->OwnCopy();
  ASSERT_FALSE(own.empty());

  RecoveryStore other(root);
  ASSERT_TRUE(other.Open());
  EXPECT_TRUE(other.List().empty());
  EXPECT_TRUE(fs::exists(own));

  // The editor dies (its lock goes with it): its newest copy is offered, described by its chart.
  running.reset();
  const std::vector<ChartCopyInfo> copies = other.List();
  ASSERT_EQ(copies.size(), 1u);
  EXPECT_EQ(copies[0].folder, own);
  EXPECT_EQ(copies[0].originalPath, "/charts/a\nb.tvn");
  EXPECT_EQ(copies[0].time, 2000);
  EXPECT_EQ(copies[0].title, "Recovered song");
  EXPECT_EQ(copies[0].notes[0], h.Doc().m_header.NoteCount(0));
  EXPECT_EQ(copies[0].notes[0], 3u);
  EXPECT_GT(copies[0].size, 6000u);  // chart and library
  other.Remove(copies[0]);
  EXPECT_TRUE(other.List().empty());
  // Only the listing editor's own lock is left.
  EXPECT_EQ(Entries(root).size(), 1u);
}

TEST(RecoveryStore, UnfinishedAndOlderCopiesOfDeadEditorsGo) {
  TempDir dir;
  ShellHarness h;
  MakeWork(h, dir);
  const std::string root = dir.File("recovery");
  fs::create_directories(root);
  // What killed editors leave: a copy cut off while written, two generations of another, and
  // a folder that is no copy at all.
  fs::create_directories(root + "/111.5-3.part");
  WriteWholeFile(root + "/111.5-3.part/chart.tvn", std::vector<uint8_t>(100, 1));
  std::string error;
  for (int generation : {1, 2}) {
    RecoverySnapshot s = Snapshot(h, "/x.tvn", generation);
    fs::create_directories(root + "/222.7-" + std::to_string(generation));
    ASSERT_TRUE(WriteChartCopy(root + "/222.7-" + std::to_string(generation), s, error)) << error;
  }
  fs::create_directories(root + "/333.1-1");
  WriteWholeFile(root + "/333.1.lock", {});

  RecoveryStore store(root);
  ASSERT_TRUE(store.Open());
  const std::vector<ChartCopyInfo> copies = store.List();
  ASSERT_EQ(copies.size(), 1u);
  EXPECT_EQ(copies[0].time, 2);
  const std::vector<std::string> left = Entries(root);
  EXPECT_EQ(std::count(left.begin(), left.end(), "222.7-2"), 1);
  EXPECT_EQ(left.size(), 2u);  // that copy and this editor's lock
}

TEST(RecoveryStore, RestoredCopyIsTheModifiedChartWithItsPathAndSamples) {
  TempDir dir;
  ShellHarness h;
  MakeWork(h, dir);
  h.Doc().m_szChartPath = dir.File("song.tvn");
  const ChartHeader headerBefore = h.Doc().m_header;
  RecoveryStore store(dir.File("recovery"));
  ASSERT_TRUE(store.Open());
  std::string error;
  RecoverySnapshot s = Snapshot(h, h.Doc().m_szChartPath, 5);
  ASSERT_TRUE(store.Write(s, error)) << error;
  // Writing the copy changed nothing of the chart and wrote nothing beside it.
  EXPECT_EQ(std::memcmp(h.Doc().m_header.Data(), headerBefore.Data(), TVN_HEADER_SIZE), 0);
  EXPECT_EQ(h.Doc().m_szChartPath, dir.File("song.tvn"));
  EXPECT_FALSE(fs::exists(dir.File("song.tvn")));

  ShellHarness later;
  ASSERT_TRUE(later.Commands().OpenCopyAs(store.OwnCopy() + "/chart.tvn", dir.File("song.tvn")))
      << (later.prompter.messages.empty() ? "" : later.prompter.messages.back().text);
  EXPECT_EQ(later.Doc().m_szChartPath, dir.File("song.tvn"));
  EXPECT_TRUE(later.Commands().IsModified());
  for (int cell : {0, 1, 2})
    for (int tick = 0; tick < TICKS_PER_CELL; ++tick)
      ASSERT_EQ(later.Doc().GetCellChannel(RecordIndex(cell, 2))->ticks[tick],
                h.Doc().GetCellChannel(RecordIndex(cell, 2))->ticks[tick]);
  EXPECT_EQ(later.Doc().m_header.NoteCount(0), 3u);
  const WavVoice* restored = later.bank.WavAt(1);
  const WavVoice* original = h.bank.WavAt(1);
  ASSERT_NE(restored, nullptr);
  ASSERT_EQ(restored->DataSize(), original->DataSize());
  EXPECT_EQ(std::memcmp(restored->Data(), original->Data(), original->DataSize()), 0);
  EXPECT_EQ(later.session.Samples().Wav().Row(1), h.session.Samples().Wav().Row(1));

  // A copy that cannot be read changes nothing.
  WriteWholeFile(dir.File("bad.tvn"), {1, 2, 3});
  EXPECT_FALSE(later.Commands().OpenCopyAs(dir.File("bad.tvn"), "/elsewhere.tvn"));
  EXPECT_EQ(later.Doc().m_szChartPath, dir.File("song.tvn"));
  EXPECT_EQ(later.Doc().m_header.NoteCount(0), 3u);
}
// Autosave asks the store before it writes: a copy of the work as it is, nothing new to write;
// after any change to what the copy keeps, a new copy is due.
TEST(RecoveryStore, NewestCopyHoldsTheWorkUntilSomethingItKeepsChanges) {
  struct Case {
    const char* what;
    std::function<void(ShellHarness&, const TempDir&, std::string& path)> change;
  };
  const Case cases[] = {
      {"a note written", [](ShellHarness& h, const TempDir&, std::string&) { h.PutNote(3, 0); }},
      {"a title typed", [](ShellHarness& h, const TempDir&, std::string&) { h.FillForm("Other title"); }},
      {"a sample registered",
       [](ShellHarness& h, const TempDir& dir, std::string&) {
         ASSERT_TRUE(h.session.Samples().RegisterWav(2, dir.File("kick.wav")));
       }},
      {"another path",
       [](ShellHarness&, const TempDir& dir, std::string& path) { path = dir.File("b.tvn"); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    ShellHarness h;
    MakeWork(h, dir);
    std::string path = dir.File("song.tvn");
    RecoveryStore store(dir.File("recovery"));
    ASSERT_TRUE(store.Open());
    EXPECT_FALSE(store.HoldsCopyOf(Snapshot(h, path, 1)));  // no copy yet
    std::string error;
    RecoverySnapshot first = Snapshot(h, path, 1);
    ASSERT_TRUE(store.Write(first, error)) << error;
    // Later, with nothing changed (the writer's own header fields in `first` aside).
    EXPECT_TRUE(store.HoldsCopyOf(Snapshot(h, path, 2)));

    c.change(h, dir, path);
    EXPECT_FALSE(store.HoldsCopyOf(Snapshot(h, path, 3)));
    RecoverySnapshot second = Snapshot(h, path, 3);
    ASSERT_TRUE(store.Write(second, error)) << error;
    EXPECT_TRUE(store.HoldsCopyOf(Snapshot(h, path, 4)));

    // A save or a clean close removes the copy: the same work needs a copy again.
    store.RemoveOwn();
    EXPECT_FALSE(store.HoldsCopyOf(Snapshot(h, path, 5)));
  }
}

// A write that fails leaves the last complete copy: the store answers for that one, so the next
// autosave tries the new work again.
TEST(RecoveryStore, ACopyThatCannotBeWrittenSaysWhy) {
  TempDir dir;
  ShellHarness h;
  MakeWork(h, dir);
  // Something that is no file stands where the copy's description goes.
  const std::string folder = dir.File("copy");
  fs::create_directories(fs::path(folder) / RecoveryFiles::INFO);
  RecoverySnapshot s = Snapshot(h, "/song.tvn", 1);
  std::string error;
  EXPECT_FALSE(WriteChartCopy(folder, s, error));
  EXPECT_NE(error.find(RecoveryFiles::INFO), std::string::npos) << error;
  EXPECT_EQ(error.find("not written"), std::string::npos) << "a reason, not only the fact: " << error;
}

TEST(RecoveryStore, FailedWriteLeavesTheNewWorkDue) {
  TempDir dir;
  ShellHarness h;
  MakeWork(h, dir);
  const std::string root = dir.File("recovery");
  RecoveryStore store(root);
  ASSERT_TRUE(store.Open());
  std::string error;
  const RecoverySnapshot before = Snapshot(h, "/song.tvn", 1);
  RecoverySnapshot first = before;
  ASSERT_TRUE(store.Write(first, error)) << error;
  const std::string copy = store.OwnCopy();

  h.PutNote(3, 0);
  // A file stands where the folder was while the next copy is written.
  fs::rename(root, dir.File("aside"));
  WriteWholeFile(root, {1});
  RecoverySnapshot second = Snapshot(h, "/song.tvn", 2);
  EXPECT_FALSE(store.Write(second, error));
  fs::remove(root);
  fs::rename(dir.File("aside"), root);
  EXPECT_EQ(store.OwnCopy(), copy);
  EXPECT_FALSE(store.HoldsCopyOf(Snapshot(h, "/song.tvn", 3)));
  EXPECT_TRUE(store.HoldsCopyOf(before));
}
}  // namespace
