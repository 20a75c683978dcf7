#pragma once
// The short calibration of test play's timing: the player taps to a click. COUNT_IN quiet
// clicks find the beat, then BEATS clicks are tapped with. Times are on one base: click k at
// ClickTime(k), taps as test play times its key events (key event time minus the output's
// delay and the offsets already set), so that the mean offset of the taps is what test play's
// judgements are off by, and adding it to the audio or the input offset takes it away.
//
// A tap counts for the nearest counted click within half a beat, and only the first tap of a
// click counts (a bounce or a double tap does not pull the mean). Taps near no counted click,
// such as the count-in's, are left out.

#include <array>

class TapCalibration {
 public:
  static constexpr int COUNT_IN = 4;
  static constexpr int BEATS = 16;
  static constexpr double BEAT_SECONDS = 0.5;  // 120 BPM
  // Fewer taps than this say nothing: the result is not offered.
  static constexpr int MIN_TAPS = BEATS / 2;

  static constexpr int ClickCount() { return COUNT_IN + BEATS; }
  // Click k (0 the first of the count-in) at k beats.
  static double ClickTime(int k) { return k * BEAT_SECONDS; }
  static bool Counted(int k) { return k >= COUNT_IN; }
  // Half a beat after the last click: no tap after it can count.
  static double End() { return ClickTime(ClickCount() - 1) + BEAT_SECONDS / 2; }

  void Reset() { *this = TapCalibration(); }
  // A tap at `seconds`; true when it counts.
  bool Tap(double seconds);

  int Taps() const { return m_taps; }
  bool Enough() const { return m_taps >= MIN_TAPS; }
  // Mean of tap - click over the taps that count, in ms (positive: late); 0 with none.
  double MeanOffsetMs() const;
  // Their standard deviation in ms: how steady the taps were.
  double SpreadMs() const;

 private:
  std::array<bool, BEATS> m_tapped{};
  int m_taps = 0;
  double m_sum = 0.0;  // seconds
  double m_squares = 0.0;
};
