#include "DifficultyAnalysis.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

constexpr int LANE_COUNT = LAST_LANE_CHANNEL - FIRST_LANE_CHANNEL + 1;

// One row of the work table: the four sums of a cell and its score.
struct CellRow {
  float noteWeight = 0.0f;    // S1
  float density = 0.0f;       // S2
  float change = 0.0f;        // S3
  float simultaneity = 0.0f;  // S4
  float score = 0.0f;
};

bool IsLongNoteWord(NoteWord w) { return NoteKind(w) != NOTE_KIND_PLAIN; }

// A record's grid step; a division the model cannot hold never stalls the walk.
int GridStep(const CellChannel& rec) { return std::max(1, rec.Step()); }

// What a note adds at the current tempo: x * T / TempoBase, where x is 1 or the follow factor,
// times the long-note factor, times 2. A note's weight is built from three choices, so there are
// few distinct x; each weight is worked out once per tempo, with exactly the operations (and so
// the rounding) of computing it afresh for every note.
class TempoWeights {
 public:
  static constexpr unsigned FOLLOW = 1, LONG = 2, DOUBLE = 4;  // DOUBLE only together with LONG

  TempoWeights(const RateParams& p, float tempo) : m_base(p.tempoBase), m_tempo(tempo) {
    for (unsigned kind = 0; kind < KINDS; ++kind) {
      float x = (kind & FOLLOW) ? p.followFactor : 1.0f;
      if (kind & LONG) x *= p.longNoteFactor;
      if (kind & DOUBLE) x *= 2.0f;
      m_factor[kind] = x;
    }
  }
  void SetTempo(float tempo) {
    if (FloatToWord(tempo) == FloatToWord(m_tempo)) return;
    m_tempo = tempo;
    m_known = 0;
  }
  float Factor(unsigned kind) const { return m_factor[kind]; }
  float Weight(unsigned kind) {
    if (!(m_known & (1u << kind))) {
      m_weight[kind] = m_factor[kind] * m_tempo / m_base;
      m_known |= 1u << kind;
    }
    return m_weight[kind];
  }

 private:
  static constexpr unsigned KINDS = 8;
  float m_base;
  float m_tempo;
  float m_factor[KINDS];
  float m_weight[KINDS] = {};
  unsigned m_known = 0;
};

// The first walk: note weight S1 and density S2 of each cell, on the records' grid ticks. The
// tempo is read per cell from channel 1 before the lanes, so the last tempo change inside a
// cell applies to all of that cell's notes and to the following cells.
class NoteWeightWalk {
 public:
  NoteWeightWalk(const RateParams& p, float bpm, int n)
      : m_p(p), m_weights(p, bpm), m_n(static_cast<float>(n)) {}

  void Cell(CBeatDeskDoc& doc, int level, int cell, CellRow& row) {
    const CellChannel& tempos = *doc.GetLevelRecord(level, RecordIndex(cell, CHANNEL_BPM));
    if (tempos.division != 0)
      for (int t = 0; t < TICKS_PER_CELL; t += GridStep(tempos))
        if (WordToFloat(tempos.ticks[t]) != 0.0f) m_weights.SetTempo(WordToFloat(tempos.ticks[t]));
    // Indexed by "is a long-note start or end".
    const float factor[2] = {m_weights.Factor(0), m_weights.Factor(TempoWeights::LONG)};
    const float weight[2] = {m_weights.Weight(0), m_weights.Weight(TempoWeights::LONG)};

    bool marked[TICKS_PER_CELL] = {};
    float s1 = 0.0f, s2 = 0.0f;
    for (int ch = FIRST_LANE_CHANNEL; ch <= LAST_LANE_CHANNEL; ++ch) {
      const CellChannel& rec = *doc.GetLevelRecord(level, RecordIndex(cell, ch));
      if (rec.division == 0) continue;
      const int step = GridStep(rec);
      for (int t = 0; t < TICKS_PER_CELL; t += step) {
        const uint32_t w = rec.ticks[t];
        if (w == 0) continue;
        const int longNote = IsLongNoteWord(w);
        s1 += factor[longNote];
        if (!marked[t]) {
          marked[t] = true;
          s2 += weight[longNote];
        }
      }
    }
    row.noteWeight += s1;
    row.density += s2;
    row.score += (s2 * m_p.densityWeight + s1 * m_p.noteCountWeight * 0.5f) / m_n;
  }

 private:
  const RateParams& m_p;
  TempoWeights m_weights;
  float m_n;
};

// The second walk: change S3 and simultaneity S4, tick by tick over every tick of the lanes
// that have a record in the cell. It carries the tempo, the number of long notes held and the
// lanes of the previous chord from cell to cell. Lanes are bits 0..6 of the masks, in lane order.
class ChangeWalk {
 public:
  ChangeWalk(const RateParams& p, float bpm, int n) : m_p(p), m_weights(p, bpm), m_n(static_cast<float>(n)) {}

  void Cell(CBeatDeskDoc& doc, int level, int cell, CellRow& row) {
    const uint32_t* lanes[LANE_COUNT];
    int present = 0;
    for (int i = 0; i < LANE_COUNT; ++i) {
      const CellChannel* rec = doc.GetLevelRecord(level, RecordIndex(cell, FIRST_LANE_CHANNEL + i));
      lanes[i] = rec->ticks;
      if (rec->division != 0) m_presentLanes[present++] = i;
    }
    const uint32_t* tempos = doc.GetLevelRecord(level, RecordIndex(cell, CHANNEL_BPM))->ticks;

    float s3 = 0.0f, s4 = 0.0f;
    for (int t = 0; t < TICKS_PER_CELL; ++t) {
      if (WordToFloat(tempos[t]) != 0.0f) m_weights.SetTempo(WordToFloat(tempos[t]));
      unsigned notes = 0, longNotes = 0;
      int starts = 0, ends = 0;
      for (int j = 0; j < present; ++j) {
        const int i = m_presentLanes[j];
        const uint32_t w = lanes[i][t];
        const uint32_t kind = NoteKind(w);
        notes |= static_cast<unsigned>(w != 0) << i;
        longNotes |= static_cast<unsigned>(kind != NOTE_KIND_PLAIN) << i;
        starts += kind == NOTE_KIND_LONG_START;
        ends += kind == NOTE_KIND_LONG_END;
      }
      // Long notes that end here are released before the tick counts; those that start here
      // are held from the next tick on.
      m_held -= ends;
      if (notes) Tick(notes, longNotes, s3, s4);
      m_held += starts;
    }
    row.change += s3;
    row.simultaneity += s4;
    row.score += (s4 * m_p.sdWeight + s3 * m_p.changeWeight) / m_n;
  }

 private:
  void Tick(unsigned notes, unsigned longNotes, float& s3, float& s4) {
    const bool holding = m_held != 0;
    const unsigned held = holding ? TempoWeights::LONG : 0u;
    bool firstChange = false, firstSimultaneous = false;
    // While nothing is held the first note of a chord is free in the simultaneity; while a long
    // note is held every note counts, a long-note start or end double.
    bool chordStarted = holding;
    for (unsigned rest = notes; rest; rest &= rest - 1) {
      const unsigned bit = rest & (0u - rest);
      const bool longNote = longNotes & bit;
      // Change: a lane struck again right after the previous chord costs nothing, unless it
      // starts or ends a long note; a long note held makes every stroke count.
      if ((m_previous & bit) && !holding) {
        if (longNote) {
          s3 += m_weights.Weight(TempoWeights::LONG | (firstChange ? TempoWeights::FOLLOW : 0u));
          firstChange = true;
        }
      } else {
        s3 += m_weights.Weight((firstChange ? TempoWeights::FOLLOW : 0u) | held);
        firstChange = true;
      }
      if (!chordStarted) {
        chordStarted = true;
      } else {
        const unsigned doubled = holding && longNote ? TempoWeights::DOUBLE : 0u;
        s4 += m_weights.Weight((firstSimultaneous ? TempoWeights::FOLLOW : 0u) | held | doubled);
        firstSimultaneous = true;
      }
    }
    // The lanes of a chord struck while nothing was held are the previous chord of the next.
    if (!holding) m_previous = notes;
  }

  const RateParams& m_p;
  TempoWeights m_weights;
  float m_n;
  int m_held = 0;                       // long notes held; an end without its start takes it below 0
  unsigned m_previous = 0;              // lanes of the previous chord
  int m_presentLanes[LANE_COUNT] = {};  // the lanes that have a record in the cell
};

// The selection: each row in turn takes the largest score of the rows after it (scores only
// move; the other columns stay with their cells), and the first n rows are summed.
void SumTopCells(std::vector<CellRow>& table, int n, float* measures) {
  const int rows = static_cast<int>(table.size());
  for (int c = 0; c < rows; ++c) {
    for (int c2 = c + 1; c2 < rows; ++c2)
      if (table[c2].score > table[c].score) std::swap(table[c2].score, table[c].score);
    if (c < n) {
      measures[MEASURE_NOTE_COUNT] += table[c].noteWeight;
      measures[MEASURE_DENSITY] += table[c].density;
      measures[MEASURE_CHANGE] += table[c].change;
      measures[MEASURE_SIMULTANEITY] += table[c].simultaneity;
      measures[MEASURE_SCORE_TOTAL] += table[c].score;
    }
  }
}

void FinishMeasures(const RateParams& p, int n, float* m) {
  const float fn = static_cast<float>(n);
  m[MEASURE_NOTE_COUNT] = p.noteCountWeight * m[MEASURE_NOTE_COUNT] / (2.0f * fn);
  m[MEASURE_DENSITY] = p.densityWeight * m[MEASURE_DENSITY] / fn;
  m[MEASURE_CHANGE] = p.changeWeight * m[MEASURE_CHANGE] / fn;
  m[MEASURE_SIMULTANEITY] = p.sdWeight * m[MEASURE_SIMULTANEITY] / fn;
  m[MEASURE_RATING] = (m[MEASURE_SCORE_TOTAL] - p.ratingOffset) / p.ratingScale - p.ratingShift;
}

}  // namespace

uint16_t LevelNumberFromRating(float rating) {
  const double rounded = std::ceil(static_cast<double>(rating) - 0.5);
  if (!(rounded >= 1.0)) return 1;
  if (rounded > 65535.0) return 65535;
  return static_cast<uint16_t>(rounded);
}

void AnalyseDifficulty(CBeatDeskDoc& doc, const RateParams& params) {
  std::fill(std::begin(doc.m_afDifficulty), std::end(doc.m_afDifficulty), 0.0f);
  ChartHeader& header = doc.m_header;
  // N is lowered for a level that spans fewer cells, and stays lowered for the later levels.
  int n = params.topCellCount;
  std::vector<CellRow> table;
  table.reserve(MAX_CELLS);
  for (int level = 0; level < LEVEL_COUNT; ++level) {
    if (header.NoteCount(level) == 0) {
      header.SetLevelNumber(level, 0);
      continue;
    }
    const int last = static_cast<int>(std::min<uint32_t>(header.LastCell(level), MAX_CELLS - 1));
    if (last < n) {
      if (last == 0) {
        header.SetLevelNumber(level, 0);
        continue;
      }
      n = last;
    }
    table.assign(static_cast<size_t>(last) + 1, CellRow{});
    // The two walks are independent; running both on one cell while its records are in the
    // cache gives the same sums as two walks over the level, since each adds to a cell's score
    // once, the first before the second.
    NoteWeightWalk weights(params, header.Bpm(), n);
    ChangeWalk changes(params, header.Bpm(), n);
    for (int c = 0; c <= last; ++c) {
      weights.Cell(doc, level, c, table[c]);
      changes.Cell(doc, level, c, table[c]);
    }
    float* measures = &doc.m_afDifficulty[level * MEASURE_COUNT];
    SumTopCells(table, n, measures);
    FinishMeasures(params, n, measures);
    header.SetLevelNumber(level, LevelNumberFromRating(measures[MEASURE_RATING]));
  }
}

void AnalyseDifficulty(CBeatDeskDoc& doc) {
  AnalyseDifficulty(doc, LoadRateParams(RateFilePath(doc.m_szWorkDir)));
}
