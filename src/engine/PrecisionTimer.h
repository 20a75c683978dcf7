#pragma once
// The high-resolution clock the playback position is computed from.
//
// Seconds() is live: the time since the timer was made, read from the source at each call (the
// playback frame reads it once per frame). It is a double: a float of seconds loses
// millisecond resolution after a few hours of running. Update(), once per idle pass, keeps a
// millisecond reading and the milliseconds since the previous Update.

#include <cstdint>

#include "EngineObject.h"
#include "TimeSource.h"

class PrecisionTimer : public EngineObject, public EngineInstance<PrecisionTimer> {
 public:
  // source == nullptr: the steady clock. The source must outlive the timer.
  explicit PrecisionTimer(const TimeSource* source = nullptr, int32_t id = 0);
  ~PrecisionTimer() override;

  double Seconds() const;
  void Update() override;
  int64_t Milliseconds() const { return m_nMilliseconds; }
  int64_t DeltaMilliseconds() const { return m_nDeltaMilliseconds; }

 private:
  const TimeSource* m_pSource;
  int64_t m_nOrigin;
  int64_t m_nMilliseconds = 0;
  int64_t m_nDeltaMilliseconds = 0;
};
