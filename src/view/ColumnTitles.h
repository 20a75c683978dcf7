#pragma once
// The titles shown above the chart's columns: what each channel holds. The host draws them in a
// header that scrolls sideways with the columns and stays put when the chart scrolls up or down.

#include <functional>
#include <string>
#include <vector>

// "Beat" (the cell's beat fraction), "BPM" (tempo entries), "1".."7" (the seven lanes) and
// "B01".."B25" (background channels); empty outside 0..CHANNELS_PER_CELL - 1.
std::string ColumnTitle(int channel);

// The width in pixels of `text` (UTF-8) drawn in the header's face at `pixelSize`.
using TitleMeasure = std::function<int(const std::string& text, int pixelSize)>;

// How the header draws its titles. On a dense screen the columns are narrow to the eye (they
// are laid out in device pixels), and "Beat" and "BPM" would run into each other: the header
// then takes a smaller size, the same for every title so the row reads evenly, and a title that
// is still too wide at the smallest size is cut with an ellipsis.
struct ColumnTitleLayout {
  int pixelSize = 0;
  std::vector<std::string> titles;  // one per channel, fitted
};

// The largest size from `largest` down to `smallest` (at least 1) at which every title fits a
// column `columnWidth` pixels wide with `gap` pixels free on either side; at `smallest` the
// titles that still do not fit are cut to the longest start that fits followed by "…" (empty
// when not even that fits).
ColumnTitleLayout FitColumnTitles(int columnWidth, int largest, int smallest, int gap,
                                  const TitleMeasure& measure);
