/*
 * Runs the judge as a timed queue over per-lane state. Each lane keeps the index of its next
 * unjudged note, any held long note and one pending timed judgement (held end, autoplay press or
 * MISS), which UpdateDue computes. m_earliestDue caches the earliest of these across lanes so
 * AdvanceTo can skip the scan when nothing is due. Press and Release first advance to their own
 * time, so timed judgements before the event are recorded first. Every change to a lane's next,
 * held or autoplay state must be followed by UpdateDue, or m_earliestDue goes stale.
 */
#include "JudgeEngine.h"

#include <algorithm>
#include <limits>

namespace {
// A note is missed once the time is past its last moment by more than this (seconds), so that a
// press typed at exactly that moment still takes it.
constexpr double EDGE_SECONDS = 1e-9;
constexpr double NEVER = std::numeric_limits<double>::infinity();
}  // namespace

const char* NotePartName(NotePart part) {
  static constexpr const char* NAMES[] = {"note", "start", "end"};
  // Indexed by enum value, so the names must follow the order NOTE, START, END.
  return NAMES[static_cast<int>(part)];
}

JudgeEngine::JudgeEngine(const PlayNotes& notes, const JudgeWindows& windows, KeysoundSink* sound)
    : m_notes(notes), m_windows(windows), m_sound(sound) {
  m_expected = static_cast<size_t>(notes.JudgementCount());
  m_judgements.reserve(m_expected);
  // Sets each lane's due and m_earliestDue before any advance; without this, m_earliestDue would
  // stay at 0.
  for (int lane = 0; lane < PLAY_LANES; ++lane) UpdateDue(lane);
}

void JudgeEngine::SetAutoplay(int lane, bool on) {
  m_lanes[static_cast<size_t>(lane)].autoplay = on;
  UpdateDue(lane);
}

void JudgeEngine::UpdateDue(int lane) {
  LaneState& s = m_lanes[static_cast<size_t>(lane)];
  s.due = DueKind::NONE;
  s.dueAt = NEVER;
  // The held end goes first, and the next note replaces it only if it is strictly earlier. For
  // example, with an end at 2.0 and a next note at 1.9 with a 0.15 s BAD window, the MISS would
  // fall at 2.05, so the end stays due.
  if (s.held) s.due = DueKind::HELD_END, s.dueAt = s.held->endTime;
  const auto& notes = m_notes.Lane(lane);
  if (s.next < notes.size()) {
    const PlayNote& n = notes[s.next];
    // An autoplay lane presses at the note's own time; otherwise the note turns into a MISS at its
    // time plus the BAD window, e.g. 1.0 + 0.15 = 1.15.
    const double at = s.autoplay ? n.time : n.time + m_windows.BadSeconds();
    if (at < s.dueAt) s.due = s.autoplay ? DueKind::AUTO_PRESS : DueKind::MISS, s.dueAt = at;
  }
  m_earliestDue = NEVER;
  // All lanes are scanned again because this lane's old due may have been the earliest.
  for (const LaneState& l : m_lanes) m_earliestDue = std::min(m_earliestDue, l.dueAt);
}

bool JudgeEngine::IsDue(const LaneState& s, double seconds) const {
  // A MISS fires only once the time is past its moment by more than EDGE_SECONDS, while held ends
  // and autoplay presses fire at the moment itself.
  if (s.due == DueKind::MISS) return s.dueAt + EDGE_SECONDS < seconds;
  return s.due != DueKind::NONE && s.dueAt <= seconds;
}

bool JudgeEngine::Judged(const PlayNote& note) const {
  const auto& lane = m_notes.Lane(note.lane);
  return static_cast<size_t>(&note - lane.data()) < m_lanes[static_cast<size_t>(note.lane)].next;
}

const PlayNote* JudgeEngine::Holding(int lane) const { return m_lanes[static_cast<size_t>(lane)].held; }

void JudgeEngine::AdvanceTo(double seconds) {
  // Runs one judgement per pass because RunDue changes that lane's due. The break below stops the
  // loop when the earliest due is a MISS that is not yet strictly past.
  while (seconds >= m_earliestDue) {
    // The earliest due lane; at the same moment the lowest lane.
    int lane = -1;
    for (int l = 0; l < PLAY_LANES; ++l) {
      const LaneState& s = m_lanes[static_cast<size_t>(l)];
      // The strict comparison keeps the lowest lane when two lanes are due at the same moment.
      if (IsDue(s, seconds) && (lane < 0 || s.dueAt < m_lanes[static_cast<size_t>(lane)].dueAt)) lane = l;
    }
    if (lane < 0) break;
    RunDue(lane);
  }
  m_now = std::max(m_now, seconds);
}

void JudgeEngine::RunDue(int lane) {
  LaneState& s = m_lanes[static_cast<size_t>(lane)];
  const double at = s.dueAt;
  // Moves m_now to the judgement's moment so that later events are clamped to no earlier time.
  m_now = std::max(m_now, at);
  if (s.due == DueKind::HELD_END) {
    Judge(*s.held, NotePart::END, Grade::PERFECT, true, 0.0, at, s.autoplay);
    // Only an autoplay lane's own sample is stopped here; a player's long-note sample keeps
    // playing until Release.
    if (s.autoplay && s.sounding == s.held) {
      if (m_sound && m_autoplaySounds) m_sound->StopSample(s.sounding->word);
      s.sounding = nullptr;
    }
    s.held = nullptr;
    UpdateDue(lane);
  } else if (s.due == DueKind::AUTO_PRESS) {
    TakeNote(lane, m_notes.Lane(lane)[s.next], at, 0.0, true);
  } else {
    // The post-increment judges this note and moves the lane past it.
    const PlayNote& n = m_notes.Lane(lane)[s.next++];
    Judge(n, n.isStart ? NotePart::START : NotePart::NOTE, Grade::MISS, false, 0.0, at, false);
    if (n.isLong) Judge(n, NotePart::END, Grade::MISS, false, 0.0, at, false);
    UpdateDue(lane);
  }
}

void JudgeEngine::Press(int lane, double seconds) {
  // An event earlier than the time already reached is treated as happening at that time.
  seconds = std::max(seconds, m_now);
  AdvanceTo(seconds);
  LaneState& s = m_lanes[static_cast<size_t>(lane)];
  if (s.autoplay || s.down) return;
  s.down = true;
  const auto& notes = m_notes.Lane(lane);
  if (s.next < notes.size()) {
    const PlayNote& n = notes[s.next];
    const double offsetMs = (seconds - n.time) * 1000.0;
    // Only the lane's next unjudged note can be taken. A press outside its window judges nothing
    // but still sounds that note.
    if (m_windows.Within(offsetMs)) {
      TakeNote(lane, n, seconds, offsetMs, false);
      return;
    }
    Sound(n.word);
  } else if (!notes.empty()) {
    Sound(notes.back().word);
  }
}

void JudgeEngine::Release(int lane, double seconds) {
  seconds = std::max(seconds, m_now);
  AdvanceTo(seconds);
  LaneState& s = m_lanes[static_cast<size_t>(lane)];
  if (s.autoplay || !s.down) return;
  s.down = false;
  if (s.held) {
    // An early release gives a negative offset. With the default windows, a release 80 ms early
    // scores GOOD, and one beyond the BAD window is a MISS recorded without an offset.
    const double offsetMs = (seconds - s.held->endTime) * 1000.0;
    const auto grade = m_windows.GradeOf(offsetMs);
    Judge(*s.held, NotePart::END, grade.value_or(Grade::MISS), grade.has_value(), offsetMs, seconds, false);
    s.held = nullptr;
    UpdateDue(lane);
  }
  // `sounding` can outlive `held` once a player's end has been judged at its time, so the sample
  // stops only at the actual release.
  if (s.sounding) {
    if (m_sound) m_sound->StopSample(s.sounding->word);
    s.sounding = nullptr;
  }
}

void JudgeEngine::TakeNote(int lane, const PlayNote& note, double at, double offsetMs, bool autoplay) {
  LaneState& s = m_lanes[static_cast<size_t>(lane)];
  ++s.next;
  // An autoplay press has offset 0 and grades PERFECT; BAD covers any offset that passed Within
  // but lies in no window.
  Judge(note, note.isStart ? NotePart::START : NotePart::NOTE, m_windows.GradeOf(offsetMs).value_or(Grade::BAD),
        true, offsetMs, at, autoplay);
  if (!autoplay || m_autoplaySounds) Sound(note.word);
  if (note.isLong) {
    s.held = &note;
    s.sounding = &note;
  }
  UpdateDue(lane);
}

void JudgeEngine::Judge(const PlayNote& note, NotePart part, Grade grade, bool hasOffset, double offsetMs,
                        double at, bool autoplay) {
  m_judgements.push_back({&note, part, grade, hasOffset, hasOffset ? offsetMs : 0.0, at, autoplay});
  // Autoplay judgements are stored but stop here, outside the totals.
  if (autoplay) return;
  JudgeTotals& t = m_totals;
  ++t.counts[static_cast<size_t>(grade)];
  ++t.judged;
  t.weightSum += GradeWeight(grade);
  t.combo = KeepsCombo(grade) ? t.combo + 1 : 0;
  t.maxCombo = std::max(t.maxCombo, t.combo);
}
