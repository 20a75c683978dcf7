/*
 * Copies a rectangle of pixels, skipping every pixel equal to COPY_KEY so the target keeps its own
 * value there. CopyKeyed rejects empty rectangles and then runs one routine. For Widest, that
 * routine is picked once per process; for any other step it is picked on every call. The AVX2
 * routine hands rows narrower than 16 to SSE2, which hands rows narrower than 8 to the pixel loop.
 * Each row's leftover pixels are done by one more whole vector. It starts where the full vectors
 * ended if the row's reach allows that, or else it ends exactly at the width and overlaps pixels
 * already done.
 */
#include "KeyedCopy.h"

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#define BEATDESK_X86_VECTORS 1
#endif

namespace {

// One pixel at a time: any processor.
void RowByPixel(uint16_t* __restrict dst, const uint16_t* __restrict src, int n) {
  for (int i = 0; i < n; ++i)
    if (src[i] != COPY_KEY) dst[i] = src[i];
}

void CopyByPixel(uint16_t* dst, size_t dstStride, const KeyedRect& from) {
  for (int row = 0; row < from.rows; ++row)
    RowByPixel(dst + row * dstStride, from.pixels + row * from.stride, from.width);
}

#ifdef BEATDESK_X86_VECTORS
__attribute__((target("sse2"))) inline void Copy8(uint16_t* dst, const uint16_t* src) {
  const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(dst));
  const __m128i p = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src));
  // `keep` is all ones in lanes where the source holds the key. Those lanes take the destination's
  // old value and the rest take the source.
  const __m128i keep = _mm_cmpeq_epi16(p, _mm_set1_epi16(static_cast<short>(COPY_KEY)));
  _mm_storeu_si128(reinterpret_cast<__m128i*>(dst),
                   _mm_or_si128(_mm_and_si128(keep, d), _mm_andnot_si128(keep, p)));
}

// Eight pixels at a time (SSE2: every x86-64 processor).
__attribute__((target("sse2"))) void CopySse2(uint16_t* dst, size_t dstStride, const KeyedRect& from) {
  // A row narrower than one vector has no room for the overlapping tail, because width - 8 would
  // be negative.
  if (from.width < 8) return CopyByPixel(dst, dstStride, from);
  for (int row = 0; row < from.rows; ++row) {
    uint16_t* d = dst + row * dstStride;
    const uint16_t* p = from.pixels + row * from.stride;
    int i = 0;
    for (; i + 8 <= from.width; i += 8) Copy8(d + i, p + i);
    if (i < from.width) {
      // With width 13 and reach 16, the tail runs at 8 and covers pixels 8..15; pixels 13..15 hold
      // the key and are written back unchanged. With reach 13, it runs at 5 and redoes pixels
      // 5..7.
      const int at = i + 8 <= from.reach ? i : from.width - 8;
      Copy8(d + at, p + at);
    }
  }
}

__attribute__((target("avx2"))) inline void Copy16(uint16_t* dst, const uint16_t* src) {
  const __m256i d = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(dst));
  const __m256i p = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(src));
  const __m256i keep = _mm256_cmpeq_epi16(p, _mm256_set1_epi16(static_cast<short>(COPY_KEY)));
  // blendv picks by each byte's top bit. cmpeq sets both bytes of a matching 16-bit lane, so a
  // keyed pixel keeps both bytes of `d`.
  _mm256_storeu_si256(reinterpret_cast<__m256i*>(dst), _mm256_blendv_epi8(p, d, keep));
}

// Sixteen pixels at a time where the processor has AVX2.
__attribute__((target("avx2"))) void CopyAvx2(uint16_t* dst, size_t dstStride, const KeyedRect& from) {
  // Narrow rows go to SSE2, which may pass them on again to the pixel loop.
  if (from.width < 16) return CopySse2(dst, dstStride, from);
  for (int row = 0; row < from.rows; ++row) {
    uint16_t* d = dst + row * dstStride;
    const uint16_t* p = from.pixels + row * from.stride;
    int i = 0;
    for (; i + 16 <= from.width; i += 16) Copy16(d + i, p + i);
    if (i < from.width) {
      const int at = i + 16 <= from.reach ? i : from.width - 16;
      Copy16(d + at, p + at);
    }
  }
}

using RectCopy = void (*)(uint16_t*, size_t, const KeyedRect&);

RectCopy Choose(CopyStep step) {
  // Readies the processor checks below, however early the first call comes.
  __builtin_cpu_init();
  const bool any = step == CopyStep::Widest;
  if ((any || step == CopyStep::Avx2) && __builtin_cpu_supports("avx2")) return CopyAvx2;
  // An Avx2 request on a processor without AVX2 falls to SSE2 here; a Pixel request skips both
  // vector routines.
  if ((any || step != CopyStep::Pixel) && __builtin_cpu_supports("sse2")) return CopySse2;
  return CopyByPixel;
}
#endif

}  // namespace

void CopyKeyed(uint16_t* dst, size_t dstStride, const KeyedRect& from, CopyStep step) {
  if (from.width <= 0 || from.rows <= 0) return;
#ifdef BEATDESK_X86_VECTORS
  // Function-local static: the widest routine is chosen on the first call only.
  static const RectCopy widest = Choose(CopyStep::Widest);
  (step == CopyStep::Widest ? widest : Choose(step))(dst, dstStride, from);
#else
  (void)step;
  CopyByPixel(dst, dstStride, from);
#endif
}
