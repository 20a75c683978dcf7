/*
 * Builds the per-lane playable notes and a background sound list for one level from a start cell,
 * with all times taken from LevelTiming relative to the start cell's beginning. Long notes are
 * paired while the whole level is read, and notes before the start cell are dropped only
 * afterwards. Because of this order, a pair whose start lies before the start cell disappears
 * together with its end. Cell start times are cached in m_cellStart for CellTime and CellAt.
 */
#include "PlayNotes.h"

#include <algorithm>
#include <map>

#include "LevelTiming.h"

namespace {

// Calls f(cell, tick, word) for every played, non-empty grid entry of the channel, in order.
template <class F>
void ForEachPlayed(const Chart& chart, int level, const LevelTiming& timing, int channel, F&& f) {
  for (int c = 0; c < MAX_CELLS; ++c) {
    const CellChannel& rec = chart.Record(level, RecordIndex(c, channel));
    // A record with division 0 has no grid and is skipped.
    if (!rec.division) continue;
    const int step = rec.Step();
    // Only ticks before the played end of the cell are read, stepping by the record's grid.
    for (int t = 0; t < timing.PlayedTicks(c); t += step)
      if (rec.ticks[t]) f(c, t, rec.ticks[t]);
  }
}

}  // namespace

bool PlayNotes::Build(const Chart& chart, int level, int fromCell, std::string& error) {
  if (level < 0 || level >= LEVEL_COUNT) {
    error = "no level " + std::to_string(level);
    return false;
  }
  if (fromCell < 0 || fromCell >= MAX_CELLS) {
    error = "no cell " + std::to_string(fromCell) + " (cells are 0 to 299)";
    return false;
  }
  const LevelTiming timing(chart, level);
  if (!timing.Valid()) {
    error = "the level has no usable tempo (the header's BPM is not above 0)";
    return false;
  }
  m_fromCell = fromCell;
  m_cellStart.resize(MAX_CELLS + 1);
  for (int c = 0; c <= MAX_CELLS; ++c) m_cellStart[static_cast<size_t>(c)] = timing.CellStart(c);
  m_origin = timing.CellStart(fromCell);
  // The last cell is clamped to MAX_CELLS - 1 so that CellStart(m_lastCell + 1) stays within the
  // cached starts.
  m_lastCell = static_cast<int>(std::min<uint32_t>(chart.m_header.LastCell(level), MAX_CELLS - 1));
  // Clamped at 0 for a start cell that lies past the level's last cell.
  m_length = std::max(0.0, timing.CellStart(m_lastCell + 1) - m_origin);

  for (int lane = 0; lane < PLAY_LANES; ++lane) {
    const int channel = FIRST_LANE_CHANNEL + lane;
    std::vector<PlayNote> all;
    std::map<uint32_t, std::vector<size_t>> open;  // sample -> starts waiting for an end, oldest first
    ForEachPlayed(chart, level, timing, channel, [&](int c, int t, NoteWord w) {
      const double time = timing.Seconds(c, t) - m_origin;
      if (NoteKind(w) == NOTE_KIND_LONG_END) {
        auto it = open.find(NoteSample(w));
        // An end with no open start of its sample is dropped.
        if (it == open.end() || it->second.empty()) return;
        PlayNote& start = all[it->second.front()];
        it->second.erase(it->second.begin());
        start.isLong = true;
        start.endPlace = {c, channel, t};
        start.endTime = time;
        start.endWord = w;
        return;
      }
      PlayNote note;
      note.lane = lane;
      note.place = {c, channel, t};
      note.time = time;
      note.word = w;
      note.isStart = NoteKind(w) == NOTE_KIND_LONG_START;
      // Indexes are stored rather than pointers because `all` may reallocate as notes are added.
      if (note.isStart) open[NoteSample(w)].push_back(all.size());
      all.push_back(note);
    });
    auto& notes = m_lanes[static_cast<size_t>(lane)];
    notes.clear();
    for (const PlayNote& n : all)
      if (n.place.cell >= fromCell) notes.push_back(n);
  }

  m_background.clear();
  for (int ch = FIRST_BACKGROUND_CHANNEL; ch <= LAST_CHANNEL; ++ch)
    ForEachPlayed(chart, level, timing, ch, [&](int c, int t, NoteWord w) {
      if (c >= fromCell) m_background.push_back({timing.Seconds(c, t) - m_origin, w});
    });
  // The stable sort keeps channel order for sounds at the same time.
  std::stable_sort(m_background.begin(), m_background.end(),
                   [](const BackgroundSound& a, const BackgroundSound& b) { return a.time < b.time; });
  return true;
}

int PlayNotes::JudgementCount() const {
  int n = 0;
  for (const auto& lane : m_lanes)
    for (const PlayNote& note : lane) n += note.isLong ? 2 : 1;
  return n;
}

int PlayNotes::CellAt(double seconds) const {
  // When the last cell is not after the start cell, every time lies in the start cell.
  if (m_lastCell <= m_fromCell) return m_fromCell;
  const double t = seconds + m_origin;
  const auto begin = m_cellStart.begin() + m_fromCell + 1;
  const auto end = m_cellStart.begin() + m_lastCell + 1;
  // Searches the starts of cells fromCell+1 through lastCell and returns the cell before the first
  // start past t. For fromCell 2 and lastCell 5, a time between the starts of cells 3 and 4 gives
  // 3; times before cell 3 give 2, and times past cell 5's start give 5.
  return static_cast<int>(std::upper_bound(begin, end, t) - m_cellStart.begin()) - 1;
}
