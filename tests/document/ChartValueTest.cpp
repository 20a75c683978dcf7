// The chart as a value: copies share records until one side writes, memory follows the records in
// use, and writing a chart to bytes leaves it as it was.

#include <gtest/gtest.h>

#include <map>
#include <tuple>

#include "ChartFormats.h"
#include "DocTestKit.h"
#include "FileBytes.h"

namespace {

constexpr NoteWord Start(uint32_t sample) { return WithNoteKind(sample, NOTE_KIND_LONG_START); }
constexpr NoteWord End(uint32_t sample) { return WithNoteKind(sample, NOTE_KIND_LONG_END); }
constexpr int GRID = 16;

// Notes, a long note across cells, a shortened cell with a lane note, a background note, a long
// note and a tempo change beyond its fraction, a second level and both pictures.
Chart ChartWithAShortenedCell() {
  Chart chart;
  chart.m_header.SetSignature("tvn");
  chart.m_header.SetBpm(140.0f);
  LevelEdit easy(chart, 0);
  easy.PutNote(RecordIndex(0, 2), 0, 0x00000001u, GRID);
  easy.PutNote(RecordIndex(0, 2), 96, 0x00500002u, GRID);
  easy.PutNote(RecordIndex(0, 3), 96, Start(7), GRID);                  // a long note from cell 0 ...
  easy.PutNote(RecordIndex(1, 3), 48, End(7), GRID);                    // ... to cell 1
  easy.PutValue(RecordIndex(2, CHANNEL_BEAT_FRACTION), 0, 0.5f, GRID);  // cell 2 ends at tick 96
  easy.PutNote(RecordIndex(2, 4), 48, 0x0000000Cu, GRID);               // before the end of the cell: kept
  easy.PutNote(RecordIndex(2, 4), 144, 0x0000000Bu, GRID);              // beyond it: left out of the file
  easy.PutNote(RecordIndex(2, 12), 120, 0x0000000Du, GRID);             // a background note beyond it
  easy.PutNote(RecordIndex(2, 6), 168, Start(9), GRID);                 // a long note starting beyond it ...
  easy.PutNote(RecordIndex(3, 6), 0, End(9), GRID);                     // ... goes with its end in cell 3
  easy.PutValue(RecordIndex(2, CHANNEL_BPM), 120, 150.0f, GRID);        // a tempo change beyond it: kept
  easy.PutNote(RecordIndex(3, 2), 0, 0x0000000Eu, GRID);
  LevelEdit(chart, 1).PutNote(RecordIndex(1, 8), 24, 0x00000005u, GRID);
  chart.m_pSongImage = {'J', 'P', 'G'};
  chart.m_pSmallImage = {'B', 'M'};
  return chart;
}

// What a chart file holds, decoded straight from the layout: a 300-byte header, then per level
// its blocks (u32 cell, u16 channel, u16 division, division u32 entries), then the pictures.
struct DecodedFile {
  using Key = std::tuple<int, int, int, int>;  // level, cell, channel, tick
  std::map<Key, uint32_t> entries;             // non-zero entries only
  uint32_t blocks[LEVEL_COUNT] = {};
  size_t blocksEnd = 0;
  uint32_t laneNotes[LEVEL_COUNT] = {}, events[LEVEL_COUNT] = {};

  uint32_t At(int level, int cell, int channel, int tick) const {
    const auto it = entries.find({level, cell, channel, tick});
    return it == entries.end() ? 0u : it->second;
  }
};

uint16_t U16At(const std::vector<uint8_t>& b, size_t at) { return uint16_t(b[at] | b[at + 1] << 8); }

DecodedFile Decode(const std::vector<uint8_t>& bytes) {
  DecodedFile f;
  size_t at = TVN_HEADER_SIZE;
  for (int level = 0; level < LEVEL_COUNT; ++level) {
    f.blocks[level] = U32At(bytes, ChartHeader::OFF_RECORD_COUNT + 4 * level);
    EXPECT_EQ(U32At(bytes, ChartHeader::OFF_NOTE_DATA_OFFSET + 4 * level), at) << "level " << level;
    for (uint32_t b = 0; b < f.blocks[level]; ++b) {
      if (at + 8 > bytes.size()) {
        ADD_FAILURE() << "the blocks of level " << level << " run past the end";
        return f;
      }
      const int cell = static_cast<int>(U32At(bytes, at));
      const int channel = U16At(bytes, at + 4);
      const int division = U16At(bytes, at + 6);
      at += 8;
      for (int k = 0; k < division; ++k, at += 4) {
        const uint32_t e = U32At(bytes, at);
        if (e == 0) continue;
        f.entries[{level, cell, channel, k * (TICKS_PER_CELL / division)}] = e;
        if (channel >= FIRST_LANE_CHANNEL) ++f.events[level];
        if (channel >= FIRST_LANE_CHANNEL && channel <= LAST_LANE_CHANNEL) ++f.laneNotes[level];
      }
    }
  }
  f.blocksEnd = at;
  return f;
}

TEST(ChartWrite, LeavesTheChartAsItWasAndTheFileWithoutWhatLiesBeyondAShortenedCell) {
  Chart chart = ChartWithAShortenedCell();
  const Chart copy = chart;
  const ChartImage bytesBefore = TakeImage(chart);
  std::vector<uint8_t> out;
  FormatError error;
  ASSERT_TRUE(TvnFormat().Write(chart, out, error)) << error.Text();
  EXPECT_EQ(copy, chart);
  EXPECT_TRUE(TakeImage(chart) == bytesBefore) << FirstDifference(TakeImage(chart), bytesBefore);
  EXPECT_EQ(chart.Record(0, RecordIndex(2, 4)).ticks[144], 0x0000000Bu);  // still in the chart

  const DecodedFile file = Decode(out);
  // Beyond the shortened cell: lane and background notes and the long note (with its end in the
  // next cell) are left out; the beat fraction and the tempo change are written as stored.
  EXPECT_EQ(file.At(0, 2, 4, 144), 0u);
  EXPECT_EQ(file.At(0, 2, 12, 120), 0u);
  EXPECT_EQ(file.At(0, 2, 6, 168), 0u);
  EXPECT_EQ(file.At(0, 3, 6, 0), 0u);
  EXPECT_EQ(file.At(0, 2, CHANNEL_BPM, 120), FloatToWord(150.0f));
  EXPECT_EQ(file.At(0, 2, CHANNEL_BEAT_FRACTION, 0), FloatToWord(0.5f));
  // Everything else is there as it stands.
  EXPECT_EQ(file.At(0, 2, 4, 48), 0x0000000Cu);
  EXPECT_EQ(file.At(0, 0, 2, 0), 0x00000001u);
  EXPECT_EQ(file.At(0, 0, 2, 96), 0x00500002u);
  EXPECT_EQ(file.At(0, 0, 3, 96), Start(7));
  EXPECT_EQ(file.At(0, 1, 3, 48), End(7));
  EXPECT_EQ(file.At(0, 3, 2, 0), 0x0000000Eu);
  EXPECT_EQ(file.At(1, 1, 8, 24), 0x00000005u);
  EXPECT_EQ(file.entries.size(), 9u);
  // The file's counters describe the notes the file holds, the chart's keep its own.
  for (int level = 0; level < LEVEL_COUNT; ++level) {
    EXPECT_EQ(U32At(out, ChartHeader::OFF_NOTE_COUNT + 4 * level), file.laneNotes[level]) << level;
    EXPECT_EQ(U32At(out, ChartHeader::OFF_EVENT_COUNT + 4 * level), file.events[level]) << level;
  }
  EXPECT_EQ(chart.m_header.NoteCount(0), 9u);
  EXPECT_EQ(U32At(out, ChartHeader::OFF_NOTE_COUNT), 6u);
  // The pictures follow the blocks.
  EXPECT_EQ(U32At(out, ChartHeader::OFF_SONG_IMAGE_OFFSET), file.blocksEnd);
  ASSERT_EQ(out.size(), file.blocksEnd + 5);
  EXPECT_EQ(std::string(out.end() - 5, out.end()), "JPGBM");
}

TEST(ChartCopy, EditingTheCopyLeavesTheOriginalAsItWas) {
  Chart original = ChartWithAShortenedCell();
  const ChartImage before = TakeImage(original);
  const size_t recordsBefore = original.m_levels[0].AllocatedRecords();

  Chart copy = original;
  // The copy shares every record until it writes one.
  for (int i = 0; i < RecordIndex(4, 0); ++i) {
    if (!original.m_levels[0].Allocated(i)) continue;
    EXPECT_EQ(&copy.Record(0, i), &original.Record(0, i)) << i;
  }

  LevelEdit edit(copy, 0);
  edit.PutNote(RecordIndex(0, 2), 48, 0x00000003u, GRID);  // a shared record written
  edit.RemoveNote(RecordIndex(0, 3), 96);                  // a long note across two shared records
  edit.ClearCell(2);
  edit.InsertCell(0);
  edit.PutNote(RecordIndex(10, 20), 0, 0x00000004u, GRID);  // a record the original never used
  copy.RemoveEntriesBeyondFractions();
  copy.Recount();
  copy.m_pSongImage.clear();

  EXPECT_TRUE(TakeImage(original) == before) << FirstDifference(TakeImage(original), before);
  EXPECT_EQ(original.m_levels[0].AllocatedRecords(), recordsBefore);
  EXPECT_EQ(original.m_pSongImage.size(), 3u);
  EXPECT_EQ(copy.Record(0, RecordIndex(1, 2)).ticks[48], 0x00000003u);  // the copy's edits are its own
  EXPECT_EQ(copy.Record(0, RecordIndex(1, 3)).ticks[96], 0u);
  EXPECT_EQ(copy.Record(0, RecordIndex(2, 3)).ticks[48], 0u);
  EXPECT_FALSE(copy == original);

  // And the other way round: an edit of the original leaves a copy taken before it.
  const Chart kept = original;
  const ChartImage keptBefore = TakeImage(kept);
  LevelEdit(original, 0).PutNote(RecordIndex(0, 2), 0, 0x00000009u, GRID);
  EXPECT_TRUE(TakeImage(kept) == keptBefore) << FirstDifference(TakeImage(kept), keptBefore);
}

TEST(ChartCopy, MemoryFollowsTheRecordsInUse) {
  Chart chart;
  for (int level = 0; level < LEVEL_COUNT; ++level)
    for (int i = 0; i < RECORDS_PER_LEVEL; ++i) ASSERT_EQ(chart.Record(level, i).division, 0);
  EXPECT_EQ(chart.m_levels[0].AllocatedRecords(), 0u);  // reading makes nothing

  // 40 cells of the seven lanes, 16 notes each: 4480 notes in 280 records.
  LevelEdit edit(chart, 0);
  for (int c = 0; c < 40; ++c)
    for (int ch = FIRST_LANE_CHANNEL; ch <= LAST_LANE_CHANNEL; ++ch)
      for (int t = 0; t < TICKS_PER_CELL; t += TICKS_PER_CELL / GRID)
        edit.PutNote(RecordIndex(c, ch), t, 0x00000001u + static_cast<NoteWord>(t), GRID);
  ASSERT_EQ(chart.m_header.NoteCount(0), 4480u);
  EXPECT_EQ(chart.m_levels[0].AllocatedRecords(), 280u);
  EXPECT_EQ(chart.m_levels[1].AllocatedRecords(), 0u);
  EXPECT_EQ(chart.m_levels[2].AllocatedRecords(), 0u);

  // A copy written everywhere clones what it writes and nothing more.
  Chart copy = chart;
  LevelEdit(copy, 0).RemoveNote(RecordIndex(5, 4), 0);
  EXPECT_EQ(copy.m_levels[0].AllocatedRecords(), 280u);
  EXPECT_EQ(&copy.Record(0, RecordIndex(5, 3)), &chart.Record(0, RecordIndex(5, 3)));
  EXPECT_NE(&copy.Record(0, RecordIndex(5, 4)), &chart.Record(0, RecordIndex(5, 4)));

  // Copying a level over another shares its records; deleting cells gives them up.
  CopyChartLevel(chart, 0, 2);
  EXPECT_EQ(chart.m_levels[2].AllocatedRecords(), 280u);
  LevelEdit(chart, 2).DeleteCell(0);
  EXPECT_EQ(chart.m_levels[2].AllocatedRecords(), 273u);
  EXPECT_EQ(chart.m_levels[0].AllocatedRecords(), 280u);
}

}  // namespace
