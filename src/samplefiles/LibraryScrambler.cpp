/*
 * Carries out the running bit inversion and the block reordering of "TMC" WAV data. Scramble and
 * Descramble share one mask state machine: byte steps until the bit counter is back at 0, then
 * whole eight-byte groups at once on little-endian machines, then byte steps for the tail. The
 * state persists between calls, so a section fed in pieces of any size gives the same bytes as one
 * call. StoreInBlockOrder and RestoreBlockOrder undo each other for 17 blocks and keep no state.
 */
#include "LibraryScrambler.h"

#include <array>
#include <bit>
#include <cstring>

// Row r: entry j = (a_r * j + r) mod 17 with a_r = (3 + 5r) mod 16 + 1. Every row is a
// permutation (a_r is not a multiple of 17) and rows differ (entry 0 is r).
const uint16_t BLOCK_ORDER_17[17][17] = {
    {0, 4, 8, 12, 16, 3, 7, 11, 15, 2, 6, 10, 14, 1, 5, 9, 13},
    {1, 10, 2, 11, 3, 12, 4, 13, 5, 14, 6, 15, 7, 16, 8, 0, 9},
    {2, 16, 13, 10, 7, 4, 1, 15, 12, 9, 6, 3, 0, 14, 11, 8, 5},
    {3, 6, 9, 12, 15, 1, 4, 7, 10, 13, 16, 2, 5, 8, 11, 14, 0},
    {4, 12, 3, 11, 2, 10, 1, 9, 0, 8, 16, 7, 15, 6, 14, 5, 13},
    {5, 1, 14, 10, 6, 2, 15, 11, 7, 3, 16, 12, 8, 4, 0, 13, 9},
    {6, 8, 10, 12, 14, 16, 1, 3, 5, 7, 9, 11, 13, 15, 0, 2, 4},
    {7, 14, 4, 11, 1, 8, 15, 5, 12, 2, 9, 16, 6, 13, 3, 10, 0},
    {8, 3, 15, 10, 5, 0, 12, 7, 2, 14, 9, 4, 16, 11, 6, 1, 13},
    {9, 10, 11, 12, 13, 14, 15, 16, 0, 1, 2, 3, 4, 5, 6, 7, 8},
    {10, 16, 5, 11, 0, 6, 12, 1, 7, 13, 2, 8, 14, 3, 9, 15, 4},
    {11, 5, 16, 10, 4, 15, 9, 3, 14, 8, 2, 13, 7, 1, 12, 6, 0},
    {12, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1, 0, 16, 15, 14, 13},
    {13, 1, 6, 11, 16, 4, 9, 14, 2, 7, 12, 0, 5, 10, 15, 3, 8},
    {14, 7, 0, 10, 3, 13, 6, 16, 9, 2, 12, 5, 15, 8, 1, 11, 4},
    {15, 13, 11, 9, 7, 5, 3, 1, 16, 14, 12, 10, 8, 6, 4, 2, 0},
    {16, 3, 7, 11, 15, 2, 6, 10, 14, 1, 5, 9, 13, 0, 4, 8, 12},
};

// Row r: entry j = (a_r * j + r) mod 16 with the odd multiplier a_r = 2 ((3r + 5) mod 8) + 1.
const uint16_t BLOCK_ORDER_16[16][16] = {
    {0, 11, 6, 1, 12, 7, 2, 13, 8, 3, 14, 9, 4, 15, 10, 5},
    {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 0},
    {2, 9, 0, 7, 14, 5, 12, 3, 10, 1, 8, 15, 6, 13, 4, 11},
    {3, 0, 13, 10, 7, 4, 1, 14, 11, 8, 5, 2, 15, 12, 9, 6},
    {4, 7, 10, 13, 0, 3, 6, 9, 12, 15, 2, 5, 8, 11, 14, 1},
    {5, 14, 7, 0, 9, 2, 11, 4, 13, 6, 15, 8, 1, 10, 3, 12},
    {6, 5, 4, 3, 2, 1, 0, 15, 14, 13, 12, 11, 10, 9, 8, 7},
    {7, 12, 1, 6, 11, 0, 5, 10, 15, 4, 9, 14, 3, 8, 13, 2},
    {8, 3, 14, 9, 4, 15, 10, 5, 0, 11, 6, 1, 12, 7, 2, 13},
    {9, 10, 11, 12, 13, 14, 15, 0, 1, 2, 3, 4, 5, 6, 7, 8},
    {10, 1, 8, 15, 6, 13, 4, 11, 2, 9, 0, 7, 14, 5, 12, 3},
    {11, 8, 5, 2, 15, 12, 9, 6, 3, 0, 13, 10, 7, 4, 1, 14},
    {12, 15, 2, 5, 8, 11, 14, 1, 4, 7, 10, 13, 0, 3, 6, 9},
    {13, 6, 15, 8, 1, 10, 3, 12, 5, 14, 7, 0, 9, 2, 11, 4},
    {14, 13, 12, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1, 0, 15},
    {15, 4, 9, 14, 3, 8, 13, 2, 7, 12, 1, 6, 11, 0, 5, 10},
};

namespace {
// For a mask byte m, the eight-byte word that inverts byte k of a group when bit (7 - k) of m
// is set (byte k of the word is the k-th byte in memory on a little-endian machine).
constexpr std::array<uint64_t, 256> MakeGroupMasks() {
  // (m << k) & 0x80 tests bit (7 - k) of m, and byte k of the word is set to 0xFF when it is set.
  // For example, m = 0x80 sets only byte 0, so t[0x80] = 0xFF.
  std::array<uint64_t, 256> t{};
  for (int m = 0; m < 256; ++m)
    for (int k = 0; k < 8; ++k)
      if ((m << k) & 0x80) t[m] |= uint64_t{0xFF} << (8 * k);
  return t;
}
constexpr std::array<uint64_t, 256> GROUP_MASKS = MakeGroupMasks();
// The word path is used only where byte k of a loaded word is byte k in memory, which is how
// GROUP_MASKS is laid out. On other machines every byte goes through step.
constexpr bool WORDWISE = std::endian::native == std::endian::little;
}  // namespace

void BitInversion::Scramble(const uint8_t* plain, uint8_t* stored, size_t n) {
  size_t i = 0;
  auto step = [&](size_t k) {
    stored[k] = ((m_mask << m_bit) & 0x80) ? static_cast<uint8_t>(~plain[k]) : plain[k];
    if (m_bit < 7) {
      ++m_bit;
    } else {
      m_bit = 0;
      // Scramble takes the next mask from its output, the stored byte. Descramble takes it from
      // its input, which is also the stored byte. That shared source is what lets one rule undo
      // the other.
      m_mask = stored[k];
    }
  };
  // Byte steps finish a partly done group first, so the word loop always starts at a group
  // boundary with m_bit at 0.
  for (; i < n && m_bit != 0; ++i) step(i);
  if constexpr (WORDWISE) {
    for (; n - i >= 8; i += 8) {
      uint64_t w;
      std::memcpy(&w, plain + i, 8);
      w ^= GROUP_MASKS[m_mask];
      std::memcpy(stored + i, &w, 8);
      // After a whole group, m_bit is back at 0, and the new mask is the group's last stored byte,
      // which is the top byte of the little-endian word.
      m_mask = static_cast<uint8_t>(w >> 56);
    }
  }
  for (; i < n; ++i) step(i);
}

void BitInversion::Descramble(uint8_t* data, size_t n) {
  size_t i = 0;
  auto step = [&](size_t k) {
    const uint8_t stored = data[k];
    if ((m_mask << m_bit) & 0x80) data[k] = static_cast<uint8_t>(~stored);
    if (m_bit < 7) {
      ++m_bit;
    } else {
      m_bit = 0;
      m_mask = stored;
    }
  };
  for (; i < n && m_bit != 0; ++i) step(i);
  if constexpr (WORDWISE) {
    for (; n - i >= 8; i += 8) {
      uint64_t w;
      std::memcpy(&w, data + i, 8);
      // The next mask is read before the XOR because it must be the stored byte, not the restored
      // one.
      const uint8_t next = static_cast<uint8_t>(w >> 56);
      w ^= GROUP_MASKS[m_mask];
      std::memcpy(data + i, &w, 8);
      m_mask = next;
    }
  }
  for (; i < n; ++i) step(i);
}

void StoreInBlockOrder(const uint8_t* sample, size_t n, uint8_t* stored) {
  if (n == 0) return;
  // Samples shorter than 17 bytes cannot be cut into 17 non-empty blocks, so they are copied as
  // they are.
  if (n < 17) {
    std::memcpy(stored, sample, n);
    return;
  }
  const size_t b = n / 17;
  // The row depends on n. For example, n = 40 gives b = 2 and row 6: stored block 0 is sample
  // bytes 12-13 (block 6), and the 6-byte rest at 34-39 stays in place.
  const uint16_t* row = BLOCK_ORDER_17[n % 17];
  for (size_t j = 0; j < 17; ++j) std::memcpy(stored + j * b, sample + row[j] * b, b);
  std::memcpy(stored + 17 * b, sample + 17 * b, n - 17 * b);
}

void RestoreBlockOrder(const uint8_t* stored, size_t n, int blocks, uint8_t* sample) {
  // Any blocks value other than 16 is taken as 17.
  const size_t count = blocks == 16 ? 16 : 17;
  if (n == 0) return;
  if (n < count) {
    std::memcpy(sample, stored, n);
    return;
  }
  const size_t b = n / count;
  const uint16_t* row = count == 16 ? BLOCK_ORDER_16[n % 16] : BLOCK_ORDER_17[n % 17];
  // This is the inverse of the store: stored block j goes back to sample block row[j]. The row
  // must therefore come from the same n and the same block count that stored it.
  for (size_t j = 0; j < count; ++j) std::memcpy(sample + row[j] * b, stored + j * b, b);
  std::memcpy(sample + count * b, stored + count * b, n - count * b);
}
