/*
 * Reads and writes the wave format record field by field in little-endian order, and checks
 * whether it describes plain integer PCM.
 */
#include "WaveFormat.h"

#include "LittleEndian.h"

WaveFormat WaveFormat::FromBytes(const uint8_t* p, size_t n) {
  WaveFormat f;
  f.formatTag = LoadLE16(p);
  f.channels = LoadLE16(p + 2);
  f.samplesPerSec = LoadLE32(p + 4);
  f.avgBytesPerSec = LoadLE32(p + 8);
  f.blockAlign = LoadLE16(p + 12);
  f.bitsPerSample = LoadLE16(p + 14);
  if (n >= SIZE) f.extraSize = LoadLE16(p + 16);
  return f;
}

void WaveFormat::ToBytes(uint8_t* p) const {
  StoreLE16(p, formatTag);
  StoreLE16(p + 2, channels);
  StoreLE32(p + 4, samplesPerSec);
  StoreLE32(p + 8, avgBytesPerSec);
  StoreLE16(p + 12, blockAlign);
  StoreLE16(p + 14, bitsPerSample);
  // ToBytes always writes all 18 bytes, extraSize included.
  StoreLE16(p + 16, extraSize);
}

bool WaveFormat::IsPlayablePcm() const {
  if (formatTag != TAG_PCM || channels == 0 || samplesPerSec == 0) return false;
  if (bitsPerSample != 8 && bitsPerSample != 16 && bitsPerSample != 24 && bitsPerSample != 32) return false;
  // For example, stereo 16-bit needs a blockAlign of 4, and mono 24-bit needs 3.
  return blockAlign == channels * (bitsPerSample / 8);
}
