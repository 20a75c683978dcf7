#pragma once
// Where the clocks read the time. The editor uses the steady clock; tests use a manual source
// they step, so nothing in a test waits on the wall clock.

#include <cstdint>

class TimeSource {
 public:
  virtual ~TimeSource() = default;
  // Microseconds from an arbitrary fixed origin; never decreases.
  virtual int64_t NowMicroseconds() const = 0;
};

// std::chrono::steady_clock. One shared instance serves every clock that is given no source.
class SteadyTimeSource : public TimeSource {
 public:
  int64_t NowMicroseconds() const override;
  static SteadyTimeSource& Shared();
};

// A clock that moves only when told to.
class ManualTimeSource : public TimeSource {
 public:
  explicit ManualTimeSource(int64_t startMicroseconds = 0) : m_nNow(startMicroseconds) {}
  int64_t NowMicroseconds() const override { return m_nNow; }
  void AdvanceMicroseconds(int64_t us) { m_nNow += us; }
  void AdvanceMilliseconds(int64_t ms) { m_nNow += ms * 1000; }

 private:
  int64_t m_nNow;
};
