#pragma once
// The millisecond clock of animation steps, deferred rendering and the frame-rate read-out.
//
// Now() is the reading taken by the last Update() (the idle loop updates once per pass), not
// the live time: everything that runs in one pass sees the same millisecond. Construction takes
// a first reading, so Now() is valid at once.

#include <cstdint>

#include "EngineObject.h"
#include "TimeSource.h"

class TickTimer : public EngineObject, public EngineInstance<TickTimer> {
 public:
  // source == nullptr: the steady clock. The source must outlive the timer.
  explicit TickTimer(const TimeSource* source = nullptr, int32_t id = 0);
  ~TickTimer() override;

  // Takes a new reading: Now() becomes the current milliseconds, Delta() the step since the
  // previous reading.
  void Update() override;
  int64_t Now() const { return m_nNow; }
  int64_t Delta() const { return m_nDelta; }

  // True when Now() - stamp exceeds interval milliseconds; then, with reset, stamp = Now().
  bool Elapsed(int64_t& stamp, int64_t interval, bool reset) const;

 private:
  int64_t Read() const;
  const TimeSource* m_pSource;
  int64_t m_nNow = 0;
  int64_t m_nDelta = 0;
};
