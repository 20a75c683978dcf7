#pragma once
// The four small value dialogs, as the document's value edits see them: each returns the chosen
// value, or nothing when the user cancelled. The editor answers with modal Qt dialogs; tests
// answer from a script.

#include <optional>

// Items of the beat-fraction list "1", "3/4", "1/2", "1/4".
constexpr int BEAT_FRACTION_CHOICES = 4;
inline constexpr float BEAT_FRACTION_VALUES[BEAT_FRACTION_CHOICES] = {0.0f, 0.75f, 0.5f, 0.25f};

// What a number typed into "BPM 설정" does: 0 < v < 1000 sets a tempo change, 0 removes the one
// at that tick, anything else (negative, 1000 and above, not a number) is no tempo the chart can
// keep, and the dialog says so instead of closing.
enum class TempoEntry { CHANGE, REMOVE, OUT_OF_RANGE };
constexpr double TEMPO_LIMIT = 1000.0;
constexpr TempoEntry CheckTempoEntry(double v) {
  if (v == 0.0) return TempoEntry::REMOVE;
  return v > 0.0 && v < TEMPO_LIMIT ? TempoEntry::CHANGE : TempoEntry::OUT_OF_RANGE;
}

class ValuePrompter {
 public:
  virtual ~ValuePrompter() = default;
  // "선택된 Cell의 박자 설정": index 0..3 of "1", "3/4", "1/2", "1/4"; opens on "1".
  virtual std::optional<int> AskBeatFraction() = 0;
  // "BPM 설정": a decimal number; opens with `initial` (0). Text that is not a number, and a
  // number CheckTempoEntry calls out of range, are the dialog's own business (it stays open).
  virtual std::optional<double> AskTempo(double initial) = 0;
  // "음량 설정": index i of "16" … "1" (value 16 - i); opens on `initialChoice`.
  virtual std::optional<int> AskVolume(int initialChoice) = 0;
  // "좌우 음 밸런스 설정": index i of "1" … "15" (value i + 1, "8" the centre); opens on `initialChoice`.
  virtual std::optional<int> AskPan(int initialChoice) = 0;
};
