// A chart, its sound library and its path list are saved as a set: all are written whole before
// any replaces its file, a chart that cannot replace its file puts the old library back, a save
// cut off at any moment leaves all old or all new (as the next load or save sees them), and
// temporaries a killed save left behind go when the same file is saved again.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <random>
#include <set>

#include "AtomicFile.h"
#include "SoundEditor.h"
#include "SoundFixtures.h"
#include "TempDir.h"

namespace fs = std::filesystem;

namespace {
// A chart with one note in `cell` that plays W-slot 2, a sample of `sampleBytes` bytes made
// from `seed`, registered from `folder`.
struct Editor : SoundEditor {
  Editor(const std::string& folder, int cell, size_t sampleBytes, int seed) {
    FillInfo();
    sound.Library().SetReportFolder(folder);
    WaveSpec spec;
    spec.data = Ramp(sampleBytes, seed);
    const std::string wav = folder + "/sample" + std::to_string(seed) + ".wav";
    WriteWholeFile(wav, MakeWave(spec));
    EXPECT_TRUE(sound.Catalogues().RegisterWav(2, wav));
    PutOneNote(cell);
  }
  bool Save(const std::string& path) { return SaveChart(*doc, path, true, ctx); }
};

std::vector<std::string> Entries(const std::string& folder) {
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(folder)) names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

// A library port that does what the sample side does, and then (as another program might)
// puts a folder where the chart is to go, so that the chart cannot replace its file.
struct BlockingLibrary : SoundLibraryPort, StagedLibraryWriter {
  SoundLibrary& real;
  std::string chartPath;
  BlockingLibrary(SoundLibrary& r, std::string chart) : real(r), chartPath(std::move(chart)) {}
  bool SaveSoundLibrary(const std::string& p, bool s) override { return real.SaveSoundLibrary(p, s); }
  bool SaveSamplePathList(const std::string& p) override { return real.SaveSamplePathList(p); }
  bool LoadSoundLibrary(const std::string& p, bool s, float& v) override { return real.LoadSoundLibrary(p, s, v); }
  bool LoadOldSoundLibrary(const std::string& p) override { return real.LoadOldSoundLibrary(p); }
  void ClearCompressedCatalogue() override { real.ClearCompressedCatalogue(); }
  bool RegisterCompressed(int slot, const std::string& p) override {
    return real.RegisterCompressed(slot, p);
  }
  bool WriteSoundLibraryInto(AtomicFile& out, bool s) override {
    if (!real.WriteSoundLibraryInto(out, s)) return false;
    fs::remove(chartPath);
    fs::create_directories(chartPath + "/inside");
    return true;
  }
  StagedLibraryWriter* StagedWriter() override { return this; }
  void SoundLibraryReplaced() override { real.SoundLibraryReplaced(); }
  PathListImage StagedPathList() override { return real.StagedPathList(); }
  void PathListReplaced(const PathListImage& list) override { real.PathListReplaced(list); }
};

TEST(PairSave, ChartThatCannotReplaceItsFilePutsTheOldLibraryBack) {
  TempDir dir;
  const std::string chart = dir.File("stage.tvn"), library = dir.File("stage.tvm");
  ASSERT_TRUE(Editor(dir.Path(), 0, 400, 1).Save(chart));
  const Bytes oldLibrary = ReadWholeFile(library);

  Editor e(dir.Path(), 3, 900, 7);
  BlockingLibrary blocking(e.sound.Library(), chart);
  ChartFileContext ctx{e.prompter, blocking, e.info, nullptr};
  EXPECT_FALSE(SaveChart(*e.doc, chart, true, ctx));
  EXPECT_EQ(ReadWholeFile(library), oldLibrary);
  ASSERT_FALSE(e.prompter.messages.empty());
  const std::string said = e.prompter.messages.back().text;
  EXPECT_NE(said.find(chart), std::string::npos) << said;
  EXPECT_NE(said.find("Is a directory"), std::string::npos) << said;
  EXPECT_NE(said.find("stage.tvm was put back"), std::string::npos) << said;
  EXPECT_NE(ctx.lastError.Text().find("put back"), std::string::npos);
  // Neither a temporary nor a journal file is left, and the document keeps its own path.
  for (const std::string& name : Entries(dir.Path())) EXPECT_NE(name.rfind(".bd-", 0), 0u) << name;
  EXPECT_TRUE(e.doc->m_szChartPath.empty());
}

TEST(PairSave, StaleTemporariesOfTheSavedFilesGoOthersStay) {
  TempDir dir;
  const std::string chart = dir.File("stage.tvn");
  auto temp = [&](const std::string& target, const std::string& tail) {
    const std::string path = AtomicFile::TempPrefix(dir.File(target)) + "-" + tail;
    WriteWholeFile(path, Bytes(5000, 0xEE));  // as big as a killed save leaves them
    return fs::path(path).filename().string();
  };
  const std::string staleChart = temp("stage.tvn", "a1b2c3");
  const std::string staleLibrary = temp("stage.tvm", "zzzzzz");
  const std::string neighbour = temp("other.tvn", "q1q1q1");
  // A save of the same chart still running (in this process or another) keeps its temporary.
  AtomicFile running;
  ASSERT_TRUE(running.Open(chart));
  const std::string live = fs::path(running.TempPath()).filename().string();

  ASSERT_TRUE(Editor(dir.Path(), 0, 400, 1).Save(chart));
  const std::vector<std::string> left = Entries(dir.Path());
  const std::set<std::string> names(left.begin(), left.end());
  EXPECT_FALSE(names.count(staleChart));
  EXPECT_FALSE(names.count(staleLibrary));
  EXPECT_TRUE(names.count(neighbour));
  EXPECT_TRUE(names.count(live));
  // The names of two targets differ; those of one target share their start.
  EXPECT_NE(AtomicFile::TempPrefix(chart), AtomicFile::TempPrefix(dir.File("stage.tvm")));
  EXPECT_EQ(AtomicFile::TempPrefix(chart), AtomicFile::TempPrefix(dir.File("stage.tvn")));
}

// The files a pair replacement leaves when it is cut off after each of its steps, and what the
// next load must find.
TEST(PairSave, CutOffReplacementIsFinishedOrUndoneByTheNextLoad) {
  struct Case {
    const char* when;
    bool libraryNew, chartNew, backup, ready, noLibraryBefore;
    bool expectNew;
  };
  const Case cases[] = {
      {"before the library was backed up", false, false, false, true, false, false},
      {"after the backup, before the library moved", false, false, true, true, false, false},
      {"between the two renames", true, false, true, true, false, false},
      {"between the two renames, no library before", true, false, false, true, true, false},
      {"after both renames, backup still there", true, true, true, false, false, true},
  };
  TempDir ref;
  fs::create_directories(ref.File("old"));
  fs::create_directories(ref.File("new"));
  ASSERT_TRUE(Editor(ref.File("old"), 0, 400, 1).Save(ref.File("old/stage.tvn")));
  ASSERT_TRUE(Editor(ref.File("new"), 5, 800, 9).Save(ref.File("new/stage.tvn")));
  const Bytes oldChart = ReadWholeFile(ref.File("old/stage.tvn")),
              oldLib = ReadWholeFile(ref.File("old/stage.tvm"));
  const Bytes newChart = ReadWholeFile(ref.File("new/stage.tvn")),
              newLib = ReadWholeFile(ref.File("new/stage.tvm"));

  for (const Case& c : cases) {
    SCOPED_TRACE(c.when);
    TempDir dir;
    const std::string chart = dir.File("stage.tvn"), library = dir.File("stage.tvm");
    WriteWholeFile(chart, c.chartNew ? newChart : oldChart);
    if (c.libraryNew || !c.noLibraryBefore) WriteWholeFile(library, c.libraryNew ? newLib : oldLib);
    if (c.backup) WriteWholeFile(AtomicFile::TempPrefix(library) + ".old", oldLib);
    if (c.noLibraryBefore) WriteWholeFile(AtomicFile::TempPrefix(library) + ".none", {});
    if (c.ready) WriteWholeFile(AtomicFile::TempPrefix(chart) + ".ready", newChart);

    Editor e(ref.Path(), 1, 100, 3);
    ASSERT_TRUE(LoadChart(*e.doc, chart, true, e.ctx));
    EXPECT_EQ(ReadWholeFile(chart), c.expectNew ? newChart : oldChart);
    if (c.noLibraryBefore) {
      EXPECT_FALSE(fs::exists(library));
    } else {
      EXPECT_EQ(ReadWholeFile(library), c.expectNew ? newLib : oldLib);
      const WavVoice* v = e.sound.Bank().WavAt(2);
      ASSERT_NE(v, nullptr);
      EXPECT_EQ(v->DataSize(), c.expectNew ? 800u : 400u);
    }
    EXPECT_EQ(Entries(dir.Path()).size(), c.noLibraryBefore ? 1u : 2u);
  }
}

// Saves killed at random moments: after each kill the chart, library and path list on disk are
// one set once the next load has looked at them (all old or all new), and the next save leaves
// no temporary behind.
TEST(PairSave, KilledSavesLeaveAMatchingSet) {
  TempDir ref;
  fs::create_directories(ref.File("old"));
  fs::create_directories(ref.File("new"));
  ASSERT_TRUE(Editor(ref.File("old"), 0, 100000, 1).Save(ref.File("old/stage.tvn")));
  Editor next(ref.File("new"), 5, 200000, 9);
  ASSERT_TRUE(next.Save(ref.File("new/stage.tvn")));
  const Bytes oldChart = ReadWholeFile(ref.File("old/stage.tvn")),
              oldLib = ReadWholeFile(ref.File("old/stage.tvm"));
  const Bytes newChart = ReadWholeFile(ref.File("new/stage.tvn")),
              newLib = ReadWholeFile(ref.File("new/stage.tvm"));
  // The path lists name each editor's own sample file.
  const Bytes oldList = ReadWholeFile(ref.File("old/stage.tsp")), newList = ReadWholeFile(ref.File("new/stage.tsp"));
  ASSERT_NE(oldChart, newChart);
  ASSERT_NE(oldList, newList);

  TempDir dir;
  const std::string chart = dir.File("stage.tvn"), library = dir.File("stage.tvm"), list = dir.File("stage.tsp");
  auto saveInChild = [&] {
    const pid_t child = ::fork();
    if (child == 0) _exit(next.Save(chart) ? 0 : 1);
    return child;
  };
  // How long one save takes here, so that the kills fall all over it.
  const auto start = std::chrono::steady_clock::now();
  int status = 0;
  ::waitpid(saveInChild(), &status, 0);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  const auto span =
      std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - start);

  std::mt19937 random(12345);
  std::uniform_int_distribution<int64_t> delay(0, span.count() * 5 / 4);
  int bothOld = 0, bothNew = 0, mismatchedBeforeRepair = 0;
  constexpr int TRIALS = 200;
  for (int trial = 0; trial < TRIALS; ++trial) {
    for (const auto& e : fs::directory_iterator(dir.Path())) fs::remove_all(e.path());
    WriteWholeFile(chart, oldChart);
    WriteWholeFile(library, oldLib);
    WriteWholeFile(list, oldList);
    const pid_t child = saveInChild();
    ::usleep(static_cast<useconds_t>(delay(random)));
    ::kill(child, SIGKILL);
    ::waitpid(child, &status, 0);
    const bool chartNewRaw = ReadWholeFile(chart) == newChart;
    if (chartNewRaw != (ReadWholeFile(library) == newLib)) ++mismatchedBeforeRepair;
    RepairSet({library, list}, chart);  // what every load and save of the chart does first
    const Bytes c = ReadWholeFile(chart), l = ReadWholeFile(library), t = ReadWholeFile(list);
    ASSERT_TRUE(c == oldChart || c == newChart) << "trial " << trial;
    ASSERT_TRUE(l == oldLib || l == newLib) << "trial " << trial;
    ASSERT_TRUE(t == oldList || t == newList) << "trial " << trial;
    ASSERT_EQ(c == newChart, l == newLib) << "trial " << trial;
    ASSERT_EQ(c == newChart, t == newList) << "trial " << trial;
    (c == newChart ? bothNew : bothOld)++;
  }
  std::cout << "kill trials: " << bothOld << " both old, " << bothNew << " both new, "
            << mismatchedBeforeRepair << " mismatched on disk until the next load\n";
  // The kills fell both before and after the pair was in place.
  EXPECT_GT(bothOld, 0);
  EXPECT_GT(bothNew, 0);
  // The next save cleans up whatever the last kill left.
  ASSERT_TRUE(next.Save(chart));
  for (const std::string& name : Entries(dir.Path())) EXPECT_NE(name.rfind(".bd-", 0), 0u) << name;
}
}  // namespace
