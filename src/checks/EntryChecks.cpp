// The entries of a level, walked once: where they lie, what their values are, whether their
// long-note partners and samples are there, and how fast one key lane repeats.

#include <cmath>
#include <cstdio>

#include "ChartChecks.h"
#include "LevelTiming.h"
#include "LongNotePairs.h"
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

// The slot a note names, in the numbering of the sample bank (W 0..999, compressed 1000..1999),
// or -1 when the number names no slot.
int BankSlotOf(NoteWord w) {
  const int n = static_cast<int>(NoteSample(w));
  if (n < 1 || n > SampleView::SLOTS) return -1;
  return (w & NOTE_FLAG_MSLOT) ? 1000 + n - 1 : n - 1;
}

std::string SlotName(NoteWord w) {
  const bool m = (w & NOTE_FLAG_MSLOT) != 0;
  const int n = static_cast<int>(NoteSample(w));
  if (n == 0) return "no sample number";
  return std::string(m ? "M" : "W") + "-slot " + std::to_string(n - 1) + " (sample number " +
         std::to_string(n) + ")";
}

bool Sounds(const SampleView& samples, NoteWord w) {
  const int slot = BankSlotOf(w);
  if (slot < 0) return false;
  return slot >= 1000 ? samples.Compressed(slot - 1000) != nullptr : samples.Wav(slot) != nullptr;
}

class LevelWalk {
 public:
  LevelWalk(const Chart& chart, int level, const SampleView& samples, SampleUse& use, FindingList& out)
      : m_chart(chart),
        m_level(level),
        m_samples(samples),
        m_use(use),
        m_out(out),
        m_timing(chart, level),
        m_pairs(chart, level) {
    m_lastJack.fill(-1.0);
  }

  void Run() {
    const uint32_t lastCell = m_chart.m_header.LastCell(m_level);
    for (int c = 0; c < MAX_CELLS; ++c)
      for (int ch = 0; ch < CHANNELS_PER_CELL; ++ch) {
        const CellChannel& rec = m_chart.Record(m_level, RecordIndex(c, ch));
        if (rec.division == 0) continue;
        for (int t = 0; t < TICKS_PER_CELL; t += rec.Step()) {
          const uint32_t e = rec.ticks[t];
          if (e == 0) continue;
          if (ch >= FIRST_LANE_CHANNEL) MarkUse(e);
          if (static_cast<uint32_t>(c) > lastCell) {
            Add(finding::AFTER_LAST_CELL, c, ch, t, [&] {
              return "entry after the level's last cell " + std::to_string(lastCell) + " (it is not saved)";
            });
          } else if (!m_timing.Played(c, t)) {
            Add(finding::BEYOND_SHORTENED_CELL, c, ch, t, [&] {
              return "entry at or beyond the cell's beat fraction (it ends at tick " +
                     std::to_string(m_timing.PlayedTicks(c)) + "; removed at the next refresh or save)";
            });
          } else {
            Entry(c, ch, t, e);
          }
        }
      }
  }

 private:
  // A finding at a place; its message is made only when the list of its code has room.
  template <class Message>
  void Add(const char* code, int cell, int channel, int tick, Message&& message) {
    m_out.Add(code, [&] { return At(code, message(), m_level, cell, channel, tick); });
  }

  void MarkUse(NoteWord w) {
    const int slot = BankSlotOf(w);
    if (slot >= 1000)
      m_use.compressed[static_cast<size_t>(slot - 1000)] = true;
    else if (slot >= 0)
      m_use.wav[static_cast<size_t>(slot)] = true;
  }

  void Entry(int c, int ch, int t, uint32_t e) {
    if (ch == CHANNEL_BEAT_FRACTION) {
      const float f = WordToFloat(e);
      if (t != 0)
        Add(finding::BAD_FRACTION, c, ch, t,
            [&] { return "beat fraction " + Number(f) + " away from the cell's first tick (never read)"; });
      else if (!GoodFraction(f))
        Add(finding::BAD_FRACTION, c, ch, t,
            [&] { return "beat fraction " + Number(f) + " (only 0.75, 0.5 and 0.25 exist)"; });
      return;
    }
    if (ch == CHANNEL_BPM) {
      const float v = WordToFloat(e);
      if (!UsableTempo(v))
        Add(finding::BAD_TEMPO, c, ch, t, [&] { return "tempo " + Number(v) + " (needs above 0 and below 1000)"; });
      return;
    }
    Note(c, ch, t, e);
  }

  void Note(int c, int ch, int t, NoteWord w) {
    const uint32_t kind = NoteKind(w);
    if (kind == NOTE_KIND_LONG_START && !m_pairs.HasPartner(c, ch, t))
      Add(finding::LONG_NOTE_WITHOUT_END, c, ch, t, [&] { return "long-note start of " + SlotName(w) + " has no end"; });
    if (kind == NOTE_KIND_LONG_END && !m_pairs.HasPartner(c, ch, t))
      Add(finding::LONG_NOTE_WITHOUT_START, c, ch, t,
          [&] { return "long-note end of " + SlotName(w) + " has no start"; });
    if (kind != NOTE_KIND_LONG_END && !Sounds(m_samples, w))
      Add(finding::SILENT_NOTE, c, ch, t, [&] {
        return std::string(ch <= LAST_LANE_CHANNEL ? "note" : "background note") + " on " + SlotName(w) +
               ", which holds no sample";
      });
    if (ch <= LAST_LANE_CHANNEL && kind != NOTE_KIND_LONG_END) Jack(c, ch, t);
  }

  // Strikes of one key lane (plain notes and long-note starts) closer than FAST_JACK_SECONDS.
  void Jack(int c, int ch, int t) {
    if (!m_timing.Valid()) return;
    const double now = m_timing.Seconds(c, t);
    double& before = m_lastJack[static_cast<size_t>(ch - FIRST_LANE_CHANNEL)];
    if (before >= 0.0 && now - before < FAST_JACK_SECONDS) {
      const double apart = now - before;
      Add(finding::FAST_JACK, c, ch, t, [&] {
        char text[96];
        std::snprintf(text, sizeof text, "two notes %.1f ms apart in one key lane (less than %.0f ms)",
                      apart * 1000.0, FAST_JACK_SECONDS * 1000.0);
        return std::string(text);
      });
    }
    before = now;
  }

  const Chart& m_chart;
  int m_level;
  const SampleView& m_samples;
  SampleUse& m_use;
  FindingList& m_out;
  LevelTiming m_timing;
  LongNotePairs m_pairs;
  std::array<double, LAST_LANE_CHANNEL - FIRST_LANE_CHANNEL + 1> m_lastJack{};
};

}  // namespace

void CheckLevelEntries(const Chart& chart, int level, const SampleView& samples, SampleUse& use, FindingList& out) {
  LevelWalk(chart, level, samples, use, out).Run();
}
