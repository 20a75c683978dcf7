#pragma once
// Builds file images byte by byte, little-endian, for fixtures that do not go through our writer.

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

struct FileBytes {
  std::vector<uint8_t> b;
  FileBytes& U8(uint8_t v) { b.push_back(v); return *this; }
  FileBytes& U16(uint16_t v) { U8(uint8_t(v)); return U8(uint8_t(v >> 8)); }
  FileBytes& U32(uint32_t v) { U16(uint16_t(v)); return U16(uint16_t(v >> 16)); }
  FileBytes& F32(float f) { uint32_t w; std::memcpy(&w, &f, 4); return U32(w); }
  FileBytes& Text(const std::string& s) { b.insert(b.end(), s.begin(), s.end()); return *this; }
  FileBytes& Zeros(size_t n) { b.insert(b.end(), n, 0); return *this; }
  // A NUL-padded field of `width` bytes.
  FileBytes& Field(const std::string& s, size_t width) { Text(s); return Zeros(width - s.size()); }
  void PutU32(size_t at, uint32_t v) { for (int i = 0; i < 4; ++i) b[at + i] = uint8_t(v >> (8 * i)); }
  size_t Size() const { return b.size(); }
};

inline uint32_t U32At(const std::vector<uint8_t>& b, size_t at) {
  return uint32_t(b[at]) | uint32_t(b[at + 1]) << 8 | uint32_t(b[at + 2]) << 16 | uint32_t(b[at + 3]) << 24;
}
