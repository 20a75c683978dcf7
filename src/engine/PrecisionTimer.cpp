/*
 * Measures time since construction on a supplied time source, or on the shared steady source when
 * none is given. The timer claims its engine instance slot for as long as it lives.
 */
#include "PrecisionTimer.h"

PrecisionTimer::PrecisionTimer(const TimeSource* source, int32_t id)
    : EngineObject(id), m_pSource(source ? source : &SteadyTimeSource::Shared()) {
  m_nOrigin = m_pSource->NowMicroseconds();
  ClaimInstance(this);
}

PrecisionTimer::~PrecisionTimer() { UnclaimInstance(this); }

double PrecisionTimer::Seconds() const { return double(m_pSource->NowMicroseconds() - m_nOrigin) * 1e-6; }

void PrecisionTimer::Update() {
  // Integer division truncates: 1999 µs reads as 1 ms. Each delta is taken between truncated
  // readings, so the deltas add up to Milliseconds().
  const int64_t ms = (m_pSource->NowMicroseconds() - m_nOrigin) / 1000;
  m_nDeltaMilliseconds = ms - m_nMilliseconds;
  m_nMilliseconds = ms;
}
