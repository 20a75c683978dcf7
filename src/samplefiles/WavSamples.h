#pragma once
// The samples of an opened WAVE file in the form the sound library keeps: 8- and 16-bit PCM as
// they are; wider integer, floating-point and extensible samples converted to 16-bit PCM.

#include <cstdint>
#include <string>
#include <vector>

#include "WaveFileReader.h"
#include "WaveFormat.h"

struct WavSamples {
  WaveFormat format;
  std::vector<uint8_t> data;
  // What the samples were when they had to be converted ("24-bit PCM"), else empty.
  std::string convertedFrom;
  // Why the file cannot be kept, when it cannot.
  std::string problem;
};

// Reads `reader`'s samples into `out`. A read that stops early leaves silence behind the bytes
// that arrived. False with `out.problem` set when the file holds nothing the library can keep.
bool ReadWavSamples(WaveFileReader& reader, WavSamples& out);
