/*
 * Converts std::string to and from the fixed-width text fields; a field filled to its width
 * without a NUL still reads back whole, while a write always ends in a NUL.
 */
#include "ChartHeader.h"

#include <algorithm>
#include <cstring>

std::string ChartHeader::Str(int off, int width) const {
  const char* p = reinterpret_cast<const char*>(m_bytes.data() + off);
  return std::string(p, strnlen(p, static_cast<size_t>(width)));
}

void ChartHeader::SetStr(int off, int width, const std::string& s) {
  size_t n = std::min(s.size(), static_cast<size_t>(width - 1));
  std::memset(m_bytes.data() + off, 0, static_cast<size_t>(width));
  std::memcpy(m_bytes.data() + off, s.data(), n);
}
