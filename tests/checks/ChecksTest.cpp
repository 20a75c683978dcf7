// The chart check: a clean chart finds nothing; each finding code has a chart that shows it,
// at the place it names.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <functional>
#include <limits>

#include "ChartChecks.h"
#include "MixClips.h"
#include "ChecksFixture.h"
#include "RecordingAudioBackend.h"
#include "ScriptedPrompter.h"
#include "SoundWorkspace.h"
#include "TempDir.h"
#include "WavFile.h"

namespace {

// Header filled in, 120 BPM with a change to 150 at cell 1 tick 96, cell 3 of half length.
// Every level: lane notes on W-slot 0 (a long note across cells 1-2), background notes on
// W-slot 1 and M-slot 0. Lane 4 repeats after 6 ticks (62.5 ms) and lane 8 after 7 ticks at
// 120 BPM (72.9 ms): both slower than a fast jack.
Chart CleanChart() {
  Chart chart;
  ChartHeader& h = chart.m_header;
  h.SetTitle("Song");
  h.SetArtist("Artist");
  h.SetEditor("Maker");
  h.SetBpm(120.0f);
  // Each level gets the same entries, so no level is empty and every case's change stands out as
  // the only fault.
  for (int level = 0; level < LEVEL_COUNT; ++level) {
    // Lane 2 gets ticks 0, 48 and 96 in cells 0 to 2, three notes per cell, since tick 144 fails
    // the bound.
    for (int c = 0; c < 3; ++c)
      for (int t = 0; t < 144; t += 48) Put(chart, level, c, 2, t, WNote(0));
    Put(chart, level, 0, 4, 0, WNote(0));
    Put(chart, level, 0, 4, 6, WNote(0));
    Put(chart, level, 0, 8, 100, WNote(0));
    Put(chart, level, 0, 8, 107, WNote(0));
    Put(chart, level, 1, 5, 0, WNote(0, NOTE_KIND_LONG_START));
    Put(chart, level, 2, 5, 0, WNote(0, NOTE_KIND_LONG_END));
    Put(chart, level, 0, 9, 0, WNote(1));
    Put(chart, level, 1, 10, 0, MNote(0));
    // At 150 BPM a 192-tick cell lasts 1.6 s, so a tick is about 8.33 ms after this change,
    // against about 10.42 ms before it.
    PutValue(chart, level, 1, CHANNEL_BPM, 96, 150.0f);
    // Cell 3 is half long, so it ends at tick 96 and any entry at tick 96 or later lies beyond it.
    PutValue(chart, level, 3, CHANNEL_BEAT_FRACTION, 0, 0.5f);
    Put(chart, level, 3, 9, 0, WNote(1));
  }
  // Stored level numbers match what a refresh computes, so the clean chart raises no
  // STALE_LEVEL_NUMBER.
  SettleLevelNumbers(chart);
  return chart;
}

// The W-slots hold different data, so there is no DUPLICATE_SAMPLE. CleanChart names all three
// slots (WNote(0), WNote(1), MNote(0)), so none is UNUSED_SAMPLE.
void CleanSamples(MemorySampleView& samples) {
  samples.SetWav(0, Voice16({1000, 2000}));
  samples.SetWav(1, Voice16({3000}));
  samples.SetCompressed(0, {'O', 'g', 'g', 'S', 1, 2, 3});
}

// Every field starts at -1 and slots starts empty, matching what a finding leaves unset. The test
// compares all fields, so a Place sets only those its code reports.
struct Place {
  int level = -1, cell = -1, channel = -1, tick = -1, slot = -1;
  std::vector<int> slots;
};

Place At(int level, int cell, int channel, int tick) {
  Place p;
  p.level = level;
  p.cell = cell;
  p.channel = channel;
  p.tick = tick;
  return p;
}

// M-slots are reported with 1000 added, as the unused M-slot 3 case expects slot 1003.
Place OfSlot(int slot) {
  Place p;
  p.slot = slot;
  return p;
}
Place CellOf(int level, int cell) {
  Place p;
  p.level = level;
  p.cell = cell;
  return p;
}
Place OfLevel(int level) {
  Place p;
  p.level = level;
  return p;
}
Place OfSlots(std::vector<int> slots) {
  Place p;
  p.slots = std::move(slots);
  return p;
}

// change is applied to a fresh clean chart and sample set. code and at describe the single finding
// it must cause.
struct Case {
  const char* name;
  std::function<void(Chart&, MemorySampleView&)> change;
  const char* code;
  Place at;
  bool settle = true;  // store the level numbers a refresh gives after the change
};

// Gives the stored word of a float, so Poke can write tempo words such as -0 or NaN directly,
// without the editor's PutValue.
uint32_t Bits(float f) { return FloatToWord(f); }

// Cells 0 to 3 are every cell CleanChart fills, so clearing them leaves the level without entries.
void ClearLevel(Chart& chart, int level) {
  for (int c = 0; c <= 3; ++c) LevelEdit(chart, level).ClearCell(c);
}

// Built once on first call and shared by every run of the table test.
const std::vector<Case>& Cases() {
  static const std::vector<Case> cases = {
      {"lane note on an empty W-slot", [](Chart& c, MemorySampleView&) { Put(c, 0, 0, 6, 96, WNote(5)); },
       finding::SILENT_NOTE, At(0, 0, 6, 96)},
      {"background note on an empty M-slot", [](Chart& c, MemorySampleView&) { Put(c, 1, 1, 20, 0, MNote(7)); },
       finding::SILENT_NOTE, At(1, 1, 20, 0)},
      {"W-slot loaded but never named", [](Chart&, MemorySampleView& s) { s.SetWav(2, Voice16({5})); },
       finding::UNUSED_SAMPLE, OfSlot(2)},
      {"M-slot loaded but never named", [](Chart&, MemorySampleView& s) { s.SetCompressed(3, {'I', 'D', '3', 9}); },
       finding::UNUSED_SAMPLE, OfSlot(1003)},
      {"two W-slots with the same data", [](Chart&, MemorySampleView& s) { s.SetWav(1, Voice16({1000, 2000})); },
       finding::DUPLICATE_SAMPLE, OfSlots({0, 1})},
      {"long-note start without end",
       [](Chart& c, MemorySampleView&) { Put(c, 0, 2, 7, 0, WNote(0, NOTE_KIND_LONG_START)); },
       finding::LONG_NOTE_WITHOUT_END, At(0, 2, 7, 0)},
      {"long-note end without start",
       [](Chart& c, MemorySampleView&) { Put(c, 2, 2, 7, 48, WNote(0, NOTE_KIND_LONG_END)); },
       finding::LONG_NOTE_WITHOUT_START, At(2, 2, 7, 48)},
      {"entry at the end of a half cell", [](Chart& c, MemorySampleView&) { Put(c, 0, 3, 9, 96, WNote(1)); },
       finding::BEYOND_SHORTENED_CELL, At(0, 3, 9, 96)},
      {"entry after the last cell", [](Chart& c, MemorySampleView&) { Poke(c, 0, 5, 9, 0, WNote(1)); },
       finding::AFTER_LAST_CELL, At(0, 5, 9, 0)},
      {"tempo -0", [](Chart& c, MemorySampleView&) { Poke(c, 0, 3, CHANNEL_BPM, 48, Bits(-0.0f)); },
       finding::BAD_TEMPO, At(0, 3, CHANNEL_BPM, 48)},
      {"tempo -120", [](Chart& c, MemorySampleView&) { Poke(c, 0, 3, CHANNEL_BPM, 48, Bits(-120.0f)); },
       finding::BAD_TEMPO, At(0, 3, CHANNEL_BPM, 48)},
      {"tempo 1000", [](Chart& c, MemorySampleView&) { Poke(c, 0, 3, CHANNEL_BPM, 48, Bits(1000.0f)); },
       finding::BAD_TEMPO, At(0, 3, CHANNEL_BPM, 48)},
      {"tempo NaN",
       [](Chart& c, MemorySampleView&) {
         Poke(c, 0, 3, CHANNEL_BPM, 48, Bits(std::numeric_limits<float>::quiet_NaN()));
       },
       finding::BAD_TEMPO, At(0, 3, CHANNEL_BPM, 48)},
      {"fraction 0.6", [](Chart& c, MemorySampleView&) { PutValue(c, 0, 3, CHANNEL_BEAT_FRACTION, 0, 0.6f); },
       finding::BAD_FRACTION, At(0, 3, CHANNEL_BEAT_FRACTION, 0)},
      {"fraction 1", [](Chart& c, MemorySampleView&) { PutValue(c, 1, 3, CHANNEL_BEAT_FRACTION, 0, 1.0f); },
       finding::BAD_FRACTION, At(1, 3, CHANNEL_BEAT_FRACTION, 0)},
      {"4 ticks at 120 BPM (41.7 ms)", [](Chart& c, MemorySampleView&) { Put(c, 0, 0, 4, 10, WNote(0)); },
       finding::FAST_JACK, At(0, 0, 4, 10)},
      {"7 ticks after the change to 150 BPM (58.3 ms)",
       [](Chart& c, MemorySampleView&) {
         // After the change, 7 ticks is 7 × 8.33 ≈ 58.3 ms, a fast jack. The same pair in cell 0
         // at 120 BPM is 72.9 ms and not one. The finding sits on the later note, tick 107.
         Put(c, 2, 1, 8, 100, WNote(0));
         Put(c, 2, 1, 8, 107, WNote(0));
       },
       finding::FAST_JACK, At(2, 1, 8, 107)},
      {"no title", [](Chart& c, MemorySampleView&) { c.m_header.SetTitle(""); }, finding::EMPTY_FIELD, Place{}},
      {"no artist", [](Chart& c, MemorySampleView&) { c.m_header.SetArtist(""); }, finding::EMPTY_FIELD, Place{}},
      {"no editor", [](Chart& c, MemorySampleView&) { c.m_header.SetEditor(""); }, finding::EMPTY_FIELD, Place{}},
      {"BPM 0", [](Chart& c, MemorySampleView&) { c.m_header.SetBpm(0.0f); }, finding::EMPTY_FIELD, Place{}},
      {"Easy without notes", [](Chart& c, MemorySampleView&) { ClearLevel(c, 0); }, finding::EMPTY_FIELD,
       OfLevel(0)},
      {"Normal without notes", [](Chart& c, MemorySampleView&) { ClearLevel(c, 1); }, finding::EMPTY_LEVEL,
       OfLevel(1)},
      {"three samples at one tick of Hard's cell 2 sum past full scale",
       [](Chart& c, MemorySampleView& s) {
         // At Hard cell 2 tick 48, lane 2 already plays W-slot 0 (first sample 1000). With these,
         // 1000 + 31000 + 30999 = 62999 passes 32767. The finding names only the level and cell.
         s.SetWav(1, Voice16({31000}));  // with W-slot 0 alone still below full scale
         s.SetWav(2, Voice16({30999}));
         Put(c, 2, 2, 11, 48, WNote(1));
         Put(c, 2, 2, 12, 48, WNote(2));
       },
       finding::MIX_CLIPS, CellOf(2, 2)},
      {"Hard's level number off by one",
       [](Chart& c, MemorySampleView&) { c.m_header.SetLevelNumber(2, c.m_header.LevelNumber(2) + 1); },
       finding::STALE_LEVEL_NUMBER, OfLevel(2), false},
  };
  return cases;
}

// One line per finding, shown when an expectation fails, so the unexpected findings can be read.
std::string Describe(const std::vector<Finding>& findings) {
  std::string text;
  for (const Finding& f : findings)
    text += f.code + " L" + std::to_string(f.level) + " c" + std::to_string(f.cell) + " ch" + std::to_string(f.channel) +
            " t" + std::to_string(f.tick) + ": " + f.message + "\n";
  return text;
}

TEST(ChartCheck, CleanChartHasNoFindings) {
  MemorySampleView samples;
  CleanSamples(samples);
  // These default RateParams are the same ones SettleLevelNumbers used, so the level-number check
  // agrees with the stored numbers.
  const std::vector<Finding> findings = CheckChart(CleanChart(), samples, RateParams{});
  EXPECT_TRUE(findings.empty()) << Describe(findings);
}

TEST(ChartCheck, EachCodeHasAChartThatShowsItWhereItIs) {
  // Each case starts from a new chart and sample set, so no change carries over into the next
  // case.
  for (const Case& c : Cases()) {
    SCOPED_TRACE(c.name);
    Chart chart = CleanChart();
    MemorySampleView samples;
    CleanSamples(samples);
    c.change(chart, samples);
    // A change can alter a level's rating, for example by removing notes. Settling again keeps
    // STALE_LEVEL_NUMBER out of every case but the one that switches settling off.
    if (c.settle) SettleLevelNumbers(chart);
    const std::vector<Finding> findings = CheckChart(chart, samples, RateParams{});
    // Exactly one finding is required, so a change that also trips some other code fails here.
    ASSERT_EQ(findings.size(), 1u) << Describe(findings);
    const Finding& f = findings[0];
    EXPECT_EQ(f.code, c.code);
    EXPECT_EQ(f.severity, SeverityOf(c.code));
    EXPECT_EQ(f.level, c.at.level);
    EXPECT_EQ(f.cell, c.at.cell);
    EXPECT_EQ(f.channel, c.at.channel);
    EXPECT_EQ(f.tick, c.at.tick);
    EXPECT_EQ(f.slot, c.at.slot);
    EXPECT_EQ(f.sameSlots, c.at.slots);
    EXPECT_FALSE(f.message.empty());
  }
}

TEST(ChartCheck, SeveritiesFollowTheTable) {
  EXPECT_EQ(SeverityOf(finding::SILENT_NOTE), Severity::ERROR);
  EXPECT_EQ(SeverityOf(finding::LIBRARY_MISSING), Severity::ERROR);
  EXPECT_EQ(SeverityOf(finding::FAST_JACK), Severity::WARNING);
  EXPECT_EQ(SeverityOf(finding::SAMPLE_SOURCE_MISSING), Severity::WARNING);
  EXPECT_EQ(SeverityOf(finding::UNUSED_SAMPLE), Severity::INFO);
  EXPECT_EQ(SeverityOf(finding::STALE_LEVEL_NUMBER), Severity::INFO);
  const std::vector<Finding> three = {MakeFinding(finding::BAD_TEMPO, "a"), MakeFinding(finding::BAD_FRACTION, "b"),
                                      MakeFinding(finding::EMPTY_LEVEL, "c"), MakeFinding(finding::EMPTY_FIELD, "d")};
  // The four findings fall 2, 1 and 1 into the three severities, counted per severity.
  EXPECT_EQ(CountBySeverity(three), (std::array<int, 3>{2, 1, 1}));
}

// A memo renders a level again only when its entries or the samples' revision changed: with the
// samples changed behind its back (the revision kept), it still gives what it found.
TEST(ChartCheck, TheMixClipsMemoRendersOnlyWhatChanged) {
  Chart chart = CleanChart();
  MemorySampleView samples;
  CleanSamples(samples);
  samples.SetWav(1, Voice16({31000}));
  samples.SetWav(2, Voice16({30999}));
  Put(chart, 2, 2, 11, 48, WNote(1));
  Put(chart, 2, 2, 12, 48, WNote(2));
  SettleLevelNumbers(chart);
  // Runs the whole check with the memo given, and keeps only the level and cell of each MIX_CLIPS
  // finding.
  const auto clipCells = [&](MixClipsMemo& memo) {
    std::vector<std::pair<int, int>> cells;
    const FindingList list = CheckChartAndFilesList("", chart, samples, {}, RateParams{}, &memo);
    for (const Finding& f : list.Listed())
      if (f.code == finding::MIX_CLIPS) cells.emplace_back(f.level, f.cell);
    return cells;
  };
  const std::vector<std::pair<int, int>> hard2{{2, 2}};
  MixClipsMemo memo;
  memo.SetSampleRevision(1);
  EXPECT_EQ(clipCells(memo), hard2);
  // The voice in W-slot 2 changes, but the revision stays 1.
  samples.SetWav(2, Voice16({100}));
  EXPECT_EQ(clipCells(memo), hard2) << "nothing it knows of changed";
  memo.SetSampleRevision(2);
  // Rendering again with W-slot 2 at 100 gives 1000 + 31000 + 100 = 32100, below 32767, so nothing
  // clips.
  EXPECT_TRUE(clipCells(memo).empty()) << "new samples: rendered again";
  samples.SetWav(2, Voice16({30999}));
  memo.SetSampleRevision(3);
  // The clipping pair moves to Hard cell 4 tick 0, where no W-slot 0 note plays, and 31000 + 30999
  // still passes full scale. Erasing lane 12 at cell 2 leaves 1000 + 31000 = 32000 there, below
  // full scale.
  Put(chart, 2, 4, 11, 0, WNote(1));
  Put(chart, 2, 4, 12, 0, WNote(2));
  Put(chart, 2, 2, 12, 48, 0);
  // Settled again because the changed entries change Hard's rating, so no stale level number joins
  // the findings.
  SettleLevelNumbers(chart);
  EXPECT_EQ(clipCells(memo), (std::vector<std::pair<int, int>>{{2, 4}})) << "the level changed";
}

// The library files, through the real sample side: a library that is not there, and a path
// list naming a sample file that has gone since it was written.
TEST(LibraryCheck, MissingLibraryAndMissingSourceFile) {
  TempDir dir;
  CBeatDeskDoc doc;
  doc.m_header.SetFormatVersion(2.9f);
  ScriptedPrompter prompter;
  SoundWorkspace sound(prompter, std::make_unique<RecordingAudioBackend>(), std::cerr);

  const std::string missing = dir.File("gone.tvm");
  float version = 0.0f;
  // Loading a library that does not exist leaves its failure in LastLoad, which the check turns
  // into LIBRARY_MISSING.
  sound.Library().LoadSoundLibrary(missing, true, version);
  std::vector<Finding> findings = CheckLibraryFiles(missing, sound.Library().LastLoad());
  ASSERT_EQ(findings.size(), 1u) << Describe(findings);
  EXPECT_EQ(findings[0].code, finding::LIBRARY_MISSING);

  const std::string wav = dir.File("kick.wav");
  WriteWholeFile(wav, WavFileBytes({100, 100, -100, -100}));
  // Both W-slots come from one file, so removing it later affects both entries of the saved path
  // list.
  ASSERT_TRUE(sound.Catalogues().RegisterWav(0, wav));
  ASSERT_TRUE(sound.Catalogues().RegisterWav(1, wav));
  ASSERT_TRUE(sound.Library().SaveSamplePathList(dir.File("song.tsp")));
  // Checking song.tvm with an empty load result reports on the path list saved as song.tsp. All
  // its files exist, so nothing is found.
  findings = CheckLibraryFiles(dir.File("song.tvm"), LibraryLoadResult{});
  EXPECT_TRUE(findings.empty()) << Describe(findings);

  // With the file gone, there is one SAMPLE_SOURCE_MISSING per slot that named it, in slot order 0
  // then 1.
  std::remove(wav.c_str());
  findings = CheckLibraryFiles(dir.File("song.tvm"), LibraryLoadResult{});
  ASSERT_EQ(findings.size(), 2u) << Describe(findings);
  EXPECT_EQ(findings[0].code, finding::SAMPLE_SOURCE_MISSING);
  EXPECT_EQ(findings[0].slot, 0);
  EXPECT_EQ(findings[1].slot, 1);

  // A path list that did not load whole is about its sample files, not the library.
  const LibraryLoadResult listFailed{dir.File("song.tsp"), FormatError{"W-slot 0: its source file could not be loaded"}};
  findings = CheckLibraryFiles(dir.File("song.tvm"), listFailed);
  // The failed load of the path list adds no finding of another code, so only the two per-slot
  // findings remain.
  EXPECT_EQ(findings.size(), 2u) << Describe(findings);
  for (const Finding& f : findings) EXPECT_EQ(f.code, finding::SAMPLE_SOURCE_MISSING);
}

}  // namespace
