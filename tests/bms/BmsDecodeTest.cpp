// The decode test: an imported chart rendered with the offline mixer sounds its clicks at the
// times the source gives them (worked out by hand below, not by the importer's own clock).

#include <gtest/gtest.h>

#include <cmath>

#include "BmsImport.h"
#include "OfflineMixer.h"
#include "BmsWavKit.h"
#include "SampleView.h"
#include "TempDir.h"
#include "WavVoice.h"

namespace {

class SongSampleView : public SampleView {
 public:
  explicit SongSampleView(const Song& song) {
    for (const SongSample& s : song.samples)
      if (s.form == SampleForm::WAV) {
        auto voice = std::make_unique<WavVoice>();
        if (voice->CreateFromFile(s.sourcePath)) m_wav[static_cast<size_t>(s.slot)] = std::move(voice);
      }
  }
  const WavVoice* Wav(int slot) const override { return m_wav[static_cast<size_t>(slot)].get(); }
  const std::vector<uint8_t>* Compressed(int) const override { return nullptr; }

 private:
  std::array<std::unique_ptr<WavVoice>, SLOTS> m_wav;
};

// Frames where a click begins: loud after at least 1000 quiet frames.
std::vector<int64_t> Onsets(const std::vector<int16_t>& pcm) {
  std::vector<int64_t> found;
  int64_t quiet = 1000;
  for (size_t i = 0; i + 1 < pcm.size(); i += 2) {
    const bool loud = std::abs(pcm[i]) > 1000 || std::abs(pcm[i + 1]) > 1000;
    if (loud && quiet >= 1000) found.push_back(static_cast<int64_t>(i / 2));
    quiet = loud ? 0 : quiet + 1;
  }
  return found;
}

TEST(BmsDecode, ClicksSoundAtTheSourceTimes) {
  TempDir dir;
  WriteWholeFile(dir.File("click.wav"), TestWav(std::vector<int16_t>{30000, 0, 0, 0, 0, 0, 0, 0}));
  // 120 BPM: a measure is 2 s. Measure 1 is 3/4; measure 2 at 60 BPM (4 s) with a stop of 96/192
  // (two beats at 60: 2 s) at its middle; measure 3 back at 120, 7/8 long; measure 4 has a note
  // at 1/5 (off the tick grid) and a background click.
  const std::string text =
      "#BPM 120\n#WAV01 click.wav\n#BPM01 120\n#STOP01 96\n"
      "#00011:0101\n#00102:0.75\n#00112:000001\n#00203:3C\n#00213:00010101\n#00209:0001\n"
      "#00308:01\n#00302:0.875\n#00314:0001\n#00415:0001000000\n#00401:00000001\n";
  WriteWholeFile(dir.File("song.bme"), std::vector<uint8_t>(text.begin(), text.end()));
  BmsImportResult imported;
  std::string error;
  ASSERT_TRUE(ImportOpenCharts({dir.File("song.bme")}, BmsImportOptions{}, imported, error)) << error;

  RenderResult render;
  ASSERT_TRUE(RenderLevel(imported.song.chart, SongSampleView(imported.song), RenderRequest{}, render, error)) << error;
  const std::vector<int64_t> onsets = Onsets(render.pcm);
  const double expected[] = {0.0, 1.0, 3.0, 4.5, 5.5, 8.5, 9.5 + 0.875, 11.25 + 0.4, 11.25 + 1.5};
  const double tolerance[] = {1e-4, 1e-4, 1e-4, 1e-4, 1e-4, 1e-4, 1e-4, 0.5 * 60.0 / (48 * 120), 1e-4};
  ASSERT_EQ(onsets.size(), std::size(expected));
  for (size_t i = 0; i < onsets.size(); ++i)
    EXPECT_NEAR(static_cast<double>(onsets[i]) / 44100.0, expected[i], tolerance[i] + 0.5 / 44100.0) << "click " << i;
}

}  // namespace
