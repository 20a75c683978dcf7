#pragma once
// The judge of test play: takes presses and releases of the seven lanes and judges the notes of
// PlayNotes by the windows of JudgeWindows. One engine serves the test-play window, which feeds
// it live (AdvanceTo the sound clock every frame, a press or release for each key event, at the
// key event's own time), and beatdesk-cli judge, which feeds it a whole list.
//
// The rules:
// - A press in a lane takes the earliest not-yet-judged note (plain or long-note start) of the
//   lane whose |offset| is within the BAD window and judges it; a press that takes nothing
//   judges nothing. A press on a lane already down and a release of a lane that is up are
//   ignored.
// - A note not taken by its time + the BAD window is a MISS, judged at that moment; a long note
//   whose start is missed has its end judged a MISS at the same moment.
// - A long note's end, once its start was hit: released more than the BAD window before the
//   end: MISS at the release; released within it: graded by how early, at the release (offset
//   release - end); still held at the end: PERFECT at the end's time, offset 0.
// - Combo grows on PERFECT, GREAT and GOOD and falls to 0 on BAD and MISS, in the order the
//   judgements happen; accuracy is the mean weight (100/70/40/10/0) of everything judged.
// - Keysounds: a press plays the sample of the note it took; a press that took nothing plays
//   the lane's next not-yet-judged note's, or the lane's last note's; a long note's sample stops
//   at the release of its lane.
// - Autoplay lanes press themselves at each note's time and hold long notes to their end. What
//   they judge is kept (marked `autoplay`) but left out of counts, combo and accuracy.
//
// Time only moves forward: an event earlier than the time already reached counts as happening
// at that time. Judgements at the same moment come in lane order.

#include <array>
#include <cstdint>
#include <vector>

#include "JudgeWindows.h"
#include "PlayNotes.h"

enum class NotePart { NOTE, START, END };
const char* NotePartName(NotePart part);  // "note", "start", "end"

struct Judgement {
  const PlayNote* note = nullptr;
  NotePart part = NotePart::NOTE;
  Grade grade = Grade::MISS;
  bool hasOffset = false;
  double offsetMs = 0.0;  // press - note, or release - end; none for a MISS
  double at = 0.0;        // when the judgement happened (seconds, the notes' time base)
  bool autoplay = false;

  const NotePlace& Place() const { return part == NotePart::END ? note->endPlace : note->place; }
  double NoteTime() const { return part == NotePart::END ? note->endTime : note->time; }
};

struct JudgeTotals {
  std::array<int, GRADE_COUNT> counts{};
  int judged = 0;
  int combo = 0;
  int maxCombo = 0;
  int64_t weightSum = 0;
  // Percentage 0..100; 0 when nothing was judged.
  double Accuracy() const { return judged ? static_cast<double>(weightSum) / judged : 0.0; }
};

// What the judge asks of the sound: start or stop a note word's sample.
class KeysoundSink {
 public:
  virtual ~KeysoundSink() = default;
  virtual void PlaySample(NoteWord word) = 0;
  virtual void StopSample(NoteWord word) = 0;
};

class JudgeEngine {
 public:
  // `notes` must outlive the engine; judgements point into it.
  JudgeEngine(const PlayNotes& notes, const JudgeWindows& windows, KeysoundSink* sound = nullptr);

  void SetAutoplay(int lane, bool on);
  // Whether autoplay lanes sound their notes through the sink (on by default). A player that
  // starts sounds ahead of their time, to meet the output's delay, sounds them itself.
  void SetAutoplaySounds(bool on) { m_autoplaySounds = on; }
  bool Autoplay(int lane) const { return m_lanes[static_cast<size_t>(lane)].autoplay; }

  // Judges everything that happens up to and including `seconds` (MISSes, held ends, autoplay).
  void AdvanceTo(double seconds);
  void Press(int lane, double seconds);
  void Release(int lane, double seconds);

  bool Down(int lane) const { return m_lanes[static_cast<size_t>(lane)].down; }
  double Now() const { return m_now; }
  // Whether every note has been judged.
  bool Finished() const { return m_judgements.size() == m_expected; }

  const std::vector<Judgement>& Judgements() const { return m_judgements; }
  const JudgeTotals& Totals() const { return m_totals; }
  // Whether the note has been judged (its start, for a long note).
  bool Judged(const PlayNote& note) const;
  // The long note a lane holds (start hit, end not yet judged), or null.
  const PlayNote* Holding(int lane) const;

 private:
  enum class DueKind { NONE, HELD_END, AUTO_PRESS, MISS };
  struct LaneState {
    size_t next = 0;                  // first note not yet judged
    const PlayNote* held = nullptr;   // long note whose start was hit and end not yet judged
    const PlayNote* sounding = nullptr;  // long note whose sample plays until the release
    bool down = false;
    bool autoplay = false;
    // The lane's next timed judgement: a held end or an autoplay press at `dueAt` or later, a
    // MISS once the time is past `dueAt`.
    DueKind due = DueKind::NONE;
    double dueAt = 0.0;
  };

  // Works out the lane's next timed judgement again after its state changed.
  void UpdateDue(int lane);
  bool IsDue(const LaneState& s, double seconds) const;
  void RunDue(int lane);
  void Judge(const PlayNote& note, NotePart part, Grade grade, bool hasOffset, double offsetMs, double at,
             bool autoplay);
  void TakeNote(int lane, const PlayNote& note, double at, double offsetMs, bool autoplay);
  void Sound(NoteWord word) {
    if (m_sound) m_sound->PlaySample(word);
  }

  const PlayNotes& m_notes;
  JudgeWindows m_windows;
  KeysoundSink* m_sound;
  std::array<LaneState, PLAY_LANES> m_lanes{};
  std::vector<Judgement> m_judgements;
  size_t m_expected = 0;
  JudgeTotals m_totals;
  double m_now = -1e300;
  double m_earliestDue = 0.0;
  bool m_autoplaySounds = true;  // no lane has anything due before this time
};
