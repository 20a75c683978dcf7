#pragma once
// A chart's format version (a float in its header, 2.9 for current charts) as the whole number
// of tenths the readers compare: it decides how a chart's library is found and how a library's
// WAV data is stored.

#include <cstdint>

// ceil(version x 10 - 0.9) in double precision, taken as an unsigned 16-bit number: 2.9 and 2.95
// give 29, 2.0 gives 20, 1.5 gives 15, 0 gives 0. A version too large for any tenths count (or
// not a number) gives 0.
uint16_t VersionTenths(float formatVersion);
