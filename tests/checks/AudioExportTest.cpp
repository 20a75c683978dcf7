// Export audio on values: the clipped frames and the first cell where the mix clips, and the
// normalised mix whose peak lies at -1 dBFS; the check's render stops at the first clip.

#include <gtest/gtest.h>

#include <cmath>

#include "AudioExport.h"
#include "ChecksFixture.h"
#include "LevelTiming.h"
#include "MixClips.h"
#include "TempDir.h"

namespace {

// 120 BPM: a cell lasts 2 s. Two loud samples meet in cell 3 (and only there).
Chart LoudChart(MemorySampleView& samples) {
  samples.SetWav(0, Voice16(std::vector<int16_t>(100, 20000)));
  samples.SetWav(1, Voice16(std::vector<int16_t>(50, 20000)));
  Chart chart;
  chart.m_header.SetBpm(120.0f);
  Put(chart, 0, 1, 2, 0, WNote(0));
  Put(chart, 0, 3, 2, 96, WNote(0));
  Put(chart, 0, 3, 3, 96, WNote(1));
  Put(chart, 0, 5, 2, 0, WNote(1));
  return chart;
}

int16_t Peak(const std::vector<uint8_t>& wav) {
  int16_t peak = 0;
  for (size_t i = 44; i + 1 < wav.size(); i += 2)
    peak = std::max<int16_t>(peak, static_cast<int16_t>(std::abs(static_cast<int16_t>(wav[i] | wav[i + 1] << 8))));
  return peak;
}

TEST(AudioExport, ClippingIsCountedAndPlacedAndNormalisingRemovesIt) {
  TempDir dir;
  MemorySampleView samples;
  const Chart chart = LoudChart(samples);
  AudioExport plain;
  std::string error;
  ASSERT_TRUE(ExportLevelAudio(chart, samples, RenderRequest{}, false, dir.File("plain.wav"), plain, error)) << error;
  EXPECT_EQ(plain.result.clipped, 50);  // where both sound
  EXPECT_EQ(plain.firstClipCell, 3);
  EXPECT_DOUBLE_EQ(plain.gain, 1.0);
  EXPECT_EQ(Peak(ReadWholeFile(dir.File("plain.wav"))), 32767);

  AudioExport normalised;
  ASSERT_TRUE(ExportLevelAudio(chart, samples, RenderRequest{}, true, dir.File("loud.wav"), normalised, error));
  EXPECT_EQ(normalised.result.clipped, 0);
  EXPECT_EQ(normalised.firstClipCell, -1);
  EXPECT_NEAR(20.0 * std::log10(normalised.result.peak), -1.0, 0.01);
  EXPECT_NEAR(Peak(ReadWholeFile(dir.File("loud.wav"))), 32768 * std::pow(10.0, -1.0 / 20.0), 2.0);

  // A range from cell 2 on: the first clip is still in cell 3 (frames count from cell 2).
  RenderRequest from2;
  from2.fromCell = 2;
  from2.toCell = 4;
  AudioExport part;
  ASSERT_TRUE(ExportLevelAudio(chart, samples, from2, false, dir.File("part.wav"), part, error));
  EXPECT_EQ(part.firstClipCell, 3);
  EXPECT_EQ(part.result.frames, 3 * 2 * 44100);
}

TEST(MixClips, FirstCellAndNoRenderWithoutSamples) {
  MemorySampleView samples;
  const Chart chart = LoudChart(samples);
  EXPECT_EQ(FirstClippingCell(chart, 0, samples), 3);
  FindingList found;
  CheckMixClips(chart, samples, found);
  ASSERT_EQ(found.Listed().size(), 1u);
  EXPECT_EQ(found.Listed()[0].code, finding::MIX_CLIPS);
  EXPECT_EQ(found.Listed()[0].severity, Severity::WARNING);
  EXPECT_EQ(found.Listed()[0].cell, 3);

  const MemorySampleView none;
  FindingList nothing;
  CheckMixClips(chart, none, nothing);
  EXPECT_TRUE(nothing.Listed().empty());

  const LevelTiming timing(chart, 0);
  EXPECT_EQ(CellAtMixFrame(timing, 0, 0), 0);
  EXPECT_EQ(CellAtMixFrame(timing, 0, 2 * 44100 - 1), 0);
  EXPECT_EQ(CellAtMixFrame(timing, 0, 2 * 44100), 1);
  EXPECT_EQ(CellAtMixFrame(timing, 2, 44100), 2);
}

}  // namespace
