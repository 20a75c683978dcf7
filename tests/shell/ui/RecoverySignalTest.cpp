// Recovery with the real editor in processes of its own (this test program started again in
// a child mode, the real main window inside): work is written, the autosave's copy survives a
// SIGKILL, the next start restores it and saves it where it belongs; and SIGTERM ends the
// editor at once, leaving a copy of the modified chart.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QApplication>
#include <QProcess>
#include <QTest>
#include <iostream>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "CBeatDeskDoc.h"
#include "FrameFixture.h"
#include "FrameRecovery.h"
#include "RecoveryCopy.h"
#include "TempDir.h"

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {
// The checkout's demo (not found through __FILE__, which a compiler cache may make relative).
const std::string DEMO = std::string(BEATDESK_SOURCE_DIR) + "/data/demo";
constexpr const char* MODE = "BEATDESK_RECOVERY_CHILD";
constexpr const char* WORK = "BEATDESK_RECOVERY_WORK";

// The editor's surroundings: its own home, settings and data folders, and a copy of the demo.
struct Home {
  TempDir dir;
  explicit Home(int autosaveSeconds) {
    fs::create_directories(dir.File("config/BeatDesk"));
    fs::create_directories(dir.File("charts"));
    std::ofstream(dir.File("config/BeatDesk/BeatDesk.conf"))
        << "[autosave]\nintervalSeconds=" << autosaveSeconds << "\n";
    fs::copy_file(DEMO + "/demo.tvn", Chart());
    fs::copy_file(DEMO + "/demo.tvm", dir.File("charts/demo.tvm"));
  }
  std::string Chart() const { return dir.File("charts/demo.tvn"); }
  // The copies in the recovery folder, ~/.local/share/BeatDesk/recovery in the editor's home.
  std::vector<ChartCopyInfo> Copies() const {
    std::vector<ChartCopyInfo> copies;
    if (!fs::exists(dir.File("data/BeatDesk/recovery"))) return copies;
    for (const auto& e : fs::recursive_directory_iterator(dir.File("data/BeatDesk/recovery")))
      if (e.path().filename() == "copy.info" && e.path().parent_path().parent_path().filename() == "recovery")
        if (auto info = ReadCopy(e.path().parent_path().string())) copies.push_back(*info);
    return copies;
  }
  // Starts this program as the editor in `mode`.
  pid_t Start(const char* mode) const {
    const pid_t child = ::fork();
    if (child == 0) {
      ::setenv("HOME", dir.Path().c_str(), 1);
      ::setenv("XDG_CONFIG_HOME", dir.File("config").c_str(), 1);
      ::setenv("XDG_DATA_HOME", dir.File("data").c_str(), 1);
      ::setenv(MODE, mode, 1);
      ::setenv(WORK, dir.Path().c_str(), 1);
      ::execl("/proc/self/exe", "test_shell_ui", "--gtest_filter=RecoveryChild.Editor",
              static_cast<char*>(nullptr));
      _exit(127);
    }
    return child;
  }
  bool WaitFor(const std::function<bool()>& done, std::chrono::milliseconds limit) const {
    for (auto end = std::chrono::steady_clock::now() + limit; std::chrono::steady_clock::now() < end;) {
      if (done()) return true;
      std::this_thread::sleep_for(20ms);
    }
    return done();
  }
  // "CHANNEL TICK VALUE TIME": the note the editor wrote and when.
  std::string Wrote() const {
    std::ifstream in(dir.File("wrote.txt"));
    std::string line;
    std::getline(in, line);
    return line;
  }
};

int WaitExit(pid_t child, std::chrono::milliseconds limit) {
  int status = 0;
  for (auto end = std::chrono::steady_clock::now() + limit; std::chrono::steady_clock::now() < end;) {
    if (::waitpid(child, &status, WNOHANG) == child)
      return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    std::this_thread::sleep_for(5ms);
  }
  ::kill(child, SIGKILL);
  ::waitpid(child, &status, 0);
  return -1;
}

// Restores the first copy offered.
struct RestoreFirst : RecoveryChooser {
  Decision ChooseRecovery(const std::vector<ChartCopyInfo>& copies) override {
    Decision d;
    if (!copies.empty()) d.restore = 0;
    return d;
  }
  std::optional<size_t> ChooseEarlierVersion(const std::vector<ChartCopyInfo>&) override {
    return std::nullopt;
  }
};

// The editor of the tests above. "write": opens the chart, writes a note with the mouse, says
// which, and runs until it is stopped. "restore": restores the copy offered and saves.
TEST(RecoveryChild, Editor) {
  const char* mode = std::getenv(MODE);
  if (!mode) GTEST_SKIP() << "started by the recovery tests";
  QCoreApplication::setOrganizationName("BeatDesk");
  QCoreApplication::setApplicationName("BeatDesk");
  const std::string work = std::getenv(WORK);
  const std::string chart = work + "/charts/demo.tvn";
  FrameFixture f;
  if (std::string(mode) == "write" || std::string(mode) == "blocked") {
    ASSERT_TRUE(f.frame->OpenByPath(QString::fromStdString(chart)));
    // An empty place in cell 1: a note goes there with a click.
    const int cell = 1;
    for (int channel = 2; channel <= 8; ++channel) {
      const CellChannel before = *f.Doc().GetCellChannel(RecordIndex(cell, channel));
      f.Click(f.PointOf(cell, channel, 48));
      const CellChannel* after = f.Doc().GetCellChannel(RecordIndex(cell, channel));
      for (int t = 0; t < TICKS_PER_CELL; ++t)
        if (before.ticks[t] == 0 && after->ticks[t] != 0) {
          if (std::string(mode) == "blocked") {
            // Time for the standby snapshot to take the note, then the window's thread is held,
            // as by a long command.
            QTest::qWait(600);
            std::ofstream(work + "/wrote.txt") << channel << " " << t << " " << after->ticks[t] << " 0\n";
            std::this_thread::sleep_for(60s);
            return;
          }
          std::ofstream(work + "/wrote.txt")
              << channel << " " << t << " " << after->ticks[t] << " " << CopyClockNow() << "\n";
          QApplication::exec();  // until a signal ends it (or a kill)
          return;
        }
    }
    FAIL() << "no note could be written";
  } else {
    RestoreFirst chooser;
    f.frame->Recovery()->SetChooser(&chooser);
    f.frame->OfferRecovery();
    ASSERT_EQ(f.Doc().m_szChartPath, chart);
    ASSERT_TRUE(f.frame->Session().Commands().IsModified());
    f.Key(QKeySequence("Ctrl+S"));
    EXPECT_FALSE(f.frame->Session().Commands().IsModified());
    f.frame->Recovery()->SetChooser(nullptr);
  }
}

TEST(RecoveryEndToEnd, AutosavedWorkSurvivesAKillAndIsRestoredAndSaved) {
  Home home(1);
  const pid_t editor = home.Start("write");
  ASSERT_TRUE(home.WaitFor([&] { return !home.Wrote().empty(); }, 30s)) << "the editor wrote no note";
  int channel = 0, tick = 0;
  long long value = 0, wroteAt = 0;
  std::istringstream(home.Wrote()) >> channel >> tick >> value >> wroteAt;
  // The autosave's copy, made after the note was written.
  ASSERT_TRUE(home.WaitFor(
      [&] {
        const auto copies = home.Copies();
        return !copies.empty() && copies[0].time >= wroteAt;
      },
      10s));
  ::kill(editor, SIGKILL);
  ::waitpid(editor, nullptr, 0);
  const std::vector<ChartCopyInfo> copies = home.Copies();
  ASSERT_EQ(copies.size(), 1u);
  EXPECT_EQ(copies[0].originalPath, home.Chart());
  // The chart's own file was never touched.
  EXPECT_EQ(ReadWholeFile(home.Chart()), ReadWholeFile(DEMO + "/demo.tvn"));

  ASSERT_EQ(WaitExit(home.Start("restore"), 60s), 0);
  EXPECT_TRUE(home.Copies().empty());
  QProcess cli;
  cli.start(BEATDESK_CLI, {"notes", QString::fromStdString(home.Chart())});
  ASSERT_TRUE(cli.waitForFinished(30000));
  const std::string notes = cli.readAllStandardOutput().toStdString();
  const std::string expected =
      "{\"cell\":1,\"channel\":" + std::to_string(channel) + ",\"tick\":" + std::to_string(tick) + ",";
  const auto at = notes.find(expected);
  ASSERT_NE(at, std::string::npos) << expected;
  EXPECT_NE(notes.find("\"value\":" + std::to_string(value) + "}", at), std::string::npos);
  EXPECT_LT(at, notes.find("],["));  // in the first level
}

TEST(RecoveryEndToEnd, SigtermEndsTheEditorAtOnceLeavingACopy) {
  // Each signal with the window's thread free, and once with it held (the standby copy).
  const std::vector<std::pair<int, const char*>> runs = {
      {SIGTERM, "write"}, {SIGINT, "write"}, {SIGHUP, "write"}, {SIGTERM, "blocked"}};
  for (const auto& [signal, mode] : runs) {
    SCOPED_TRACE(std::to_string(signal) + " " + mode);
    Home home(0);  // no autosave: the copy comes from the signal
    const pid_t editor = home.Start(mode);
    ASSERT_TRUE(home.WaitFor([&] { return !home.Wrote().empty(); }, 30s)) << "the editor wrote no note";
    EXPECT_TRUE(home.Copies().empty());
    const auto sent = std::chrono::steady_clock::now();
    ::kill(editor, signal);
    EXPECT_EQ(WaitExit(editor, 5s), 0);
    const auto took = std::chrono::steady_clock::now() - sent;
    EXPECT_LT(took, 1s);
    std::cout << "quit after signal " << signal << " (" << mode << "): "
              << std::chrono::duration_cast<std::chrono::milliseconds>(took).count() << " ms\n";
    const std::vector<ChartCopyInfo> copies = home.Copies();
    ASSERT_EQ(copies.size(), 1u);
    EXPECT_EQ(copies[0].originalPath, home.Chart());
    EXPECT_EQ(ReadWholeFile(home.Chart()), ReadWholeFile(DEMO + "/demo.tvn"));
    // The copy holds the note written.
    int channel = 0, tick = 0;
    long long value = 0;
    std::istringstream(home.Wrote()) >> channel >> tick >> value;
    QProcess cli;
    cli.start(BEATDESK_CLI, {"notes", QString::fromStdString(copies[0].chartFile)});
    ASSERT_TRUE(cli.waitForFinished(30000));
    const std::string notes = cli.readAllStandardOutput().toStdString();
    const auto at = notes.find("{\"cell\":1,\"channel\":" + std::to_string(channel) + ",\"tick\":" +
                               std::to_string(tick) + ",");
    ASSERT_NE(at, std::string::npos);
    EXPECT_NE(notes.find("\"value\":" + std::to_string(value) + "}", at), std::string::npos);
  }
}
}  // namespace
