// The compressed decoders against a generated signal: a pulse at a known frame, encoded with
// the command-line encoders (OGG and MP3 at 44,100 Hz stereo, and MP3 at 22,050 Hz mono, resampled by
// sox, whose resampler keeps the timing, unlike the encoder's own). The decoded
// pulse must sit at the same time, allowing for the codec's smearing; rate, channel layout and
// length mistakes move it by thousands of frames.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>

#include "DecodedSample.h"
#include "TempDir.h"
#include "WavFile.h"

namespace {

bool Have(const char* tool) { return std::system((std::string("command -v ") + tool + " >/dev/null 2>&1").c_str()) == 0; }

// One second of silence at 44,100 Hz stereo with a 20-frame burst at frame 22050, left only.
std::vector<int16_t> PulseSecond() {
  std::vector<int16_t> pcm(44100 * 2, 0);
  for (int i = 0; i < 20; ++i) pcm[(22050 + i) * 2] = static_cast<int16_t>(i % 2 ? -20000 : 20000);
  return pcm;
}

int64_t LoudestFrame(const DecodedSample& s, int side) {
  int64_t best = -1;
  float loudest = 0.0f;
  for (size_t f = 0; f < s.FrameCount(); ++f)
    if (std::abs(s.frames[2 * f + side]) > loudest) {
      loudest = std::abs(s.frames[2 * f + side]);
      best = static_cast<int64_t>(f);
    }
  return best;
}

struct Encoded {
  const char* tool;
  std::string command;  // %IN% and %OUT% replaced
  const char* extension;
  int64_t tolerance;    // frames
};

TEST(CompressedDecode, PulseStaysWhereItWasEncoded) {
  const Encoded cases[] = {
      {"oggenc", "oggenc -Q -o %OUT% %IN%", ".ogg", 64},
      {"lame", "lame --quiet %IN% %OUT%", ".mp3", 64},
      // MPEG-2 at 22,050 Hz: the decoder does not take the encoder's delay (1105 frames at the
      // file's rate) out of these; what is checked is the rate and layout conversion.
      {"lame", "sox %IN% -r 22050 -c 1 %OUT%.wav && lame --quiet %OUT%.wav %OUT%", ".mp3", 2300},
  };
  for (const Encoded& c : cases) {
    SCOPED_TRACE(c.tool);
    if (!Have(c.tool) || !Have("sox")) GTEST_SKIP() << c.tool << " or sox is not installed";
    TempDir dir;
    const std::string in = dir.File("pulse.wav"), out = dir.File(std::string("pulse") + c.extension);
    WriteWholeFile(in, WavFileBytes(PulseSecond()));
    std::string command = c.command;
    for (size_t at; (at = command.find("%OUT%")) != std::string::npos;) command.replace(at, 5, out);
    command.replace(command.find("%IN%"), 4, in);
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    const std::vector<uint8_t> bytes = ReadWholeFile(out);
    DecodedSample s;
    ASSERT_TRUE(DecodeCompressed(bytes.data(), bytes.size(), s));
    EXPECT_NEAR(static_cast<double>(s.FrameCount()), 44100.0, 3200.0);
    EXPECT_NEAR(static_cast<double>(LoudestFrame(s, 0)), 22050.0, static_cast<double>(c.tolerance));
    if (std::string(c.extension) == ".ogg") {
      // Stereo kept apart: the right side stays near silence.
      float right = 0.0f;
      for (size_t f = 0; f < s.FrameCount(); ++f) right = std::max(right, std::abs(s.frames[2 * f + 1]));
      EXPECT_LT(right, 2000.0f);
    }
  }
}

TEST(CompressedDecode, BytesNoDecoderTakesAreRefused) {
  DecodedSample s;
  const std::vector<uint8_t> junk(4096, 0x41);
  EXPECT_FALSE(DecodeCompressed(junk.data(), junk.size(), s));
  const std::vector<uint8_t> cutOgg = {'O', 'g', 'g', 'S', 0, 2, 0, 0};
  EXPECT_FALSE(DecodeCompressed(cutOgg.data(), cutOgg.size(), s));
  EXPECT_FALSE(DecodeCompressed(nullptr, 0, s));
}

}  // namespace
