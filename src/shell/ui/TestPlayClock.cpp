#include "TestPlayClock.h"

#include <algorithm>

void SteadyPlayClock::Start() {
  m_timer.start();
  m_haveDelay = false;
}

double SteadyPlayClock::Now() const { return static_cast<double>(m_timer.nsecsElapsed()) / 1e9; }

double SteadyPlayClock::KeyTime(uint64_t timestampMs) {
  const double now = Now();
  if (timestampMs == 0) return now;
  const double stamp = static_cast<double>(timestampMs) / 1000.0;
  // An event never happens after it arrives: the smallest delay is the closest to the truth.
  m_delay = m_haveDelay ? std::min(m_delay, now - stamp) : now - stamp;
  m_haveDelay = true;
  return std::min(now, stamp + m_delay);
}
