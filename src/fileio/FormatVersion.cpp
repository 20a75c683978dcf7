#include "FormatVersion.h"

#include <cmath>

uint16_t VersionTenths(float formatVersion) {
  const double tenths = std::ceil(static_cast<double>(formatVersion) * 10.0 - 0.9);
  // Within the 64-bit range the number wraps to 16 bits as any integer would; beyond it there
  // is no integer to take.
  if (!(std::fabs(tenths) < 9.0e18)) return 0;
  return static_cast<uint16_t>(static_cast<int64_t>(tenths));
}
