#pragma once
// The titles shown above the chart's columns: what each channel holds. The host draws them in a
// header that scrolls sideways with the columns and stays put when the chart scrolls up or down.

#include <string>

// "Beat" (the cell's beat fraction), "BPM" (tempo entries), "1".."7" (the seven lanes) and
// "B01".."B25" (background channels); empty outside 0..CHANNELS_PER_CELL - 1.
std::string ColumnTitle(int channel);
