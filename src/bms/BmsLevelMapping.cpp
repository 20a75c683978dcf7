/*
 * Places one source chart into one level. Each object is turned into a rounded tick on the level's
 * flat timeline. Lane notes are checked for collisions and long-note overlaps, and whatever cannot
 * stay on a lane is packed into the background channels. MapBmsLevel builds a layout and a clock,
 * runs a LevelMapper through Sort, Lanes and Background in that order, and checks the cells. It
 * then plans the tempo steps, and only after that clears and rewrites the level. Reports go to a
 * per-attempt log that is merged into the caller's log only on success.
 */
#include "BmsLevelMapping.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <numeric>
#include <set>

#include "BmsTempoMap.h"
#include "BmsTimeline.h"
#include "LevelTiming.h"

namespace {

constexpr int BACKGROUND_CHANNELS = LAST_CHANNEL - FIRST_BACKGROUND_CHANNEL + 1;
constexpr double DEFAULT_BPM = 130.0;

// Gives the smallest division whose grid holds `tick`: TICKS_PER_CELL divided by its gcd with the
// tick. Tick 0 counts as TICKS_PER_CELL and gives division 1; a tick at a quarter of the cell
// gives 4.
int DivisionFor(int tick) { return TICKS_PER_CELL / std::gcd(TICKS_PER_CELL, tick == 0 ? TICKS_PER_CELL : tick); }

// An object on its way into the chart.
struct Item {
  // The tick on the level's flat timeline, rounded half up from the exact ratio; `endFlat` is the
  // same for a long note's end.
  int64_t flat = 0;  // rounded
  int64_t endFlat = 0;
  bool isLong = false;
  NoteWord word = 0;
  int measure = 0;
  std::string channel;
  // The source time, taken from the clock at the exact, unrounded position, so it stays the
  // source's time even when `flat` moved.
  double seconds = 0.0;
  // False when rounding moved the object off its exact position.
  bool onGrid = true;
  size_t order = 0;
};

class LevelMapper {
 public:
  LevelMapper(const BmsSource& source, const BmsLayout& layout, const BmsClock& clock, const BmsWordOf& wordOf,
              BmsChangeLog& changes)
      : m_source(source), m_layout(layout), m_clock(clock), m_wordOf(wordOf), m_changes(changes) {}

  // Turns every source note into an Item, in source order, and routes it. Lane notes go to their
  // lane list, scratch and second-player notes go to the background with a report, and background
  // notes go there silently. A long note whose rounded end is not after its rounded start is kept
  // as a plain note.
  void Sort() {
    size_t order = 0;
    for (const BmsNote& n : m_source.notes) {
      Item item = Place(n.pos, n.channel, order++);
      item.word = m_wordOf(n.sample);
      if (n.isLong) {
        const Ratio end = m_layout.Flat(n.end);
        item.endFlat = end.RoundHalfUp();
        item.isLong = true;
        if (!end.IsWhole()) OffGrid(n.end.measure, n.channel);
        if (item.endFlat <= item.flat) {
          item.isLong = false;
          m_changes.Add(bmscode::OFF_GRID, n.pos.measure, n.channel,
                        "a long note shorter than a tick became a plain note", Cell(item.flat));
        } else if (!n.endIsMarker && n.endSample != n.sample && n.role == BmsRole::LANE) {
          m_changes.Add(bmscode::LONG_NOTE_END_SOUND, n.end.measure, n.channel,
                        "a long note's end sound differs from its start's; the end takes the start's sample "
                        "(this game stops the sample there)",
                        Cell(item.endFlat));
        }
      }
      if (n.role == BmsRole::LANE) {
        // `n.lane` indexes the seven lane lists directly, so a LANE-role note must have a lane
        // from 0 to 6.
        m_lanes[static_cast<size_t>(n.lane)].push_back(item);
        continue;
      }
      // Only scratch and second-player notes are reported; notes already on a background channel
      // move without a report.
      if (n.role != BmsRole::BACKGROUND) {
        const bool scratch = n.role == BmsRole::SCRATCH;
        const std::string who = scratch ? "scratch" : "second-player";
        m_changes.Add(scratch ? bmscode::SCRATCH_TO_BACKGROUND : bmscode::SECOND_PLAYER_TO_BACKGROUND, n.pos.measure,
                      n.channel,
                      item.isLong ? "a " + who + " long note became a background note of its start's sound"
                                  : "a " + who + " note moved to a background channel",
                      Cell(item.flat));
      }
      ToBackground(item);
    }
  }

  // Lane notes in time order; what cannot stay on its lane goes to the background.
  void Lanes() {
    // Per lane, `taken` holds every start and long-note end kept so far, and longStart/longEnd
    // hold the last kept long note. Example: a long note over ticks 100..200 keeps 100 and 200. A
    // later note at 150 falls inside it, a note at 200 collides with its end, and both go to the
    // background.
    for (int lane = 0; lane < 7; ++lane) {
      auto& items = m_lanes[static_cast<size_t>(lane)];
      // Stable, so of two notes at one tick the earlier one in the source keeps the lane.
      std::stable_sort(items.begin(), items.end(), [](const Item& a, const Item& b) { return a.flat < b.flat; });
      std::set<int64_t> taken;
      int64_t longEnd = -1, longStart = -1;
      for (Item& item : items) {
        if (taken.count(item.flat) || (item.isLong && taken.count(item.endFlat))) {
          m_changes.Add(bmscode::LANE_COLLISION, item.measure, item.channel,
                        "two notes on one lane at one tick: the later went to a background channel", Cell(item.flat));
          ToBackground(item);
          continue;
        }
        if (item.flat > longStart && item.flat <= longEnd) {
          m_changes.Add(bmscode::NOTE_IN_LONG_NOTE, item.measure, item.channel,
                        "a note inside a long note went to a background channel", Cell(item.flat));
          ToBackground(item);
          continue;
        }
        taken.insert(item.flat);
        if (item.isLong) {
          taken.insert(item.endFlat);
          longStart = item.flat;
          longEnd = item.endFlat;
        }
        m_placed.push_back(Placed{item, FIRST_LANE_CHANNEL + lane});
      }
    }
  }

  // Background notes: one per sample and instant, 25 channels, the rest one tick later.
  void Background() {
    // Walks instants in tick order. Each round takes the items carried from the previous instant
    // (now one tick later) first, then the source items at that tick. A sample already sounding at
    // the instant is dropped, the first BACKGROUND_CHANNELS distinct samples get channels from
    // FIRST_BACKGROUND_CHANNEL on, and the rest are carried one tick on. Example: 27 distinct
    // samples at tick 100 fill 25 channels there, and the other 2 open tick 101's round.
    std::stable_sort(m_background.begin(), m_background.end(),
                     [](const Item& a, const Item& b) { return a.flat < b.flat; });
    std::vector<Item> waiting;
    size_t next = 0;
    while (next < m_background.size() || !waiting.empty()) {
      const int64_t flat = !waiting.empty() ? waiting.front().flat : m_background[next].flat;
      std::vector<Item> here = std::move(waiting);
      waiting.clear();
      while (next < m_background.size() && m_background[next].flat == flat) here.push_back(m_background[next++]);
      std::vector<NoteWord> sounding;
      for (Item& item : here) {
        if (std::find(sounding.begin(), sounding.end(), item.word) != sounding.end()) continue;  // sounds once
        if (static_cast<int>(sounding.size()) == BACKGROUND_CHANNELS) {
          // Only the first overflow at an instant is reported, while `waiting` is still empty for
          // this round.
          if (item.flat == flat && waiting.empty())
            m_changes.Add(bmscode::BACKGROUND_OVERFLOW, item.measure, item.channel,
                          "more than 25 background samples at one instant: the rest moved to the next free tick",
                          Cell(flat));
          item.flat = flat + 1;
          waiting.push_back(item);
          continue;
        }
        item.flat = flat;
        m_placed.push_back(Placed{item, FIRST_BACKGROUND_CHANNEL + static_cast<int>(sounding.size())});
        sounding.push_back(item.word);
      }
    }
  }

  // The largest flat tick any object or its end needs.
  int64_t LastFlat() const {
    // For a long note only its end counts; the result is 0 when nothing was placed.
    int64_t last = 0;
    for (const Placed& p : m_placed) last = std::max(last, p.item.isLong ? p.item.endFlat : p.item.flat);
    return last;
  }

  // False (with the measure) when an object needs a cell beyond the chart.
  bool CheckCells(std::string& error) const {
    for (const Placed& p : m_placed) {
      // A long note is checked by its end, which lies after its start, so one check per object
      // covers both.
      const int64_t flat = p.item.isLong ? p.item.endFlat : p.item.flat;
      if (Cell(flat) >= MAX_CELLS) {
        error = "measure " + std::to_string(p.item.measure) + " needs cell " + std::to_string(Cell(flat)) +
                ", beyond the chart's " + std::to_string(MAX_CELLS) + " cells";
        return false;
      }
    }
    return true;
  }

  // Writes each object's start, and for a lane long note also its end with the start's sample
  // word. `placed` gets one entry per object, taken at its start, so long-note ends have no entry
  // of their own.
  void Write(LevelEdit& edit, std::vector<BmsPlacedNote>& placed) const {
    for (const Placed& p : m_placed) {
      int cell = 0, tick = 0;
      m_layout.CellOf(p.item.flat, cell, tick);
      // The channel test limits the long-note kinds to lane channels.
      const bool isLong = p.item.isLong && p.channel <= LAST_LANE_CHANNEL;
      const NoteWord word = WithNoteKind(p.item.word, isLong ? NOTE_KIND_LONG_START : NOTE_KIND_PLAIN);
      edit.PutNote(RecordIndex(cell, p.channel), tick, word, DivisionFor(tick));
      placed.push_back(BmsPlacedNote{cell, tick, p.channel, p.item.seconds, p.item.onGrid});
      if (isLong) {
        m_layout.CellOf(p.item.endFlat, cell, tick);
        edit.PutNote(RecordIndex(cell, p.channel), tick, WithNoteKind(p.item.word, NOTE_KIND_LONG_END),
                     DivisionFor(tick));
      }
    }
  }

  int Cell(int64_t flat) const {
    int cell = 0, tick = 0;
    m_layout.CellOf(flat, cell, tick);
    return cell;
  }

 private:
  struct Placed {
    Item item;
    int channel;
  };

  Item Place(const BmsPosition& pos, const std::string& channel, size_t order) {
    const Ratio flat = m_layout.Flat(pos);
    Item item;
    item.flat = flat.RoundHalfUp();
    item.measure = pos.measure;
    item.channel = channel;
    item.seconds = m_clock.SecondsAt(flat);
    item.onGrid = flat.IsWhole();
    item.order = order;
    if (!item.onGrid) OffGrid(pos.measure, channel);
    return item;
  }

  void OffGrid(int measure, const std::string& channel) {
    m_changes.Add(bmscode::OFF_GRID, measure, channel, "an object between ticks moved to the nearest tick");
  }

  // Takes a copy and drops the long flag, so a long note sent to the background sounds only at its
  // start.
  void ToBackground(Item item) {
    item.isLong = false;
    m_background.push_back(item);
  }

  const BmsSource& m_source;
  const BmsLayout& m_layout;
  const BmsClock& m_clock;
  const BmsWordOf& m_wordOf;
  BmsChangeLog& m_changes;
  // Indexed by the source note's lane, 0 to 6; lane i is written to channel FIRST_LANE_CHANNEL +
  // i.
  std::array<std::vector<Item>, 7> m_lanes;
  std::vector<Item> m_background;
  std::vector<Placed> m_placed;
};

// The highest measure used by any note start, long-note end, tempo or stop; 0 for a source with
// none of these.
int LastMeasure(const BmsSource& source) {
  int last = 0;
  for (const BmsNote& n : source.notes) last = std::max({last, n.pos.measure, n.isLong ? n.end.measure : 0});
  for (const BmsTempo& t : source.tempos) last = std::max(last, t.pos.measure);
  for (const BmsStop& s : source.stops) last = std::max(last, s.pos.measure);
  return last;
}

// Only reports; the times themselves are kept by the tempo steps. Each stop gets a STOP_AS_TEMPO
// entry at the cell of the tick it falls in (the floor of its exact position), and an off-grid
// entry as well when it lies between ticks.
void ReportTiming(const BmsSource& source, const BmsLayout& layout, BmsChangeLog& changes) {
  for (const BmsTempo& t : source.tempos)
    if (!layout.Flat(t.pos).IsWhole())
      changes.Add(bmscode::OFF_GRID, t.pos.measure, t.channel,
                  "a tempo change between ticks: the tick it falls in takes its share, later notes keep their times");
  for (const BmsStop& s : source.stops) {
    int cell = 0, tick = 0;
    layout.CellOf(layout.Flat(s.pos).Floor(), cell, tick);
    changes.Add(bmscode::STOP_AS_TEMPO, s.pos.measure, s.channel,
                "a stop became a one-tick tempo step that lasts the stop", cell);
    if (!layout.Flat(s.pos).IsWhole())
      changes.Add(bmscode::OFF_GRID, s.pos.measure, s.channel,
                  "a stop between ticks: the tick it falls in takes it, later notes keep their times");
  }
}

}  // namespace

double BmsStartTempo(const BmsSource& source, BmsChangeLog& changes) {
  // Any positive, finite #BPM is used as is. Otherwise 130 is used, and the message tells a
  // present #BPM (zero, negative, infinite or NaN) apart from an absent one.
  if (source.bpm && *source.bpm > 0.0 && std::isfinite(*source.bpm)) return *source.bpm;
  changes.Add(bmscode::DEFAULT_TEMPO, -1, "", source.bpm ? "the start tempo is not above 0: 130 was used"
                                                          : "no #BPM: the start tempo is 130");
  return DEFAULT_BPM;
}

bool MapBmsLevel(const BmsSource& source, double startBpm, const BmsWordOf& wordOf, const BmsMapOptions& options,
                 Chart& chart, int level, BmsChangeLog& changes, BmsLevelResult& result, std::string& error) {
  const int lastMeasure = LastMeasure(source);
  // A source asking to scale odd measures is tried that way first; FLOW is the fallback.
  BmsLayoutMode mode = source.scaleOddMeasures ? BmsLayoutMode::SCALE : BmsLayoutMode::FLOW;
  // Runs at most two rounds: a retry only goes from SCALE to FLOW, and a failure in FLOW returns.
  for (;;) {
    // Fresh each round, so reports from an abandoned SCALE attempt are thrown away with it.
    BmsChangeLog layoutChanges;
    // One measure more than the objects need, so that the tempo after a scaled last measure is
    // restored where the next cell begins.
    const BmsLayout layout(source, lastMeasure + 1, mode, layoutChanges);
    BmsClock clock;
    if (!clock.Build(source, startBpm, layout, error)) return false;
    LevelMapper mapper(source, layout, clock, wordOf, layoutChanges);
    mapper.Sort();
    mapper.Lanes();
    mapper.Background();
    // Checked before the level is touched, so a failure here leaves the chart's level as it was.
    if (!mapper.CheckCells(error)) return false;
    std::vector<BmsTempoStep> steps;
    bool clamped = false;
    // The tempo plan gets the tick just past the last start or long-note end of any placed object.
    const int64_t endFlat = mapper.LastFlat() + 1;
    if (!PlanBmsTempos(layout, clock, endFlat, options.clampTempo, steps, clamped, error)) {
      if (mode == BmsLayoutMode::SCALE && layout.HasScaledMeasures()) {
        mode = BmsLayoutMode::FLOW;  // scaled tempos beyond the chart: lay the odd measures by their beats
        continue;
      }
      return false;
    }
    ReportTiming(source, layout, layoutChanges);

    // From here the level is rewritten: it is cleared, then beat fractions, tempo steps and notes
    // are put in.
    LevelEdit edit(chart, level);
    chart.m_levels[static_cast<size_t>(level)].Clear();
    // A cell with fewer ticks than TICKS_PER_CELL gets its share as a beat fraction at tick 0; for
    // example, a cell of three quarters of TICKS_PER_CELL stores 0.75. Full cells store nothing.
    for (size_t c = 0; c < layout.CellTicks().size() && c < static_cast<size_t>(MAX_CELLS); ++c)
      if (layout.CellTicks()[c] < TICKS_PER_CELL)
        edit.PutValue(RecordIndex(static_cast<int>(c), CHANNEL_BEAT_FRACTION), 0,
                      static_cast<float>(layout.CellTicks()[c]) / TICKS_PER_CELL, 1);
    for (const BmsTempoStep& step : steps) {
      int cell = 0, tick = 0;
      layout.CellOf(step.flat, cell, tick);
      if (cell >= MAX_CELLS) continue;  // beyond every object: nothing plays there
      edit.PutValue(RecordIndex(cell, CHANNEL_BPM), tick, step.bpm, DivisionFor(tick));
    }
    result.placed.clear();
    mapper.Write(edit, result.placed);

    // largestShift compares the written chart's own timing at each object's start with the source
    // seconds, so it covers tick rounding and tempo clamping together.
    const LevelTiming timing(chart, level);
    result.largestShift = 0.0;
    for (const BmsPlacedNote& p : result.placed)
      result.largestShift =
          std::max(result.largestShift, std::fabs(timing.Seconds(p.cell, p.tick) - p.sourceSeconds));
    if (clamped) {
      char text[96];
      std::snprintf(text, sizeof text, "tempos of 1000 or more were held to 999; notes moved by up to %.3f s",
                    result.largestShift);
      layoutChanges.Add(bmscode::TEMPO_CLAMPED, -1, "", text);
    }
    // Merged one Add per occurrence, so the counts add up in the caller's log.
    for (const BmsChange& c : layoutChanges.Entries())
      for (int k = 0; k < c.count; ++k) changes.Add(c.code.c_str(), c.measure, c.channel, c.message, c.cell);
    return true;
  }
}
