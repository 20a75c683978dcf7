#pragma once
// Puts one source chart into one level of this game's chart:
// - lanes: keys 1-7 to channels 2-8 (long notes as a start and an end of the start's sample);
//   scratch, the second player's side and the background channel to the background channels
//   9-33 at their times; a collision on a lane or a note inside a long note goes to the
//   background too (reported);
// - time: every object sounds at its source time, exactly when it lies on a tick, else at the
//   nearest tick (halves rounded up; reported). Tempo entries are set from the source's clock at
//   every tick where its tempo changes, so that a tempo change or stop between ticks, a stop
//   (a one-tick tempo step that lasts the stop) and a scaled measure keep the later times;
// - background: the same sample twice at one instant sounds once; more than 25 distinct samples
//   at one instant: the rest move to the next tick with room (reported).
// Nothing is written when the level cannot hold the source (a tempo the chart cannot hold, a
// measure needing cell 300 or later); the reason names the measure.

#include <functional>
#include <string>
#include <vector>

#include "BmsSource.h"
#include "Chart.h"

struct BmsMapOptions {
  bool clampTempo = false;  // hold tempos of 1000 or more to 999 instead of refusing
};

// Where an object landed and when the source plays it (for the tests and the clamp report).
struct BmsPlacedNote {
  int cell = 0;
  int tick = 0;
  int channel = 0;
  double sourceSeconds = 0.0;
  bool onGrid = true;
};

struct BmsLevelResult {
  std::vector<BmsPlacedNote> placed;
  double largestShift = 0.0;  // seconds between chart and source time, over every placed object
};

// The note word (plain kind) a source sample index plays.
using BmsWordOf = std::function<NoteWord(int index)>;

bool MapBmsLevel(const BmsSource& source, double startBpm, const BmsWordOf& wordOf, const BmsMapOptions& options,
                 Chart& chart, int level, BmsChangeLog& changes, BmsLevelResult& result, std::string& error);

// The start tempo of a source: #BPM, or 130 (reported) when it has none usable.
double BmsStartTempo(const BmsSource& source, BmsChangeLog& changes);
