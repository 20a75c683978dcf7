/*
 * Builds each channel's header title and fits the whole row into one column width. FitColumnTitles
 * collects every channel's title. It then lowers one pixel size, shared by all titles, a step at a
 * time from `largest` until all fit or `smallest` is reached. Any title still too wide is elided
 * last.
 */
#include "ColumnTitles.h"

#include <algorithm>
#include <cstdio>

#include "ChartTypes.h"

std::string ColumnTitle(int channel) {
  if (channel == CHANNEL_BEAT_FRACTION) return "Beat";
  if (channel == CHANNEL_BPM) return "BPM";
  if (channel >= FIRST_LANE_CHANNEL && channel <= LAST_LANE_CHANNEL)
    return std::to_string(channel - FIRST_LANE_CHANNEL + 1);
  // Any channel not matched above and outside the background range gets an empty title.
  if (channel < FIRST_BACKGROUND_CHANNEL || channel > LAST_CHANNEL) return {};
  char text[8];
  // Background channels count from 1 with two digits, so the first background channel gives "B01".
  std::snprintf(text, sizeof text, "B%02d", channel - FIRST_BACKGROUND_CHANNEL + 1);
  return text;
}

namespace {
constexpr const char* ELLIPSIS = "\xE2\x80\xA6";

// The titles are ASCII, so a cut between any two bytes keeps the text whole.
std::string Elide(const std::string& title, int room, int pixelSize, const TitleMeasure& measure) {
  // The test decrements after comparing, so `keep` runs from size - 1 down to 0. For "BPM" this
  // tries "BP…", "B…", then the ellipsis alone.
  for (size_t keep = title.size(); keep-- > 0;) {
    std::string cut = title.substr(0, keep) + ELLIPSIS;
    if (measure(cut, pixelSize) <= room) return cut;
  }
  // Reached only when even the bare ellipsis is wider than `room`.
  return {};
}
}  // namespace

ColumnTitleLayout FitColumnTitles(int columnWidth, int largest, int smallest, int gap,
                                  const TitleMeasure& measure) {
  std::vector<std::string> titles;
  for (int channel = 0; channel < CHANNELS_PER_CELL; ++channel) titles.push_back(ColumnTitle(channel));
  // With a 40-pixel column and a gap of 3, room is 34.
  const int room = columnWidth - 2 * gap;
  smallest = std::max(1, smallest);
  // Sizes are clamped so that 1 <= smallest <= largest. Asking for largest 0 and smallest 0 gives
  // size 1.
  largest = std::max(smallest, largest);
  auto fitsAt = [&](int size) {
    return std::all_of(titles.begin(), titles.end(),
                       [&](const std::string& t) { return measure(t, size) <= room; });
  };
  int size = largest;
  while (size > smallest && !fitsAt(size)) --size;
  ColumnTitleLayout layout{size, titles};
  for (std::string& title : layout.titles)
    if (measure(title, size) > room) title = Elide(title, room, size, measure);
  return layout;
}
