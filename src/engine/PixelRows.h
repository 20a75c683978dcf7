#pragma once
// The inner loops of every blit: one row of n pixels at a time. dst and src never overlap
// (blits go from a frame to another surface).

#include <cstddef>
#include <cstdint>

void FillRow(uint16_t* dst, size_t n, uint16_t colour);
void CopyRow(uint16_t* dst, const uint16_t* src, size_t n);
// Copies every source pixel that differs from key.
void CopyRowKeyed(uint16_t* dst, const uint16_t* src, size_t n, uint16_t key);
// dst = ((dst >> 1) & (mask >> 1)) + ((src >> 1) & (mask >> 1)): the 50 % blend.
void BlendRow(uint16_t* dst, const uint16_t* src, size_t n, uint16_t mask);
