#pragma once
// Copies a rectangle of 16-bit pixels except those equal to a key: the stamps of note labels
// are copied this way thousands of times a frame, so rows are done with the widest vectors the
// processor has (chosen once, at first use). The key is COPY_KEY, a pixel the stamps never hold
// otherwise (a near-black blue that a painted pixel of that value gives up for black).
//
// Pixels past the width that hold the key may be read and written back unchanged: where a row
// may be touched that far (reach), its last few pixels are done by one whole vector. Otherwise
// they are done by one vector that overlaps the ones before it (copying a pixel twice gives the
// same result as once), at the price of a store the processor cannot forward to the next load.

#include <cstddef>
#include <cstdint>

inline constexpr uint16_t COPY_KEY = 0x0001;

struct KeyedRect {
  const uint16_t* pixels;
  size_t stride;  // in pixels
  int width, rows;
  int reach;  // pixels of each row that may be read and written (>= width; the key past width)
};

// How many pixels a step copies: one pixel, SSE2, AVX2, or the widest this processor has.
// A width the processor lacks falls back to the next narrower one.
enum class CopyStep { Pixel = 1, Sse2 = 8, Avx2 = 16, Widest = 0 };

// dst: the rectangle's top-left pixel on the target; dstStride in pixels.
void CopyKeyed(uint16_t* dst, size_t dstStride, const KeyedRect& from, CopyStep step = CopyStep::Widest);
