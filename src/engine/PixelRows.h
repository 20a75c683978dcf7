#pragma once
// The inner loops of every blit: one row of n pixels at a time. dst and src never overlap
// (blits go from a frame to another surface).

#include <cstddef>
#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

void FillRow(uint16_t* dst, size_t n, uint16_t colour);

// Inline: most rows of a chart frame are short (a note is 44 pixels), where a call into the
// library's memcpy costs as much as the copy.
inline void CopyRow(uint16_t* dst, const uint16_t* src, size_t n) {
#if defined(__SSE2__)
  if (n <= 64) {
    if (n < 8) {
      for (size_t i = 0; i < n; ++i) dst[i] = src[i];
      return;
    }
    auto move8 = [&](size_t i) {
      _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i),
                       _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i)));
    };
    for (size_t i = 0; i + 8 < n; i += 8) move8(i);
    move8(n - 8);  // the last eight, overlapping what is already copied
    return;
  }
#endif
  std::memcpy(dst, src, n * 2);
}

// Copies every source pixel that differs from key.
void CopyRowKeyed(uint16_t* dst, const uint16_t* src, size_t n, uint16_t key);
// dst = ((dst >> 1) & (mask >> 1)) + ((src >> 1) & (mask >> 1)): the 50 % blend.
void BlendRow(uint16_t* dst, const uint16_t* src, size_t n, uint16_t mask);
