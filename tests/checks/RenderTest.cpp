// The offline mixer: onsets on the stated frames across a tempo change and a shortened cell,
// one voice per slot, long-note ends, volume and pan, clamping, resampling, the WAV file.

#include <gtest/gtest.h>

#include <cmath>

#include "ChecksFixture.h"
#include "DecodedSample.h"
#include "LittleEndian.h"
#include "OfflineMixer.h"
#include "TempDir.h"
#include "WavFile.h"

namespace {

Chart ChartAt(float bpm) {
  Chart chart;
  chart.m_header.SetBpm(bpm);
  return chart;
}

RenderResult Render(const Chart& chart, const SampleView& samples, RenderRequest request = {}) {
  RenderResult result;
  std::string error;
  EXPECT_TRUE(RenderLevel(chart, samples, request, result, error)) << error;
  return result;
}

int16_t Left(const RenderResult& r, int64_t frame) { return r.pcm[static_cast<size_t>(frame) * 2]; }
int16_t Right(const RenderResult& r, int64_t frame) { return r.pcm[static_cast<size_t>(frame) * 2 + 1]; }

std::vector<int64_t> Onsets(const RenderResult& r) {
  std::vector<int64_t> frames;
  for (int64_t f = 0; f < r.frames; ++f)
    if (Left(r, f) != 0) frames.push_back(f);
  return frames;
}

// 120 BPM (459.375 frames a tick) to a tempo change to 60 BPM at cell 0 tick 96 (918.75 frames
// a tick); cell 1 is half a cell long; one-frame clicks on lanes and background channels.
Chart ClickChart() {
  Chart chart = ChartAt(120.0f);
  Put(chart, 0, 0, 9, 0, WNote(0));
  Put(chart, 0, 0, 2, 48, WNote(0));
  PutValue(chart, 0, 0, CHANNEL_BPM, 96, 60.0f);
  Put(chart, 0, 0, 9, 96, WNote(0));
  Put(chart, 0, 0, 33, 144, WNote(0));
  PutValue(chart, 0, 1, CHANNEL_BEAT_FRACTION, 0, 0.5f);
  Put(chart, 0, 1, 8, 0, WNote(0));
  Put(chart, 0, 1, 9, 95, WNote(0));
  Put(chart, 0, 1, 9, 100, WNote(0));  // beyond the half cell: not played
  Put(chart, 0, 2, 9, 1, WNote(0));
  Put(chart, 0, 2, 3, 3, WNote(0));
  return chart;
}

TEST(OfflineMixer, ClicksLandOnTheStatedFrames) {
  MemorySampleView samples;
  samples.SetWav(0, Voice16({10000}));
  const RenderResult all = Render(ClickChart(), samples);
  // 0, 0.5 s, 1 s, 1 s + 48 ticks at 60, cell 1 at 3 s, + 95 ticks, cell 2 at 5 s, + 1 and + 3 ticks.
  EXPECT_EQ(Onsets(all), (std::vector<int64_t>{0, 22050, 44100, 88200, 132300, 219581, 221419, 223256}));
  EXPECT_EQ(all.frames, 396900);  // cell 2 ends at 9 s
  EXPECT_EQ(all.notes, 8);
  EXPECT_EQ(Left(all, 0), 10000);
  EXPECT_EQ(Right(all, 0), 10000);

  RenderRequest fromCell1;
  fromCell1.fromCell = 1;
  const RenderResult part = Render(ClickChart(), samples, fromCell1);
  EXPECT_EQ(Onsets(part), (std::vector<int64_t>{0, 87281, 89119, 90956}));
  EXPECT_EQ(part.frames, 396900 - 132300);

  RenderRequest onlyCell0;
  onlyCell0.toCell = 0;
  EXPECT_EQ(Render(ClickChart(), samples, onlyCell0).frames, 132300);
}

TEST(OfflineMixer, ASlotTriggeredAgainRestartsWhileTwoSlotsOverlap) {
  MemorySampleView samples;
  samples.SetWav(0, Voice16(std::vector<int16_t>(1000, 1000)));
  samples.SetWav(1, Voice16(std::vector<int16_t>(1000, 1000)));
  Chart same = ChartAt(120.0f);
  Put(same, 0, 0, 9, 0, WNote(0));
  Put(same, 0, 0, 10, 1, WNote(0));  // frame 459
  const RenderResult r = Render(same, samples);
  EXPECT_EQ(Left(r, 458), 1000);
  EXPECT_EQ(Left(r, 459), 1000);   // restarted, not added
  EXPECT_EQ(Left(r, 1458), 1000);  // the second start runs its whole length
  EXPECT_EQ(Left(r, 1459), 0);

  Chart two = ChartAt(120.0f);
  Put(two, 0, 0, 9, 0, WNote(0));
  Put(two, 0, 0, 10, 1, WNote(1));
  const RenderResult o = Render(two, samples);
  EXPECT_EQ(Left(o, 458), 1000);
  EXPECT_EQ(Left(o, 459), 2000);
  EXPECT_EQ(Left(o, 999), 2000);
  EXPECT_EQ(Left(o, 1000), 1000);
}

TEST(OfflineMixer, LongNoteEndStopsItsSample) {
  MemorySampleView samples;
  samples.SetWav(0, Voice16(std::vector<int16_t>(100000, 1000)));
  Chart chart = ChartAt(120.0f);
  Put(chart, 0, 0, 2, 0, WNote(0, NOTE_KIND_LONG_START));
  Put(chart, 0, 0, 2, 48, WNote(0, NOTE_KIND_LONG_END));
  const RenderResult r = Render(chart, samples);
  EXPECT_EQ(Left(r, 22049), 1000);
  EXPECT_EQ(Left(r, 22050), 0);
  EXPECT_EQ(r.notes, 1);
  EXPECT_EQ(r.frames, 88200);  // the cell; the stopped sample does not ring on
}

TEST(OfflineMixer, SumsAreClampedAndCounted) {
  MemorySampleView samples;
  samples.SetWav(0, Voice16({30000, 30000, -30000, 100}));
  samples.SetWav(1, Voice16({30000, 2000, -30000}));
  Chart chart = ChartAt(120.0f);
  Put(chart, 0, 0, 9, 0, WNote(0));
  Put(chart, 0, 0, 10, 0, WNote(1));
  const RenderResult r = Render(chart, samples);
  EXPECT_EQ(Left(r, 0), 32767);
  EXPECT_EQ(Left(r, 1), 32000);
  EXPECT_EQ(Left(r, 2), -32768);
  EXPECT_EQ(Left(r, 3), 100);
  EXPECT_EQ(r.clipped, 2);
  EXPECT_DOUBLE_EQ(r.peak, 60000.0 / 32768.0);
}

TEST(OfflineMixer, VolumeAndPanAsThePlayersSetThem) {
  MemorySampleView samples;
  samples.SetWav(0, Voice16({10000}));
  samples.SetCompressed(0, {'n', 'o', 't', ' ', 'a', 'u', 'd', 'i', 'o'});
  Chart chart = ChartAt(120.0f);
  // Volume level 8 is -15 dB, pan level 1 attenuates the right side by 26.25 dB.
  Put(chart, 0, 0, 9, 0, WNote(0) | (8u << NOTE_VOLUME_SHIFT) | (1u << NOTE_PAN_SHIFT));
  Put(chart, 0, 0, 10, 48, MNote(0));
  Put(chart, 0, 0, 11, 96, MNote(4));
  const RenderResult r = Render(chart, samples);
  EXPECT_EQ(Left(r, 0), static_cast<int16_t>(std::lround(10000 * std::pow(10.0, -1500 / 2000.0))));
  EXPECT_EQ(Right(r, 0), static_cast<int16_t>(std::lround(10000 * std::pow(10.0, -4125 / 2000.0))));
  EXPECT_EQ(r.notes, 3);
  EXPECT_EQ(r.undecoded, 1);  // M-slot 0 holds bytes no decoder takes: silence
  EXPECT_EQ(r.silent, 1);     // M-slot 4 holds nothing
  EXPECT_EQ(Left(r, 22050), 0);
}

TEST(OfflineMixer, EightBitSamplesAtHalfRateAreResampled) {
  MemorySampleView samples;
  samples.SetWav(0, Voice8({128 + 64, 128}, 22050));
  Chart chart = ChartAt(120.0f);
  Put(chart, 0, 0, 9, 0, WNote(0));
  const RenderResult r = Render(chart, samples);
  EXPECT_EQ(Left(r, 0), 16384);
  EXPECT_EQ(Left(r, 1), 8192);  // halfway to the next frame
  EXPECT_EQ(Left(r, 2), 0);
  EXPECT_EQ(Right(r, 1), 8192);
}

TEST(OfflineMixer, RefusesWhatItCannotTime) {
  MemorySampleView samples;
  RenderResult r;
  std::string error;
  EXPECT_FALSE(RenderLevel(ChartAt(0.0f), samples, {}, r, error));
  EXPECT_FALSE(error.empty());
  RenderRequest backwards;
  backwards.fromCell = 5;
  backwards.toCell = 4;
  EXPECT_FALSE(RenderLevel(ChartAt(120.0f), samples, backwards, r, error));
  // A tempo entry at the very first tick makes a chart without BPM playable.
  Chart tempoFirst = ChartAt(0.0f);
  PutValue(tempoFirst, 0, 0, CHANNEL_BPM, 0, 120.0f);
  EXPECT_TRUE(RenderLevel(tempoFirst, samples, {}, r, error)) << error;
  EXPECT_EQ(r.frames, 88200);
}

TEST(OfflineMixer, CancelledRenderFails) {
  MemorySampleView samples;
  samples.SetWav(0, Voice16({1}));
  RenderResult r;
  std::string error;
  EXPECT_FALSE(RenderLevel(ClickChart(), samples, {}, r, error, [](double) { return false; }));
  EXPECT_EQ(error, RENDER_CANCELLED);
}

TEST(WavFile, HeaderDescribesSixteenBitStereoAt44100) {
  TempDir dir;
  const std::string path = dir.File("out.wav");
  std::string error;
  ASSERT_TRUE(WriteWavFile(path, {1, -2, 3, -4}, error)) << error;
  const std::vector<uint8_t> b = ReadWholeFile(path);
  ASSERT_EQ(b.size(), 44u + 8u);
  EXPECT_EQ(std::string(b.begin(), b.begin() + 4), "RIFF");
  EXPECT_EQ(LoadLE32(b.data() + 4), 36u + 8u);
  EXPECT_EQ(std::string(b.begin() + 8, b.begin() + 16), "WAVEfmt ");
  EXPECT_EQ(LoadLE16(b.data() + 20), 1u);  // PCM
  EXPECT_EQ(LoadLE16(b.data() + 22), 2u);
  EXPECT_EQ(LoadLE32(b.data() + 24), 44100u);
  EXPECT_EQ(LoadLE32(b.data() + 28), 44100u * 4);
  EXPECT_EQ(LoadLE16(b.data() + 32), 4u);
  EXPECT_EQ(LoadLE16(b.data() + 34), 16u);
  EXPECT_EQ(std::string(b.begin() + 36, b.begin() + 40), "data");
  EXPECT_EQ(LoadLE32(b.data() + 40), 8u);
  EXPECT_EQ(static_cast<int16_t>(LoadLE16(b.data() + 46)), -2);
}

}  // namespace
