#include "ColumnTitles.h"

#include <cstdio>

#include "ChartTypes.h"

std::string ColumnTitle(int channel) {
  if (channel == CHANNEL_BEAT_FRACTION) return "Beat";
  if (channel == CHANNEL_BPM) return "BPM";
  if (channel >= FIRST_LANE_CHANNEL && channel <= LAST_LANE_CHANNEL)
    return std::to_string(channel - FIRST_LANE_CHANNEL + 1);
  if (channel < FIRST_BACKGROUND_CHANNEL || channel > LAST_CHANNEL) return {};
  char text[8];
  std::snprintf(text, sizeof text, "B%02d", channel - FIRST_BACKGROUND_CHANNEL + 1);
  return text;
}
