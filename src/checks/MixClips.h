#pragma once
// Whether a level's mix goes past full scale: the offline mixer's sum is clamped to 16 bits, so
// what lies beyond is cut off (a harsh, square sound) in every render and, on most devices, in
// the game. The check `mix-clips` (warning) names the first cell where that happens.
//
// The check renders each level that has notes, which costs what a render costs; to stay fast on
// big charts it stops at the first clipped frame, and runs only when some sample is loaded (a
// chart without samples mixes silence).

#include <cstdint>

#include "Chart.h"
#include "Finding.h"

class LevelTiming;
class SampleView;

// The cell of the level in which the mix frame `frame` (44,100 a second, counted from the start
// of cell `fromCell`) sounds: the last cell begun by then.
int CellAtMixFrame(const LevelTiming& timing, int fromCell, int64_t frame);

// The first cell of `level` where the mix clips, or -1 when it does not (or cannot be rendered).
int FirstClippingCell(const Chart& chart, int level, const SampleView& samples);

// mix-clips, once for each level whose mix clips (when some sample is loaded).
void CheckMixClips(const Chart& chart, const SampleView& samples, FindingList& out);
