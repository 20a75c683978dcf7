#pragma once
// Small charts for the judge tests, written straight into a chart value. At the default 120 BPM
// a cell lasts 2 s and tick t of cell c sounds at 2c + t / 96 seconds.

#include <string>

#include "Chart.h"
#include "PlayNotes.h"

inline constexpr NoteWord SampleWord(int sample, uint32_t kind = NOTE_KIND_PLAIN) {
  return WithNoteKind(static_cast<NoteWord>(sample), kind);
}

class PlayChart {
 public:
  explicit PlayChart(float bpm = 120.0f) { chart.m_header.SetBpm(bpm); }

  // lane 1..7, as the event lists name them.
  PlayChart& Note(int cell, int lane, int tick, NoteWord word = SampleWord(1)) {
    return Put(cell, FIRST_LANE_CHANNEL + lane - 1, tick, word);
  }
  PlayChart& Long(int cell, int lane, int tick, int endCell, int endTick, int sample = 1) {
    Note(cell, lane, tick, SampleWord(sample, NOTE_KIND_LONG_START));
    return Note(endCell, lane, endTick, SampleWord(sample, NOTE_KIND_LONG_END));
  }
  PlayChart& Put(int cell, int channel, int tick, uint32_t word) {
    CellChannel& rec = chart.MutableRecord(0, RecordIndex(cell, channel));
    rec.division = TICKS_PER_CELL;
    rec.ticks[tick] = word;
    if (chart.m_header.LastCell(0) < static_cast<uint32_t>(cell)) chart.m_header.SetLastCell(0, cell);
    return *this;
  }
  PlayNotes Notes(int fromCell = 0) const {
    PlayNotes notes;
    std::string error;
    if (!notes.Build(chart, 0, fromCell, error)) throw std::runtime_error(error);
    return notes;
  }

  Chart chart;
};
