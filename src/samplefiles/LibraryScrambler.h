#pragma once
// The scrambling of the WAV data in "TMC" sound libraries: a running bit inversion over the
// whole WAV section, then a reordering of each sample's bytes in equal blocks.
//
// Bit inversion: a mask byte m (starting at INITIAL_MASK_BYTE) and a bit counter c (starting at
// 0). Byte k of the section (in the samples' own byte order, empty slots taking no part) is
// inverted when bit (7 - c) of m is set; after the eighth byte of each group m becomes that
// group's last stored (inverted) byte. The same rule, applied to stored bytes, restores them.
// One state runs over the whole section, so a sample's stored bytes depend on every sample
// stored before it.
//
// Block order: a sample of n >= B bytes is cut into B blocks of n / B bytes and a rest of
// n mod B bytes. The blocks are stored in the order of row (n mod B) of the table (stored block
// j is the sample's block row[j]), then the rest as it is. Shorter samples are stored as they
// are. Writers use 17 blocks; libraries of charts of version 2.6 and 2.7 used 16.
//
// The tables and the mask are part of the file format: never change them.

#include <cstddef>
#include <cstdint>

extern const uint16_t BLOCK_ORDER_17[17][17];
extern const uint16_t BLOCK_ORDER_16[16][16];
constexpr uint8_t INITIAL_MASK_BYTE = 0xA7;

class BitInversion {
 public:
  // Back to the start of a section.
  void Start() {
    m_mask = INITIAL_MASK_BYTE;
    m_bit = 0;
  }
  // Plain bytes to stored bytes: from `plain` into `stored` (which may be the same bytes).
  void Scramble(const uint8_t* plain, uint8_t* stored, size_t n);
  void Scramble(uint8_t* data, size_t n) { Scramble(data, data, n); }
  // Stored bytes to plain bytes, in place.
  void Descramble(uint8_t* data, size_t n);

 private:
  uint8_t m_mask = INITIAL_MASK_BYTE;
  int m_bit = 0;
};

// Writes the n bytes of `sample` to `stored` in 17-block order.
void StoreInBlockOrder(const uint8_t* sample, size_t n, uint8_t* stored);
// Puts n stored bytes back in their sample order; `blocks` is 17 or 16.
void RestoreBlockOrder(const uint8_t* stored, size_t n, int blocks, uint8_t* sample);
