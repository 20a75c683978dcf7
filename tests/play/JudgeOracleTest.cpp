// The judge against a second, deliberately plain reading of its rules: random charts at 120 BPM
// (tick t of cell c at 2c + t / 96 s) and random key events, judged by both; every judgement, in
// order, and the totals must agree.
//
// The reading below keeps no cursors: before each event it looks over every note for the
// earliest thing due (a MISS once a note's time + 150 ms has passed, a held end at its time) and
// a press scans its lane for the earliest unjudged note within 150 ms.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "JudgeEngine.h"
#include "KeyEventList.h"
#include "PlayChart.h"

namespace {

// Times are in seconds. A plain note leaves the end fields zero. headJudged and endJudged record
// which parts already have a judgement, and they are never reset.
struct RefNote {
  int lane, cell, tick;
  double time;
  bool isLong;
  int endCell, endTick;
  double endTime;
  bool headJudged = false, endJudged = false;
};

// offset is 0 whenever hasOffset is false, so judgements without an offset compare equal.
struct RefJudgement {
  int lane, cell, tick;
  std::string part, grade;
  bool hasOffset;
  double offset;
};

// The 1e-6 slack keeps offsets exactly on an edge inside the window despite rounding. For example,
// (0.525 - 0.5) * 1000 may come out a hair above 25, and it still grades perfect. 151 ms gives
// nullptr, meaning no note is within reach.
const char* RefGrade(double offsetMs) {
  const double d = std::fabs(offsetMs) - 1e-6;
  if (d <= 25) return "perfect";
  if (d <= 60) return "great";
  if (d <= 100) return "good";
  if (d <= 150) return "bad";
  return nullptr;
}

class Reference {
 public:
  explicit Reference(std::vector<RefNote> notes) : m_notes(std::move(notes)) {}

  // The events are taken by value and sorted stably, so events at equal times keep their list
  // order. Due runs before each event, so misses and held ends that fall due earlier are recorded
  // first. The final Due at infinity judges everything still open.
  void Run(std::vector<KeyEvent> events) {
    std::stable_sort(events.begin(), events.end(), [](auto& a, auto& b) { return a.seconds < b.seconds; });
    for (const KeyEvent& e : events) {
      Due(e.seconds);
      if (e.down) Press(e.lane, e.seconds);
      else Release(e.lane, e.seconds);
    }
    Due(std::numeric_limits<double>::infinity());
  }
  std::vector<RefJudgement> out;
  int counts[5] = {};
  int maxCombo = 0;

 private:
  // Each pass picks the single earliest due item and judges it, then looks again. It stops when
  // nothing is due at now.
  void Due(double now) {
    for (;;) {
      RefNote* best = nullptr;
      bool bestHeld = false;
      double bestAt = 0;
      for (RefNote& n : m_notes) {
        double at;
        bool held = false;
        // A held end is due once now reaches its time (<=). A head miss is due only strictly after
        // time + 150 ms, so a press exactly at +150 ms still takes the note as bad.
        if (held_[n.lane] == &n && !n.endJudged && n.endTime <= now) {
          at = n.endTime, held = true;
        } else if (!n.headJudged && n.time + 0.150 + 1e-9 < now) {
          at = n.time + 0.150;
        } else {
          continue;
        }
        // Ties go to the lower lane. Within one lane, a held end goes before a head miss.
        if (!best || at < bestAt || (at == bestAt && (n.lane < best->lane || (n.lane == best->lane && held)))) {
          best = &n, bestHeld = held, bestAt = at;
        }
      }
      if (!best) return;
      // Still held at the end's time: perfect with offset 0, and the lane's hold is cleared.
      if (bestHeld) {
        Add(*best, "end", "perfect", true, 0.0);
        best->endJudged = true;
        held_[best->lane] = nullptr;
      } else {
        best->headJudged = true;
        // A missed head of a long note also misses its end at the same moment, so that end can
        // never become held.
        Add(*best, best->isLong ? "start" : "note", "miss", false, 0);
        if (best->isLong) {
          best->endJudged = true;
          Add(*best, "end", "miss", false, 0);
        }
      }
    }
  }
  // A repeated down on a lane already down does nothing. Otherwise the press takes the earliest
  // unjudged note of its lane whose offset RefGrade accepts. Notes past +150 ms have already been
  // missed by Due.
  void Press(int lane, double t) {
    if (down_[lane]) return;
    down_[lane] = true;
    RefNote* take = nullptr;
    for (RefNote& n : m_notes)
      if (n.lane == lane && !n.headJudged && RefGrade((t - n.time) * 1000) && (!take || n.time < take->time))
        take = &n;
    if (!take) return;
    take->headJudged = true;
    const double offset = (t - take->time) * 1000;
    Add(*take, take->isLong ? "start" : "note", RefGrade(offset), true, offset);
    if (take->isLong) held_[lane] = take;
  }
  // A release with no held long note only lifts the key. A late release cannot reach here, because
  // Due judges the end at its time first. An early release outside 150 ms is a miss without an
  // offset.
  void Release(int lane, double t) {
    if (!down_[lane]) return;
    down_[lane] = false;
    RefNote* n = held_[lane];
    if (!n) return;
    held_[lane] = nullptr;
    n->endJudged = true;
    const double offset = (t - n->endTime) * 1000;
    const char* grade = RefGrade(offset);
    Add(*n, "end", grade ? grade : "miss", grade != nullptr, offset);
  }
  // An end judgement reports the end's cell and tick. The grade's index in names selects its
  // counter. Combo grows on perfect, great and good (index <= 2) and drops to 0 on bad or miss.
  void Add(const RefNote& n, const std::string& part, const std::string& grade, bool hasOffset, double offset) {
    const bool end = part == "end";
    out.push_back({n.lane, end ? n.endCell : n.cell, end ? n.endTick : n.tick, part, grade, hasOffset,
                   hasOffset ? offset : 0.0});
    static const char* names[] = {"perfect", "great", "good", "bad", "miss"};
    const int g = static_cast<int>(std::find(names, names + 5, grade) - names);
    ++counts[g];
    combo_ = g <= 2 ? combo_ + 1 : 0;
    maxCombo = std::max(maxCombo, combo_);
  }
  std::vector<RefNote> m_notes;
  // Indexed by lane 0..6. Each entry is the long note whose head was pressed and whose key is
  // still down.
  RefNote* held_[7] = {};
  bool down_[7] = {};
  int combo_ = 0;
};

TEST(JudgeOracle, RandomChartsAndPlayersAgreeWithAPlainReading) {
  // A fixed seed makes every round reproducible.
  std::mt19937 rng(20261214);
  auto uniform = [&](double lo, double hi) { return std::uniform_real_distribution<double>(lo, hi)(rng); };
  auto chance = [&](double p) { return uniform(0, 1) < p; };
  for (int round = 0; round < 300; ++round) {
    PlayChart chart;
    std::vector<RefNote> notes;
    for (int lane = 0; lane < 7; ++lane) {
      int at = std::uniform_int_distribution<int>(0, 60)(rng);  // absolute tick
      // 192 ticks per cell for 4 cells. At 120 BPM a cell lasts 2 s, so time is at / 96. For
      // example, at = 240 gives cell 1, tick 48, 2.5 s.
      while (at < 4 * 192) {
        const int cell = at / 192, tick = at % 192;
        const double time = at / 96.0;
        if (chance(0.3)) {
          const int end = at + std::uniform_int_distribution<int>(1, 80)(rng);
          // PlayChart names lanes 1..7. The next note starts after the long note's end plus a gap,
          // so notes in one lane never overlap.
          chart.Long(cell, lane + 1, tick, end / 192, end % 192);
          notes.push_back({lane, cell, tick, time, true, end / 192, end % 192, end / 96.0});
          at = end;
        } else {
          chart.Note(cell, lane + 1, tick);
          notes.push_back({lane, cell, tick, time, false, 0, 0, 0});
        }
        at += std::uniform_int_distribution<int>(1, 40)(rng);
      }
    }
    std::vector<KeyEvent> events;
    for (const RefNote& n : notes) {
      if (chance(0.15)) continue;  // not played at all
      const double press = n.time + uniform(-0.2, 0.2);
      const double release = n.isLong ? n.endTime + uniform(-0.3, 0.1) : press + uniform(0.01, 0.2);
      events.push_back({press, n.lane, true});
      // The release stays at least 1 ms after its press, so the pair keeps its order after
      // sorting.
      events.push_back({std::max(press + 0.001, release), n.lane, false});
    }
    // Twenty stray events at random times and lanes. They may press lanes already down or release
    // lanes never pressed.
    for (int i = 0; i < 20; ++i) events.push_back({uniform(-1, 9), static_cast<int>(rng() % 7), chance(0.5)});

    const PlayNotes played = chart.Notes();
    JudgeEngine judge(played, JudgeWindows{});
    JudgeKeyEvents(judge, events);
    Reference ref(notes);
    ref.Run(events);

    const auto& got = judge.Judgements();
    // An ASSERT stops the round at the first difference, so the index loop below never reads past
    // either list.
    ASSERT_EQ(got.size(), ref.out.size()) << "round " << round;
    for (size_t i = 0; i < got.size(); ++i) {
      const RefJudgement& want = ref.out[i];
      const Judgement& j = got[i];
      const std::string where = "round " + std::to_string(round) + " judgement " + std::to_string(i);
      ASSERT_EQ(j.note->lane, want.lane) << where;
      ASSERT_EQ(j.Place().cell, want.cell) << where;
      ASSERT_EQ(j.Place().tick, want.tick) << where;
      ASSERT_EQ(NotePartName(j.part), want.part) << where;
      ASSERT_EQ(GradeName(j.grade), want.grade) << where;
      ASSERT_EQ(j.hasOffset, want.hasOffset) << where;
      if (want.hasOffset) {
        ASSERT_NEAR(j.offsetMs, want.offset, 1e-6) << where;
      }
    }
    // Totals are compared grade by grade, in the order of GradeName.
    for (int g = 0; g < GRADE_COUNT; ++g) EXPECT_EQ(judge.Totals().counts[static_cast<size_t>(g)], ref.counts[g]);
    EXPECT_EQ(judge.Totals().maxCombo, ref.maxCombo);
    EXPECT_TRUE(judge.Finished());
  }
}

}  // namespace
