// The playback engine against a stepped clock, with the real view and a sample bank that
// records what it is asked to play.

#include <algorithm>
#include <cmath>
#include <map>
#include <sstream>

#include "PassageAudio.h"
#include "PlaybackEngine.h"
#include "RecordingAudioBackend.h"
#include "SampleBank.h"
#include "SoundLevels.h"
#include "ViewFixture.h"

// Fixture that drives the playback engine over the view fixture's document and view. A recording
// back-end lets each test read back the Play, Stop, Volume, Pan and LinearVolume calls the engine
// made, with their channel and value.
class PlaybackTest : public ViewTest {
 protected:
  PlaybackTest() {
    auto backend = std::make_unique<RecordingAudioBackend>();
    // The raw pointer is taken before the back-end is moved into the bank, because `backend` is
    // empty after the move; tests read calls through `audio` from then on.
    audio = backend.get();
    bank = std::make_unique<SampleBank>(std::move(backend), out);
    bank->Initialize();
    engine = std::make_unique<PlaybackEngine>(doc, view, *bank, precision, ticks);
    // In WAVEFORMATEX order: PCM, one channel, 22050 frames a second, 44100 bytes a second, two
    // bytes a block, 16 bits; 22050 × 2 = 44100 keeps the byte rate consistent.
    const WaveFormat pcm{WaveFormat::TAG_PCM, 1, 22050, 44100, 2, 16, 0};  // 16-bit mono
    const std::vector<uint8_t> silence(64, 0);
    // Slots 0 to 7 get a short silent sample so that W(0) to W(7) have something to play; their
    // Play calls come back on the channel of the slot number, as the channel counts in the tests
    // show.
    for (int slot = 0; slot < 8; ++slot) bank->CreateWavFromMemory(slot, silence.data(), silence.size(), pcm);
    const uint8_t ogg[] = {'O', 'g', 'g', 'S', 0, 2, 0, 0};
    // Compressed slots sit at 1000 + k, so an M-slot note M(k) shows up on channel 1000 + k in the
    // recorded calls: M(2) plays on 1002 and M(1) is stopped on 1001.
    for (int k = 0; k < 4; ++k) bank->Compressed().LoadCompressedFromMemory(1000 + k, ogg, sizeof ogg);
    // At 120 BPM the tests expect 96 ticks a second, which at spacing 1 is also 96 pixels a
    // second; with a 192-tick cell that is two seconds a cell.
    doc.m_header.SetBpm(120.0f);
    // Loading the slots above may already record calls; clearing them here leaves only what a test
    // itself causes.
    audio->ClearCalls();
  }

  // Runs the idle loop for `ms` milliseconds of the stepped clock, one pass every frameMs.
  void Run(int64_t ms, int64_t frameMs = 1) {
    // The clock moves before each pass, so the first pass already sees frameMs elapsed; Run(990,
    // 10) makes 99 passes and leaves the clock 990 ms on.
    for (int64_t t = 0; t < ms; t += frameMs) {
      clock.AdvanceMilliseconds(frameMs);
      engine->IdleStep();
    }
  }
  // Runs until the first call of `op` on `channel`; returns the clock milliseconds it took.
  int64_t RunUntil(const std::string& op, int channel, int64_t limitMs = 10'000) {
    // t is the elapsed time in milliseconds, counted from 1. Calls are not cleared inside, so a
    // match recorded before the call returns 1, which is why tests clear calls first.
    for (int64_t t = 1; t <= limitMs; ++t) {
      clock.AdvanceMilliseconds(1);
      engine->IdleStep();
      for (const auto& c : audio->Calls())
        if (c.op == op && c.channel == channel) return t;
    }
    // -1 when the call never came within limitMs.
    return -1;
  }
  // Runs the idle loop as the editor's host does: one pass, then the clock moves by exactly the
  // wait the engine asked for, for `ms` milliseconds or until playback stops. Returns the passes.
  int RunPaced(int64_t ms) {
    int passes = 0;
    // The end is fixed once, in microseconds, so the run covers ms of clock time however the waits
    // fall.
    const int64_t end = clock.NowMicroseconds() + ms * 1000;
    while (clock.NowMicroseconds() < end && editor.IsPlaying()) {
      engine->IdleStep();
      ++passes;
      const int64_t wait = engine->MicrosecondsToNextStep();
      // A negative wait means the engine has nothing scheduled; it reports -1 when stopped and
      // idle.
      if (wait < 0) break;
      // A wait of zero still moves the clock by 1 µs, so the loop cannot pass again and again at
      // the same instant.
      clock.AdvanceMicroseconds(std::max<int64_t>(wait, 1));
    }
    return passes;
  }
  std::vector<RecordingAudioBackend::Call> CallsOf(const std::string& op) const {
    // Filters by op alone, over every channel and over all calls since the last ClearCalls.
    std::vector<RecordingAudioBackend::Call> out;
    for (const auto& c : audio->Calls())
      if (c.op == op) out.push_back(c);
    return out;
  }

  std::ostringstream out;
  RecordingAudioBackend* audio = nullptr;
  std::unique_ptr<SampleBank> bank;
  std::unique_ptr<PlaybackEngine> engine;
};

// Twenty cells of two seconds give the chart 40 s, so playback does not stop on its own during the
// run; 1 s × 96 = 96 and 1.5 s × 96 = 144.
TEST_F(PlaybackTest, MovesNinetySixPixelsASecondAt120BpmAndOneX) {
  Put(20, 3, 0, W(0));
  engine->PlayFromStart();
  EXPECT_EQ(editor.m_nPlayState, PLAY_STATE_FROM_START);
  Run(1000);
  EXPECT_EQ(engine->PlayPosition(), 96);
  EXPECT_EQ(view.ViewPosition(), 96) << "the view follows the play position";
  Run(500);
  EXPECT_EQ(engine->PlayPosition(), 144);
}

// The note sits at tick 96, exactly one second in. 99 frames of 10 ms reach 990 ms, tick 95.04, so
// nothing may play yet; the frame ending at 1000 ms crosses tick 96 and must trigger the note
// then.
TEST_F(PlaybackTest, ATickTriggersInTheFrameThatReachesIt) {
  Put(0, 3, 96, W(0));
  Put(20, 3, 0, W(1));
  engine->PlayFromStart();
  Run(990, 10);
  EXPECT_TRUE(CallsOf("Play").empty());
  clock.AdvanceMilliseconds(10);  // one frame, ending at one second: tick 96
  engine->IdleStep();
  EXPECT_EQ(CallsOf("Play").size(), 1u) << "not one frame later";
}

// Spacing 3 stretches the drawing, not the time: one second still covers 96 ticks, but 3 × 96 =
// 288 pixels.
TEST_F(PlaybackTest, TheSpeedScalesWithTheLineSpacing) {
  SetSpacing(3);
  Put(20, 3, 0, W(0));
  engine->PlayFromStart();
  Run(1000);
  EXPECT_EQ(engine->PlayPosition(), 3 * 96);
  EXPECT_EQ(engine->PlayTick(), 96);
}

// At fraction 0.5, cell 0 keeps ticks 0 to 95, one second at 96 ticks a second; when it ends, the
// position jumps from 96 to 192, the start of cell 1. Cell 1 is whole, so cell 2's note comes 2000
// ms after the first Play.
TEST_F(PlaybackTest, AHalfCellTakesHalfTheTimeAndIsJumpedOver) {
  SetFraction(0, 0.5f);
  Put(1, 3, 0, W(0));
  Put(2, 3, 0, W(1));
  engine->PlayFromStart();
  EXPECT_NEAR(RunUntil("Play", 0), 1000, 2) << "cell 1 begins after half a cell at 2 s a cell";
  EXPECT_NEAR(engine->PlayPosition(), 192, 1) << "the upper half was jumped over";
  audio->ClearCalls();
  EXPECT_NEAR(RunUntil("Play", 1), 2000, 2) << "cell 1 is whole";
}

TEST_F(PlaybackTest, ATempoChangeHalvesTheSpeedFromThatFrame) {
  // Cell 0 runs at 120 BPM up to tick 96 and at 60 BPM (48 ticks a second) after it; cell 1 is cut
  // to half, and cell 2 returns to 120 BPM.
  ASSERT_TRUE(doc.PutValue(RecordIndex(0, CHANNEL_BPM), 96, 60.0f));
  SetFraction(1, 0.5f);
  ASSERT_TRUE(doc.PutValue(RecordIndex(2, CHANNEL_BPM), 0, 120.0f));
  Put(10, 3, 0, W(0));
  engine->PlayFromStart();
  Run(1000, 2);
  // One second at 120 BPM reaches tick 96, where the tempo change sits.
  EXPECT_NEAR(engine->PlayPosition(), 96, 1);
  Run(1000, 2);
  // From tick 96 the speed is 48 ticks a second, so another second adds 48.
  EXPECT_NEAR(engine->PlayPosition(), 96 + 48, 1);
  EXPECT_EQ(engine->Tempo(), 60.0f);
  // The rest of cell 0 takes 1 s more; cell 1 is half a cell at 60 BPM: 2 s; then 120 BPM
  // again from cell 2, without a jump at the tempo change after the shortened cell.
  Run(1000, 2);
  // The remaining 48 ticks of cell 0 take one second more and reach 192.
  EXPECT_NEAR(engine->PlayPosition(), 192, 1);
  Run(1990, 2);
  // Half of cell 1 is 96 ticks at 48 a second, so 2 s; after 1990 ms the walk is at 95.5 ticks,
  // still inside cell 1.
  EXPECT_NEAR(engine->PlayPosition(), 192 + 95, 1);
  Run(10, 2);
  // The last 10 ms finish the half cell, and the walk jumps over its missing half to cell 2 at
  // 384.
  EXPECT_NEAR(engine->PlayPosition(), 2 * 192, 1);
  Run(500, 2);
  // Back at 120 BPM, 500 ms is 48 ticks.
  EXPECT_NEAR(engine->PlayPosition(), 2 * 192 + 48, 1);
  EXPECT_EQ(engine->Tempo(), 120.0f);
}

TEST_F(PlaybackTest, PlayingFromHereTakesTheTempoInForceThere) {
  // The change at tick 0 of cell 0 holds for the whole chart, so a start from cell 2 must run at
  // 48 ticks a second. If the view stood at 384, the note at cell 3 (576) would come (576 − 384) /
  // 48 = 4 s later, where the header's 120 BPM would give 2 s.
  ASSERT_TRUE(doc.PutValue(RecordIndex(0, CHANNEL_BPM), 0, 60.0f));  // 48 ticks a second on
  Put(3, 3, 0, W(0));
  Put(20, 3, 0, W(1));
  ScrollToCell(2);
  const int start = view.ScrolledPosition();
  // The start must lie before cell 3 so that the expected wait is positive.
  ASSERT_LT(start, 3 * 192);
  engine->PlayFromCurrentPosition();
  EXPECT_EQ(engine->Tempo(), 60.0f);
  EXPECT_NEAR(RunUntil("Play", 0), (3 * 192 - start) * 1000 / 48, 2) << "not at the header's 120 BPM";
}

TEST_F(PlaybackTest, NotesInTheMissingPartOfAShortenedCellNeverSound) {
  // With cell 0 cut to half, ticks 96 to 191 lie past its end, so the notes at 96 and 150 fall in
  // the part that is jumped over. Only cell 1's note, on channel 1, may play, at one second.
  SetFraction(0, 0.5f);
  Put(0, 3, 96, W(0));   // the first tick past the half
  Put(0, 4, 150, W(2));
  Put(1, 3, 0, W(1));
  Put(20, 3, 0, W(3));
  engine->PlayFromStart();
  EXPECT_NEAR(RunUntil("Play", 1), 1000, 2);
  for (const auto& c : CallsOf("Play")) EXPECT_EQ(c.channel, 1) << "only the played note sounds";
}

TEST_F(PlaybackTest, EachNoteTriggersOnceWithItsVolumeAndPan) {
  // W notes set Volume and Pan in hundredths of a dB, while M notes set LinearVolume: a volume
  // nibble of 5 gives 5 × 16 = 80 and a nibble of 0 gives 255. The last note is in cell 1, so the
  // chart ends at 4 s and the 5 s run passes its end.
  Put(0, 2, 0, W(0));  // volume 16, pan 8
  Put(0, 3, 48, W(1) | (4u << NOTE_VOLUME_SHIFT) | (2u << NOTE_PAN_SHIFT));
  Put(0, 12, 96, W(2) | (15u << NOTE_PAN_SHIFT));  // a background channel
  Put(1, 4, 0, M(2) | (5u << NOTE_VOLUME_SHIFT));  // M-slot 2: index 1002
  Put(1, 5, 0, M(3));                              // volume nibble 0: 255
  engine->PlayFromStart();
  Run(5000, 3);
  EXPECT_EQ(editor.m_nPlayState, PLAY_STATE_STOPPED) << "stopped past the last cell";

  std::map<int, int> plays;
  for (const auto& c : CallsOf("Play")) ++plays[c.channel];
  // Each note plays exactly once: W notes on their slot number and M notes on 1000 + slot.
  EXPECT_EQ(plays, (std::map<int, int>{{0, 1}, {1, 1}, {2, 1}, {1002, 1}, {1003, 1}}));

  std::map<int, std::vector<long long>> volume, pan, linear;
  for (const auto& c : audio->Calls()) {
    if (c.op == "Volume") volume[c.channel].push_back(c.value);
    if (c.op == "Pan") pan[c.channel].push_back(c.value);
    if (c.op == "LinearVolume") linear[c.channel].push_back(c.value);
  }
  EXPECT_EQ(volume[0], std::vector<long long>{VolumeLevelToHundredthsDb(16)});
  EXPECT_EQ(pan[0], std::vector<long long>{PanLevelToHundredthsDb(8)});
  EXPECT_EQ(volume[1], std::vector<long long>{VolumeLevelToHundredthsDb(4)});
  EXPECT_EQ(pan[1], std::vector<long long>{PanLevelToHundredthsDb(2)});
  EXPECT_EQ(pan[2], std::vector<long long>{PanLevelToHundredthsDb(15)});
  EXPECT_EQ(linear[1002], std::vector<long long>{5 * 16});
  EXPECT_EQ(linear[1003], std::vector<long long>{255});
}

TEST_F(PlaybackTest, LongNotesStopTheirSampleAtTheEnd) {
  // The W long note spans ticks 0 to 96, one second; the M long note spans 0 to 144, 1.5 s. The
  // second RunUntil counts from the first Stop at 1000 ms, hence 500. The note in cell 3 keeps
  // playback going through both.
  Put(0, 3, 0, W(4, NOTE_KIND_LONG_START));
  Put(0, 3, 96, W(4, NOTE_KIND_LONG_END));
  Put(0, 6, 0, M(1, NOTE_KIND_LONG_START));
  Put(0, 6, 144, M(1, NOTE_KIND_LONG_END));
  Put(3, 7, 0, W(0));
  engine->PlayFromStart();
  // The start plays on the first pass, which is returned as 1.
  EXPECT_NEAR(RunUntil("Play", 4), 0, 1);
  audio->ClearCalls();
  EXPECT_NEAR(RunUntil("Stop", 4), 1000, 2);
  audio->ClearCalls();
  EXPECT_NEAR(RunUntil("Stop", 1001), 500, 2) << "the compressed back-end stops the M-slot";
}

TEST_F(PlaybackTest, StopsByItselfPastTheLastCellAndReturnsTheView) {
  // With no notes the level is one cell, two seconds: still playing at 1.9 s, stopped by 2.1 s,
  // and the view back at cell 0 where it was scrolled.
  ScrollToCell(0);
  engine->PlayFromStart();
  Run(1900);
  EXPECT_EQ(editor.m_nPlayState, PLAY_STATE_FROM_START);
  Run(200);
  EXPECT_EQ(editor.m_nPlayState, PLAY_STATE_STOPPED) << "a one-cell level lasts two seconds";
  EXPECT_EQ(view.ViewPosition(), 0);
  // Once stopped, a further pass either has nothing to do or finds playback off.
  EXPECT_FALSE(engine->IdleStep() && editor.IsPlaying());
}

TEST_F(PlaybackTest, SpaceStopsWhereThePlaybackIsAndStartsFromTheView) {
  Put(30, 3, 0, W(0));
  Put(6, 3, 0, W(1));
  engine->PlayFromStart();
  // 8500 ms at 96 ticks a second is 816 ticks, 4 × 192 + 48; Space stops there, and the view stays
  // at that tick rounded down to a multiple of 6, here 816, within one step.
  Run(4 * 2000 + 500);  // 4.25 cells
  view.OnKeyDown(ViewKey::Space);
  EXPECT_EQ(editor.m_nPlayState, PLAY_STATE_STOPPED);
  const int tick = 4 * 192 + 48;
  EXPECT_NEAR(view.ViewPosition(), tick / 6 * 6, 6);
  EXPECT_EQ(CallsOf("Stop").empty(), false) << "every sound is silenced";
  // The sprites dropped during play are made again when playback stops, labels included.
  ASSERT_NE(SpriteAt(6, 3, 0), nullptr) << "note sprites are made again";
  EXPECT_FALSE(SpriteAt(6, 3, 0)->LabelText().empty()) << "with their labels";

  audio->ClearCalls();
  view.OnKeyDown(ViewKey::Space);  // plays from the view's position
  EXPECT_EQ(editor.m_nPlayState, PLAY_STATE_FROM_HERE);
  EXPECT_EQ(engine->PlayPosition(), view.ScrolledPosition());
  // If the view stands at 816, the note at cell 6 (1152) comes (1152 − 816) × 1000 / 96 = 3500 ms
  // after the start.
  EXPECT_NEAR(RunUntil("Play", 1), (6 * 192 - view.ScrolledPosition()) * 1000 / 96, 2);
}

TEST_F(PlaybackTest, RestartingWhilePlayingSilencesFirstAndStartsFromTheScrollPosition) {
  // At 1 s the play position is 96, but a restart from the current position goes back to 0, where
  // the view still is. The first recorded call is a Stop, so sounds are cut before the new start,
  // and the note at tick 0 then plays again.
  Put(0, 3, 0, W(0));
  Put(20, 3, 0, W(1));
  ScrollToCell(0);
  engine->PlayFromCurrentPosition();
  Run(1000);
  ASSERT_EQ(CallsOf("Play").size(), 1u);
  audio->ClearCalls();
  engine->PlayFromCurrentPosition();
  ASSERT_FALSE(audio->Calls().empty());
  EXPECT_EQ(audio->Calls().front().op, "Stop");
  EXPECT_EQ(engine->PlayPosition(), 0) << "where the previous playback began";
  Run(10);
  EXPECT_EQ(CallsOf("Play").size(), 1u) << "the note at the start plays again";
}

TEST_F(PlaybackTest, WhilePlayingOnlyCellLinesShowAndLabelsAreOff) {
  // During play the grid settings set here are set aside: only the cell lines show, on frame 6,
  // and no aux line shows with a nonzero frame. The note's label is empty, and its sprite is
  // placed at the position of this frame.
  editor.m_nMainGrid = 0;
  editor.m_nAuxGrid = 1;
  Put(1, 3, 0, W(0));
  Put(20, 3, 0, W(1));
  engine->PlayFromStart();
  Run(100);
  int mainLines = 0, auxLines = 0;
  for (int k = 0; k < CBeatDeskView::GRID_LINE_SPRITES; ++k) {
    Sprite* m = view.MainGridSprite(k);
    if (m->IsVisible()) {
      ++mainLines;
      EXPECT_EQ(m->Frame(), 6);
    }
    if (view.AuxGridSprite(k)->IsVisible() && view.AuxGridSprite(k)->Frame()) ++auxLines;
  }
  EXPECT_EQ(mainLines, 3);
  EXPECT_EQ(auxLines, 0);
  ASSERT_NE(SpriteAt(1, 3, 0), nullptr);
  EXPECT_TRUE(SpriteAt(1, 3, 0)->LabelText().empty());
  EXPECT_NEAR(SpriteAt(1, 3, 0)->Y(), view.ScreenY(1, 0), 1) << "placed at the frame's position";
}

TEST_F(PlaybackTest, DeferredRenderingRunsAtMostEveryHundredMillisecondsForItsSpan) {
  engine->IdleStep();
  const int before = host.presents;
  // The deferred rendering keeps IdleStep returning true for about 201 one-millisecond passes;
  // presents come at most every 100 ms, so there are two or three in all.
  view.PlaceNotes(PLACE_SHOW, RENDER_DEFERRED);  // asks for 200 ms of deferred rendering
  EXPECT_TRUE(engine->RenderPending());
  int passes = 0;
  while (engine->IdleStep() && passes < 1000) {
    clock.AdvanceMilliseconds(1);
    ++passes;
  }
  EXPECT_NEAR(passes, 201, 2);
  EXPECT_GE(host.presents - before, 2);
  EXPECT_LE(host.presents - before, 3);
  EXPECT_FALSE(engine->IdleStep()) << "nothing left to do";
}

TEST_F(PlaybackTest, AMouseMoveWhilePlayingRunsAFrame) {
  Put(20, 3, 0, W(0));
  engine->PlayFromStart();
  // After 500 ms the position is 500 × 96 / 1000 = 48; 1 ms later it is 48.096 ticks, still pixel
  // 48, so the mouse move ran a frame without stopping playback.
  clock.AdvanceMilliseconds(500);
  view.OnMouseMove(10, 10);
  clock.AdvanceMilliseconds(1);
  view.OnMouseMove(10, 10);
  EXPECT_EQ(engine->PlayPosition(), 48);
  EXPECT_EQ(editor.m_nPlayState, PLAY_STATE_FROM_START);
}

TEST_F(PlaybackTest, ScrollingOrPressingStopsPlayback) {
  Put(20, 3, 0, W(0));
  ScrollToCell(2);
  engine->PlayFromStart();
  Run(100);
  // The view was at cell 2 (384). The wheel stops playback, returns the view there and then moves
  // it one notch of 96 pixels, to 480; a click in the grid stops playback too.
  view.OnMouseWheel(120);
  EXPECT_EQ(editor.m_nPlayState, PLAY_STATE_STOPPED);
  EXPECT_EQ(view.ViewPosition(), 2 * 192 + 96) << "back where it was, then one notch";
  engine->PlayFromStart();
  Run(100);
  view.OnLButtonDown(X(3), 300, false);
  view.OnLButtonUp(X(3), 300);
  EXPECT_EQ(editor.m_nPlayState, PLAY_STATE_STOPPED);
}

// ---- pacing: the host waits MicrosecondsToNextStep() between passes ----

TEST_F(PlaybackTest, TheWaitEndsAtTheNextTickSoNotesTriggerOnTime) {
  // Each case pairs a tempo with a line spacing. The expected wait uses the tempo alone, so the
  // spacing checks that pixels do not enter into it.
  struct Case {
    float bpm;
    int spacing;
  };
  Put(20, 3, 0, W(7));
  int lane = 3;
  for (const Case c : {Case{120.0f, 1}, Case{150.0f, 3}, Case{97.5f, 8}}) {
    SCOPED_TRACE(testing::Message() << c.bpm << " BPM, spacing " << c.spacing);
    SetSpacing(c.spacing);
    doc.m_header.SetBpm(c.bpm);
    // Each case puts its note on a lane of its own, played on the channel of the same number, so
    // the note of an earlier case cannot satisfy `played`.
    ++lane;
    Put(0, lane, 48 + 7, W(lane));  // an odd tick, a beat and a bit in
    engine->PlayFromStart();
    audio->ClearCalls();
    // Time zero of the case, taken after the start and before its first pass.
    const int64_t start = clock.NowMicroseconds();
    engine->IdleStep();
    // At 120 BPM, with 96 ticks a second, this is 1/96 s, about 10417 µs.
    const double tick = 60.0 / (c.bpm * TICKS_PER_BEAT);  // seconds
    EXPECT_NEAR(engine->MicrosecondsToNextStep(), tick * 1e6, 2) << "the next tick boundary";
    auto played = [&] {
      for (const auto& call : CallsOf("Play"))
        if (call.channel == lane) return true;
      return false;
    };
    // Paces as the host does: each wait is slept exactly, with at least 1 µs. The note at tick 55
    // must then come at 55 ticks, about 572.9 ms at 120 BPM, within 2 µs.
    for (int pass = 0; pass < 1000 && !played(); ++pass) {
      clock.AdvanceMicroseconds(std::max<int64_t>(engine->MicrosecondsToNextStep(), 1));
      engine->IdleStep();
    }
    ASSERT_TRUE(played());
    EXPECT_NEAR((clock.NowMicroseconds() - start) * 1e-6, 55 * tick, 2e-6) << "triggered at its time";
    EXPECT_LT(engine->WalkLateness().worstSeconds, 2e-6);
    // Stops between cases so that the next PlayFromStart begins a fresh walk; the notes of earlier
    // cases stay in the chart.
    engine->Stop();
  }
}

TEST_F(PlaybackTest, FramesAreDrawnAtMostOncePerFrameIntervalAndOnlyWhenTheSpritesMoved) {
  Put(20, 3, 0, W(0));
  struct Case {
    int64_t intervalUs;
    int least, most;  // frames in one second at 120 BPM (96 ticks a second)
  };
  // One paced second at 120 BPM has 96 tick boundaries. At 60 frames a second, presents stay near
  // 60. At 240 a second the interval (4167 µs) is shorter than a tick (10417 µs), so the passes
  // bound the presents, up to 97. At one frame a second, at most two.
  for (const Case c : {Case{1'000'000 / 60, 45, 61}, Case{1'000'000 / 240, 90, 97}, Case{1'000'000, 1, 2}}) {
    SCOPED_TRACE(c.intervalUs);
    engine->SetFrameInterval(c.intervalUs);
    engine->PlayFromStart();
    const int before = host.presents;
    const int passes = RunPaced(1000);
    EXPECT_GE(host.presents - before, c.least);
    EXPECT_LE(host.presents - before, c.most);
    EXPECT_LE(passes, 96 + 2) << "one pass per tick boundary";
    EXPECT_NEAR(engine->PlayPosition(), 96, 1);
    engine->Stop();
  }
  // Passes in between (a mouse move runs one) move the position without drawing.
  engine->SetFrameInterval(1);
  engine->PlayFromStart();
  RunPaced(100);
  engine->IdleStep();  // the walk the last wait led to
  const int before = host.presents;
  // 100 µs is 0.0096 ticks at 96 ticks a second, far short of the next pixel, so the pass moves no
  // sprite and presents nothing, although the 1 µs interval has passed.
  clock.AdvanceMicroseconds(100);
  engine->IdleStep();
  EXPECT_EQ(host.presents, before);
}

TEST_F(PlaybackTest, StoppedTheLoopWaitsForTheNextDeferredRenderOrEnds) {
  while (engine->IdleStep()) clock.AdvanceMilliseconds(1);
  // The drain above leaves the engine stopped with no pending work.
  EXPECT_EQ(engine->MicrosecondsToNextStep(), -1) << "nothing to do";
  view.PlaceNotes(PLACE_SHOW, RENDER_DEFERRED);  // 200 ms of deferred rendering
  ASSERT_TRUE(engine->IdleStep());
  // The first wait after asking for 200 ms of deferred rendering is at most about one 100 ms
  // render interval.
  const int64_t wait = engine->MicrosecondsToNextStep();
  EXPECT_GT(wait, 0);
  EXPECT_LE(wait, 101'000);
  int passes = 0;
  const int before = host.presents;
  while (engine->IdleStep() && passes < 100) {
    // Paced by the engine's waits, with at least 1 ms, so the loop ends once the rendering span is
    // over instead of spinning.
    clock.AdvanceMicroseconds(std::max<int64_t>(engine->MicrosecondsToNextStep(), 1000));
    ++passes;
  }
  EXPECT_LE(passes, 4) << "a pass for each render and one for the end, no spinning";
  EXPECT_GE(host.presents - before, 1);
  EXPECT_EQ(engine->MicrosecondsToNextStep(), -1);
}

// Checking a passage: the loop with its pre-roll at the written speed and slower, and the
// stretch of a slower passage with its pitch kept or not.
class PassageTest : public PlaybackTest {
 protected:
  // Milliseconds of the stepped clock, one idle pass each; the times (ms) of the Play calls on
  // each channel.
  std::map<int, std::vector<int64_t>> PlaysOver(int64_t ms) {
    // Calls are cleared before each pass, so every Play recorded is stamped with the millisecond
    // of the pass that made it, counted from 1.
    std::map<int, std::vector<int64_t>> at;
    for (int64_t t = 1; t <= ms; ++t) {
      clock.AdvanceMilliseconds(1);
      audio->ClearCalls();
      engine->IdleStep();
      for (const auto& c : audio->Calls())
        if (c.op == "Play") at[c.channel].push_back(t);
    }
    return at;
  }
  void Start() {
    // StartPlayback(0) is called directly, so the play state that a command would set is set here
    // by hand first.
    editor.m_nPlayState = PLAY_STATE_FROM_HERE;
    engine->StartPlayback(0);
  }
};

TEST_F(PassageTest, LoopStartsOneCellEarlyAndComesBackAfterTheLastCell) {
  Put(1, 3, 0, W(0));  // the pre-roll's note
  Put(2, 3, 96, W(1));
  Put(4, 3, 0, W(2));  // after the passage: never heard
  // The pass starts at cell 1 (192) and covers cells 1 to 3, six seconds at 120 BPM, then comes
  // back. Cell 1's note plays at 0, 6000 and 12000 ms; cell 2's note at tick 96 is 2 s + 1 s = 3 s
  // into each pass, so at 3000 and 9000; 12500 ms is too short for a third.
  engine->ArmPassage({1, 3, 1.0, false});
  Start();
  EXPECT_EQ(engine->PlayPosition(), 192) << "the pass starts at the pre-roll cell";
  // Cells 1..3 take 6 s: each pass hears cell 1's note at its start, cell 2's 3 s in.
  auto plays = PlaysOver(12'500);
  ASSERT_EQ(plays[0].size(), 3u);
  EXPECT_LE(plays[0][0], 1);
  EXPECT_NEAR(plays[0][1], 6000, 2);
  EXPECT_NEAR(plays[0][2], 12000, 2);
  ASSERT_EQ(plays[1].size(), 2u);
  EXPECT_NEAR(plays[1][0], 3000, 2);
  EXPECT_NEAR(plays[1][1], 9000, 2);
  EXPECT_TRUE(plays[2].empty()) << "the cell after the passage is never reached";
  EXPECT_TRUE(engine->CurrentPassage().has_value());
  EXPECT_TRUE(editor.IsPlaying());
}

TEST_F(PassageTest, SlowerPassageRunsTheClockSlowerAndPlaysItsMixOnEachPass) {
  Put(1, 3, 0, W(0));
  // The mix is four seconds of stereo frames at 44100 a second, every value 100. At half speed the
  // one cell lasts 4 s: the mix starts with the pass, as the last call of Start, and again 4000 ms
  // in, which is 2000 ms into the second count; the note in cell 1 does not play.
  ASSERT_TRUE(bank->LoadPassage(std::vector<int16_t>(2 * 44100 * 4, 100)));
  engine->ArmPassage({1, 1, 0.5, true});
  audio->ClearCalls();
  Start();
  ASSERT_FALSE(audio->Calls().empty());
  EXPECT_EQ(audio->Calls().back().op, "Play");
  EXPECT_EQ(audio->Calls().back().channel, AudioBackend::PASSAGE_CHANNEL);
  // Half speed: 48 pixels a second at 1X, and the one cell lasts 4 s; no note triggers of its own.
  auto plays = PlaysOver(2000);
  EXPECT_TRUE(plays.empty());
  // Two seconds at 48 pixels a second is 96, added to the start at 192.
  EXPECT_EQ(engine->PlayPosition(), 192 + 48 * 2);
  plays = PlaysOver(2100);
  EXPECT_EQ(plays.size(), 1u) << "only the mix";
  ASSERT_EQ(plays[AudioBackend::PASSAGE_CHANNEL].size(), 1u);
  EXPECT_NEAR(plays[AudioBackend::PASSAGE_CHANNEL][0], 2000, 2);
  // A plain play afterwards is no passage, at full speed.
  engine->StartPlayback(0);
  // A later plain start leaves no passage in force.
  EXPECT_FALSE(engine->CurrentPassage().has_value());
}

// Zero crossings a second of the left side.
double Crossings(const std::vector<int16_t>& pcm) {
  int n = 0;
  // Counts sign changes between successive left samples (the even indices) and divides by the
  // length in seconds; a 441 Hz sine gives about 882 a second, two a cycle.
  for (size_t i = 2; i < pcm.size(); i += 2) n += (pcm[i - 2] < 0) != (pcm[i] < 0);
  return n / (static_cast<double>(pcm.size() / 2) / 44100.0);
}

TEST(PassageAudio, StretchKeepsThePitchOrLowersIt) {
  // One second of a 441 Hz sine at amplitude 10000, the same on both sides.
  std::vector<int16_t> tone(2 * 44100);
  for (size_t f = 0; f < tone.size() / 2; ++f)
    tone[2 * f] = tone[2 * f + 1] = static_cast<int16_t>(10000 * std::sin(2 * M_PI * 441.0 * f / 44100.0));
  const double before = Crossings(tone);
  for (const double speed : {0.5, 0.75}) {
    SCOPED_TRACE(speed);
    const std::vector<int16_t> kept = StretchStereo(tone, speed, true);
    const std::vector<int16_t> lowered = StretchStereo(tone, speed, false);
    // Either way the length grows by 1/speed: at 0.75, 44100 / 0.75 = 58800 frames, 117600 values.
    EXPECT_EQ(kept.size(), static_cast<size_t>(std::llround(44100 / speed)) * 2);
    EXPECT_EQ(lowered.size(), kept.size());
    // Keeping the pitch keeps about 882 crossings a second; lowering it scales them by the speed,
    // to about 441 at 0.5, each within 5%.
    EXPECT_NEAR(Crossings(kept), before, before * 0.05);
    EXPECT_NEAR(Crossings(lowered), before * speed, before * 0.05);
  }
  // At speed 1.0 with the pitch kept, the tone comes back unchanged, value for value.
  EXPECT_EQ(StretchStereo(tone, 1.0, true), tone);
}
