#pragma once
// The tempo entries that make the chart's clock follow the source's clock.
//
// Anchors are tick 0, the ticks on both sides of every place where the source's tempo, scale or a
// stop changes anything, the tick after every stop, and the end. Between two anchors the source
// runs at one tempo (or holds one stop in the first tick), so one tempo entry per anchor, taken
// from the source's seconds at both ends, gives every tick its source time exactly; an object
// between ticks is off by at most half a tick.

#include <cstdint>
#include <string>
#include <vector>

#include "BmsTimeline.h"

struct BmsTempoStep {
  int64_t flat = 0;
  float bpm = 0.0f;
};

// False with the reason (naming the measure) when a tempo is 1000 or more and `clamp` is off;
// with `clamp`, such tempos become 999 and `clamped` is set.
bool PlanBmsTempos(const BmsLayout& layout, const BmsClock& clock, int64_t endFlat, bool clamp,
                   std::vector<BmsTempoStep>& steps, bool& clamped, std::string& error);
