#pragma once
// Reads bmson (JSON) charts into a BmsSource:
// - notes: `x` 1-7 are the keys, 8 the scratch, 0, none or above 8 the background; `l` > 0 makes
//   a long note; a chart with any `c: true` note (sliced playback, which this game does not have)
//   is refused with that reason;
// - time from `y` (pulses, `info.resolution` to a beat, 240 when not given), `info.init_bpm`,
//   `bpm_events` and `stop_events` (durations in pulses);
// - `lines` are the bar lines: each gap between two is a measure (after the last, measures of four
//   beats); a measure whose length fits no cell becomes beats laid across whole cells.

#include <string>

#include "BmsSource.h"

bool ReadBmson(const std::string& bytes, const std::string& path, BmsSource& out, std::string& error);
