#include "DifficultyTexts.h"

#include <cstdio>

#include "InfoForm.h"

DifficultyBoxTexts DifficultyDialogTexts(const CBeatDeskDoc& doc) {
  DifficultyBoxTexts texts;
  for (int m = 0; m < MEASURE_COUNT; ++m)
    for (int level = 0; level < LEVEL_COUNT; ++level) {
      char buf[64];
      std::snprintf(buf, sizeof buf, "%.2f", static_cast<double>(DifficultyMeasureOf(doc, level, m)));
      texts[m][level] = buf;
    }
  return texts;
}

void AcceptDifficulty(const CBeatDeskDoc& doc, InfoForm& info) {
  info.levelNumber = std::to_string(doc.LevelNumber());
}
