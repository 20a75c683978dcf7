// One-line charts and the entries they must give: lanes, background, merging, tempo and stop,
// measure lengths, long notes, random blocks, and what is reported.

#include <gtest/gtest.h>

#include <cmath>

#include "BmsTestKit.h"
#include "LevelTiming.h"

namespace {

// A test name from a case's words.
template <class Case>
std::string CaseName(const ::testing::TestParamInfo<Case>& info) {
  // gtest parameter names may hold only letters, digits and underscores, so every other character
  // of the case name becomes _.
  std::string name;
  for (const char* p = info.param.name; *p; ++p) name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
  return name;
}

// As the cases show, TestWord(n) is the word the mapper gives BMS index n: 01, 02 and 03 here,
// with 03 the compressed sample.
const NoteWord S1 = TestWord(1), S2 = TestWord(2), M1 = TestWord(3);

// One expected non-zero word at a tick of a cell and channel of level 0.
struct Entry {
  int cell, channel, tick;
  NoteWord word;
};

struct NoteCase {
  const char* name;
  const char* body;
  std::vector<Entry> entries;  // every note entry of the level (channels 2..33)
  // Codes that must be reported; an empty list also requires that nothing at all is reported.
  std::vector<const char*> codes;
};

// Counts the non-zero ticks of level 0 from the first lane channel on, so a case fails when the
// mapper places words it does not list.
int NoteEntries(const Chart& chart) {
  int n = 0;
  for (int index = 0; index < RECORDS_PER_LEVEL; ++index) {
    if (ChannelOf(index) < FIRST_LANE_CHANNEL) continue;
    const CellChannel& r = chart.Record(0, index);
    for (int t = 0; t < TICKS_PER_CELL; ++t) n += r.ticks[t] != 0;
  }
  return n;
}

NoteWord Long(NoteWord w, uint32_t kind) { return WithNoteKind(w, kind); }

// In the merge case the lines split 192 ticks into 4, 8 and 2 slots: 11 at 0, 48, 96 and 144; then
// 22, 33, 22, 55, 22, 44 from 24 to 144; then 66 at 96. A later non-zero index replaces an earlier
// one (33 at 48, 66 over 55 and 11 at 96), while 00 leaves the word there. In base 36, 11 is 37,
// 22 is 74 and 66 is 222; a fifth of 192 is 153.6, placed at 154.
const std::vector<NoteCase> NOTE_CASES = {
    {"two notes on the first lane", "#00111:01000200", {{1, 2, 0, S1}, {1, 2, 96, S2}}, {}},
    {"keys, key 6 and 7, scratch", "#00112:01\n#00118:01\n#00119:01\n#00116:01",
     {{1, 3, 0, S1}, {1, 7, 0, S1}, {1, 8, 0, S1}, {1, 9, 0, S1}}, {bmscode::SCRATCH_TO_BACKGROUND}},
    {"thirds lie on ticks", "#00111:010101", {{1, 2, 0, S1}, {1, 2, 64, S1}, {1, 2, 128, S1}}, {}},
    {"a fifth rounds half up", "#00111:0000000001", {{1, 2, 154, S1}}, {bmscode::OFF_GRID}},
    {"compressed sample", "#00111:03", {{1, 2, 0, M1}}, {}},
    {"lines merge pair by pair, rests never overwrite",
     "#WAV11 x.wav\n#WAV22 x.wav\n#WAV33 x.wav\n#WAV44 x.wav\n#WAV55 x.wav\n#WAV66 x.wav\n"
     "#00113:11111111\n#00113:0022332255224400\n#00113:0066",
     {{1, 4, 0, TestWord(37)},
      {1, 4, 24, TestWord(74)},
      {1, 4, 48, TestWord(111)},
      {1, 4, 72, TestWord(74)},
      {1, 4, 96, TestWord(222)},
      {1, 4, 120, TestWord(74)},
      {1, 4, 144, TestWord(148)}},
     {}},
    {"background lines stay apart", "#00101:01\n#00101:02\n#00101:00000003",
     {{1, 9, 0, S1}, {1, 10, 0, S2}, {1, 9, 144, M1}}, {}},
    {"the same sample at one instant sounds once", "#00101:01\n#00101:01\n#00101:01\n#00101:01", {{1, 9, 0, S1}}, {}},
    {"a long note takes its start's sample at the end", "#00151:01000200",
     {{1, 2, 0, Long(S1, NOTE_KIND_LONG_START)}, {1, 2, 96, Long(S1, NOTE_KIND_LONG_END)}},
     {bmscode::LONG_NOTE_END_SOUND}},
    {"long notes cross measures", "#00158:01\n#00258:01",
     {{1, 7, 0, Long(S1, NOTE_KIND_LONG_START)}, {2, 7, 0, Long(S1, NOTE_KIND_LONG_END)}}, {}},
    {"#LNOBJ ends the previous note", "#LNOBJ ZZ\n#00111:0100ZZ00",
     {{1, 2, 0, Long(S1, NOTE_KIND_LONG_START)}, {1, 2, 96, Long(S1, NOTE_KIND_LONG_END)}}, {}},
    {"a second #LNOBJ end in a row closes nothing", "#LNOBJ ZZ\n#00111:01ZZZZ00",
     {{1, 2, 0, Long(S1, NOTE_KIND_LONG_START)}, {1, 2, 48, Long(S1, NOTE_KIND_LONG_END)}}, {}},
    {"#LNTYPE 2 runs end at the first rest", "#LNTYPE 2\n#00152:01010100",
     {{1, 3, 0, Long(S1, NOTE_KIND_LONG_START)}, {1, 3, 144, Long(S1, NOTE_KIND_LONG_END)}}, {}},
    {"a long note without an end is a plain note", "#00153:0002", {{1, 4, 96, S2}}, {bmscode::LONG_NOTE_WITHOUT_END}},
    {"a note inside a long note goes to the background", "#00151:01000001\n#00111:00020000",
     {{1, 2, 0, Long(S1, NOTE_KIND_LONG_START)}, {1, 2, 144, Long(S1, NOTE_KIND_LONG_END)}, {1, 9, 48, S2}},
     {bmscode::NOTE_IN_LONG_NOTE}},
    {"a collision on a lane sends the later note to the background", "#00111:01\n#00151:0202",
     {{1, 2, 0, S1}, {1, 9, 0, S2}}, {bmscode::LANE_COLLISION}},
    {"scratch and second-player long notes are background notes of their start", "#00156:0102\n#00161:0102",
     {{1, 9, 0, S1}}, {bmscode::SCRATCH_TO_BACKGROUND, bmscode::SECOND_PLAYER_TO_BACKGROUND}},
    {"second player to the background", "#00121:01\n#00129:0002", {{1, 9, 0, S1}, {1, 9, 96, S2}},
     {bmscode::SECOND_PLAYER_TO_BACKGROUND}},
    {"invisible notes, mines, pictures and other channels are dropped",
     "#00131:01\n#001D1:01\n#00104:01\n#00117:01\n#001SC:01\n#00111:01",
     {{1, 2, 0, S1}},
     {bmscode::INVISIBLE_DROPPED, bmscode::MINE_DROPPED, bmscode::PICTURE_DROPPED, bmscode::CHANNEL_DROPPED}},
    {"a measure of 3/4", "#00302:0.75\n#00311:000001", {{3, 2, 96, S1}}, {}},
    {"a measure of 3/2 is a whole cell and a half cell", "#00402:1.5\n#00411:000001\n#00511:01",
     {{5, 2, 0, S1}, {6, 2, 0, S1}}, {}},
    {"base 62 indexes are case-sensitive", "#BASE 62\n#WAVzz x.wav\n#WAVZZ y.wav\n#00111:zzZZ",
     {{1, 2, 0, TestWord(61 * 62 + 61)}, {1, 2, 96, TestWord(35 * 62 + 35)}}, {}},
    {"commands ignore case and blanks before them", "  #wav04 d.wav\r\n#00112:04\r#00113:04",
     {{1, 3, 0, TestWord(4)}, {1, 4, 0, TestWord(4)}}, {}},
};

class NoteTable : public ::testing::TestWithParam<NoteCase> {};

TEST_P(NoteTable, GivesItsEntries) {
  const NoteCase& c = GetParam();
  const MappedBms m = MapBms(c.body);
  ASSERT_TRUE(m.ok) << m.error;
  for (const Entry& e : c.entries)
    EXPECT_EQ(m.At(e.cell, e.channel, e.tick), e.word)
        << "cell " << e.cell << " channel " << e.channel << " tick " << e.tick;
  EXPECT_EQ(NoteEntries(m.chart), static_cast<int>(c.entries.size()));
  for (const char* code : c.codes) EXPECT_TRUE(m.Reported(code)) << code;
  // Only cases that list no codes forbid other reports; a case with codes may report more than it
  // lists.
  if (c.codes.empty())
    for (const BmsChange& change : m.changes.Entries())
      ADD_FAILURE() << "unexpected change " << change.code << ": " << change.message;
}

INSTANTIATE_TEST_SUITE_P(Bms, NoteTable, ::testing::ValuesIn(NOTE_CASES),
                         CaseName<NoteCase>);

// Tempo entries: (cell, tick) -> tempo.
struct TempoCase {
  const char* name;
  const char* body;
  // (cell, tick, tempo) triples read from the tempo channel of level 0.
  std::vector<std::tuple<int, int, float>> tempos;
  std::vector<const char*> codes;
};

// Without a tempo line these start at 120 (first case). 0078 is 120 on channel 03, but #BPM01 90
// on channel 08 at the same tick wins. A stop counts ticks: #STOP01 48 makes tick 96 last 49
// ticks' time, so it runs at 120/49 and 120 returns at tick 97; under 3C (60) it is 60/49. A 7/8
// measure runs its full 192 ticks at 120/0.875.
const std::vector<TempoCase> TEMPO_CASES = {
    {"start tempo at cell 0 tick 0", "#00111:01", {{0, 0, 120.0f}}, {}},
    {"channel 03 is hexadecimal", "#00103:00FF", {{1, 96, 255.0f}}, {}},
    {"channel 08 takes #BPMxx", "#BPM01 155.5\n#00208:01", {{2, 0, 155.5f}}, {}},
    {"08 wins over 03 at one place", "#BPM01 90\n#00103:0078\n#00108:0001", {{1, 96, 90.0f}}, {}},
    {"a stop is a one-tick tempo step", "#STOP01 48\n#00109:0001", {{1, 96, 120.0f / 49.0f}, {1, 97, 120.0f}},
     {bmscode::STOP_AS_TEMPO}},
    {"a stop uses the tempo set at its place", "#STOP01 48\n#00103:003C\n#00109:0001",
     {{1, 96, 60.0f / 49.0f}, {1, 97, 60.0f}}, {bmscode::STOP_AS_TEMPO}},
    {"a measure of 7/8 is a whole cell at a scaled tempo", "#00102:0.875\n#00111:01000001",
     {{1, 0, 120.0f / 0.875f}, {2, 0, 120.0f}}, {bmscode::MEASURE_LENGTH_AS_TEMPO}},
};

class TempoTable : public ::testing::TestWithParam<TempoCase> {};

TEST_P(TempoTable, GivesItsTempos) {
  const TempoCase& c = GetParam();
  const MappedBms m = MapBms(c.body);
  ASSERT_TRUE(m.ok) << m.error;
  for (const auto& [cell, tick, bpm] : c.tempos)
    EXPECT_FLOAT_EQ(m.ValueAt(cell, CHANNEL_BPM, tick), bpm) << "cell " << cell << " tick " << tick;
  for (const char* code : c.codes) EXPECT_TRUE(m.Reported(code)) << code;
}

INSTANTIATE_TEST_SUITE_P(Bms, TempoTable, ::testing::ValuesIn(TEMPO_CASES),
                         CaseName<TempoCase>);

// 0.75 stays as cell 3's fraction; 1.25 becomes a whole cell 4 (fraction 0, a full cell) and cell
// 5 holding the quarter, so each later measure moves one cell on.
TEST(BmsMeasures, ShortenedCellsCarryTheirFraction) {
  const MappedBms m = MapBms("#00302:0.75\n#00402:1.25\n#00311:01\n#00511:01");
  ASSERT_TRUE(m.ok) << m.error;
  EXPECT_FLOAT_EQ(m.ValueAt(3, CHANNEL_BEAT_FRACTION, 0), 0.75f);
  EXPECT_FLOAT_EQ(m.ValueAt(4, CHANNEL_BEAT_FRACTION, 0), 0.0f);
  EXPECT_FLOAT_EQ(m.ValueAt(5, CHANNEL_BEAT_FRACTION, 0), 0.25f);
  EXPECT_EQ(m.At(6, 2, 0), S1);  // measure 5 begins after the whole cell and the quarter cell
}

// Seconds of every placed object by the editor's own timing against the source's clock.
double WorstOnGrid(const MappedBms& m, double& offGrid) {
  const LevelTiming timing(m.chart, 0);
  double worst = 0.0;
  offGrid = 0.0;
  for (const BmsPlacedNote& p : m.result.placed) {
    const double d = std::fabs(timing.Seconds(p.cell, p.tick) - p.sourceSeconds);
    (p.onGrid ? worst : offGrid) = std::max(p.onGrid ? worst : offGrid, d);
  }
  return worst;
}

TEST(BmsTime, ObjectsSoundAtTheirSourceTimes) {
  // Known times at 120 BPM: a measure is 2 s. Measure 1 is 7/8 (1.75 s) with a stop of half a
  // second at its middle; measure 2 changes the tempo to 60 off the grid (at 1/5).
  const MappedBms m = MapBms(
      "#STOP01 48\n#BPM01 60\n#00102:0.875\n#00109:0001\n#00111:01000001\n#00208:0001000000\n#00211:0001\n#00311:01");
  ASSERT_TRUE(m.ok) << m.error;
  const LevelTiming timing(m.chart, 0);
  // Measure 0 is a full 4/4 at 120: 2 s.
  EXPECT_NEAR(timing.Seconds(1, 0), 2.0, 1e-4);
  // Tick 144 is three quarters of the 7/8 measure, after the half-second stop at its middle.
  EXPECT_NEAR(timing.Seconds(1, 144), 2.0 + 0.75 * 1.75 + 0.5, 1e-4);
  EXPECT_NEAR(timing.Seconds(2, 0), 2.0 + 1.75 + 0.5, 1e-4);
  // Measure 2: 1/5 at 120 (0.4 s), the rest at 60: a note at 1/2 sounds 0.4 + 0.3 * 4 s in.
  EXPECT_NEAR(timing.Seconds(2, 96), 4.25 + 0.4 + 1.2, 1e-4);
  // Cell 3 follows the remaining four fifths of measure 2 at 60 BPM: 0.8 of 4 s.
  EXPECT_NEAR(timing.Seconds(3, 0), 4.25 + 0.4 + 3.2, 1e-4);
  EXPECT_EQ(m.At(3, 2, 0), S1);
  double offGrid = 0.0;
  // On-grid objects land within 1e-4 s; the tempo at 1/5 is off the grid and is reported.
  EXPECT_LT(WorstOnGrid(m, offGrid), 1e-4);
  EXPECT_TRUE(m.Reported(bmscode::OFF_GRID));
}

TEST(BmsTime, OffGridObjectsStayWithinHalfATick) {
  // Eleven notes divide measure 1 off the tick grid, with a tempo of 97.3 from a third of the way
  // in; 97.3 is slower than the start, so its half tick is the larger bound on the rounding error.
  const MappedBms m = MapBms("#BPM01 97.3\n#00111:0101010101010101010101\n#00108:000001\n#00212:0000000001");
  ASSERT_TRUE(m.ok) << m.error;
  double offGrid = 0.0;
  EXPECT_LT(WorstOnGrid(m, offGrid), 1e-4);
  EXPECT_GT(offGrid, 0.0);
  EXPECT_LE(offGrid, 0.5 * 60.0 / (48.0 * 97.3) + 1e-6);
}

TEST(BmsTime, WarpTemposAreRefusedOrClamped) {
  // 100000 BPM cannot be held; without the clamp option mapping fails and names the measure of the
  // tempo.
  const MappedBms refused = MapBms("#BPM01 100000\n#00311:01\n#00208:01");
  EXPECT_FALSE(refused.ok);
  EXPECT_NE(refused.error.find("measure 2"), std::string::npos) << refused.error;

  // BmsMapOptions{true} clamps instead: the tempo becomes 999, TEMPO_CLAMPED is reported and
  // largestShift is above zero.
  const MappedBms clamped = MapBms("#BPM01 100000\n#00311:01\n#00208:01", true, BmsMapOptions{true});
  ASSERT_TRUE(clamped.ok) << clamped.error;
  EXPECT_FLOAT_EQ(clamped.ValueAt(2, CHANNEL_BPM, 0), 999.0f);
  EXPECT_TRUE(clamped.Reported(bmscode::TEMPO_CLAMPED));
  EXPECT_GT(clamped.result.largestShift, 0.0);
}

TEST(BmsTime, OddMeasuresWhoseScaledTempoIsTooFastFlowAcrossCells) {
  // 1/16 at 120 would need 1920 BPM: its beats run on, the bar lines move.
  const MappedBms m = MapBms("#00102:0.0625\n#00111:01\n#00211:01\n#00311:01");
  ASSERT_TRUE(m.ok) << m.error;
  EXPECT_TRUE(m.Reported(bmscode::BAR_LINES_MOVED));
  EXPECT_FALSE(m.Reported(bmscode::MEASURE_LENGTH_AS_TEMPO));
  double offGrid = 0.0;
  EXPECT_LT(WorstOnGrid(m, offGrid), 1e-4);
  const LevelTiming timing(m.chart, 0);
  EXPECT_EQ(m.At(1, 2, 12), S1);  // measure 2 starts 12 ticks into cell 1
  EXPECT_EQ(m.At(2, 2, 12), S1);
  EXPECT_NEAR(timing.Seconds(1, 12), 2.125, 1e-4);
  EXPECT_NEAR(timing.Seconds(2, 12), 4.125, 1e-4);
}

TEST(BmsLimits, MeasuresBeyondTheCellsAreRefused) {
  // Doubling measure 0 pushes each later measure one cell on, so measure 299 needs a cell past the
  // chart's 300; alone it still fits.
  const MappedBms m = MapBms("#00002:2\n#29911:01");
  EXPECT_FALSE(m.ok);
  EXPECT_NE(m.error.find("measure 299"), std::string::npos) << m.error;
  EXPECT_TRUE(MapBms("#29911:01").ok);
}

TEST(BmsLimits, TheBackgroundHoldsTwentyFiveSamplesAnInstant) {
  std::string body;
  // 27 samples at one background instant, indexes 1 to 27.
  for (int i = 1; i <= 27; ++i) body += "#00101:" + EncodeBmsIndex(i, false) + "\n";
  const MappedBms m = MapBms(body);
  ASSERT_TRUE(m.ok) << m.error;
  // Every background channel is filled at tick 0; the two samples left over go to tick 1 on
  // channels 9 and 10.
  for (int ch = FIRST_BACKGROUND_CHANNEL; ch <= LAST_CHANNEL; ++ch) EXPECT_NE(m.At(1, ch, 0), 0u);
  EXPECT_EQ(m.At(1, 9, 1), TestWord(26));
  EXPECT_EQ(m.At(1, 10, 1), TestWord(27));
  EXPECT_TRUE(m.Reported(bmscode::BACKGROUND_OVERFLOW));
}

TEST(BmsHeaders, NoStartTempoIs130) {
  // The false second argument leaves out the start tempo, so the mapper falls back to 130 and
  // reports DEFAULT_TEMPO.
  const MappedBms m = MapBms("#WAV01 a.wav\n#00111:01", false);
  ASSERT_TRUE(m.ok) << m.error;
  EXPECT_FLOAT_EQ(m.ValueAt(0, CHANNEL_BPM, 0), 130.0f);
  EXPECT_TRUE(m.Reported(bmscode::DEFAULT_TEMPO));
}

TEST(BmsRandom, EveryRandomTakesTheChosenBranch) {
  // A stray #ENDIF or #ENDRANDOM closes nothing.
  const char* body =
      "#ENDIF\n#ENDRANDOM\n#RANDOM 2\n#00111:01\n#IF 1\n#00112:01\n#ELSEIF 2\n#00113:01\n#RANDOM 2\n#IF 2\n#00114:01\n#ENDIF\n"
      "#ENDRANDOM\n#ENDIF\n#ENDRANDOM\n#IF 1\n#00115:01\n#ENDIF\n";
  // The fourth argument is the branch every #RANDOM takes. With 1: 11 lies outside every #IF and
  // stays; #IF 1 keeps 12; #ELSEIF 2 is skipped with the nested #RANDOM holding 14; the last #IF
  // comes after the outer #ENDRANDOM and drops 15.
  const MappedBms first = MapBms(body, true, {}, 1);
  ASSERT_TRUE(first.ok) << first.error;
  EXPECT_NE(first.At(1, 2, 0), 0u);  // outside every #IF: kept
  EXPECT_NE(first.At(1, 3, 0), 0u);
  EXPECT_EQ(first.At(1, 4, 0), 0u);
  EXPECT_EQ(first.At(1, 5, 0), 0u);
  EXPECT_EQ(first.At(1, 6, 0), 0u);  // an #IF outside every #RANDOM takes nothing
  EXPECT_TRUE(first.Reported(bmscode::RANDOM_CHOSEN));

  // With 2 the #ELSEIF branch is taken, keeping 13, and the nested #RANDOM's #IF 2 keeps 14.
  const MappedBms second = MapBms(body, true, {}, 2);
  ASSERT_TRUE(second.ok) << second.error;
  EXPECT_NE(second.At(1, 2, 0), 0u);
  EXPECT_EQ(second.At(1, 3, 0), 0u);
  EXPECT_NE(second.At(1, 4, 0), 0u);
  EXPECT_NE(second.At(1, 5, 0), 0u);  // the nested #RANDOM took its branch 2 as well
}

}  // namespace
