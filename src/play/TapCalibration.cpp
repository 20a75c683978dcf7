#include "TapCalibration.h"

#include <algorithm>
#include <cmath>

bool TapCalibration::Tap(double seconds) {
  const long nearest = std::lround(seconds / BEAT_SECONDS);
  if (nearest < COUNT_IN || nearest >= ClickCount()) return false;
  const int k = static_cast<int>(nearest);
  const double offset = seconds - ClickTime(k);
  // |offset| <= half a beat by the rounding; a tap exactly between two clicks goes to the later.
  bool& tapped = m_tapped[static_cast<size_t>(k - COUNT_IN)];
  if (tapped) return false;
  tapped = true;
  ++m_taps;
  m_sum += offset;
  m_squares += offset * offset;
  return true;
}

double TapCalibration::MeanOffsetMs() const { return m_taps ? 1000.0 * m_sum / m_taps : 0.0; }

double TapCalibration::SpreadMs() const {
  if (m_taps == 0) return 0.0;
  const double mean = m_sum / m_taps;
  return 1000.0 * std::sqrt(std::max(0.0, m_squares / m_taps - mean * mean));
}
