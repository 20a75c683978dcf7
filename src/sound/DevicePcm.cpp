#include "DevicePcm.h"

#include <array>
#include <cmath>

#include "Pcm16Conversion.h"

namespace {
constexpr int HALF_TAPS = 8;

// h[k] weighs the input samples k and k + 1 away from the point halfway between two samples:
// sinc at k + 0.5 under a Blackman window, scaled so that a constant passes unchanged.
std::array<float, HALF_TAPS> HalfBandTaps() {
  std::array<float, HALF_TAPS> h{};
  double sum = 0.0;
  for (int k = 0; k < HALF_TAPS; ++k) {
    const double x = k + 0.5;
    const double t = x / HALF_TAPS;  // 0..1 from the centre to the window's edge
    const double window = 0.42 + 0.5 * std::cos(M_PI * t) + 0.08 * std::cos(2.0 * M_PI * t);
    h[k] = static_cast<float>(std::sin(M_PI * x) / (M_PI * x) * window);
    sum += 2.0 * h[k];
  }
  for (float& v : h) v = static_cast<float>(v / sum);
  return h;
}

int16_t Saturate(float v) {
  const long r = std::lround(v);
  return static_cast<int16_t>(r > 32767 ? 32767 : r < -32768 ? -32768 : r);
}

// Doubles the rate of one channel: out[2i] = in[i], out[2i+1] between in[i] and in[i+1]; samples
// beyond both ends are silence.
std::vector<int16_t> DoubleRate(const std::vector<int16_t>& in) {
  static const std::array<float, HALF_TAPS> h = HalfBandTaps();
  const long n = static_cast<long>(in.size());
  std::vector<int16_t> out(in.size() * 2);
  for (long i = 0; i < n; ++i) {
    out[2 * i] = in[i];
    float acc = 0.0f;
    if (i >= HALF_TAPS - 1 && i + HALF_TAPS < n) {
      for (int k = 0; k < HALF_TAPS; ++k) acc += h[k] * static_cast<float>(in[i - k] + in[i + 1 + k]);
    } else {
      for (int k = 0; k < HALF_TAPS; ++k) {
        const long a = i - k, b = i + 1 + k;
        acc += h[k] * static_cast<float>((a >= 0 ? in[a] : 0) + (b < n ? in[b] : 0));
      }
    }
    out[2 * i + 1] = Saturate(acc);
  }
  return out;
}
}  // namespace

std::optional<std::vector<int16_t>> DeviceStereoPcm(const WaveFormat& f, const uint8_t* pcm, size_t size,
                                                    uint32_t deviceRate) {
  if (!f.IsPlayablePcm() || f.channels > 2 || !pcm || deviceRate == 0) return std::nullopt;
  int doublings = 0;
  if (f.samplesPerSec * 2 == deviceRate)
    doublings = 1;
  else if (f.samplesPerSec * 4 == deviceRate)
    doublings = 2;
  else if (f.samplesPerSec != deviceRate)
    return std::nullopt;
  const int bytes = f.bitsPerSample / 8;
  const size_t frames = size / f.blockAlign;  // the voice's buffer holds whole frames
  std::array<std::vector<int16_t>, 2> side;
  for (int c = 0; c < f.channels; ++c) {
    side[c].resize(frames);
    const uint8_t* p = pcm + c * bytes;
    for (size_t i = 0; i < frames; ++i, p += f.blockAlign) side[c][i] = IntegerSampleTo16(p, bytes);
  }
  for (int d = 0; d < doublings; ++d)
    for (int c = 0; c < f.channels; ++c) side[c] = DoubleRate(side[c]);
  const std::vector<int16_t>& left = side[0];
  const std::vector<int16_t>& right = f.channels == 2 ? side[1] : side[0];
  std::vector<int16_t> out(left.size() * 2);
  for (size_t i = 0; i < left.size(); ++i) {
    out[2 * i] = left[i];
    out[2 * i + 1] = right[i];
  }
  return out;
}
