// Playback as the window shows it: the play buttons and the status prompt after every way of
// stopping, and the frame-rate read-out with its View switch and setting.

#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QSettings>
#include <QStatusBar>
#include <QStatusTipEvent>
#include <QToolButton>
#include <functional>

#include "CBeatDeskView.h"
#include "ChartWidget.h"
#include "CommandIds.h"
#include "FrameFixture.h"
#include "InfoView.h"
#include "PlaybackEngine.h"
#include "SettingKeys.h"
#include "SpriteScene.h"

namespace {

// Restores the user's setting when the test ends, whatever the test wrote.
struct KeepSetting {
  explicit KeepSetting(const char* key)
      : key(key), had(QSettings().contains(key)), value(QSettings().value(key)) {}
  ~KeepSetting() {
    QSettings settings;
    if (had)
      settings.setValue(key, value);
    else
      settings.remove(key);
  }
  const char* key;
  bool had;
  QVariant value;
};

// The chart view's own scene, made by the frame.
SpriteScene& ChartScene(FrameFixture& f) { return f.frame->Chart().View().Scene(); }
DisplayDevice& SceneDisplay(FrameFixture& f) { return *ChartScene(f).Display(); }

// Pure-red pixels where the read-out is written (its text starts at (10, 20)).
int RedPixelsUnderReadOut(FrameFixture& f) {
  const Surface16& back = *SceneDisplay(f).BackBuffer().FrameSurface(0);
  int red = 0;
  for (int y = 4; y < 40; ++y)
    for (int x = 8; x < 160; ++x) {
      const uint16_t p = back.Bits()[y * back.Pitch() / 2 + x];
      const int r = (p >> 10) & 31, g = (p >> 5) & 31, b = p & 31;
      if (r >= 24 && g <= 6 && b <= 6) ++red;
    }
  return red;
}

// Every toolbar button of a command.
QList<QToolButton*> ButtonsOf(CMainFrame& frame, int id) {
  QList<QToolButton*> buttons;
  for (QToolButton* b : frame.findChildren<QToolButton*>())
    if (b->defaultAction() == frame.Action(id)) buttons << b;
  return buttons;
}

}  // namespace

TEST(PlaybackWindow, EveryStopLeavesOnlyTheStopButtonPressedAndNoPlayingPrompt) {
  struct Case {
    const char* name;
    std::function<void(FrameFixture&)> stop;
  };
  const Case cases[] = {
      {"Ctrl+T", [](FrameFixture& f) { f.Key(QKeySequence("Ctrl+T")); }},
      {"the Play menu's Stop", [](FrameFixture& f) { f.frame->Action(Cmd::PLAY_STOP)->trigger(); }},
      {"Space in the view", [](FrameFixture& f) { QTest::keyClick(f.Canvas(), Qt::Key_Space); }},
      {"a click in the view", [](FrameFixture& f) { f.Click(f.PointOf(0, 3, 24)); }},
      {"the end of the level",
       [](FrameFixture& f) {
         // An empty level lasts one cell: four beats at 600 BPM take 0.4 s.
         EXPECT_TRUE(QTest::qWaitFor([&] { return !f.Editor().IsPlaying(); }, 5000));
       }},
  };
  FrameFixture f;
  TypeInto(f.frame->InfoPane().InfoPage()->Box(1005), "600");
  ASSERT_TRUE(f.frame->Action(Cmd::PLAY_STOP)->isChecked()) << "stopped at the start";
  for (const Case& c : cases) {
    for (int play : {Cmd::PLAY_FROM_START, Cmd::PLAY_FROM_CURRENT}) {
      SCOPED_TRACE(std::string(c.name) + (play == Cmd::PLAY_FROM_START ? ", from the start" : ", from here"));
      // Hovering the button shows its prompt in the status bar, and Qt leaves it there.
      f.frame->Action(play)->trigger();
      QStatusTipEvent tip(f.frame->Action(play)->statusTip());
      QApplication::sendEvent(f.frame.get(), &tip);
      ASSERT_TRUE(f.Editor().IsPlaying());
      ASSERT_TRUE(f.frame->Action(play)->isChecked());
      ASSERT_TRUE(f.frame->StatusMessage().startsWith("Playing Note"));

      c.stop(f);
      f.Settle();
      EXPECT_FALSE(f.Editor().IsPlaying());
      EXPECT_TRUE(f.frame->Action(Cmd::PLAY_STOP)->isChecked());
      for (int id : {Cmd::PLAY_FROM_START, Cmd::PLAY_FROM_CURRENT}) {
        EXPECT_FALSE(f.frame->Action(id)->isChecked()) << id;
        for (QToolButton* b : ButtonsOf(*f.frame, id)) EXPECT_FALSE(b->isChecked() || b->isDown()) << id;
      }
      EXPECT_FALSE(f.frame->StatusMessage().contains("Playing Note"))
          << f.frame->StatusMessage().toStdString();
    }
  }
}

TEST(PlaybackWindow, TheFrameRateReadOutIsOffUntilTheViewSwitchOrTheSettingTurnsItOn) {
  KeepSetting keep(SettingKeys::SHOW_FRAME_RATE);
  QSettings().remove(SettingKeys::SHOW_FRAME_RATE);
  FrameFixture f;
  QAction* toggle = f.frame->Action(Cmd::VIEW_FPS_READOUT);
  ASSERT_NE(toggle, nullptr);
  ChartScene(f).Render();
  const int without = RedPixelsUnderReadOut(f);
  EXPECT_FALSE(toggle->isChecked());
  EXPECT_FALSE(SceneDisplay(f).FrameRateShown());

  toggle->trigger();
  f.Settle();
  EXPECT_TRUE(toggle->isChecked());
  EXPECT_TRUE(QSettings().value(SettingKeys::SHOW_FRAME_RATE).toBool()) << "kept for the next start";
  EXPECT_GT(RedPixelsUnderReadOut(f), without + 20) << "the read-out is drawn at once";

  toggle->trigger();
  f.Settle();
  EXPECT_FALSE(toggle->isChecked());
  EXPECT_FALSE(QSettings().value(SettingKeys::SHOW_FRAME_RATE).toBool());
  EXPECT_EQ(RedPixelsUnderReadOut(f), without) << "and goes at once";

  // The preferences write the setting and tell the window.
  QSettings().setValue(SettingKeys::SHOW_FRAME_RATE, true);
  emit f.frame->SettingsChanged();
  EXPECT_TRUE(toggle->isChecked());
  EXPECT_TRUE(SceneDisplay(f).FrameRateShown());
  EXPECT_GT(RedPixelsUnderReadOut(f), without + 20);

  // A new window starts with what the setting says.
  f.Quit();
  f.Start();
  EXPECT_TRUE(f.frame->Action(Cmd::VIEW_FPS_READOUT)->isChecked());
  EXPECT_TRUE(SceneDisplay(f).FrameRateShown());
}

TEST(PlaybackWindow, ThePlayingIdleLoopWaitsForTheNextTickInsteadOfSpinning) {
  FrameFixture f;
  TypeInto(f.frame->InfoPane().InfoPage()->Box(1005), "120");
  f.Key(QKeySequence("Ctrl+Space"));
  ASSERT_TRUE(f.Editor().IsPlaying());
  // At 120 BPM and spacing 1 a tick boundary comes every 10.4 ms: the timer waits for it.
  int passes = 0;
  QObject::connect(&f.frame->IdleTimer(), &QTimer::timeout, [&] { ++passes; });
  QTest::qWait(300);
  EXPECT_TRUE(f.Editor().IsPlaying());
  EXPECT_GE(passes, 10) << "playback keeps running";
  EXPECT_LE(passes, 150) << "about one wake per tick (29 here), not a busy loop (thousands)";
  EXPECT_GT(f.frame->Playback().WalkLateness().walks, 20);
  f.Key(QKeySequence("Ctrl+T"));
}
