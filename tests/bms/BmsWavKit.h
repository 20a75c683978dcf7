/*
 * Builds WAVE file bytes for tests: 16-bit PCM mono at a chosen rate, either from a list of frames
 * or from one value repeated, passed to WavFileBytes with a filled-in WaveFormat.
 */
#pragma once
// Small WAVE files for the tests: 16-bit mono.

#include <cstdint>
#include <vector>

#include "SampleSet.h"

inline std::vector<uint8_t> TestWav(const std::vector<int16_t>& frames, int rate = 44100) {
  WaveFormat f;
  f.formatTag = 1;
  f.channels = 1;
  f.samplesPerSec = static_cast<uint32_t>(rate);
  // Each mono 16-bit frame takes two bytes, so the byte rate is twice the sample rate: 44100 Hz
  // gives 88200.
  f.avgBytesPerSec = static_cast<uint32_t>(rate) * 2;
  f.blockAlign = 2;
  f.bitsPerSample = 16;
  std::vector<uint8_t> samples;
  for (const int16_t v : frames) {
    // Frames are stored low byte first; the cast to uint16_t keeps a negative value's
    // two's-complement bits, so -2 is written as FE then FF.
    samples.push_back(static_cast<uint8_t>(static_cast<uint16_t>(v) & 0xFF));
    samples.push_back(static_cast<uint8_t>(static_cast<uint16_t>(v) >> 8));
  }
  return WavFileBytes(f, samples.data(), samples.size());
}

// `frames` frames of one value.
inline std::vector<uint8_t> TestWav(int16_t value, size_t frames = 64, int rate = 44100) {
  return TestWav(std::vector<int16_t>(frames, value), rate);
}
