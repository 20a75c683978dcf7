// The mixer back-end, headless: the dummy driver for loading and playing, the disk driver for
// checking what reaches the output, and OGG/MP3 files made at test time with the encoders.
#include <SDL.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <sstream>
#include <thread>

#include "SampleBank.h"
#include "SdlAudioBackend.h"
#include "SoundFixtures.h"
#include "TempDir.h"

namespace {
constexpr int RATE = 44100;
constexpr int PULSE_AT = 11025;  // frames: the burst starts 0.25 s in

// One second of mono 16-bit silence with a 1 kHz burst of 0.1 s at PULSE_AT.
Bytes PulsePcm() {
  Bytes pcm(RATE * 2, 0);
  for (int i = 0; i < RATE / 10; ++i) {
    const auto v = static_cast<int16_t>(16000 * std::sin(2 * M_PI * 1000.0 * i / RATE));
    pcm[2 * (PULSE_AT + i)] = static_cast<uint8_t>(v);
    pcm[2 * (PULSE_AT + i) + 1] = static_cast<uint8_t>(static_cast<uint16_t>(v) >> 8);
  }
  return pcm;
}

WaveFormat Mono16() { return WaveFormat::FromBytes(PcmFormat(1, RATE, 16).data()); }

// The first stereo frame whose left sample reaches a quarter of the burst's amplitude.
long FirstLoudFrame(const std::vector<int16_t>& s) {
  for (size_t i = 0; i + 1 < s.size(); i += 2)
    if (std::abs(s[i]) >= 4000) return static_cast<long>(i / 2);
  return -1;
}

bool HaveTool(const char* name) {
  return std::system((std::string("command -v ") + name + " >/dev/null 2>&1").c_str()) == 0;
}

// Encodes the pulse with a command line ("%in" and "%out" replaced); the encoded bytes.
Bytes Encode(const TempDir& dir, const std::string& command, const std::string& ext) {
  WaveSpec spec;
  spec.rate = RATE;
  spec.data = PulsePcm();
  WriteWholeFile(dir.File("pulse.wav"), MakeWave(spec));
  std::string cmd = command;
  cmd.replace(cmd.find("%in"), 3, dir.File("pulse.wav"));
  cmd.replace(cmd.find("%out"), 4, dir.File("pulse." + ext));
  if (std::system((cmd + " >/dev/null 2>&1").c_str()) != 0) return {};
  return ReadWholeFile(dir.File("pulse." + ext));
}

bool WaitUntilSilent(const AudioBackend& b, int channel) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (b.IsPlaying(channel))
    if (std::chrono::steady_clock::now() > end)
      return false;
    else
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
  return true;
}

TEST(SdlAudioBackend, FallsBackToTheDummyDriverAndSaysSo) {
  std::ostringstream out;
  SdlAudioOptions options;
  options.driver = "no-such-driver";
  auto backend = SdlAudioBackend::Open(out, options);
  ASSERT_NE(backend, nullptr);
  EXPECT_EQ(backend->DriverName(), "dummy");
  EXPECT_NE(out.str().find("without sound"), std::string::npos) << out.str();
}

TEST(SdlAudioBackend, OpensWithASmallBuffer) {
  std::ostringstream out;
  auto backend = SdlAudioBackend::Open(out);
  ASSERT_NE(backend, nullptr);
  EXPECT_EQ(backend->Frequency(), 44100);
  EXPECT_EQ(backend->BufferFrames(), 256);
  EXPECT_LT(backend->BufferLatencyMs(), 6.0);
  RecordProperty("driver", backend->DriverName());
  RecordProperty("buffer_ms", std::to_string(backend->BufferLatencyMs()));
}

TEST(SdlAudioBackend, PlaysStopsAndRestartsWavVoicesThroughTheBank) {
  std::ostringstream out;
  SampleBank bank(SdlAudioBackend::Open(out), out);
  ASSERT_TRUE(bank.Initialize());
  const Bytes pcm = PulsePcm();
  ASSERT_TRUE(bank.CreateWavFromMemory(3, pcm.data(), pcm.size(), Mono16()));
  const Bytes stereo8 = Ramp(8000, 1, 0);
  ASSERT_TRUE(bank.CreateWavFromMemory(4, stereo8.data(), stereo8.size(),
                                       WaveFormat::FromBytes(PcmFormat(2, 11025, 8).data())));
  AudioBackend& b = *bank.Backend();
  ASSERT_TRUE(bank.PlayWav(3, 16, 8));
  EXPECT_TRUE(b.IsPlaying(3));
  ASSERT_TRUE(bank.StopWav(3));
  EXPECT_FALSE(b.IsPlaying(3));
  ASSERT_TRUE(bank.PlayWav(3, 8, 4));
  ASSERT_TRUE(bank.PlayWav(3, 8, 4));  // again while it sounds: restarts, still one channel
  EXPECT_TRUE(b.IsPlaying(3));
  ASSERT_TRUE(bank.PlayWav(4, 16, 8));
  bank.StopAllWav();
  EXPECT_FALSE(b.IsPlaying(3));
  EXPECT_FALSE(b.IsPlaying(4));
}

// The pulse of PulsePcm at another rate: 0.25 s of silence, then 0.1 s of a 1 kHz tone.
Bytes PulseAt(uint32_t rate) {
  Bytes pcm(rate * 2, 0);
  for (uint32_t i = 0; i < rate / 10; ++i) {
    const auto v = static_cast<int16_t>(16000 * std::sin(2 * M_PI * 1000.0 * i / rate));
    pcm[2 * (rate / 4 + i)] = static_cast<uint8_t>(v);
    pcm[2 * (rate / 4 + i) + 1] = static_cast<uint8_t>(static_cast<uint16_t>(v) >> 8);
  }
  return pcm;
}

// Whatever path a rate takes to the output's rate, the sound keeps its length and its timing.
TEST(SdlAudioBackend, WavVoicesKeepTheirTimingAtEveryRate) {
  std::ostringstream out;
  auto backend = SdlAudioBackend::Open(out);
  ASSERT_NE(backend, nullptr);
  for (uint32_t rate : {44100u, 22050u, 11025u, 48000u, 8000u}) {
    const Bytes pcm = PulseAt(rate);
    ASSERT_TRUE(backend->LoadPcm(5, WaveFormat::FromBytes(PcmFormat(1, rate, 16).data()), pcm.data(), pcm.size()));
    const auto frames = backend->DecodedFrames(5);
    EXPECT_NEAR(static_cast<double>(frames.size() / 2), RATE, RATE * 0.002) << rate;
    EXPECT_NEAR(FirstLoudFrame(frames), PULSE_AT, 8) << rate;
    for (size_t i = 0; i + 1 < frames.size(); i += 2) ASSERT_EQ(frames[i], frames[i + 1]) << rate;
  }
}

TEST(SdlAudioBackend, ReopensWithOtherSettingsKeepingItsSounds) {
  std::ostringstream out;
  auto backend = SdlAudioBackend::Open(out);
  ASSERT_NE(backend, nullptr);
  const Bytes pcm = PulsePcm();
  ASSERT_TRUE(backend->LoadPcm(7, Mono16(), pcm.data(), pcm.size()));
  const auto before = backend->DecodedFrames(7);
  SdlAudioOptions options = backend->Options();
  options.bufferFrames = 1024;
  options.device = "no such output device";
  ASSERT_TRUE(backend->Reopen(out, options));
  EXPECT_EQ(backend->BufferFrames(), 1024);
  EXPECT_EQ(backend->DeviceName(), "");  // the default took over, and the output says why
  EXPECT_NE(out.str().find("no such output device"), std::string::npos) << out.str();
  EXPECT_EQ(backend->DecodedFrames(7), before);
  ASSERT_TRUE(backend->Play(7));
  EXPECT_TRUE(backend->IsPlaying(7));
  // Every device the driver lists can be chosen.
  for (const std::string& name : SdlAudioBackend::OutputDeviceNames()) {
    options.device = name;
    ASSERT_TRUE(backend->Reopen(out, options)) << name;
    EXPECT_EQ(backend->DeviceName(), name);
  }
}

struct Codec {
  const char* tool;
  const char* command;
  const char* ext;
};

class SdlDecodeTest : public ::testing::TestWithParam<Codec> {};

// A keysound must land on its note: the decoded burst starts where it started in the source.
TEST_P(SdlDecodeTest, DecodesFromMemoryWithTheBurstInPlace) {
  const Codec& c = GetParam();
  if (!HaveTool(c.tool)) GTEST_SKIP() << c.tool << " is not installed";
  TempDir dir;
  const Bytes encoded = Encode(dir, c.command, c.ext);
  ASSERT_FALSE(encoded.empty());
  std::ostringstream out;
  SampleBank bank(SdlAudioBackend::Open(out), out);
  ASSERT_TRUE(bank.Initialize());
  CompressedSampleSet& set = bank.Compressed();
  ASSERT_TRUE(set.LoadCompressedFromMemory(1000, encoded.data(), encoded.size()));
  ASSERT_TRUE(set.IsPlayable(1000)) << c.ext;
  const auto frames = static_cast<SdlAudioBackend*>(bank.Backend())->DecodedFrames(1000);
  const long first = FirstLoudFrame(frames);
  RecordProperty(std::string(c.ext) + "_offset_frames", std::to_string(first - PULSE_AT));
  EXPECT_NEAR(first, PULSE_AT, 32) << c.ext << ": burst at frame " << first;
  EXPECT_EQ(set.PlayCompressed(1000), 1000);
  EXPECT_TRUE(bank.Backend()->IsPlaying(1000));
  EXPECT_EQ(set.PlayCompressed(1000), 1000);  // restarts on its own channel
  set.StopCompressed(1000);
  EXPECT_FALSE(bank.Backend()->IsPlaying(1000));
  // Bytes no decoder understands are kept but do not play.
  const Bytes junk(100, 0x11);
  ASSERT_TRUE(set.LoadCompressedFromMemory(1001, junk.data(), junk.size()));
  EXPECT_TRUE(set.HasCompressed(1001));
  EXPECT_FALSE(set.IsPlayable(1001));
  EXPECT_EQ(set.PlayCompressed(1001), -1);

  // A library's records decode side by side: the same sounds, the junk kept but silent.
  std::vector<CompressedSampleSet::Record> records;
  for (int index = 1002; index < 1007; ++index) records.push_back({index, encoded});
  records.push_back({1007, junk});
  set.LoadManyFromMemory(std::move(records));
  for (int index = 1002; index < 1007; ++index) {
    ASSERT_TRUE(set.IsPlayable(index)) << index;
    EXPECT_EQ(set.CompressedBytes(index), encoded);
    EXPECT_EQ(static_cast<SdlAudioBackend*>(bank.Backend())->DecodedFrames(index), frames) << index;
  }
  EXPECT_TRUE(set.HasCompressed(1007));
  EXPECT_FALSE(set.IsPlayable(1007));
}

INSTANTIATE_TEST_SUITE_P(Encoders, SdlDecodeTest,
                         ::testing::Values(Codec{"oggenc", "oggenc -Q -o %out %in", "ogg"},
                                           Codec{"lame", "lame --quiet %in %out", "mp3"}),
                         [](const auto& info) { return std::string(info.param.ext); });

// What reaches the output: the disk driver writes the real mix (S16LE stereo) to a file.
TEST(SdlAudioBackend, VolumeAndPanReachTheOutput) {
  TempDir dir;
  setenv("SDL_DISKAUDIOFILE", dir.File("mix.raw").c_str(), 1);
  setenv("SDL_DISKAUDIODELAY", "1", 1);
  {
    std::ostringstream out;
    SdlAudioOptions options;
    options.driver = "disk";
    auto backend = SdlAudioBackend::Open(out, options);
    ASSERT_NE(backend, nullptr);
    ASSERT_EQ(backend->DriverName(), "disk");
    Bytes pcm;  // 0.1 s of a constant level
    for (int i = 0; i < RATE / 10; ++i) PutU16(pcm, 10000);
    ASSERT_TRUE(backend->LoadPcm(0, Mono16(), pcm.data(), pcm.size()));
    backend->SetVolumeHundredthsDb(0, -600);  // -6 dB
    backend->SetPanHundredthsDb(0, -2000);    // the right side 20 dB further down
    ASSERT_TRUE(backend->Play(0));
    ASSERT_TRUE(WaitUntilSilent(*backend, 0));
  }
  const Bytes raw = ReadWholeFile(dir.File("mix.raw"));
  int maxLeft = 0, maxRight = 0;
  for (size_t i = 0; i + 3 < raw.size(); i += 4) {
    maxLeft = std::max(maxLeft, std::abs(static_cast<int16_t>(raw[i] | (raw[i + 1] << 8))));
    maxRight = std::max(maxRight, std::abs(static_cast<int16_t>(raw[i + 2] | (raw[i + 3] << 8))));
  }
  EXPECT_NEAR(maxLeft, 10000 * 0.501, 10000 * 0.02);
  EXPECT_NEAR(maxRight, 10000 * 0.0501, 10000 * 0.01);
}
}  // namespace
