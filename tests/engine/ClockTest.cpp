// The two clocks and the sprite animation they step.
#include <gtest/gtest.h>

#include "EngineFixture.h"

namespace {

TEST(Clocks, TickTimerReadsOncePerUpdate) {
  ManualTimeSource clock(5'000'000);
  TickTimer t(&clock);
  // The source starts at 5,000,000 and reads as 5000 ms, so it counts in microseconds and the
  // timer divides by 1000.
  EXPECT_EQ(t.Now(), 5000);
  clock.AdvanceMilliseconds(250);
  // Now() returns the value cached at the last Update, not a fresh reading.
  EXPECT_EQ(t.Now(), 5000) << "the reading of the last update";
  t.Update();
  EXPECT_EQ(t.Now(), 5250);
  EXPECT_EQ(t.Delta(), 250);

  int64_t stamp = 5150;
  // Elapsed is true only when now minus stamp is greater than the interval: 5250 - 5150 = 100 is
  // not more than 100. The third argument, when true, moves the stamp to now, but only on a true
  // result.
  EXPECT_FALSE(t.Elapsed(stamp, 100, true)) << "exactly the interval is not more than it";
  EXPECT_EQ(stamp, 5150);
  // 100 > 99 is true, but passing false leaves the stamp as it was.
  EXPECT_TRUE(t.Elapsed(stamp, 99, false));
  EXPECT_EQ(stamp, 5150);
  EXPECT_TRUE(t.Elapsed(stamp, 99, true));
  EXPECT_EQ(stamp, 5250);
}

TEST(Clocks, PrecisionTimerCountsFromItsCreation) {
  ManualTimeSource clock(123'456'789);
  PrecisionTimer p(&clock);
  // Seconds counts from the time source's reading at construction, not from the source's zero.
  EXPECT_DOUBLE_EQ(p.Seconds(), 0.0);
  clock.AdvanceMicroseconds(1'500'250);
  // 1,500,250 us is 1.50025 s, read directly, with no Update needed.
  EXPECT_DOUBLE_EQ(p.Seconds(), 1.50025);
  p.Update();
  clock.AdvanceMilliseconds(20);
  p.Update();
  // Milliseconds gives 1500.25 + 20 truncated to 1520; DeltaMilliseconds is the gap between the
  // last two Updates.
  EXPECT_EQ(p.Milliseconds(), 1520);
  EXPECT_EQ(p.DeltaMilliseconds(), 20);
}

TEST(Clocks, TheFirstOfEachKindIsTheSingleton) {
  // No fixture runs in this test, so no TickTimer exists yet.
  EXPECT_EQ(TickTimer::Instance(), nullptr);
  {
    TickTimer a, b;
    // Only the first timer becomes the instance; b does not replace a.
    EXPECT_EQ(TickTimer::Instance(), &a);
  }
  // Leaving the scope destroys both timers, and the instance goes back to null.
  EXPECT_EQ(TickTimer::Instance(), nullptr);
}

class Animation : public EngineTest {
 protected:
  // Frames seen after each of n steps of just over the step delay.
  std::vector<int> Run(int mode, int frames, int steps, int loopLimit = 0) {
    // The header gives the frame count. All table entries must come before all pixel data, so the
    // entries and the pixels are built in a separate SkinBytes and appended.
    std::vector<uint8_t> bytes = SkinBytes().Header(0x0555, uint16_t(frames), 0).bytes;
    SkinBytes table;
    for (int i = 0; i < frames; ++i) table.Entry(0, 0, 1, 1);
    // Frame i gets the pixel i + 1, so a drawn frame can be told apart by its colour.
    for (int i = 0; i < frames; ++i) table.Pixels({uint16_t(i + 1)});
    bytes.insert(bytes.end(), table.bytes.begin(), table.bytes.end());
    Sprite* s = Attach(Load(bytes), 0, 0);
    s->SetLoopLimit(loopLimit);
    s->SetAnimation(mode);
    std::vector<int> seen{s->Frame()};
    for (int i = 0; i < steps; ++i) {
      // One millisecond past the delay, because a step of exactly the delay does not advance the
      // frame.
      Step(Sprite::DEFAULT_STEP_DELAY_MS + 1);
      s->Draw();
      seen.push_back(s->Frame());
    }
    animating = s->IsAnimating();
    return seen;
  }
  bool animating = false;
};

TEST_F(Animation, ModesStepAsTheirTableSays) {
  struct Case {
    int mode, frames, loopLimit;
    std::vector<int> seen;
    bool animatingAtEnd;
  } cases[] = {
      {1, 4, 0, {0, 0, 0}, false},
      {2, 4, 0, {1, 1, 1}, false},
      {3, 4, 0, {1, 2, 3, 1, 2, 3, 1}, true},
      {4, 3, 2, {1, 2, 1, 2, 1, 1}, false},
      {6, 4, 0, {1, 2, 3, 1, 2}, true},
      {7, 5, 0, {1, 2, 3, 4, 4}, false},
      {8, 3, 0, {1, 2, 3, 2, 1, 1, 1}, false},
  };
  for (const Case& c : cases) {
    // The first seen value is the frame before any step, so the number of steps is one less than
    // the expected list.
    const int steps = int(c.seen.size()) - 1;
    // Mode 3 over 4 frames cycles 1, 2, 3 and keeps going; mode 4 with loop limit 2 swings between
    // 1 and 2, then stops on 1; mode 8 runs up to 3, back to 1, and stops there.
    EXPECT_EQ(Run(c.mode, c.frames, steps, c.loopLimit), c.seen) << "mode " << c.mode;
    EXPECT_EQ(animating, c.animatingAtEnd) << "mode " << c.mode;
  }
}

TEST_F(Animation, NoStepBeforeTheDelayAndStartDelayStartsIt) {
  ImageSet* set = Load(SkinBytes()
                           .Header(0x0555, 3, 0)
                           .Entry(0, 0, 1, 1)
                           .Entry(0, 0, 1, 1)
                           .Entry(0, 0, 1, 1)
                           .Pixels({1})
                           .Pixels({2})
                           .Pixels({3})
                           .bytes);
  Sprite* s = Attach(set, 0, 0);
  s->SetAnimation(3);
  // Exactly DEFAULT_STEP_DELAY_MS has passed, which is not more than the delay, so the frame stays
  // at the 1 that Attach set.
  Step(Sprite::DEFAULT_STEP_DELAY_MS);  // exactly the delay: not yet
  s->Draw();
  EXPECT_EQ(s->Frame(), 1);

  Sprite* delayed = Attach(set, 1, 0);
  delayed->SetAnimation(2);
  delayed->SetStartDelay(200);
  // 150 ms is short of the 200 ms start delay.
  Step(150);
  delayed->Draw();
  EXPECT_FALSE(delayed->IsAnimating());
  // 150 + 51 = 201 ms, which passes the 200 ms start delay, so animation begins.
  Step(51);
  delayed->Draw();
  EXPECT_TRUE(delayed->IsAnimating());
}

}  // namespace
