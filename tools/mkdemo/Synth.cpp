#include "Synth.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numbers>

namespace {
constexpr double TWO_PI = 2.0 * std::numbers::pi;
// Every sound at this share of its gain: the groove's kick, bass, pad and lead sound together,
// and their sum must stay inside full scale when the level is played or rendered.
constexpr double HEADROOM = 0.45;

std::vector<int16_t> Render(double seconds, double gain, auto&& sample) {
  const int n = static_cast<int>(seconds * DEMO_SAMPLE_RATE);
  std::vector<int16_t> out(n);
  for (int i = 0; i < n; ++i) {
    const double t = double(i) / DEMO_SAMPLE_RATE;
    out[i] = static_cast<int16_t>(std::clamp(HEADROOM * gain * sample(t), -1.0, 1.0) * 32767.0);
  }
  return out;
}

// A fixed pseudo-random noise source: the same demo every time.
struct Noise {
  uint32_t state = 0x2545F491u;
  double Next() {
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    return double(state) / 2147483648.0 - 1.0;
  }
};
}  // namespace

std::vector<int16_t> Kick() {
  // A sine whose pitch falls from 150 Hz to 45 Hz, with a fast decay.
  double phase = 0.0;
  return Render(0.35, 0.95, [&](double t) {
    const double f = 45.0 + 105.0 * std::exp(-t * 30.0);
    phase += TWO_PI * f / DEMO_SAMPLE_RATE;
    return std::sin(phase) * std::exp(-t * 9.0);
  });
}

std::vector<int16_t> Snare() {
  Noise noise;
  return Render(0.25, 0.8, [&](double t) {
    const double body = std::sin(TWO_PI * 185.0 * t) * std::exp(-t * 25.0);
    return 0.5 * body + 0.6 * noise.Next() * std::exp(-t * 14.0);
  });
}

std::vector<int16_t> HiHat() {
  Noise noise;
  double last = 0.0;
  return Render(0.08, 0.5, [&](double t) {
    const double n = noise.Next();
    const double high = n - last;  // a first difference: only the hiss remains
    last = n;
    return high * std::exp(-t * 60.0);
  });
}

std::vector<int16_t> Bass(double frequency) {
  return Render(0.45, 0.7, [&](double t) {
    const double x = std::sin(TWO_PI * frequency * t) + 0.3 * std::sin(TWO_PI * 2.0 * frequency * t);
    return x * std::min(1.0, t * 200.0) * std::exp(-t * 4.0);
  });
}

std::vector<int16_t> Lead(double frequency) {
  return Render(0.3, 0.45, [&](double t) {
    // A soft square: odd harmonics 1, 3, 5.
    const double w = TWO_PI * frequency * t;
    const double x = std::sin(w) + std::sin(3 * w) / 3 + std::sin(5 * w) / 5;
    return x * std::min(1.0, t * 100.0) * std::exp(-t * 6.0);
  });
}

std::vector<int16_t> Pad(double frequency) {
  return Render(1.6, 0.35, [&](double t) {
    const double x = std::sin(TWO_PI * frequency * t) + std::sin(TWO_PI * frequency * 1.5 * t) +
                     0.5 * std::sin(TWO_PI * frequency * 2.004 * t);
    const double envelope = std::min(1.0, t * 4.0) * std::min(1.0, (1.6 - t) * 4.0);
    return x / 2.5 * envelope;
  });
}

bool WriteWave(const std::string& path, const std::vector<int16_t>& samples) {
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return false;
  const uint32_t dataSize = static_cast<uint32_t>(samples.size() * 2);
  auto u16 = [&](uint16_t v) { std::fputc(v & 0xFF, f), std::fputc(v >> 8, f); };
  auto u32 = [&](uint32_t v) { u16(uint16_t(v)), u16(uint16_t(v >> 16)); };
  std::fputs("RIFF", f);
  u32(36 + dataSize);
  std::fputs("WAVEfmt ", f);
  u32(16);
  u16(1);  // PCM
  u16(1);  // mono
  u32(DEMO_SAMPLE_RATE);
  u32(DEMO_SAMPLE_RATE * 2);
  u16(2);
  u16(16);
  std::fputs("data", f);
  u32(dataSize);
  for (int16_t s : samples) u16(static_cast<uint16_t>(s));
  return std::fclose(f) == 0;
}
