// The output's own format made from keysound PCM: signed 16-bit stereo at the output's rate.
#include <gtest/gtest.h>

#include <cmath>

#include "DevicePcm.h"
#include "SoundFixtures.h"

namespace {
WaveFormat Pcm(uint16_t channels, uint32_t rate, uint16_t bits) {
  return WaveFormat::FromBytes(PcmFormat(channels, rate, bits).data());
}

Bytes Sine16(size_t frames, double hz, uint32_t rate, double amplitude) {
  Bytes b;
  for (size_t i = 0; i < frames; ++i)
    PutU16(b, static_cast<uint16_t>(static_cast<int16_t>(std::lround(amplitude * std::sin(2 * M_PI * hz * i / rate)))));
  return b;
}

TEST(DevicePcm, RaisedRatesFollowTheWaveAndKeepEveryInputSample) {
  // A 1 kHz tone at a half and a quarter of the output rate: each output frame lies on the same
  // tone sampled at 44100 Hz (away from the ends, where the filter sees silence).
  for (uint32_t rate : {44100u, 22050u, 11025u}) {
    const size_t frames = rate / 10;
    const Bytes in = Sine16(frames, 1000.0, rate, 12000.0);
    const auto out = DeviceStereoPcm(Pcm(1, rate, 16), in.data(), in.size(), 44100);
    ASSERT_TRUE(out) << rate;
    const size_t factor = 44100 / rate;
    ASSERT_EQ(out->size(), frames * factor * 2) << rate;
    double worst = 0.0;
    for (size_t i = 64; i + 64 < out->size() / 2; ++i) {
      const double ideal = 12000.0 * std::sin(2 * M_PI * 1000.0 * i / 44100.0);
      worst = std::max(worst, std::abs((*out)[2 * i] - ideal));
      EXPECT_EQ((*out)[2 * i], (*out)[2 * i + 1]);  // mono on both sides
    }
    EXPECT_LT(worst, 12000.0 * 0.01) << rate;  // within 1 % of the tone's amplitude
    for (size_t i = 0; i < frames; ++i)         // the input samples themselves pass unchanged
      ASSERT_EQ((*out)[2 * i * factor], static_cast<int16_t>(in[2 * i] | in[2 * i + 1] << 8)) << rate << " " << i;
  }
}

TEST(DevicePcm, SidesAndSampleWidthsReachTheirPlaces) {
  // Stereo 8-bit at the output rate: unsigned samples around 0x80, left and right apart.
  const Bytes in = {0x80, 0xFF, 0x00, 0x81};
  const auto out = DeviceStereoPcm(Pcm(2, 44100, 8), in.data(), in.size(), 44100);
  ASSERT_TRUE(out);
  EXPECT_EQ(*out, (std::vector<int16_t>{0, 32512, -32768, 256}));
}

TEST(DevicePcm, LeavesOtherFormatsToTheMixer) {
  const Bytes in = Ramp(48);
  EXPECT_FALSE(DeviceStereoPcm(Pcm(1, 48000, 16), in.data(), in.size(), 44100));  // no whole ratio
  EXPECT_FALSE(DeviceStereoPcm(Pcm(1, 88200, 16), in.data(), in.size(), 44100));  // lowered rate
  EXPECT_FALSE(DeviceStereoPcm(Pcm(3, 44100, 16), in.data(), in.size(), 44100));  // three channels
  WaveFormat adpcm = Pcm(1, 22050, 16);
  adpcm.formatTag = 2;
  EXPECT_FALSE(DeviceStereoPcm(adpcm, in.data(), in.size(), 44100));
}
}  // namespace
