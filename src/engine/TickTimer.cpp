/*
 * Each Update converts the source's microseconds to whole milliseconds and keeps both the reading
 * and the step from the one before.
 */
#include "TickTimer.h"

TickTimer::TickTimer(const TimeSource* source, int32_t id)
    : EngineObject(id), m_pSource(source ? source : &SteadyTimeSource::Shared()) {
  m_nNow = Read();
  ClaimInstance(this);
}

TickTimer::~TickTimer() { UnclaimInstance(this); }

int64_t TickTimer::Read() const { return m_pSource->NowMicroseconds() / 1000; }

void TickTimer::Update() {
  const int64_t now = Read();
  m_nDelta = now - m_nNow;
  m_nNow = now;
}

bool TickTimer::Elapsed(int64_t& stamp, int64_t interval, bool reset) const {
  // The test is strict: with stamp 0 and interval 100, Now 100 gives false and 101 gives true.
  if (m_nNow - stamp <= interval) return false;
  if (reset) stamp = m_nNow;
  return true;
}
