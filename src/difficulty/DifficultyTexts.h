#pragma once
// What the difficulty command shows and changes, without the window: the dialog's caption, row
// labels and the texts of its 18 read-only boxes. The shell builds the dialog from these; the
// command rates the chart, stores the level numbers, shows the dialog modally and, on OK, shows
// the current level's new number on the information page.

#include <array>
#include <string>

#include "DifficultyAnalysis.h"

inline constexpr const char* DIFFICULTY_DIALOG_CAPTION = "게임 난이도 지적";
inline constexpr const char* DIFFICULTY_ROW_LABELS[MEASURE_COUNT] = {
    "총 Note의 수", "Note의 조밀도", "Note의 변화", "S.D the note", "점수의 총 합계", "F.R the score",
};

// The box texts, [measure][level], each measure formatted "%.2f".
using DifficultyBoxTexts = std::array<std::array<std::string, LEVEL_COUNT>, MEASURE_COUNT>;
DifficultyBoxTexts DifficultyDialogTexts(const DifficultyRating& rating);
