#pragma once
// Little-endian writes that append to a file built in memory, the counterpart of ByteReader:
// numbers, raw bytes, text and fixed-width NUL-padded fields. A header whose counts and offsets
// are known only at the end is reserved first (Zeros) and filled in with ValueAt.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "LittleEndian.h"

// Stores at most `width` bytes of s at p and fills the rest of the field with NULs (a text of
// `width` bytes or more has no NUL; the field is cut to its width).
void StoreFixedText(uint8_t* p, size_t width, const std::string& s);

class ByteWriter {
 public:
  ByteWriter() = default;
  // Appends to bytes already built.
  explicit ByteWriter(std::vector<uint8_t> start) : m_bytes(std::move(start)) {}

  size_t Position() const { return m_bytes.size(); }
  const std::vector<uint8_t>& Data() const { return m_bytes; }
  // The bytes written; the writer is empty afterwards.
  std::vector<uint8_t> Take() { return std::move(m_bytes); }
  void Reserve(size_t n) { m_bytes.reserve(n); }

  // The type decides the width: Value<uint16_t>(n) writes two bytes.
  template <LittleEndianValue T>
  ByteWriter& Value(T v) {
    StoreLE(Grow(sizeof(T)), v);
    return *this;
  }
  // Overwrites a value written before. False (nothing changed) when the bytes at `pos` were
  // never written.
  template <LittleEndianValue T>
  bool ValueAt(size_t pos, T v) {
    if (pos > m_bytes.size() || m_bytes.size() - pos < sizeof(T)) return false;
    StoreLE(m_bytes.data() + pos, v);
    return true;
  }
  ByteWriter& Bytes(const void* p, size_t n);
  ByteWriter& Bytes(const std::vector<uint8_t>& b) { return Bytes(b.data(), b.size()); }
  // The bytes of s, without a terminating NUL.
  ByteWriter& Text(const std::string& s) { return Bytes(s.data(), s.size()); }
  // A field of exactly `width` bytes (see StoreFixedText).
  ByteWriter& FixedText(const std::string& s, size_t width);
  ByteWriter& Zeros(size_t n);

 private:
  // Appends n bytes and returns where they start.
  uint8_t* Grow(size_t n);

  std::vector<uint8_t> m_bytes;
};
