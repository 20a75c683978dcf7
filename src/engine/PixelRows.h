#pragma once
// The inner loops of every blit: one row of n pixels at a time. dst and src never overlap
// (blits go from a frame to another surface).

#include <cstddef>
#include <cstdint>
#include <cstring>

void FillRow(uint16_t* dst, size_t n, uint16_t colour);

// Inline: most rows of a chart frame are short (a note is 44 pixels), where a call into the
// library's memcpy costs as much as the copy. Short rows move in 32-byte pieces, the last one
// overlapping what is already copied.
inline void CopyRow(uint16_t* dst, const uint16_t* src, size_t n) {
  if (n > 64) {
    std::memcpy(dst, src, n * 2);
  } else if (n >= 16) {
    for (size_t i = 0; i + 16 < n; i += 16) std::memcpy(dst + i, src + i, 32);
    std::memcpy(dst + n - 16, src + n - 16, 32);
  } else if (n >= 8) {
    std::memcpy(dst, src, 16);
    std::memcpy(dst + n - 8, src + n - 8, 16);
  } else {
    for (size_t i = 0; i < n; ++i) dst[i] = src[i];
  }
}

// Copies every source pixel that differs from key.
void CopyRowKeyed(uint16_t* dst, const uint16_t* src, size_t n, uint16_t key);
// dst = ((dst >> 1) & (mask >> 1)) + ((src >> 1) & (mask >> 1)): the 50 % blend.
void BlendRow(uint16_t* dst, const uint16_t* src, size_t n, uint16_t mask);
