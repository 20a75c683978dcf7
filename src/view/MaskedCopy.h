#pragma once
// Copies a rectangle of 16-bit pixels through a mask: dst = (dst & ~mask) | src, where the mask
// is 0xFFFF over the pixels to copy and 0 elsewhere, and src is 0 wherever the mask is. The
// stamps of note labels are copied this way thousands of times a frame, so rows are done with
// the widest vectors the processor has (chosen once, at first use).
//
// Pixels past the width whose mask is 0 may be read and written back unchanged: where a row may
// be touched that far (reach), its last few pixels are done by one whole vector. Otherwise they
// are done by one vector that overlaps the ones before it (copying a pixel twice gives the same
// result as once), at the price of a store the processor cannot forward to the next load.

#include <cstddef>
#include <cstdint>

struct MaskedRect {
  const uint16_t* pixels;
  const uint16_t* mask;
  size_t stride;  // in pixels, for both
  int width, rows;
  int reach;  // pixels of each row that may be read and written (>= width; mask 0 past width)
};

// How many pixels a step copies: a 64-bit word, SSE2, AVX2, or the widest this processor has.
// A width the processor lacks falls back to the next narrower one.
enum class CopyStep { Word = 4, Sse2 = 8, Avx2 = 16, Widest = 0 };

// dst: the rectangle's top-left pixel on the target; dstStride in pixels.
void CopyMasked(uint16_t* dst, size_t dstStride, const MaskedRect& from, CopyStep step = CopyStep::Widest);
