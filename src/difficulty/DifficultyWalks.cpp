#include "DifficultyWalks.h"

#include <bit>
#include <cmath>

TempoWeights::TempoWeights(const RateParams& p, float tempo) : m_base(p.tempoBase), m_tempo(tempo) {
  for (unsigned kind = 0; kind < KINDS; ++kind) {
    float x = (kind & FOLLOW) ? p.followFactor : 1.0f;
    if (kind & LONG) x *= p.longNoteFactor;
    if (kind & DOUBLE) x *= 2.0f;
    m_factor[kind] = x;
  }
  Recompute();
}

void TempoWeights::SetTempo(float tempo) {
  if (FloatToWord(tempo) == FloatToWord(m_tempo)) return;
  m_tempo = tempo;
  Recompute();
}

void TempoWeights::Recompute() {
  for (unsigned kind = 0; kind < KINDS; ++kind) m_weight[kind] = m_factor[kind] * m_tempo / m_base;
}

// ---------------------------------------------------------------------------------------------

NoteWeightWalk::NoteWeightWalk(const RateParams& p, float bpm, int n)
    : m_p(p), m_weights(p, bpm), m_n(static_cast<float>(n)) {
  // With a whole long-note factor of moderate size every partial sum of S1 is a whole number
  // below 2^24 (at most 7 x 192 notes a cell), which single precision holds exactly: the sum is
  // then the same in any order, and the notes can be counted instead of added one by one.
  const float f = p.longNoteFactor;
  m_countNoteWeight = std::isfinite(f) && std::fabs(f) <= 4096.0f && std::trunc(f) == f;
}

void NoteWeightWalk::Cell(const CellLanes& lanes, CellRow& row) {
  const CellChannel& tempos = lanes.Tempos();
  if (tempos.division != 0)
    for (int t = 0; t < TICKS_PER_CELL; t += GridStep(tempos))
      if (WordToFloat(tempos.ticks[t]) != 0.0f) m_weights.SetTempo(WordToFloat(tempos.ticks[t]));

  float s1;
  if (m_countNoteWeight) {
    s1 = static_cast<float>(lanes.GridPlainCount() +
                            int64_t{lanes.GridLongCount()} * static_cast<int64_t>(m_p.longNoteFactor));
  } else {
    s1 = NoteWeightInOrder(lanes);
  }
  const float s2 = Density(lanes);
  row.noteWeight += s1;
  row.density += s2;
  row.score += (s2 * m_p.densityWeight + s1 * m_p.noteCountWeight * 0.5f) / m_n;
}

// S1 note by note: lane after lane, each lane's ticks in order.
float NoteWeightWalk::NoteWeightInOrder(const CellLanes& lanes) const {
  const float factor[2] = {m_weights.Factor(0), m_weights.Factor(TempoWeights::LONG)};
  float s1 = 0.0f;
  for (int i = 0; i < LANE_COUNT; ++i)
    for (int t = 0; t < TICKS_PER_CELL; ++t)
      if (lanes.GridNotes(t) >> i & 1u) s1 += factor[lanes.GridLongNotes(t) >> i & 1u];
  return s1;
}

// S2: each tick with a note counts once, with the weight of the first lane that has a note
// there; the ticks are added in the order the lanes meet them (lane after lane, ticks in order).
float NoteWeightWalk::Density(const CellLanes& lanes) const {
  const float weight[2] = {m_weights.Weight(0), m_weights.Weight(TempoWeights::LONG)};
  // The ticks whose first lane is i, as a 192-bit set per lane.
  constexpr int WORDS = TICKS_PER_CELL / 64;
  uint64_t firstOf[LANE_COUNT][WORDS] = {};
  for (int t = 0; t < TICKS_PER_CELL; ++t)
    if (lanes.GridNotes(t)) firstOf[std::countr_zero(lanes.GridNotes(t))][t / 64] |= uint64_t{1} << (t % 64);
  float s2 = 0.0f;
  for (int i = 0; i < LANE_COUNT; ++i)
    for (int word = 0; word < WORDS; ++word)
      for (uint64_t rest = firstOf[i][word]; rest; rest &= rest - 1) {
        const int t = word * 64 + std::countr_zero(rest);
        s2 += weight[lanes.GridLongNotes(t) >> i & 1u];
      }
  return s2;
}

// ---------------------------------------------------------------------------------------------

ChangeWalk::ChangeWalk(const RateParams& p, float bpm, int n)
    : m_p(p), m_weights(p, bpm), m_n(static_cast<float>(n)) {}

void ChangeWalk::Cell(const CellLanes& lanes, CellRow& row) {
  const uint32_t* tempos = lanes.Tempos().ticks;
  Sums sums{0.0f, 0.0f};
  for (int t = 0; t < TICKS_PER_CELL; ++t) {
    if (WordToFloat(tempos[t]) != 0.0f) m_weights.SetTempo(WordToFloat(tempos[t]));
    // Long notes that end here are released before the tick counts; those that start here are
    // held from the next tick on.
    m_held -= lanes.Ends(t);
    if (const uint32_t notes = lanes.Notes(t)) {
      if (m_held != 0)
        sums = TickWhileHeld(notes, lanes.LongNotes(t), sums);
      else
        sums = TickFree(notes, lanes.LongNotes(t), sums);
    }
    m_held += lanes.Starts(t);
  }
  const float s3 = sums.change, s4 = sums.simultaneity;
  row.change += s3;
  row.simultaneity += s4;
  row.score += (s4 * m_p.sdWeight + s3 * m_p.changeWeight) / m_n;
}

// Nothing held: a lane of the previous chord struck again adds to the change only when it
// starts or ends a long note (and then with the long-note factor); in the simultaneity the
// first note of the chord is free, the second counts 1 and the others the follow factor. The
// chord becomes the previous one.
ChangeWalk::Sums ChangeWalk::TickFree(uint32_t notes, uint32_t longNotes, Sums sums) {
  using W = TempoWeights;
  float s3 = sums.change, s4 = sums.simultaneity;
  unsigned follow = 0;
  for (uint32_t rest = notes & (~m_previous | longNotes); rest; rest &= rest - 1) {
    const uint32_t bit = rest & (0u - rest);
    s3 += m_weights.Weight(follow | ((m_previous & bit) ? W::LONG : 0u));
    follow = W::FOLLOW;
  }
  const int count = LaneCount(notes);
  if (count >= 2) s4 += m_weights.Weight(0);
  for (int k = 2; k < count; ++k) s4 += m_weights.Weight(W::FOLLOW);
  m_previous = notes;
  return {s3, s4};
}

// Long notes held: every note counts in both sums with the long-note factor, a long-note start
// or end double in the simultaneity; the previous chord stays as it was.
ChangeWalk::Sums ChangeWalk::TickWhileHeld(uint32_t notes, uint32_t longNotes, Sums sums) const {
  using W = TempoWeights;
  float s3 = sums.change, s4 = sums.simultaneity;
  unsigned follow = 0;
  for (uint32_t rest = notes; rest; rest &= rest - 1) {
    const uint32_t bit = rest & (0u - rest);
    s3 += m_weights.Weight(W::LONG | follow);
    s4 += m_weights.Weight(W::LONG | follow | ((longNotes & bit) ? W::DOUBLE : 0u));
    follow = W::FOLLOW;
  }
  return {s3, s4};
}
