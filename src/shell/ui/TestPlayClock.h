#pragma once
// The clock test play runs on, and the times of key events on it. The real clock counts from
// Start() on the steady clock; key events carry the window system's own timestamps (in ms, on
// an epoch of its own), which are put on the steady clock by the smallest delay seen so far
// between an event's timestamp and its arrival: so a press is timed when the key went down,
// not when the window got round to it. Tests use a clock they step by hand.

#include <QElapsedTimer>
#include <cstdint>

class TestPlayClock {
 public:
  virtual ~TestPlayClock() = default;
  virtual void Start() = 0;
  // Seconds since Start().
  virtual double Now() const = 0;
  // The time on this clock at which a key event with `timestampMs` happened (0: unknown, now).
  virtual double KeyTime(uint64_t timestampMs) = 0;
};

class SteadyPlayClock : public TestPlayClock {
 public:
  void Start() override;
  double Now() const override;
  double KeyTime(uint64_t timestampMs) override;

 private:
  QElapsedTimer m_timer;
  bool m_haveDelay = false;
  double m_delay = 0.0;  // clock time - timestamp, the smallest seen
};
