// The test-play window driven offscreen with key events on a clock the test steps: what the
// result panel shows, the cell an Esc returns, the note speed keys, and the keys the
// preferences refuse; the calibration driven the same way.

#include <gtest/gtest.h>

#include <QKeySequenceEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

#include "Chart.h"
#include "RecordingAudioBackend.h"
#include "SettingKeys.h"
#include "TestPlayCalibration.h"
#include "TestPlayClock.h"
#include "TestPlayField.h"
#include "TestPlayPreferences.h"
#include "TestPlayResult.h"
#include "TestPlayWindow.h"

namespace {

class SteppedClock : public TestPlayClock {
 public:
  explicit SteppedClock(double& now) : m_now(now) {}
  void Start() override { m_now = 0.0; }
  double Now() const override { return m_now; }
  double KeyTime(uint64_t) override { return m_now; }

 private:
  double& m_now;
};

// 120 BPM (a cell is 2 s): lane 1 (S) a note at 0.5 s, lane 4 (Space) one at 1.0 s, lane 7 (L)
// a long note from 1.5 s to 2.5 s. The level ends with cell 1, at 4 s.
Chart SmallChart() {
  Chart chart;
  chart.m_header.SetBpm(120.0f);
  auto put = [&](int cell, int channel, int tick, NoteWord word) {
    CellChannel& rec = chart.MutableRecord(0, RecordIndex(cell, channel));
    rec.division = TICKS_PER_CELL;
    rec.ticks[tick] = word;
  };
  put(0, 2, 48, 1);
  put(0, 5, 96, 2);
  put(0, 8, 144, WithNoteKind(3, NOTE_KIND_LONG_START));
  put(1, 8, 48, WithNoteKind(3, NOTE_KIND_LONG_END));
  chart.m_header.SetLastCell(0, 1);
  return chart;
}

struct Play {
  double now = 0.0;
  TestPlaySettings settings = DefaultSettings();
  std::unique_ptr<TestPlayWindow> window;
  int endedCell = -1;

  static TestPlaySettings DefaultSettings() {
    TestPlaySettings s;
    const char* keys[] = {"S", "D", "F", "Space", "J", "K", "L"};
    for (int i = 0; i < PLAY_LANES; ++i) s.keys[static_cast<size_t>(i)] = QKeySequence(QString::fromLatin1(keys[i]));
    return s;
  }
  void Start(int fromCell = 0) {
    window = std::make_unique<TestPlayWindow>(SmallChart(), 0, fromCell, settings, nullptr, 0.0,
                                              std::make_unique<SteppedClock>(now));
    QObject::connect(window.get(), &TestPlayWindow::Ended, [this](int cell) { endedCell = cell; });
    window->show();
    std::string error;
    ASSERT_TRUE(window->Start(error)) << error;
  }
  // Moves the clock to `seconds` of the level (after the lead-in) and runs the window's pass.
  void At(double seconds) {
    now = TestPlayWindow::LEAD_IN_SECONDS + seconds;
    window->Step();
  }
  QString Count(Grade g) const { return window->Result()->CountLabel(g)->text(); }
};

TEST(TestPlayWindow, KeysArePlayedAndTheResultPanelShowsTheJudgements) {
  Play play;
  play.Start();
  play.At(-1.0);
  EXPECT_TRUE(play.window->Field()->isVisible());
  EXPECT_EQ(play.window->ReachedCell(), 0);
  play.At(0.51);
  QTest::keyPress(play.window.get(), Qt::Key_S);      // +10 ms: PERFECT
  play.At(0.55);
  QTest::keyRelease(play.window.get(), Qt::Key_S);
  play.At(1.04);
  QTest::keyPress(play.window.get(), Qt::Key_Space);  // +40 ms: GREAT
  QTest::keyRelease(play.window.get(), Qt::Key_Space);
  play.At(1.5);
  QTest::keyPress(play.window.get(), Qt::Key_L);      // the long note's start: PERFECT
  play.At(2.0);
  // The field shows the held bar: its picture is not all black.
  const QImage picture = play.window->Field()->Picture();
  ASSERT_FALSE(picture.isNull());
  EXPECT_GT(picture.width(), 300);
  play.At(2.45);
  QTest::keyRelease(play.window.get(), Qt::Key_L);    // 50 ms before its end: GREAT
  EXPECT_TRUE(play.window->Playing());
  play.At(4.0 + TestPlayWindow::END_PAUSE_SECONDS + 0.1);

  EXPECT_FALSE(play.window->Playing());
  EXPECT_EQ(play.endedCell, 1);
  EXPECT_EQ(play.Count(Grade::PERFECT), "2");
  EXPECT_EQ(play.Count(Grade::GREAT), "2");
  EXPECT_EQ(play.Count(Grade::GOOD), "0");
  EXPECT_EQ(play.Count(Grade::MISS), "0");
  EXPECT_EQ(play.window->Result()->AccuracyLabel()->text(), "85.00 %");
  EXPECT_EQ(play.window->Result()->MaxComboLabel()->text(), "4");
  EXPECT_TRUE(play.window->Result()->isVisible());
  // The histogram holds the four hits: one at +10, one at +40, one at 0 and one at -50 ms.
  int hits = 0;
  for (int n : play.window->Result()->Histogram()->Bins()) hits += n;
  EXPECT_EQ(hits, 4);
  EXPECT_TRUE(play.window->MissedOrBad().empty());
}

TEST(TestPlayWindow, EscEndsAtTheCellReachedAndAutoplayAndSpeedKeysWork) {
  Play play;
  play.settings.autoplayLanes = 1u << 6;  // lane 7 plays itself
  play.Start();
  play.At(1.2);  // lanes 1 and 4 are missed by now (+150 ms after their notes and the key slack)
  QTest::keyClick(play.window.get(), Qt::Key_F4);
  EXPECT_DOUBLE_EQ(play.window->HiSpeed(), 1.25);
  QTest::keyClick(play.window.get(), Qt::Key_F3);
  QTest::keyClick(play.window.get(), Qt::Key_F3);
  EXPECT_DOUBLE_EQ(play.window->HiSpeed(), 0.75);
  play.At(2.2);
  QTest::keyClick(play.window.get(), Qt::Key_Escape);

  EXPECT_FALSE(play.window->Playing());
  EXPECT_EQ(play.endedCell, 1);
  EXPECT_EQ(play.Count(Grade::MISS), "2");
  EXPECT_EQ(play.Count(Grade::PERFECT), "0");  // the autoplay lane is left out
  EXPECT_EQ(play.window->Result()->AccuracyLabel()->text(), "0.00 %");
  EXPECT_EQ(play.window->MissedOrBad(), (std::vector<PlayMark>{{0, 2, 48, true}, {0, 5, 96, true}}));
  EXPECT_NE(play.window->Result()->SummaryLabel()->text().indexOf("1"), -1);
}

TEST(TestPlayWindow, PreferencesRefuseConflictingKeysAndBadWindows) {
  TestPlayPreferences prefs;
  prefs.Load(Play::DefaultSettings());
  TestPlaySettings read;
  QString problem;
  ASSERT_TRUE(prefs.Read(read, problem)) << problem.toStdString();
  EXPECT_EQ(read.keys[3], QKeySequence(Qt::Key_Space));

  prefs.LaneKey(5)->setKeySequence(QKeySequence(Qt::Key_S));  // lane 6 takes lane 1's key
  EXPECT_FALSE(prefs.Read(read, problem));
  EXPECT_NE(problem.indexOf("1"), -1);
  prefs.LaneKey(5)->setKeySequence(QKeySequence(Qt::Key_Escape));
  EXPECT_FALSE(prefs.Read(read, problem));
  prefs.LaneKey(5)->setKeySequence(QKeySequence(Qt::Key_K));
  prefs.Windows()->setText(QStringLiteral("60,25,100,150"));
  EXPECT_FALSE(prefs.Read(read, problem));
  prefs.Windows()->setText(QStringLiteral("20,50,90,140"));
  ASSERT_TRUE(prefs.Read(read, problem));
  EXPECT_EQ(read.windows.ms[3], 140.0);
}

// Key events are timed by their own timestamps, put on the play clock by the smallest delay seen.
TEST(TestPlayWindow, KeyTimestampsGoOnThePlayClockByTheSmallestDelay) {
  SteadyPlayClock clock;
  clock.Start();
  // The first event fixes the delay: it happened when it arrived.
  const double first = clock.Now();
  EXPECT_NEAR(clock.KeyTime(100'000), first, 0.005);
  QTest::qWait(30);
  // Stamped 10 ms after the first but handled some 30 ms later: it happened 10 ms after it.
  EXPECT_NEAR(clock.KeyTime(100'010), first + 0.010, 0.005);
  // Stamped before the first: before it on the clock too.
  EXPECT_NEAR(clock.KeyTime(99'990), first - 0.010, 0.005);
  // An event is never put after the moment it is handled; without a stamp it happens now.
  const double late = clock.KeyTime(200'000);
  EXPECT_LE(late, clock.Now());
  EXPECT_GT(late, first + 0.025);
  const double unstamped = clock.KeyTime(0);
  EXPECT_NEAR(unstamped, clock.Now(), 0.005);
}

// Settings written by hand that cannot be used fall back to the defaults.
TEST(TestPlayWindow, SettingsThatCannotBeUsedFallBack) {
  using namespace SettingKeys;
  QTemporaryDir dir;
  QSettings settings(dir.filePath("play.ini"), QSettings::IniFormat);
  settings.setValue(PLAY_KEYS, QStringList{"A", "A", "F", "Space", "J", "K", "L"});
  settings.setValue(PLAY_HI_SPEED, 99.0);
  settings.setValue(PLAY_AUDIO_OFFSET_MS, 40);
  settings.setValue(PLAY_INPUT_OFFSET_MS, 100000);
  settings.setValue(PLAY_WINDOWS_MS, "nonsense");
  settings.setValue(PLAY_AUTOPLAY_LANES, 0xFFFF);
  const TestPlaySettings s = TestPlaySettings::Read(settings);
  EXPECT_EQ(s.keys[0], QKeySequence(Qt::Key_S));
  EXPECT_EQ(s.keys[3], QKeySequence(Qt::Key_Space));
  EXPECT_EQ(s.hiSpeed, PLAY_HI_SPEED_DEFAULT);
  EXPECT_EQ(s.audioOffsetMs, 40);
  EXPECT_EQ(s.inputOffsetMs, 0);
  EXPECT_EQ(s.windows.ms, JudgeWindows{}.ms);
  EXPECT_EQ(s.autoplayLanes, 0x7Fu);

  TestPlaySettings changed = s;
  changed.keys[6] = QKeySequence(Qt::Key_Semicolon);
  changed.hiSpeed = 2.5;
  changed.Write(settings);
  const TestPlaySettings back = TestPlaySettings::Read(settings);
  EXPECT_EQ(back.keys[6], QKeySequence(Qt::Key_Semicolon));
  EXPECT_EQ(back.hiSpeed, 2.5);
}

TEST(TestPlayCalibration, ClicksAheadOfTheirTimeAndProposesTheMeanOffset) {
  constexpr double DELAY = 0.010;  // the output's buffer
  constexpr int AUDIO_MS = 5, INPUT_MS = -3;
  const double lead = DELAY + AUDIO_MS / 1000.0;
  RecordingAudioBackend backend;
  double now = 0.0;
  TestPlayCalibration dialog(&backend, DELAY, AUDIO_MS, INPUT_MS, std::make_unique<SteppedClock>(now));
  ASSERT_TRUE(backend.State(AudioBackend::CUE_CHANNEL).loaded);
  dialog.show();
  dialog.Start();
  auto at = [&](double clock) {
    now = clock;
    dialog.Step();
  };
  auto plays = [&] { return backend.State(AudioBackend::CUE_CHANNEL).plays; };
  // Click k is started at the lead-in plus k beats: heard `lead` later, at its time.
  at(TestPlayCalibration::LEAD_IN_SECONDS - 0.001);
  EXPECT_EQ(plays(), 0);
  at(TestPlayCalibration::LEAD_IN_SECONDS + 1e-9);
  EXPECT_EQ(plays(), 1);
  EXPECT_LT(backend.State(AudioBackend::CUE_CHANNEL).volume, 0);  // the count-in is quieter

  // Taps 20 ms after each counted click is heard, and one during the count-in.
  auto heard = [&](int k) {
    return TestPlayCalibration::LEAD_IN_SECONDS + lead + TapCalibration::ClickTime(k);
  };
  at(heard(1));
  QTest::keyClick(&dialog, Qt::Key_Space);
  for (int k = TapCalibration::COUNT_IN; k < TapCalibration::ClickCount(); ++k) {
    at(heard(k) - lead + 1e-9);
    EXPECT_EQ(plays(), k + 1);
    EXPECT_EQ(backend.State(AudioBackend::CUE_CHANNEL).volume, 0);
    at(heard(k) + 0.020);
    QTest::keyClick(&dialog, k % 2 ? Qt::Key_J : Qt::Key_Space);
  }
  EXPECT_TRUE(dialog.Running());
  EXPECT_FALSE(dialog.AudioButton()->isEnabled());
  at(heard(TapCalibration::ClickCount()));
  EXPECT_FALSE(dialog.Running());
  EXPECT_EQ(dialog.Taps().Taps(), TapCalibration::BEATS);
  // Judged as test play judges keys (the input offset taken off): 23 ms late.
  EXPECT_NEAR(dialog.Taps().MeanOffsetMs(), 23.0, 1e-6);
  EXPECT_EQ(dialog.ProposedMs(TestPlayCalibration::Target::AUDIO), AUDIO_MS + 23);
  EXPECT_EQ(dialog.ProposedMs(TestPlayCalibration::Target::INPUT), INPUT_MS + 23);
  ASSERT_TRUE(dialog.InputButton()->isEnabled());
  dialog.InputButton()->click();
  EXPECT_EQ(dialog.result(), QDialog::Accepted);
  EXPECT_EQ(dialog.Chosen(), TestPlayCalibration::Target::INPUT);
}

TEST(TestPlayCalibration, TooFewTapsProposeNothing) {
  double now = 0.0;
  TestPlayCalibration dialog(nullptr, 0.0, 0, 0, std::make_unique<SteppedClock>(now));
  dialog.show();
  dialog.Start();
  now = TestPlayCalibration::LEAD_IN_SECONDS + TapCalibration::ClickTime(TapCalibration::COUNT_IN);
  QTest::keyClick(&dialog, Qt::Key_K);
  now = TestPlayCalibration::LEAD_IN_SECONDS + TapCalibration::End() + 0.01;
  dialog.Step();
  EXPECT_FALSE(dialog.Running());
  EXPECT_EQ(dialog.Taps().Taps(), 1);
  EXPECT_FALSE(dialog.AudioButton()->isEnabled());
  EXPECT_FALSE(dialog.InputButton()->isEnabled());
  EXPECT_TRUE(dialog.StartButton()->isEnabled());
  EXPECT_FALSE(dialog.ResultLabel()->text().isEmpty());
}

}  // namespace
