/*
 * Row kernels for fills, keyed copies and 50 % blends of 16-bit pixels. When the compiler targets
 * SSE2, each kernel handles eight pixels per step. A plain loop finishes the leftover pixels, or
 * does the whole row without SSE2, with the same per-pixel result.
 */
#include "PixelRows.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

void FillRow(uint16_t* dst, size_t n, uint16_t colour) {
  // When both bytes of colour are equal, a byte fill writes the same pixels. For example, 0x4242
  // or 0x0000 fills with the byte 0x42 or 0x00.
  if ((colour & 0xFF) == (colour >> 8)) {
    std::memset(dst, colour & 0xFF, n * 2);
    return;
  }
  size_t i = 0;
#if defined(__SSE2__)
  const __m128i c = _mm_set1_epi16(int16_t(colour));
  for (; i + 8 <= n; i += 8) _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i), c);
#endif
  for (; i < n; ++i) dst[i] = colour;
}

void CopyRowKeyed(uint16_t* dst, const uint16_t* src, size_t n, uint16_t key) {
  size_t i = 0;
#if defined(__SSE2__)
  const __m128i k = _mm_set1_epi16(int16_t(key));
  for (; i + 8 <= n; i += 8) {
    const __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i));
    const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(dst + i));
    // Lanes whose source equals the key keep the destination; the others take the source, as in
    // the scalar loop below.
    const __m128i isKey = _mm_cmpeq_epi16(s, k);
    const __m128i out = _mm_or_si128(_mm_and_si128(isKey, d), _mm_andnot_si128(isKey, s));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i), out);
  }
#endif
  for (; i < n; ++i)
    if (src[i] != key) dst[i] = src[i];
}

void BlendRow(uint16_t* dst, const uint16_t* src, size_t n, uint16_t mask) {
  const uint16_t half = uint16_t(mask >> 1);
  size_t i = 0;
#if defined(__SSE2__)
  const __m128i h = _mm_set1_epi16(int16_t(half));
  for (; i + 8 <= n; i += 8) {
    const __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i));
    const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(dst + i));
    // Each pixel is halved, stripped of the bit shifted in from the channel above, then added.
    // With BlendMask the sum never carries between channels.
    const __m128i out =
        _mm_add_epi16(_mm_and_si128(_mm_srli_epi16(d, 1), h), _mm_and_si128(_mm_srli_epi16(s, 1), h));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i), out);
  }
#endif
  for (; i < n; ++i) dst[i] = uint16_t(((dst[i] >> 1) & half) + ((src[i] >> 1) & half));
}
