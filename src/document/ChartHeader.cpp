/*
 * Reads and writes typed fields at byte offsets of the header's bytes: floats pass through their
 * 32-bit word, and strings are fixed-width, zero-filled fields.
 */
#include "ChartHeader.h"

#include <algorithm>
#include <cstring>

float ChartHeader::F32(int off) const {
  uint32_t w = U32(off);
  float f;
  // The word's bits become the float unchanged.
  std::memcpy(&f, &w, sizeof f);
  return f;
}

void ChartHeader::SetF32(int off, float v) {
  uint32_t w;
  std::memcpy(&w, &v, sizeof w);
  SetU32(off, w);
}

std::string ChartHeader::Str(int off, int width) const {
  const char* p = reinterpret_cast<const char*>(m_bytes.data() + off);
  // strnlen stops at `width`, so a field filled to its full width without a zero still ends there.
  return std::string(p, strnlen(p, static_cast<size_t>(width)));
}

void ChartHeader::SetStr(int off, int width, const std::string& s) {
  // At most width - 1 characters are kept, so the field always ends with a zero: with width 8, a
  // 10-character string keeps 7.
  size_t n = std::min(s.size(), static_cast<size_t>(width - 1));
  std::memset(m_bytes.data() + off, 0, static_cast<size_t>(width));
  std::memcpy(m_bytes.data() + off, s.data(), n);
}
