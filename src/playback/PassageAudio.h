#pragma once
// The sound of a passage played slower than written: the passage is mixed ahead of time by the
// offline mixer (as `beatdesk-cli render` mixes it), cut to the passage's length, and then
// stretched in time. With `keepPitch` the stretch keeps every sample at its pitch (a time
// stretcher); without it the mix is simply played slower, a tape played slow, pitch and all.

#include <cstdint>
#include <string>
#include <vector>

#include "Chart.h"

class SampleView;

// Cells `fromCell`..`toCell` of `level` at `speed` (0 < speed <= 1; 0.5 lasts twice as long) as
// 44,100 Hz 16-bit stereo. False with the reason when the passage cannot be mixed.
bool MakePassageAudio(const Chart& chart, const SampleView& samples, int level, int fromCell, int toCell,
                      double speed, bool keepPitch, std::vector<int16_t>& out, std::string& error);

// The stretch alone: `in` (44,100 Hz 16-bit stereo) at `speed`, keeping the pitch or not.
std::vector<int16_t> StretchStereo(const std::vector<int16_t>& in, double speed, bool keepPitch);
