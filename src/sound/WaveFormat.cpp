/*
 * Reads and writes the wave-format fields at fixed offsets, and tells whether a format is plain
 * PCM whose block size matches its channels and sample width.
 */
#include "WaveFormat.h"

WaveFormat WaveFormat::FromBytes(const uint8_t* p, size_t n) {
  WaveFormat f;
  f.formatTag = LoadU16(p);
  f.channels = LoadU16(p + 2);
  f.samplesPerSec = LoadU32(p + 4);
  f.avgBytesPerSec = LoadU32(p + 8);
  f.blockAlign = LoadU16(p + 12);
  f.bitsPerSample = LoadU16(p + 14);
  // The extra-size word is read only when n covers all SIZE bytes; a shorter block leaves it at
  // its default.
  if (n >= SIZE) f.extraSize = LoadU16(p + 16);
  return f;
}

void WaveFormat::ToBytes(uint8_t* p) const {
  StoreU16(p, formatTag);
  StoreU16(p + 2, channels);
  StoreU32(p + 4, samplesPerSec);
  StoreU32(p + 8, avgBytesPerSec);
  StoreU16(p + 12, blockAlign);
  StoreU16(p + 14, bitsPerSample);
  StoreU16(p + 16, extraSize);
}

bool WaveFormat::IsPlayablePcm() const {
  if (formatTag != TAG_PCM || channels == 0 || samplesPerSec == 0) return false;
  if (bitsPerSample != 8 && bitsPerSample != 16 && bitsPerSample != 24 && bitsPerSample != 32) return false;
  // Stereo 16-bit needs blockAlign 2 * 2 = 4.
  return blockAlign == channels * (bitsPerSample / 8);
}
