// The entries of a level, walked once: where they lie, what their values are, whether their
// long-note partners and samples are there, how fast one key lane repeats, and whether a key
// lane's entry lies inside a long note (where the player's key is held and the editor refuses
// to write one).
//
// A maximal chart holds millions of entries, most of them findings, so the walk is kept lean:
// the place of a record decides which findings its entries can give (after the last cell, in a
// shortened cell's unplayed tail, played), partners and samples are table look-ups, and once a
// code's list is full its findings are only counted, without a call per finding.

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "ChartChecks.h"
#include "LevelTiming.h"
#include "LongNotePairs.h"
#include "NoteName.h"
#include "SampleView.h"

namespace {

Finding At(const char* code, std::string message, int level, int cell, int channel, int tick) {
  Finding f = MakeFinding(code, std::move(message));
  f.level = level;
  f.cell = cell;
  f.channel = channel;
  f.tick = tick;
  return f;
}

std::string Number(float v) {
  char text[48];
  std::snprintf(text, sizeof text, "%g", static_cast<double>(v));
  return text;
}

bool GoodFraction(float f) { return f == 0.75f || f == 0.5f || f == 0.25f; }

// A note word's sample number with its page: the index of the tables below.
constexpr size_t SAMPLE_NUMBERS = NOTE_SAMPLE_MASK + 1;
size_t SampleKey(NoteWord w) { return ((w & NOTE_FLAG_MSLOT) ? SAMPLE_NUMBERS : 0) + NoteSample(w); }

std::string SlotName(NoteWord w) {
  const bool m = (w & NOTE_FLAG_MSLOT) != 0;
  const int n = static_cast<int>(NoteSample(w));
  if (n == 0) return "no sample number";
  return std::string(m ? "M" : "W") + "-slot " + std::to_string(n - 1) + " (sample number " +
         std::to_string(n) + ")";
}

// The findings of one code in a walk: each is counted here, and listed through the list while
// the code has room there; the count of those not listed is handed over at the end.
class CodeTally {
 public:
  CodeTally(const char* code, FindingList& out) : m_code(code), m_out(out), m_room(out.HasRoom(code)) {}
  CodeTally(const CodeTally&) = delete;
  CodeTally& operator=(const CodeTally&) = delete;
  ~CodeTally() { m_out.CountUnlisted(m_code, m_found - m_listed); }

  const char* Code() const { return m_code; }
  bool Room() const { return m_room; }
  void Count(int found) { m_found += found; }
  // Lists one of the counted findings (only while Room()).
  template <class Make>
  void List(Make&& make) {
    m_out.Add(m_code, make);
    ++m_listed;
    m_room = m_out.HasRoom(m_code);
  }
  // Counts a finding when `found`; `make()` gives it while it is to be listed.
  template <class Make>
  void Add(bool found, Make&& make) {
    Count(found);
    if (found & m_room) List(make);
  }

 private:
  const char* m_code;
  FindingList& m_out;
  bool m_room;
  int m_found = 0, m_listed = 0;
};

// The long note open at the walk's place in a key lane: its start's word and place (word 0:
// none). Its end is the first end of the same sample after it, as the pairing rule says.
struct OpenLongNote {
  NoteWord word = 0;
  int cell = 0, tick = 0;
};

class LevelWalk {
 public:
  LevelWalk(const Chart& chart, int level, const SampleView& samples, FindingList& out)
      : m_chart(chart),
        m_level(level),
        m_out(out),
        m_timing(chart, level),
        m_pairs(chart, level),
        m_sounds(2 * SAMPLE_NUMBERS),
        m_used(2 * SAMPLE_NUMBERS) {
    for (int slot = 0; slot < SampleView::SLOTS; ++slot) {
      m_sounds[static_cast<size_t>(slot) + 1] = samples.Wav(slot) != nullptr;
      m_sounds[SAMPLE_NUMBERS + static_cast<size_t>(slot) + 1] = samples.Compressed(slot) != nullptr;
    }
    m_lastJack.fill(-1.0);
  }

  void Run() {
    const uint32_t lastCell = m_chart.m_header.LastCell(m_level);
    for (int c = 0; c < MAX_CELLS; ++c) {
      const int played = static_cast<uint32_t>(c) > lastCell ? 0 : m_timing.PlayedTicks(c);
      // The times of the cell's played ticks, once for all its lanes.
      if (m_timing.Valid())
        for (int t = 0; t < played; ++t) m_times[static_cast<size_t>(t)] = m_timing.Seconds(c, t);
      const bool held = static_cast<uint32_t>(c) <= lastCell;
      for (int ch = 0; ch < CHANNELS_PER_CELL; ++ch) {
        const CellChannel& rec = m_chart.Record(m_level, RecordIndex(c, ch));
        if (rec.division == 0) continue;
        const int step = rec.Step();
        const int unplayed = (played + step - 1) / step * step;  // the first grid tick not played
        OpenLongNote* open = held && ch >= FIRST_LANE_CHANNEL && ch <= LAST_LANE_CHANNEL
                                 ? &m_open[static_cast<size_t>(ch - FIRST_LANE_CHANNEL)]
                                 : nullptr;
        if (ch == CHANNEL_BEAT_FRACTION)
          Fractions(c, rec, unplayed);
        else if (ch == CHANNEL_BPM)
          Tempos(c, rec, unplayed);
        else
          Notes(c, ch, rec, unplayed, open);
        Unplayed(c, ch, rec, unplayed, lastCell, open);
      }
    }
  }

  // Marks the slots the notes named (W-slot n - 1 / M-slot n - 1 for sample number n).
  void MarkUse(SampleUse& use) const {
    for (size_t n = 1; n <= SampleView::SLOTS; ++n) {
      use.wav[n - 1] = use.wav[n - 1] || m_used[n];
      use.compressed[n - 1] = use.compressed[n - 1] || m_used[SAMPLE_NUMBERS + n];
    }
  }

 private:
  // A finding at a place, made only when its code's list has room.
  template <class Message>
  void Add(CodeTally& tally, bool found, int cell, int channel, int tick, Message&& message) {
    tally.Add(found, [&] { return At(tally.Code(), message(), m_level, cell, channel, tick); });
  }

  void Fractions(int c, const CellChannel& rec, int unplayed) {
    const int step = rec.Step();
    for (int t = 0; t < unplayed; t += step) {
      const uint32_t e = rec.ticks[t];
      if (e == 0) continue;
      const float f = WordToFloat(e);
      if (t != 0)
        Add(m_badFraction, true, c, CHANNEL_BEAT_FRACTION, t,
            [&] { return "beat fraction " + Number(f) + " away from the cell's first tick (never read)"; });
      else if (!GoodFraction(f))
        Add(m_badFraction, true, c, CHANNEL_BEAT_FRACTION, t,
            [&] { return "beat fraction " + Number(f) + " (only 0.75, 0.5 and 0.25 exist)"; });
    }
  }

  void Tempos(int c, const CellChannel& rec, int unplayed) {
    const int step = rec.Step();
    for (int t = 0; t < unplayed; t += step) {
      const uint32_t e = rec.ticks[t];
      const float v = WordToFloat(e);
      Add(m_badTempo, e != 0 && !UsableTempo(v), c, CHANNEL_BPM, t,
          [&] { return "tempo " + Number(v) + " (needs above 0 and below 1000)"; });
    }
  }

  // The played notes of a record: partners, samples, in a key lane how soon the lane strikes
  // again (plain notes and long-note starts closer than FAST_JACK_SECONDS) and, where `open` is
  // given, whether a note lies inside a long note. The findings are counted in locals and made
  // out of line, only while their lists have room. A key lane (LANE) is walked by its own copy,
  // so that the background channels, most of a full chart, go without its work.
  void Notes(int c, int ch, const CellChannel& rec, int unplayed, OpenLongNote* open) {
    const LongNotePairs::Channel pairs = m_pairs.Along(ch);
    const uint32_t cellPlace = LongNotePairs::Place(c, 0);
    const bool paired = pairs.AllPaired(cellPlace, cellPlace + TICKS_PER_CELL - 1);
    if (ch <= LAST_LANE_CHANNEL)
      paired ? Notes<true, true>(c, ch, rec, unplayed, pairs, cellPlace, open)
             : Notes<true, false>(c, ch, rec, unplayed, pairs, cellPlace, open);
    else
      paired ? Notes<false, true>(c, ch, rec, unplayed, pairs, cellPlace, open)
             : Notes<false, false>(c, ch, rec, unplayed, pairs, cellPlace, open);
  }
  // PAIRED: every long-note mark of the record has its partner (no need to ask of each).
  template <bool LANE, bool PAIRED>
  void Notes(int c, int ch, const CellChannel& rec, int unplayed, const LongNotePairs::Channel& pairs,
             uint32_t cellPlace, OpenLongNote* open) {
    const int step = rec.Step();
    const bool lane = LANE && m_timing.Valid();
    double before = lane ? m_lastJack[static_cast<size_t>(ch - FIRST_LANE_CHANNEL)] : -1.0;
    OpenLongNote held = LANE && open ? *open : OpenLongNote{};
    uint16_t* used = m_used.data();
    const uint16_t* sounds = m_sounds.data();
    const double* times = m_times.data();
    int withoutEnd = 0, withoutStart = 0, silent = 0, fast = 0, within = 0;
    unsigned room = Room();
    for (int t = 0; t < unplayed; t += step) {
      const NoteWord w = rec.ticks[t];
      if (w == 0) continue;
      const size_t key = SampleKey(w);
      used[key] = 1;
      const uint32_t kind = NoteKind(w);
      const bool end = kind == NOTE_KIND_LONG_END;
      const uint32_t place = cellPlace + static_cast<uint32_t>(t);
      const bool lostEnd = !PAIRED && (kind == NOTE_KIND_LONG_START) & !pairs.EndAfter(place, w);
      const bool lostStart = !PAIRED && end & !pairs.StartBefore(place, w);
      const bool mute = !end & !sounds[key];
      bool jack = false;
      double apart = 0.0;
      if (lane) {
        const double now = times[t];
        apart = now - before;
        jack = !end & (before >= 0.0) & (apart < FAST_JACK_SECONDS);
        const double next[2] = {now, before};  // an end does not strike; picked without a branch
        before = next[end];
      }
      const OpenLongNote was = held;
      const bool inside = LANE && open && Hold(held, c, t, w, lostEnd);
      withoutEnd += lostEnd;
      withoutStart += lostStart;
      silent += mute;
      fast += jack;
      within += inside;
      // Once the lists are full `room` is 0, and the branch is never taken; the findings of a
      // faulty chart follow no pattern a branch could learn.
      const unsigned found = lostEnd | lostStart << 1 | mute << 2 | jack << 3 | inside << 4;
      if (found & room) {
        List(c, ch, t, w, lostEnd, lostStart, mute, jack, apart);
        if (inside) ListInside(c, ch, t, w, was);
        room = Room();
      }
    }
    if (lane) m_lastJack[static_cast<size_t>(ch - FIRST_LANE_CHANNEL)] = before;
    if (LANE && open) *open = held;
    m_withoutEnd.Count(withoutEnd);
    m_withoutStart.Count(withoutStart);
    m_silent.Count(silent);
    m_fastJack.Count(fast);
    m_inside.Count(within);
  }

  // The codes of a note's findings that have room, one bit each, in the order of `found` above.
  unsigned Room() const {
    return m_withoutEnd.Room() | m_withoutStart.Room() << 1 | m_silent.Room() << 2 | m_fastJack.Room() << 3 |
           m_inside.Room() << 4;
  }

  // One entry of a key lane at the long note `open`: closes it when it is its end, opens one when
  // it is a start with a partner (`lostEnd` false), and is inside it otherwise.
  static bool Hold(OpenLongNote& open, int c, int t, NoteWord w, bool lostEnd) {
    const uint32_t kind = NoteKind(w);
    if (open.word != 0) {
      if (kind == NOTE_KIND_LONG_END && NoteSample(w) == NoteSample(open.word)) {
        open.word = 0;
        return false;
      }
      return true;
    }
    if (kind == NOTE_KIND_LONG_START && !lostEnd) open = {w, c, t};
    return false;
  }

  void ListInside(int c, int ch, int t, NoteWord w, const OpenLongNote& open) {
    if (!m_inside.Room()) return;
    m_inside.List([&] {
      return At(m_inside.Code(),
                "note of " + NoteSlotName(w) + " inside the long note of " + NoteSlotName(open.word) +
                    " that starts at cell " + std::to_string(open.cell) + ", tick " + std::to_string(open.tick),
                m_level, c, ch, t);
    });
  }

  void List(int c, int ch, int t, NoteWord w, bool lostEnd, bool lostStart, bool mute, bool jack, double apart) {
    if (lostEnd && m_withoutEnd.Room())
      m_withoutEnd.List([&] {
        return At(m_withoutEnd.Code(), "long-note start of " + SlotName(w) + " has no end", m_level, c, ch, t);
      });
    if (lostStart && m_withoutStart.Room())
      m_withoutStart.List([&] {
        return At(m_withoutStart.Code(), "long-note end of " + SlotName(w) + " has no start", m_level, c, ch, t);
      });
    if (mute && m_silent.Room())
      m_silent.List([&] {
        return At(m_silent.Code(),
                  std::string(ch <= LAST_LANE_CHANNEL ? "note" : "background note") + " on " + SlotName(w) +
                      ", which holds no sample",
                  m_level, c, ch, t);
      });
    if (jack && m_fastJack.Room())
      m_fastJack.List([&] {
        char text[96];
        std::snprintf(text, sizeof text, "two notes %.1f ms apart in one key lane (less than %.0f ms)",
                      apart * 1000.0, FAST_JACK_SECONDS * 1000.0);
        return At(m_fastJack.Code(), text, m_level, c, ch, t);
      });
  }

  // Entries from the grid tick `unplayed` on: after the level's last cell, or beyond the cell's
  // beat fraction. Their notes still name their samples and, up to the last cell, still lie
  // inside long notes.
  void Unplayed(int c, int ch, const CellChannel& rec, int unplayed, uint32_t lastCell, OpenLongNote* open) {
    const bool after = static_cast<uint32_t>(c) > lastCell;
    const int step = rec.Step();
    for (int t = unplayed; t < TICKS_PER_CELL; t += step) {
      const uint32_t e = rec.ticks[t];
      if (e == 0) continue;
      if (ch >= FIRST_LANE_CHANNEL) m_used[SampleKey(e)] = 1;
      if (open) {
        const OpenLongNote was = *open;
        const bool lostEnd = NoteKind(e) == NOTE_KIND_LONG_START && !m_pairs.EndAfter(c, ch, t, e);
        const bool inside = Hold(*open, c, t, e, lostEnd);
        m_inside.Count(inside);
        if (inside) ListInside(c, ch, t, e, was);
      }
      if (after)
        Add(m_afterLastCell, true, c, ch, t, [&] {
          return "entry after the level's last cell " + std::to_string(lastCell) + " (it is not saved)";
        });
      else
        Add(m_beyondShortened, true, c, ch, t, [&] {
          return "entry at or beyond the cell's beat fraction (it ends at tick " +
                 std::to_string(m_timing.PlayedTicks(c)) + "; removed at the next refresh or save)";
        });
    }
  }

  const Chart& m_chart;
  int m_level;
  FindingList& m_out;
  LevelTiming m_timing;
  LongNotePairs m_pairs;
  std::vector<uint16_t> m_sounds;  // by SampleKey: the sample number names a slot that holds a sample
  std::vector<uint16_t> m_used;   // by SampleKey: some note names it
  std::array<double, LAST_LANE_CHANNEL - FIRST_LANE_CHANNEL + 1> m_lastJack{};
  std::array<OpenLongNote, LAST_LANE_CHANNEL - FIRST_LANE_CHANNEL + 1> m_open{};
  std::array<double, TICKS_PER_CELL> m_times{};  // the seconds of the walked cell's played ticks
  CodeTally m_afterLastCell{finding::AFTER_LAST_CELL, m_out};
  CodeTally m_beyondShortened{finding::BEYOND_SHORTENED_CELL, m_out};
  CodeTally m_badFraction{finding::BAD_FRACTION, m_out};
  CodeTally m_badTempo{finding::BAD_TEMPO, m_out};
  CodeTally m_withoutEnd{finding::LONG_NOTE_WITHOUT_END, m_out};
  CodeTally m_withoutStart{finding::LONG_NOTE_WITHOUT_START, m_out};
  CodeTally m_silent{finding::SILENT_NOTE, m_out};
  CodeTally m_fastJack{finding::FAST_JACK, m_out};
  CodeTally m_inside{finding::NOTE_IN_LONG_NOTE, m_out};
};

}  // namespace

void CheckLevelEntries(const Chart& chart, int level, const SampleView& samples, SampleUse& use, FindingList& out) {
  LevelWalk walk(chart, level, samples, out);
  walk.Run();
  walk.MarkUse(use);
}
