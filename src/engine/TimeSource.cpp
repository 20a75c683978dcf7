/*
 * Reads steady_clock in microseconds. Shared returns one function-local static, made on its first
 * call.
 */
#include "TimeSource.h"

#include <chrono>

int64_t SteadyTimeSource::NowMicroseconds() const {
  using namespace std::chrono;
  return duration_cast<microseconds>(steady_clock::now().time_since_epoch()).count();
}

SteadyTimeSource& SteadyTimeSource::Shared() {
  static SteadyTimeSource source;
  return source;
}
