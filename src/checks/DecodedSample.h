#pragma once
// Samples turned into what the offline mixer adds up: stereo frames at the output rate, as
// floats in 16-bit units (full scale is 32768).
//
// WAV samples come from the voice's PCM bytes (8-bit unsigned, 16-, 24- and 32-bit signed;
// one channel sounds on both sides, beyond two channels the first two are taken). Samples at
// another rate are resampled by linear interpolation between neighbouring frames.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "WaveFormat.h"

inline constexpr int OUTPUT_RATE = 44100;

struct DecodedSample {
  std::vector<float> frames;  // interleaved left, right
  size_t FrameCount() const { return frames.size() / 2; }
};

// False for formats that are no plain integer PCM of 8, 16, 24 or 32 bits.
bool DecodePcm(const WaveFormat& format, const uint8_t* data, size_t size, DecodedSample& out);

// Stereo frames at `rate` to OUTPUT_RATE (unchanged when it is already that rate).
std::vector<float> ResampleStereo(const std::vector<float>& frames, int rate);

// Whole OGG (Vorbis) or MP3 files from memory. False when neither decoder understands the bytes.
bool DecodeCompressed(const uint8_t* data, size_t size, DecodedSample& out);
