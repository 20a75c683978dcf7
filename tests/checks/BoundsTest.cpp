// The chart tools on charts built to be as large or as slow as the model allows: the check's
// long-note pairing agrees with the editor's own search, its lists stop at their cap while the
// counts stay true, and a render streams in bounded blocks and refuses what its limits forbid.

#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "ChartChecks.h"
#include "ChecksFixture.h"
#include "LongNotePairs.h"
#include "OfflineMixer.h"
#include "TempDir.h"
#include "WavFile.h"

namespace {

// Random marks on eight lanes are compared, one by one, between LongNotePairs and
// LevelEdit::FindLongNotePartner for each long-note start or end on the grid.
TEST(LongNotePairs, AgreeWithTheEditorsSearchForEveryMark) {
  // Seed 7 makes every run build the same four charts.
  std::mt19937 random(7);
  int marks = 0, unpaired = 0;
  for (int round = 0; round < 4; ++round) {
    Chart chart;
    // The last cells are 40, 90, 140 and 190 while marks reach cell 259, so some marks lie past
    // the level's end.
    chart.m_header.SetLastCell(0, 40 + round * 50);
    for (int i = 0; i < 3000; ++i) {
      const int cell = static_cast<int>(random() % 260), channel = 2 + static_cast<int>(random() % 8);
      CellChannel& rec = chart.MutableRecord(0, RecordIndex(cell, channel));
      rec.division = (random() % 3 == 0) ? 16 : 192;  // coarser grids leave some entries off the grid
      const uint32_t kind = random() % 3 == 0 ? NOTE_KIND_PLAIN : random() % 2 ? NOTE_KIND_LONG_START : NOTE_KIND_LONG_END;
      rec.ticks[random() % TICKS_PER_CELL] = WNote(static_cast<int>(random() % 4), kind);
    }
    const LongNotePairs pairs(chart, 0);
    const LevelEdit edit(chart, 0);
    for (int c = 0; c < MAX_CELLS; ++c)
      for (int ch = FIRST_LANE_CHANNEL; ch < CHANNELS_PER_CELL; ++ch) {
        const CellChannel& rec = chart.Record(0, RecordIndex(c, ch));
        // Only records up to the level's last cell are walked, stepping by the record's grid step,
        // so off-grid entries are never asked about.
        if (rec.division == 0 || static_cast<uint32_t>(c) > chart.m_header.LastCell(0)) continue;
        for (int t = 0; t < TICKS_PER_CELL; t += rec.Step()) {
          if (rec.ticks[t] == 0 || NoteKind(rec.ticks[t]) == NOTE_KIND_PLAIN) continue;
          int index = 0, tick = 0;
          const bool found = edit.FindLongNotePartner(RecordIndex(c, ch), t, index, tick);
          ASSERT_EQ(pairs.HasPartner(c, ch, t, rec.ticks[t]), found) << "round " << round << " cell " << c << " channel " << ch
                                                       << " tick " << t;
          ++marks;
          unpaired += !found;
        }
      }
  }
  // The run must meet many marks and more than 50 without a partner, so both answers are
  // exercised.
  EXPECT_GT(marks, 1000);
  EXPECT_GT(unpaired, 50);
}

TEST(ChartCheck, ListsAtMostAThousandOfACodeAndCountsThemAll) {
  Chart chart;
  chart.m_header.SetBpm(120.0f);
  chart.m_header.SetLastCell(0, MAX_CELLS - 1);
  // Every tick of seven lanes in 20 cells: 26,880 silent notes, most of them fast jacks too.
  for (int c = 0; c < 20; ++c)
    for (int ch = 2; ch <= 8; ++ch) {
      CellChannel& rec = chart.MutableRecord(0, RecordIndex(c, ch));
      rec.division = 192;
      for (int t = 0; t < TICKS_PER_CELL; ++t) rec.ticks[t] = WNote(5);
    }
  MemorySampleView none;
  const FindingList list = CheckChartList(chart, none, RateParams{});
  EXPECT_TRUE(list.Truncated());
  // There are 20 cells × 7 lanes × 192 ticks = 26,880 silent notes, all counted though only
  // MAX_LISTED are listed; fast jacks are seven fewer, one per lane.
  EXPECT_EQ(list.CodeCounts().at(finding::SILENT_NOTE), 20 * 7 * 192);
  EXPECT_EQ(list.CodeCounts().at(finding::FAST_JACK), 20 * 7 * 192 - 7);
  const auto listed = [&](const char* code) {
    return std::count_if(list.Listed().begin(), list.Listed().end(), [&](const Finding& f) { return f.code == code; });
  };
  EXPECT_EQ(listed(finding::SILENT_NOTE), FindingList::MAX_LISTED);
  EXPECT_EQ(listed(finding::FAST_JACK), FindingList::MAX_LISTED);
  EXPECT_GE(list.Counts()[static_cast<size_t>(Severity::ERROR)], 20 * 7 * 192);
  // The first ones are listed, in walk order.
  EXPECT_EQ(list.Listed().front().code, finding::EMPTY_FIELD);
}

// Counts what it is given without keeping it.
class CountingSink : public RenderSink {
 public:
  // Two values are summed per frame, so pcm is read as frames × 2 samples.
  bool Frames(const int16_t* pcm, size_t frames, std::string&) override {
    total += static_cast<int64_t>(frames);
    largest = std::max(largest, frames);
    for (size_t i = 0; i < frames * 2; ++i) nonZero += pcm[i] != 0;
    return true;
  }
  int64_t total = 0, nonZero = 0;
  size_t largest = 0;
};

TEST(OfflineMixer, ALongRenderStreamsInSmallBlocks) {
  // 30 BPM: a cell lasts 8 s; 300 cells are 40 minutes, with a note every cell.
  Chart chart;
  chart.m_header.SetBpm(30.0f);
  chart.m_header.SetLastCell(0, MAX_CELLS - 1);
  // One note per cell on lane 2, from W-slot 0.
  for (int c = 0; c < MAX_CELLS; ++c) Put(chart, 0, c, 2, 0, WNote(0));
  MemorySampleView samples;
  samples.SetWav(0, Voice16(std::vector<int16_t>(10000, 1000)));  // crosses block edges
  CountingSink sink;
  RenderResult result;
  std::string error;
  ASSERT_TRUE(RenderLevel(chart, samples, RenderRequest{}, sink, result, error)) << error;
  // The frame count is 300 cells × 8 s × 44100 Hz; the 10000-frame sample plays once a cell on
  // both channels, which gives the nonZero count.
  EXPECT_EQ(result.frames, int64_t{MAX_CELLS} * 8 * 44100);
  EXPECT_EQ(sink.total, result.frames);
  EXPECT_EQ(sink.nonZero, int64_t{MAX_CELLS} * 10000 * 2);
  // No block handed to the sink exceeds 4096 frames, and the result keeps no PCM when a sink
  // receives it.
  EXPECT_LE(sink.largest, 4096u);
  EXPECT_TRUE(result.pcm.empty());
}

TEST(OfflineMixer, RefusesRendersAndSamplesBeyondItsLimits) {
  MemorySampleView samples;
  samples.SetWav(0, Voice16({1000}, 500));
  samples.SetWav(1, Voice16(std::vector<int16_t>(50000, 1), 1000));  // 1000 Hz: 50 s at the output rate
  // Worked limit: at 0.5 BPM a four-beat cell lasts 8 minutes, so 300 cells last 2400 minutes; at
  // 1e-30 BPM one cell is 4e+30 minutes.
  const struct {
    float bpm;
    uint32_t lastCell;
    int slot;
    int maxMinutes;
    const char* says;
  } cases[] = {
      {1e-30f, 0, 1, 60, "the cells 0 to 0 last 4e+30 minutes, more than the render's limit of 60 minutes"},
      {0.5f, 299, 1, 60, "the cells 0 to 299 last 2.4e+03 minutes, more than the render's limit of 60 minutes"},
      {120.0f, 0, 0, 60, "W-slot 0 is a sample at 500 Hz; samples must be at 1000 to 384000 Hz"},
      {120.0f, 0, 1, 1, ""},
      {120.0f, 0, 1, 0, "the render's limit must be at least one minute"},
  };
  for (const auto& c : cases) {
    Chart chart;
    chart.m_header.SetBpm(c.bpm);
    chart.m_header.SetLastCell(0, c.lastCell);
    Put(chart, 0, 0, 2, 0, WNote(c.slot));
    RenderRequest request;
    request.maxMinutes = c.maxMinutes;
    RenderResult r;
    std::string error;
    // An empty says marks a case expected to succeed; finding an empty string always matches, so
    // that case also passes the second check.
    EXPECT_EQ(RenderLevel(chart, samples, request, r, error), *c.says == 0) << c.bpm << ": " << error;
    EXPECT_NE(error.find(c.says), std::string::npos) << error;
  }
}

TEST(OfflineMixer, TheStreamedFileIsTheMixInMemory) {
  Chart chart;
  chart.m_header.SetBpm(120.0f);
  // Notes every 12 ticks rotate over lanes 2-4 and alternate slots 0 and 1, and a long-note end is
  // added on lane 9.
  for (int t = 0; t < TICKS_PER_CELL; t += 12) Put(chart, 0, 0, 2 + (t / 12) % 3, t, WNote(t % 2));
  Put(chart, 0, 0, 9, 30, WNote(0, NOTE_KIND_LONG_END));
  MemorySampleView samples;
  std::vector<int16_t> ramp(9000);
  for (size_t i = 0; i < ramp.size(); ++i) ramp[i] = static_cast<int16_t>(i % 3000);
  samples.SetWav(0, Voice16(ramp));
  samples.SetWav(1, Voice16(ramp, 22050, 2));
  RenderResult kept, streamed;
  std::string error;
  ASSERT_TRUE(RenderLevel(chart, samples, RenderRequest{}, kept, error)) << error;
  TempDir dir;
  ASSERT_TRUE(RenderLevelToWav(chart, samples, RenderRequest{}, dir.File("o.wav"), streamed, error)) << error;
  // The streamed file must equal, byte for byte, WavFileBytes of the in-memory PCM, with the same
  // frames, clipped count and peak.
  EXPECT_EQ(ReadWholeFile(dir.File("o.wav")), WavFileBytes(kept.pcm));
  EXPECT_EQ(streamed.frames, kept.frames);
  EXPECT_EQ(streamed.clipped, kept.clipped);
  EXPECT_EQ(streamed.peak, kept.peak);
}

}  // namespace
