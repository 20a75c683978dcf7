#pragma once
// The judgement grades and the timing windows that give them.
//
// A hit's grade is the tightest window its |offset| falls in; the widest (BAD) window is also
// how far from a note a press may be to take it at all. Offsets are compared to the nanosecond,
// so that a press typed as 0.525 s is 25 ms after a note at 0.5 s although the two doubles
// differ by a few units in the last place.

#include <array>
#include <optional>
#include <string>

enum class Grade { PERFECT, GREAT, GOOD, BAD, MISS };
inline constexpr int GRADE_COUNT = 5;

// "perfect", "great", "good", "bad", "miss".
const char* GradeName(Grade grade);
// Accuracy weight of a grade: 100, 70, 40, 10, 0.
int GradeWeight(Grade grade);
// PERFECT, GREAT and GOOD keep the combo; BAD and MISS break it.
inline bool KeepsCombo(Grade grade) { return grade <= Grade::GOOD; }

struct JudgeWindows {
  // Milliseconds, each window wider than the one before: PERFECT, GREAT, GOOD, BAD.
  std::array<double, 4> ms{25.0, 60.0, 100.0, 150.0};

  double BadSeconds() const { return ms[3] / 1000.0; }
  // The grade of a hit `offsetMs` from its note; nothing when it lies outside every window.
  std::optional<Grade> GradeOf(double offsetMs) const;
  // Whether `offsetMs` (negative: early) lies within the BAD window.
  bool Within(double offsetMs) const;
  bool Valid() const;

  // The setting's text: four numbers "25,60,100,150". Parse returns nothing for text that is not
  // four increasing windows between 1 and 1000 ms.
  std::string ToText() const;
  static std::optional<JudgeWindows> Parse(const std::string& text);
};
