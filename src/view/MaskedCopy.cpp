/*
 * Copies a rectangle through a mask with dst = (dst & ~mask) | src. CopyMasked rejects empty
 * rectangles and then runs one routine. For Widest, that routine is picked once per process; for
 * any other step it is picked on every call. The AVX2 routine hands rows narrower than 16 to SSE2,
 * which hands rows narrower than 8 to the word loop. The word loop does four pixels per 64-bit
 * integer, then the rest one by one. The vector routines end each row with one whole vector,
 * either at the next free position when reach allows or ending at the width.
 */
#include "MaskedCopy.h"

#include <cstring>

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#define BEATDESK_X86_VECTORS 1
#endif

namespace {

// Four pixels at a time in one 64-bit word, then one by one: any processor.
void RowInWords(uint16_t* __restrict dst, const uint16_t* __restrict src, const uint16_t* __restrict mask,
                int n) {
  int i = 0;
  for (; i + 4 <= n; i += 4) {
    uint64_t d, m, p;
    std::memcpy(&d, dst + i, 8);
    std::memcpy(&m, mask + i, 8);
    std::memcpy(&p, src + i, 8);
    // The blend is purely bitwise, so four 16-bit pixels can share one 64-bit word. The memcpy
    // loads and stores avoid unaligned or type-punned access.
    d = (d & ~m) | p;
    std::memcpy(dst + i, &d, 8);
  }
  // The 0 to 3 pixels left over after the last whole word.
  for (; i < n; ++i) dst[i] = static_cast<uint16_t>((dst[i] & ~mask[i]) | src[i]);
}

void CopyInWords(uint16_t* dst, size_t dstStride, const MaskedRect& from) {
  for (int row = 0; row < from.rows; ++row)
    RowInWords(dst + row * dstStride, from.pixels + row * from.stride, from.mask + row * from.stride,
               from.width);
}

#ifdef BEATDESK_X86_VECTORS
__attribute__((target("sse2"))) inline void Blend8(uint16_t* dst, const uint16_t* src, const uint16_t* mask) {
  const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(dst));
  const __m128i m = _mm_loadu_si128(reinterpret_cast<const __m128i*>(mask));
  const __m128i p = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src));
  // andnot(m, d) is ~m & d: the target stays where the mask is 0, and `p` is ORed in.
  _mm_storeu_si128(reinterpret_cast<__m128i*>(dst), _mm_or_si128(_mm_andnot_si128(m, d), p));
}

// Eight pixels at a time (SSE2: every x86-64 processor).
__attribute__((target("sse2"))) void CopySse2(uint16_t* dst, size_t dstStride, const MaskedRect& from) {
  // A row narrower than one vector has no room for the overlapping tail, because width - 8 would
  // be negative.
  if (from.width < 8) return CopyInWords(dst, dstStride, from);
  for (int row = 0; row < from.rows; ++row) {
    uint16_t* d = dst + row * dstStride;
    const uint16_t* p = from.pixels + row * from.stride;
    const uint16_t* m = from.mask + row * from.stride;
    int i = 0;
    for (; i + 8 <= from.width; i += 8) Blend8(d + i, p + i, m + i);
    if (i < from.width) {
      // With width 20 and reach 20, vectors run at 0 and 8. The tail then starts at 12, since 16 +
      // 8 > 20, and redoes pixels 12..15, which gives the same result.
      const int at = i + 8 <= from.reach ? i : from.width - 8;
      Blend8(d + at, p + at, m + at);
    }
  }
}

__attribute__((target("avx2"))) inline void Blend16(uint16_t* dst, const uint16_t* src, const uint16_t* mask) {
  const __m256i d = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(dst));
  const __m256i m = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(mask));
  const __m256i p = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(src));
  _mm256_storeu_si256(reinterpret_cast<__m256i*>(dst), _mm256_or_si256(_mm256_andnot_si256(m, d), p));
}

// Sixteen pixels at a time where the processor has AVX2.
__attribute__((target("avx2"))) void CopyAvx2(uint16_t* dst, size_t dstStride, const MaskedRect& from) {
  // Narrow rows go to SSE2, which may pass them on again to the word loop.
  if (from.width < 16) return CopySse2(dst, dstStride, from);
  for (int row = 0; row < from.rows; ++row) {
    uint16_t* d = dst + row * dstStride;
    const uint16_t* p = from.pixels + row * from.stride;
    const uint16_t* m = from.mask + row * from.stride;
    int i = 0;
    for (; i + 16 <= from.width; i += 16) Blend16(d + i, p + i, m + i);
    if (i < from.width) {
      // With width 40 and reach 48, the tail runs at 32 and covers 32..47; past the width the mask
      // is 0, so those pixels are written back unchanged.
      const int at = i + 16 <= from.reach ? i : from.width - 16;
      Blend16(d + at, p + at, m + at);
    }
  }
}

using RectCopy = void (*)(uint16_t*, size_t, const MaskedRect&);

RectCopy Choose(CopyStep step) {
  // Readies the processor checks below, however early the first call comes.
  __builtin_cpu_init();
  const bool any = step == CopyStep::Widest;
  if ((any || step == CopyStep::Avx2) && __builtin_cpu_supports("avx2")) return CopyAvx2;
  // A Word request skips both vector routines; an Avx2 request without AVX2 falls to SSE2.
  if ((any || step != CopyStep::Word) && __builtin_cpu_supports("sse2")) return CopySse2;
  return CopyInWords;
}
#endif

}  // namespace

void CopyMasked(uint16_t* dst, size_t dstStride, const MaskedRect& from, CopyStep step) {
  if (from.width <= 0 || from.rows <= 0) return;
#ifdef BEATDESK_X86_VECTORS
  // Function-local static: the widest routine is chosen on the first call only.
  static const RectCopy widest = Choose(CopyStep::Widest);
  (step == CopyStep::Widest ? widest : Choose(step))(dst, dstStride, from);
#else
  (void)step;
  CopyInWords(dst, dstStride, from);
#endif
}
