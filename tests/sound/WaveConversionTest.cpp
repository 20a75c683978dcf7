// Registering WAVE files whose samples the library cannot keep as they are: wider integer,
// floating-point and extensible-header files become 16-bit PCM (and the library stores that);
// formats that cannot be converted are refused and leave the slot as it was.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <limits>
#include <sstream>

#include "RecordingAudioBackend.h"
#include "ScriptedPrompter.h"
#include "SoundFixtures.h"
#include "SoundWorkspace.h"
#include "TempDir.h"

namespace {
constexpr uint16_t TAG_FLOAT = 3, TAG_EXTENSIBLE = 0xFFFE, TAG_ADPCM = 2, TAG_MULAW = 7;

// The extensible header's 22 extra bytes: valid bits, channel mask, sub-format GUID.
Bytes Extensible(uint16_t subTag, uint16_t validBits) {
  Bytes b;
  PutU16(b, validBits);
  PutU32(b, 3);  // front left and right
  PutU16(b, subTag);
  for (uint8_t v : {0x00, 0x00, 0x00, 0x00, 0x10, 0x00, 0x80, 0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71}) b.push_back(v);
  return b;
}

// Samples as a WAVE file stores them: the low `Width` bytes of each value's bit pattern,
// little-endian (a 24-bit sample is the low three bytes of an int32).
template <typename T, size_t Width = sizeof(T)>
Bytes Samples(std::initializer_list<T> values) {
  using Pattern =
      std::conditional_t<sizeof(T) == 2, uint16_t, std::conditional_t<sizeof(T) == 4, uint32_t, uint64_t>>;
  static_assert(sizeof(Pattern) == sizeof(T) && Width <= sizeof(T));
  Bytes b;
  for (T v : values)
    for (size_t k = 0; k < Width; ++k)
      b.push_back(static_cast<uint8_t>(std::bit_cast<Pattern>(v) >> (8 * k)));
  return b;
}
constexpr auto Int16 = &Samples<int16_t>;
constexpr auto Int24 = &Samples<int32_t, 3>;
constexpr auto Int32 = &Samples<int32_t>;
constexpr auto Float32 = &Samples<float>;
constexpr auto Float64 = &Samples<double>;

WaveSpec Stereo(uint16_t tag, uint16_t bits, Bytes data, Bytes extra = {}) {
  WaveSpec s;
  s.tag = tag, s.channels = 2, s.rate = 22050, s.bits = bits, s.data = std::move(data), s.extra = std::move(extra);
  return s;
}

struct ConvertCase {
  const char* what;
  WaveSpec spec;
  Bytes expected;  // 16-bit stereo samples
  const char* from;
};

class WaveConversionTest : public ::testing::TestWithParam<ConvertCase> {
 protected:
  WaveConversionTest() : sound(prompter, std::make_unique<RecordingAudioBackend>(), out) {
    sound.Library().SetReportFolder(dir.Path());
    sound.Bank().SetNoticeHandler([this](const std::string& text) { notices.push_back(text); });
  }
  TempDir dir;
  ScriptedPrompter prompter;
  std::ostringstream out;
  SoundWorkspace sound;
  std::vector<std::string> notices;
};

TEST_P(WaveConversionTest, RegistersAs16BitPcmAndTheLibraryStoresThat) {
  const ConvertCase& c = GetParam();
  WriteWholeFile(dir.File("hit.wav"), MakeWave(c.spec));
  ASSERT_TRUE(sound.Catalogues().RegisterWav(0, dir.File("hit.wav"))) << c.what;
  EXPECT_TRUE(prompter.messages.empty());
  const WavVoice* v = sound.Bank().WavAt(0);
  ASSERT_NE(v, nullptr);
  const Bytes format16 = PcmFormat(2, 22050, 16);
  EXPECT_EQ(v->Format(), WaveFormat::FromBytes(format16.data()));
  EXPECT_EQ(Bytes(v->Data(), v->Data() + v->DataSize()), c.expected);
  EXPECT_EQ(sound.Catalogues().Wav().Capacity(), c.expected.size() + 56);
  ASSERT_EQ(notices.size(), 1u);
  EXPECT_EQ(notices[0], std::string("hit.wav: ") + c.from + " converted to 16-bit PCM");

  // The library record holds the plain 16-bit form, byte for byte.
  ASSERT_TRUE(sound.Library().SaveSoundLibrary(dir.File("song.tvm"), false));
  LibraryImage expected;
  expected.wav = {{"hit", format16, c.expected}};
  expected.compressed = {};
  EXPECT_EQ(ReadWholeFile(dir.File("song.tvm")), expected.Build());
}

const float NaN = std::numeric_limits<float>::quiet_NaN();

INSTANTIATE_TEST_SUITE_P(
    Formats, WaveConversionTest,
    ::testing::Values(
        // Rounded to the nearest step; the top of the range clips to 32767.
        ConvertCase{"int24", Stereo(1, 24, Int24({0x123456, 0x1234C0, 0x7FFFFF, -0x800000})),
                    Int16({0x1234, 0x1235, 32767, -32768}), "24-bit PCM"},
        ConvertCase{"int32", Stereo(1, 32, Int32({0x12348000, -1, std::numeric_limits<int32_t>::max(),
                                                  std::numeric_limits<int32_t>::min()})),
                    Int16({0x1235, 0, 32767, -32768}), "32-bit PCM"},
        // Floats beyond +-1 clip; what is no number is silence.
        ConvertCase{"float32", Stereo(TAG_FLOAT, 32, Float32({0.5f, -1.0f, 1.5f, NaN})),
                    Int16({16384, -32768, 32767, 0}), "32-bit float"},
        ConvertCase{"float64", Stereo(TAG_FLOAT, 64, Float64({0.25, -0.5, -3.0, 0.0})),
                    Int16({8192, -16384, -32768, 0}), "64-bit float"},
        ConvertCase{"extensible_int16",
                    Stereo(TAG_EXTENSIBLE, 16, Int16({1, -2, 300, -400}), Extensible(1, 16)),
                    Int16({1, -2, 300, -400}), "16-bit PCM (extensible header)"},
        ConvertCase{"extensible_int24", Stereo(TAG_EXTENSIBLE, 24, Int24({0x123456, -0x100, 0, 0x80}), Extensible(1, 24)),
                    Int16({0x1234, -1, 0, 1}), "24-bit PCM (extensible header)"},
        ConvertCase{"extensible_uint8", Stereo(TAG_EXTENSIBLE, 8, Bytes{0x80, 0xFF, 0x00, 0x81}, Extensible(1, 8)),
                    Int16({0, 32512, -32768, 256}), "8-bit PCM (extensible header)"},
        ConvertCase{"extensible_float32",
                    Stereo(TAG_EXTENSIBLE, 32, Float32({-0.25f, 0.75f, 1.0f, -1.0f}), Extensible(TAG_FLOAT, 32)),
                    Int16({-8192, 24576, 32767, -32768}), "32-bit float (extensible header)"}),
    [](const auto& info) { return std::string(info.param.what); });

TEST_F(WaveConversionTest, FloatWithASixteenByteFormatChunkRegisters) {
  WaveSpec spec = Stereo(TAG_FLOAT, 32, Float32({0.5f, 0.5f}));
  Bytes file = MakeWave(spec);  // its fmt chunk has the size word: take it out
  Bytes plain;
  {
    Bytes fmt(file.begin() + 20, file.begin() + 36);
    Bytes body = {'W', 'A', 'V', 'E'};
    PutChunk(body, "fmt ", fmt);
    PutChunk(body, "data", spec.data);
    PutChunk(plain, "RIFF", body, false);
  }
  WriteWholeFile(dir.File("f.wav"), plain);
  ASSERT_TRUE(sound.Catalogues().RegisterWav(0, dir.File("f.wav")));
  EXPECT_EQ(Bytes(sound.Bank().WavAt(0)->Data(), sound.Bank().WavAt(0)->Data() + 4), Int16({16384, 16384}));
}

TEST_F(WaveConversionTest, PlainPcmIsKeptAsReadWithoutANotice) {
  for (uint16_t bits : {8, 16}) {
    const Bytes data = Ramp(8, 3);
    WriteWholeFile(dir.File("p.wav"), MakeWave(Stereo(1, bits, data)));
    ASSERT_TRUE(sound.Catalogues().RegisterWav(1, dir.File("p.wav")));
    EXPECT_EQ(sound.Bank().WavAt(1)->Format().bitsPerSample, bits);
    EXPECT_EQ(Bytes(sound.Bank().WavAt(1)->Data(), sound.Bank().WavAt(1)->Data() + 8), data);
  }
  // Each registration says that there is nothing to say (the status line drops an older notice).
  EXPECT_EQ(notices, std::vector<std::string>(2));
}

TEST_F(WaveConversionTest, WhatCannotBeConvertedIsRefusedWithItsReasonAndTheSlotStays) {
  Bytes torn = MakeWave(Stereo(TAG_FLOAT, 32, Float32({0.5f, 0.5f})));
  torn[32] = 6;  // a block of 6 bytes for two channels of 32 bits
  const std::pair<Bytes, const char*> cases[] = {
      {MakeWave(Stereo(TAG_ADPCM, 4, Ramp(16), Ramp(32))), "format tag 0x0002 is not supported"},
      {MakeWave(Stereo(TAG_EXTENSIBLE, 8, Ramp(16), Extensible(TAG_MULAW, 8))),
       "format tag 0x0007 (extensible header) is not supported"},
      {MakeWave(Stereo(TAG_FLOAT, 16, Ramp(16))), "16-bit float is not supported"},
      {MakeWave(Stereo(1, 12, Ramp(16))), "12-bit PCM is not supported"},
      {MakeWave(Stereo(TAG_EXTENSIBLE, 16, Ramp(16), Ramp(10))), "extensible WAVE header without its sub-format"},
      {torn, "WAVE format record is inconsistent"},
  };
  WriteWholeFile(dir.File("old.wav"), MakeWave(Stereo(1, 16, Ramp(12))));
  ASSERT_TRUE(sound.Catalogues().RegisterWav(4, dir.File("old.wav")));
  const uint32_t capacity = sound.Catalogues().Wav().Capacity();
  for (const auto& [bytes, reason] : cases) {
    notices.clear();
    prompter.messages.clear();
    WriteWholeFile(dir.File("bad.wav"), bytes);
    EXPECT_FALSE(sound.Catalogues().RegisterWav(4, dir.File("bad.wav"))) << reason;
    ASSERT_EQ(prompter.messages.size(), 1u) << reason;
    EXPECT_EQ(prompter.messages[0].text, "Failed loading wave file");
    ASSERT_EQ(notices.size(), 1u) << reason;
    EXPECT_NE(notices[0].find("bad.wav: "), std::string::npos) << notices[0];
    EXPECT_NE(notices[0].find(reason), std::string::npos) << notices[0];
    EXPECT_EQ(sound.Bank().WavAt(4)->SourcePath(), dir.File("old.wav")) << reason;
    EXPECT_EQ(sound.Catalogues().Wav().Capacity(), capacity) << reason;
  }
}
}  // namespace
