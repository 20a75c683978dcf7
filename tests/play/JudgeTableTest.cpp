// The judge on small charts and event lists: each case states the judgements it must give, in
// the order they happen, as "part cell:tick grade offset" ("-" for no offset).

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "JudgeEngine.h"
#include "KeyEventList.h"
#include "PlayChart.h"

namespace {

// %+.0f rounds to whole milliseconds and always writes a sign, so a zero offset reads "+0". A
// judgement without an offset keeps the "-" default.
std::string Describe(const JudgeEngine& judge) {
  std::string out;
  for (const Judgement& j : judge.Judgements()) {
    char offset[32] = "-";
    if (j.hasOffset) std::snprintf(offset, sizeof offset, "%+.0f", j.offsetMs);
    if (!out.empty()) out += "; ";
    out += std::string(NotePartName(j.part)) + " " + std::to_string(j.Place().cell) + ":" +
           std::to_string(j.Place().tick) + " " + GradeName(j.grade) + " " + offset;
  }
  return out;
}

// fromCell goes to chart.Notes. A parse failure is recorded as non-fatal, and judging goes on with
// what was parsed. Finished must hold once the events are judged, even with an empty list.
std::string Judge(const PlayChart& chart, const std::string& events, int fromCell = 0) {
  const PlayNotes notes = chart.Notes(fromCell);
  JudgeEngine judge(notes, JudgeWindows{});
  std::vector<KeyEvent> list;
  std::string error;
  EXPECT_TRUE(ParseKeyEvents(events, list, error)) << error;
  JudgeKeyEvents(judge, list);
  EXPECT_TRUE(judge.Finished());
  return Describe(judge);
}

// One note at 0.5 s, one press `offset` ms from it: every window edge from both sides.
TEST(Judge, WindowEdgesFromBothSides) {
  // Lane 3, cell 0, tick 48 sounds at 48 / 96 = 0.5 s.
  const struct {
    int offsetMs;
    const char* expected;
  } cases[] = {
      {0, "note 0:48 perfect +0"},    {25, "note 0:48 perfect +25"},  {-25, "note 0:48 perfect -25"},
      {26, "note 0:48 great +26"},    {-26, "note 0:48 great -26"},   {60, "note 0:48 great +60"},
      {-60, "note 0:48 great -60"},   {61, "note 0:48 good +61"},     {-61, "note 0:48 good -61"},
      {100, "note 0:48 good +100"},   {-100, "note 0:48 good -100"},  {101, "note 0:48 bad +101"},
      {-101, "note 0:48 bad -101"},   {150, "note 0:48 bad +150"},    {-150, "note 0:48 bad -150"},
      {151, "note 0:48 miss -"},      {-151, "note 0:48 miss -"},
  };
  PlayChart chart;
  chart.Note(0, 3, 48);
  for (const auto& c : cases) {
    char events[64];
    // The release comes 100 ms after the press. Three decimals keep offsets whole milliseconds. At
    // ±151 the press takes nothing and the note later misses.
    std::snprintf(events, sizeof events, "%.3f,3,down\n%.3f,3,up\n", 0.5 + c.offsetMs / 1000.0,
                  0.6 + c.offsetMs / 1000.0);
    EXPECT_EQ(Judge(chart, events), c.expected) << c.offsetMs << " ms";
  }
}

TEST(Judge, PressesNotesAndLongNotes) {
  const struct {
    const char* name;
    std::function<void(PlayChart&)> chart;
    const char* events;
    const char* expected;
  } cases[] = {
      {"a press far from any note judges nothing, nor does one in another lane",
       [](PlayChart& c) { c.Note(0, 1, 48); },
       "0.1,1,down\n0.2,1,up\n0.5,2,down\n0.55,2,up\n0.51,1,down\n", "note 0:48 perfect +10"},
      {"a press on a lane already down is ignored",
       [](PlayChart& c) { c.Note(0, 1, 48).Note(0, 1, 60); },
       "0.5,1,down\n0.625,1,down\n", "note 0:48 perfect +0; note 0:60 miss -"},
      {"two notes in one window: each press takes the earliest",
       [](PlayChart& c) { c.Note(0, 1, 48).Note(0, 1, 50); },
       "0.53,1,down\n0.535,1,up\n0.54,1,down\n", "note 0:48 great +30; note 0:50 perfect +19"},
      {"two notes in one window, one press: the later one is missed",
       [](PlayChart& c) { c.Note(0, 1, 48).Note(0, 1, 50); }, "0.53,1,down\n",
       "note 0:48 great +30; note 0:50 miss -"},
      {"a late press after a miss takes the next note",
       [](PlayChart& c) { c.Note(0, 1, 48).Note(0, 1, 72); }, "0.76,1,down\n",
       "note 0:48 miss -; note 0:72 perfect +10"},
      {"a long note held to its end: the end is PERFECT at the end's time",
       [](PlayChart& c) { c.Long(0, 1, 48, 0, 144); }, "0.5,1,down\n3,1,up\n",
       "start 0:48 perfect +0; end 0:144 perfect +0"},
      {"a long note released just before its end",
       [](PlayChart& c) { c.Long(0, 1, 48, 0, 144); }, "0.49,1,down\n1.49,1,up\n",
       "start 0:48 perfect -10; end 0:144 perfect -10"},
      {"a long note released 100 ms early", [](PlayChart& c) { c.Long(0, 1, 48, 0, 144); },
       "0.5,1,down\n1.4,1,up\n", "start 0:48 perfect +0; end 0:144 good -100"},
      {"a long note released at the edge of the window", [](PlayChart& c) { c.Long(0, 1, 48, 0, 144); },
       "0.5,1,down\n1.35,1,up\n", "start 0:48 perfect +0; end 0:144 bad -150"},
      {"a long note released too early: its end is a MISS at the release",
       [](PlayChart& c) { c.Long(0, 1, 48, 0, 144); }, "0.5,1,down\n1.349,1,up\n",
       "start 0:48 perfect +0; end 0:144 miss -"},
      {"a missed start makes its end a MISS at the same moment",
       [](PlayChart& c) { c.Long(0, 1, 48, 1, 0).Note(0, 2, 60); },
       "0.7,1,down\n1.5,1,up\n0.59,2,down\n",
       "note 0:60 great -35; start 0:48 miss -; end 1:0 miss -"},
      {"a long note across cells, then a note in its lane",
       [](PlayChart& c) { c.Long(0, 1, 96, 1, 96).Note(1, 1, 144); },
       "1.0,1,down\n3.0,1,up\n3.5,1,down\n",
       "start 0:96 perfect +0; end 1:96 perfect +0; note 1:144 perfect +0"},
      {"misses come at note + 150 ms in time order across lanes",
       [](PlayChart& c) { c.Note(0, 5, 10).Note(0, 2, 12).Note(0, 7, 10); }, "",
       "note 0:10 miss -; note 0:10 miss -; note 0:12 miss -"},
      {"an unpaired start plays as a note; an end without start is not played",
       [](PlayChart& c) {
         // A start with no end in its lane is judged once as "start", like a plain note. An end
         // with no start yields no judgement at all.
         c.Note(0, 1, 48, SampleWord(1, NOTE_KIND_LONG_START)).Note(0, 2, 48, SampleWord(1, NOTE_KIND_LONG_END));
       },
       "0.5,1,down\n0.6,1,up\n", "start 0:48 perfect +0"},
  };
  // Each case builds a fresh chart, so notes never carry over between cases.
  for (const auto& c : cases) {
    PlayChart chart;
    c.chart(chart);
    EXPECT_EQ(Judge(chart, c.events), c.expected) << c.name;
  }
}

TEST(Judge, TimesFollowTheLevelTimingAndTheStartCell) {
  PlayChart chart;
  // 240 BPM from cell 1: cell 1 lasts 1 s. Cell 2 is half a cell; its tick 96 is not played.
  chart.Put(1, CHANNEL_BPM, 0, FloatToWord(240.0f))
      .Put(2, CHANNEL_BEAT_FRACTION, 0, FloatToWord(0.5f))
      .Long(0, 1, 0, 1, 48)
      .Note(1, 2, 48)
      .Note(2, 3, 48)
      .Note(2, 3, 120)
      .Note(3, 4, 0);
  // From cell 1: the long note's end is not played (its start lies before), times count from
  // cell 1's start.
  EXPECT_EQ(Judge(chart, "0.25,2,down\n1.25,3,down\n1.5,4,down\n", 1),
            "note 1:48 perfect +0; note 2:48 perfect +0; note 3:0 perfect +0");
  const PlayNotes notes = chart.Notes(1);
  // Three plain notes count; the long note's end is left out along with its start.
  EXPECT_EQ(notes.JudgementCount(), 3);
  EXPECT_DOUBLE_EQ(notes.Length(), 2.5);  // cells 1 (1 s), 2 (half a cell, 0.5 s) and 3 (1 s)
  // A time before the start gives the first cell played, a time past the end gives the last, and
  // 1.2 s falls in cell 2 (1.0 to 1.5 s).
  EXPECT_EQ(notes.CellAt(-1.0), 1);
  EXPECT_EQ(notes.CellAt(1.2), 2);
  EXPECT_EQ(notes.CellAt(9.0), 3);
}

TEST(Judge, ComboAndAccuracy) {
  // The notes sound at 0, 0.5, 1.0 and 1.5 s; the long note runs 2.0 to 2.5 s. The presses at 0.55
  // and 1.58 are +50 and +80. The press at 1.88 is -120 on the start, and the key is held past 2.5
  // s.
  PlayChart chart;
  chart.Note(0, 1, 0).Note(0, 1, 48).Note(0, 1, 96).Note(0, 1, 144).Long(1, 1, 0, 1, 96);
  const PlayNotes notes = chart.Notes();
  JudgeEngine judge(notes, JudgeWindows{});
  std::vector<KeyEvent> events;
  std::string error;
  // PERFECT, GREAT, (MISS), GOOD, then a long note: start BAD, end PERFECT held.
  ASSERT_TRUE(ParseKeyEvents("0,1,down\n0.1,1,up\n0.55,1,down\n0.6,1,up\n1.58,1,down\n1.6,1,up\n"
                             "1.88,1,down\n# a comment\n\n3.5,1,up\n",
                             events, error));
  JudgeKeyEvents(judge, events);
  const JudgeTotals& t = judge.Totals();
  // Counts are in the order perfect, great, good, bad, miss.
  EXPECT_EQ(t.counts, (std::array<int, GRADE_COUNT>{2, 1, 1, 1, 1}));
  EXPECT_EQ(t.judged, 6);
  // Combo goes 1, 2, then 0 at the miss, 1 at good, 0 at the bad start, and 1 at the held end.
  EXPECT_EQ(t.maxCombo, 2);
  EXPECT_EQ(t.combo, 1);
  // The expected sum weights perfect 100, great 70, good 40, bad 10 and miss 0, over all six
  // judged parts.
  EXPECT_DOUBLE_EQ(t.Accuracy(), (100 + 70 + 0 + 40 + 10 + 100) / 6.0);

  JudgeEngine none(notes, JudgeWindows{});
  // With nothing judged yet, accuracy is expected to be 0.
  EXPECT_EQ(none.Totals().Accuracy(), 0.0);
}

// Keysounds and autoplay through a recording sink.
struct SoundLog : KeysoundSink {
  std::vector<std::string> log;
  // Logs only the sample number NoteSample takes from the word, so the log shows which note's
  // sound was chosen.
  void PlaySample(NoteWord w) override { log.push_back("play " + std::to_string(NoteSample(w))); }
  void StopSample(NoteWord w) override { log.push_back("stop " + std::to_string(NoteSample(w))); }
};

TEST(Judge, KeysoundsOfPressesAndReleases) {
  PlayChart chart;
  // Lane index 0 holds a note at 0.5 s with sample 5 and a long note from 1.0 to 1.5 s with sample
  // 6. Lane index 1 holds a note with sample 9.
  chart.Note(0, 1, 48, SampleWord(5)).Long(0, 1, 96, 0, 144, 6).Note(0, 2, 48, SampleWord(9));
  const PlayNotes notes = chart.Notes();
  SoundLog sound;
  JudgeEngine judge(notes, JudgeWindows{}, &sound);
  judge.Press(0, 0.0);    // nothing taken: the lane's next note's sample
  judge.Release(0, 0.1);
  judge.Press(0, 0.5);    // takes sample 5
  judge.Release(0, 0.6);
  judge.Press(0, 1.0);    // the long note: 6, stopped at the release
  // Released 300 ms before the end, yet the log shows only a stop of 6 here.
  judge.Release(0, 1.2);
  judge.Press(0, 2.5);    // everything judged: the lane's last note's sample
  judge.Release(0, 2.6);
  judge.Press(2, 1.0);    // a lane without notes plays nothing
  // The last press plays 6 without a stop, since no long note is held then.
  EXPECT_EQ(sound.log, (std::vector<std::string>{"play 5", "play 5", "play 6", "stop 6", "play 6"}));
}

TEST(Judge, AutoplayLanesPlayThemselvesAndStayOutOfTheTotals) {
  PlayChart chart;
  chart.Note(0, 1, 48, SampleWord(5)).Long(0, 2, 48, 0, 96, 7).Note(0, 3, 48);
  const PlayNotes notes = chart.Notes();
  SoundLog sound;
  JudgeEngine judge(notes, JudgeWindows{}, &sound);
  // Lane indices 0 and 1 play themselves; lane index 2 stays with the player.
  judge.SetAutoplay(0, true);
  judge.SetAutoplay(1, true);
  judge.Press(0, 0.45);  // the player's keys on an autoplay lane do nothing
  judge.Press(2, 0.5);
  judge.AdvanceTo(2.0);
  // Everything at 0.5 s is ordered by lane, with the player's press in between. The long note's
  // end comes at 1.0 s.
  EXPECT_EQ(Describe(judge), "note 0:48 perfect +0; start 0:48 perfect +0; note 0:48 perfect +0; end 0:96 perfect +0");
  // The unmarked note on lane index 2 uses sample 1, SampleWord's default in PlayChart.
  EXPECT_EQ(sound.log, (std::vector<std::string>{"play 5", "play 7", "play 1", "stop 7"}));
  // Only the player's one note counts toward the totals.
  EXPECT_EQ(judge.Totals().judged, 1);
  EXPECT_TRUE(judge.Finished());
}

TEST(Judge, EventListsAndWindowsSettingsAreChecked) {
  std::vector<KeyEvent> events;
  std::string error;
  // Spaces around fields, CRLF, a leading plus and an exponent are all accepted. Lane 7 becomes
  // index 6.
  ASSERT_TRUE(ParseKeyEvents(" -2.5 , 7 , down\r\n+1e-3,1,up", events, error)) << error;
  ASSERT_EQ(events.size(), 2u);
  EXPECT_EQ(events[0].seconds, -2.5);
  EXPECT_EQ(events[0].lane, 6);
  EXPECT_TRUE(events[0].down);
  EXPECT_FALSE(events[1].down);
  // Rejected inputs: lanes outside 1..7, a non-number, an unknown action, too few or too many
  // fields, and nan.
  for (const char* bad : {"1,8,down", "1,0,down", "x,1,down", "1,1,press", "1,1", "nan,1,up", "1,1,down,2"}) {
    EXPECT_FALSE(ParseKeyEvents(std::string("# header\n") + bad + "\n", events, error)) << bad;
    EXPECT_EQ(error.rfind("line 2: ", 0), 0u) << error;
  }

  // Parse takes four ascending millisecond edges, and ToText writes defaults that parse back the
  // same. Rejected: the empty string, the wrong count, a descending pair, a zero edge and 2000.
  EXPECT_EQ(JudgeWindows::Parse("20, 50,90,140")->ms, (std::array<double, 4>{20, 50, 90, 140}));
  EXPECT_EQ(JudgeWindows::Parse(JudgeWindows{}.ToText())->ms, JudgeWindows{}.ms);
  for (const char* bad : {"", "25,60,100", "25,60,100,150,200", "60,25,100,150", "0,60,100,150", "25,60,100,2000"})
    EXPECT_FALSE(JudgeWindows::Parse(bad)) << bad;
}

TEST(Judge, NarrowerWindowsJudgeByThemselves) {
  PlayChart chart;
  chart.Note(0, 1, 48).Note(0, 1, 96);
  const PlayNotes notes = chart.Notes();
  JudgeEngine judge(notes, *JudgeWindows::Parse("10,20,30,40"));
  // 15 ms late: great under the 10/20/30/40 edges, where the default edges would give perfect.
  judge.Press(0, 0.515);
  judge.Release(0, 0.6);
  judge.Press(0, 1.045);  // beyond 40 ms: takes nothing
  judge.AdvanceTo(5.0);
  EXPECT_EQ(Describe(judge), "note 0:48 great +15; note 0:96 miss -");
}

}  // namespace
