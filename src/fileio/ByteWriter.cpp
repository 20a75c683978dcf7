/*
 * Appends raw bytes, zero runs and NUL-padded text fields to the writer's vector, each through
 * Grow.
 */
#include "ByteWriter.h"

#include <cstring>

void StoreFixedText(uint8_t* p, size_t width, const std::string& s) {
  // A text longer than its field is cut: "ABCDE" in width 3 stores "ABC" with no NUL.
  const size_t n = s.size() < width ? s.size() : width;
  if (n) std::memcpy(p, s.data(), n);
  if (width > n) std::memset(p + n, 0, width - n);
}

uint8_t* ByteWriter::Grow(size_t n) {
  const size_t at = m_bytes.size();
  m_bytes.resize(at + n);
  return m_bytes.data() + at;
}

ByteWriter& ByteWriter::Bytes(const void* p, size_t n) {
  if (n) std::memcpy(Grow(n), p, n);
  return *this;
}

ByteWriter& ByteWriter::FixedText(const std::string& s, size_t width) {
  if (width) StoreFixedText(Grow(width), width, s);
  return *this;
}

ByteWriter& ByteWriter::Zeros(size_t n) {
  Grow(n);  // resize fills with zeros
  return *this;
}
