// The calibration's taps: which count, and the mean and spread they give.

#include <gtest/gtest.h>

#include <vector>

#include "TapCalibration.h"

namespace {

double Beat(int k) { return TapCalibration::ClickTime(TapCalibration::COUNT_IN + k); }

TEST(TapCalibration, TheMeanOfTheTapsOnTheCountedBeats) {
  struct Case {
    const char* what;
    std::vector<double> taps;
    int counted;
    double meanMs;
    double spreadMs;
  };
  std::vector<double> late20, alternating, withNoise;
  for (int k = 0; k < TapCalibration::BEATS; ++k) {
    late20.push_back(Beat(k) + 0.020);
    alternating.push_back(Beat(k) + (k % 2 ? 0.030 : -0.010));  // mean +10, spread 20
  }
  // The count-in, a double tap, taps before the first and after the last click: none count.
  withNoise = {TapCalibration::ClickTime(0),
               TapCalibration::ClickTime(3) + 0.01,
               -0.3,
               Beat(0) - 0.015,
               Beat(0) + 0.05,
               Beat(1) - 0.015,
               TapCalibration::End() + 0.3};
  const Case cases[] = {
      {"every beat 20 ms late", late20, 16, 20.0, 0.0},
      {"alternating early and late", alternating, 16, 10.0, 20.0},
      {"noise around two taps", withNoise, 2, -15.0, 0.0},
      {"nothing", {}, 0, 0.0, 0.0},
  };
  for (const Case& c : cases) {
    TapCalibration cal;
    for (double t : c.taps) cal.Tap(t);
    EXPECT_EQ(cal.Taps(), c.counted) << c.what;
    EXPECT_NEAR(cal.MeanOffsetMs(), c.meanMs, 1e-6) << c.what;
    EXPECT_NEAR(cal.SpreadMs(), c.spreadMs, 1e-6) << c.what;
    EXPECT_EQ(cal.Enough(), c.counted >= TapCalibration::MIN_TAPS) << c.what;
  }
}

TEST(TapCalibration, ATapGoesToTheNearestClickWithinHalfABeat) {
  TapCalibration cal;
  const double half = TapCalibration::BEAT_SECONDS / 2;
  EXPECT_TRUE(cal.Tap(Beat(3) + half - 0.001));  // just before the middle: beat 3, late
  EXPECT_TRUE(cal.Tap(Beat(5) - half + 0.001));  // just after: beat 5, early
  EXPECT_FALSE(cal.Tap(Beat(5) + 0.0));          // beat 5 already has its tap
  EXPECT_EQ(cal.Taps(), 2);
  EXPECT_NEAR(cal.MeanOffsetMs(), 0.0, 1e-6);
  cal.Reset();
  EXPECT_EQ(cal.Taps(), 0);
  EXPECT_TRUE(cal.Tap(Beat(5)));
}

}  // namespace
