#pragma once
// What every fuzzed source goes through after it is read: the mapping onto a level (tempos
// clamped or not, by a bit of the input) and the BME text of the result.

#include <cstddef>
#include <cstdint>

#include "BmeWriter.h"
#include "BmsLevelMapping.h"
#include "NoteEncoding.h"

inline void ExerciseSource(const BmsSource& source, bool clamp) {
  BmsChangeLog changes;
  const double bpm = BmsStartTempo(source, changes);
  Chart chart;
  BmsLevelResult result;
  std::string error;
  const BmsWordOf word = [](int index) {
    return MakeNoteWord(index % 1000, index % 2 == 1, 0, PAN_CHOICE_CENTRE);
  };
  if (!MapBmsLevel(source, bpm, word, BmsMapOptions{clamp}, chart, 0, changes, result, error)) return;
  chart.Recount();
  BmsChangeLog losses;
  (void)BmeLevelText(chart, 0, BmeIndexesFor(chart, 0), {}, losses);
}
