// Checking a passage: the loop with its pre-roll at the written speed and slower, and the
// stretch of a slower passage with its pitch kept or not.

#include <cmath>
#include <map>
#include <sstream>

#include "PassageAudio.h"
#include "PlaybackEngine.h"
#include "RecordingAudioBackend.h"
#include "SampleBank.h"
#include "ViewFixture.h"

namespace {

class PassageTest : public ViewTest {
 protected:
  PassageTest() {
    auto backend = std::make_unique<RecordingAudioBackend>();
    audio = backend.get();
    bank = std::make_unique<SampleBank>(std::move(backend), out);
    bank->Initialize();
    engine = std::make_unique<PlaybackEngine>(doc, view, *bank, precision, ticks);
    const WaveFormat pcm{WaveFormat::TAG_PCM, 1, 22050, 44100, 2, 16, 0};
    const std::vector<uint8_t> silence(64, 0);
    for (int slot = 0; slot < 4; ++slot) bank->CreateWavFromMemory(slot, silence.data(), silence.size(), pcm);
    doc.m_header.SetBpm(120.0f);  // two seconds a cell
    audio->ClearCalls();
  }
  // Milliseconds of the stepped clock, one idle pass each; the times (ms) of the Play calls on
  // each channel.
  std::map<int, std::vector<int64_t>> PlaysOver(int64_t ms) {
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
    editor.m_nPlayState = PLAY_STATE_FROM_HERE;
    engine->StartPlayback(0);
  }

  std::ostringstream out;
  RecordingAudioBackend* audio = nullptr;
  std::unique_ptr<SampleBank> bank;
  std::unique_ptr<PlaybackEngine> engine;
};

TEST_F(PassageTest, LoopStartsOneCellEarlyAndComesBackAfterTheLastCell) {
  Put(1, 3, 0, W(0));  // the pre-roll's note
  Put(2, 3, 96, W(1));
  Put(4, 3, 0, W(2));  // after the passage: never heard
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
  EXPECT_EQ(engine->PlayPosition(), 192 + 48 * 2);
  plays = PlaysOver(2100);
  EXPECT_EQ(plays.size(), 1u) << "only the mix";
  ASSERT_EQ(plays[AudioBackend::PASSAGE_CHANNEL].size(), 1u);
  EXPECT_NEAR(plays[AudioBackend::PASSAGE_CHANNEL][0], 2000, 2);
  // A plain play afterwards is no passage, at full speed.
  engine->StartPlayback(0);
  EXPECT_FALSE(engine->CurrentPassage().has_value());
}

// Zero crossings a second of the left side.
double Crossings(const std::vector<int16_t>& pcm) {
  int n = 0;
  for (size_t i = 2; i < pcm.size(); i += 2) n += (pcm[i - 2] < 0) != (pcm[i] < 0);
  return n / (static_cast<double>(pcm.size() / 2) / 44100.0);
}

TEST(PassageAudio, StretchKeepsThePitchOrLowersIt) {
  std::vector<int16_t> tone(2 * 44100);
  for (size_t f = 0; f < tone.size() / 2; ++f)
    tone[2 * f] = tone[2 * f + 1] = static_cast<int16_t>(10000 * std::sin(2 * M_PI * 441.0 * f / 44100.0));
  const double before = Crossings(tone);
  for (const double speed : {0.5, 0.75}) {
    SCOPED_TRACE(speed);
    const std::vector<int16_t> kept = StretchStereo(tone, speed, true);
    const std::vector<int16_t> lowered = StretchStereo(tone, speed, false);
    EXPECT_EQ(kept.size(), static_cast<size_t>(std::llround(44100 / speed)) * 2);
    EXPECT_EQ(lowered.size(), kept.size());
    EXPECT_NEAR(Crossings(kept), before, before * 0.05);
    EXPECT_NEAR(Crossings(lowered), before * speed, before * 0.05);
  }
  EXPECT_EQ(StretchStereo(tone, 1.0, true), tone);
}

}  // namespace
