#pragma once
// A note's sample slot as the chart shows it: "W000".."W999" on the WAV page, "M000".."M999" on
// the OGG/MP3 page.

#include <cstdio>
#include <string>

#include "ChartTypes.h"

inline std::string NoteSlotName(NoteWord w) {
  char text[16];
  std::snprintf(text, sizeof text, (w & NOTE_FLAG_MSLOT) ? "M%03d" : "W%03d", static_cast<int>(NoteSample(w)) - 1);
  return text;
}
