// The status line drops what no longer holds (the play read-out after Stop, the previous
// sample's notice), volume and pan with nothing to set say so, and the Play menu's passage
// items: their keys, check marks and settings, and a loop that plays its mix.

#include <gtest/gtest.h>

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QSettings>
#include <QStandardPaths>
#include <QStatusBar>

#include "CommandIds.h"
#include "FileBytes.h"
#include "FrameFixture.h"
#include "PlaybackEngine.h"
#include "SampleCatalogues.h"
#include "OwnSettings.h"
#include "TempDir.h"

namespace {


// Finds the place read-out by its object name; when the label is missing a marker text is
// returned, so failed checks print something readable.
QString PlaceReadout(FrameFixture& f) {
  auto* label = f.frame->statusBar()->findChild<QLabel*>(QStringLiteral("placeReadout"));
  return label ? label->text() : QStringLiteral("<no read-out>");
}

// A WAV file of 24-bit mono samples (the sample side converts them and says so).
std::vector<uint8_t> Wav24(uint32_t frames) {
  std::vector<uint8_t> b;
  // Little-endian writers: each byte is the value shifted down eight bits per position.
  auto u32 = [&](uint32_t v) { for (int i = 0; i < 4; ++i) b.push_back(static_cast<uint8_t>(v >> (8 * i))); };
  auto u16 = [&](uint16_t v) { b.push_back(static_cast<uint8_t>(v)); b.push_back(static_cast<uint8_t>(v >> 8)); };
  b.insert(b.end(), {'R', 'I', 'F', 'F'});
  // Three bytes per 24-bit mono frame; the RIFF size counts the 36 header bytes after it plus the
  // data, e.g. 100 frames give 336.
  u32(36 + frames * 3);
  b.insert(b.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
  u32(16);
  u16(1);
  u16(1);
  u32(22050);
  u32(22050 * 3);
  // A block align of 3 bytes with 24 bits per sample is the deep format that the sample side has
  // to convert and report.
  u16(3);
  u16(24);
  b.insert(b.end(), {'d', 'a', 't', 'a'});
  u32(frames * 3);
  // The sample bytes are i * 7 wrapped to eight bits; only their count matters here.
  for (uint32_t i = 0; i < frames * 3; ++i) b.push_back(static_cast<uint8_t>(i * 7));
  return b;
}

TEST(DeskStatus, StaleTextsLeaveTheStatusLine) {
  FrameFixture f;
  // The macro and the literal join into one string, giving the demo chart's absolute path.
  ASSERT_TRUE(f.frame->OpenByPath(QStringLiteral(BEATDESK_SOURCE_DIR "/data/demo/demo.tvn")));
  f.frame->Execute(Cmd::PLAY_FROM_START);
  // The read-out need not change at once, so the test waits up to three seconds for it to begin
  // with Play before stopping.
  ASSERT_TRUE(QTest::qWaitFor([&] { return PlaceReadout(f).startsWith(QStringLiteral("Play")); }, 3000));
  f.frame->Execute(Cmd::PLAY_STOP);
  EXPECT_FALSE(PlaceReadout(f).startsWith(QStringLiteral("Play"))) << PlaceReadout(f).toStdString();

  TempDir dir;
  WriteWholeFile(dir.File("deep.wav"), Wav24(100));
  WriteWholeFile(dir.File("plain.wav"), MakeWavFile(100));
  // Registering the 24-bit file leaves a notice naming it; registering the plain 16-bit file next
  // must replace that notice, not add to it.
  ASSERT_TRUE(f.frame->Session().Samples().RegisterWav(10, dir.File("deep.wav")));
  EXPECT_TRUE(f.frame->StatusMessage().contains(QStringLiteral("deep.wav"))) << f.frame->StatusMessage().toStdString();
  ASSERT_TRUE(f.frame->Session().Samples().RegisterWav(11, dir.File("plain.wav")));
  EXPECT_FALSE(f.frame->StatusMessage().contains(QStringLiteral("deep.wav"))) << "the notice was about the file before";
}

TEST(DeskStatus, VolumeAndPanWithNothingToSetSaySo) {
  FrameFixture f;
  // Both value dialogs are scripted to answer 5, so the only reason nothing is set is that no
  // notes are selected, and the undo count stays at zero.
  f.values.volume = 5;
  f.values.pan = 5;
  for (int id : {Cmd::NOTE_VOLUME, Cmd::NOTE_PAN}) {
    f.frame->Execute(id);
    EXPECT_TRUE(f.frame->StatusMessage().startsWith(QStringLiteral("No notes selected"))) << f.frame->StatusMessage().toStdString();
    EXPECT_EQ(f.Doc().UndoStepCount(), 0u) << "nothing was set";
  }
}

TEST(DeskStatus, PlayMenuLoopsThePassageAtTheChosenSpeed) {
  OwnSettings own;
  FrameFixture f;
  ASSERT_TRUE(f.frame->OpenByPath(QStringLiteral(BEATDESK_SOURCE_DIR "/data/demo/demo.tvn")));
  // The items sit in the Play menu with their keys.
  QMenu* play = f.frame->menuBar()->actions().at(4)->menu();
  ASSERT_NE(play, nullptr);
  const std::pair<int, const char*> keys[] = {{Cmd::PLAY_LOOP_PASSAGE, "Ctrl+Shift+L"},
                                              {Cmd::PLAY_SPEED_100, "Alt+0"},
                                              {Cmd::PLAY_SPEED_75, "Alt+7"},
                                              {Cmd::PLAY_SPEED_50, "Alt+5"}};
  for (const auto& [id, key] : keys) {
    SCOPED_TRACE(key);
    EXPECT_TRUE(play->actions().contains(f.frame->Action(id)));
    EXPECT_EQ(f.frame->Action(id)->shortcut(), QKeySequence(QString::fromLatin1(key)));
  }
  EXPECT_TRUE(f.frame->Action(Cmd::PLAY_SPEED_100)->isChecked());
  EXPECT_TRUE(f.frame->Action(Cmd::PLAY_KEEP_PITCH)->isChecked());

  // Alt+5 checks half speed and unchecks full speed, so the speed items act as one choice; the
  // speed and keep-pitch choices are written to settings at once.
  f.Key(QKeySequence("Alt+5"));
  EXPECT_TRUE(f.frame->Action(Cmd::PLAY_SPEED_50)->isChecked());
  EXPECT_FALSE(f.frame->Action(Cmd::PLAY_SPEED_100)->isChecked());
  f.frame->Execute(Cmd::PLAY_KEEP_PITCH);
  EXPECT_FALSE(f.frame->Action(Cmd::PLAY_KEEP_PITCH)->isChecked());
  EXPECT_EQ(QSettings().value("playback/loopSpeed").toInt(), 50);
  EXPECT_FALSE(QSettings().value("playback/keepPitch").toBool());

  // Clearing the recorded calls lets the loop below see only what starting the passage asked of
  // the back-end.
  f.backend->ClearCalls();
  f.Key(QKeySequence("Ctrl+Shift+L"));
  ASSERT_TRUE(f.Editor().IsPlaying());
  const auto& passage = f.frame->Playback().CurrentPassage();
  ASSERT_TRUE(passage.has_value());
  // 0.5 is exact in binary, so comparing the double for equality is sound.
  EXPECT_EQ(passage->speed, 0.5);
  EXPECT_TRUE(passage->mixed);
  EXPECT_EQ(passage->firstCell, 0) << "the cells in view start at cell 0: no cell before it";
  // The mix must be both loaded and played on the passage channel, in any order among the recorded
  // calls.
  bool mixLoaded = false, mixPlayed = false;
  for (const auto& c : f.backend->Calls()) {
    mixLoaded = mixLoaded || (c.op == "LoadPcm" && c.channel == AudioBackend::PASSAGE_CHANNEL);
    mixPlayed = mixPlayed || (c.op == "Play" && c.channel == AudioBackend::PASSAGE_CHANNEL);
  }
  EXPECT_TRUE(mixLoaded);
  EXPECT_TRUE(mixPlayed);
  EXPECT_TRUE(f.frame->StatusMessage().startsWith(QStringLiteral("Looping cells 0 to"))) << f.frame->StatusMessage().toStdString();

  f.frame->Execute(Cmd::PLAY_STOP);
  EXPECT_FALSE(f.Editor().IsPlaying());
  f.Settle();
  // Settle lets pending events run first, so a passage cleared by a later event is seen as
  // cleared.
  EXPECT_FALSE(f.frame->Playback().CurrentPassage().has_value());
}

}  // namespace
