/*
 * Decodes integer PCM of 8, 16, 24 or 32 bits into interleaved stereo floats in 16-bit units, then
 * brings it to the output rate by linear interpolation.
 */
#include <cmath>

#include "DecodedSample.h"
#include "LittleEndian.h"

namespace {
// One sample of `bits` at p, in 16-bit units.
float SampleAt(const uint8_t* p, int bits) {
  switch (bits) {
    case 8:
      // 8-bit samples are unsigned: byte 0 gives -32,768 and byte 255 gives 32,512.
      return (static_cast<float>(p[0]) - 128.0f) * 256.0f;
    case 16:
      return static_cast<float>(static_cast<int16_t>(LoadLE16(p)));
    case 24: {
      // The three bytes fill the top of a 32-bit word so the sign carries, and dividing by 65,536
      // gives 16-bit units. For example, bytes 00 00 80 give -32,768.
      const int32_t v =
          static_cast<int32_t>((static_cast<uint32_t>(p[0]) << 8) | (static_cast<uint32_t>(p[1]) << 16) |
                               (static_cast<uint32_t>(p[2]) << 24));
      return static_cast<float>(v) / 65536.0f;
    }
    default:
      return static_cast<float>(static_cast<int32_t>(LoadLE32(p))) / 65536.0f;
  }
}
}  // namespace

bool DecodePcm(const WaveFormat& f, const uint8_t* data, size_t size, DecodedSample& out) {
  const int bits = f.bitsPerSample;
  if (f.formatTag != WaveFormat::TAG_PCM || f.channels == 0 || f.samplesPerSec == 0 ||
      (bits != 8 && bits != 16 && bits != 24 && bits != 32))
    return false;
  const size_t bytes = static_cast<size_t>(bits / 8);
  const size_t frameBytes = bytes * f.channels;
  // A trailing partial frame is dropped. A mono sample is copied to both sides, and beyond two
  // channels only the first two are read.
  const size_t count = size / frameBytes;
  std::vector<float> frames(count * 2);
  for (size_t i = 0; i < count; ++i) {
    const uint8_t* p = data + i * frameBytes;
    const float left = SampleAt(p, bits);
    frames[2 * i] = left;
    frames[2 * i + 1] = f.channels > 1 ? SampleAt(p + bytes, bits) : left;
  }
  out.frames = ResampleStereo(frames, static_cast<int>(f.samplesPerSec));
  return true;
}

std::vector<float> ResampleStereo(const std::vector<float>& in, int rate) {
  if (rate == OUTPUT_RATE || in.empty() || rate <= 0) return in;
  const size_t inFrames = in.size() / 2;
  const double step = static_cast<double>(rate) / OUTPUT_RATE;
  // For example, 3 frames at 22,050 Hz give a step of 0.5 and 6 output frames. Frame 5 sits at
  // 2.5, and with no input frame after 2 it repeats frame 2.
  const size_t outFrames = static_cast<size_t>(std::ceil(static_cast<double>(inFrames) / step));
  std::vector<float> out(outFrames * 2);
  for (size_t i = 0; i < outFrames; ++i) {
    const double pos = static_cast<double>(i) * step;
    const size_t a = static_cast<size_t>(pos);
    const size_t b = a + 1 < inFrames ? a + 1 : a;
    const float w = static_cast<float>(pos - static_cast<double>(a));
    for (int side = 0; side < 2; ++side)
      out[2 * i + side] = in[2 * a + side] + (in[2 * b + side] - in[2 * a + side]) * w;
  }
  return out;
}
