#pragma once
// The two walks of the difficulty analysis over the cells of a level, in cell order. Each adds
// its part of a cell's sums and score to the cell's row; each carries its own state (tempo, and
// for the second the long notes held and the previous chord) from one cell to the next.

#include <cstdint>

#include "CellLanes.h"
#include "RateParams.h"

// One row of the work table: the four sums of a cell and its score.
struct CellRow {
  float noteWeight = 0.0f;    // S1
  float density = 0.0f;       // S2
  float change = 0.0f;        // S3
  float simultaneity = 0.0f;  // S4
  float score = 0.0f;
};

// What a note adds at the current tempo: x * T / TempoBase, where x is 1 or the follow factor,
// times the long-note factor, times 2. A note's weight is built from three choices, so there are
// eight x; the eight weights are worked out whenever the tempo changes, with exactly the
// operations (and so the rounding) of computing them afresh for every note.
class TempoWeights {
 public:
  static constexpr unsigned FOLLOW = 1, LONG = 2, DOUBLE = 4;  // DOUBLE only together with LONG

  TempoWeights(const RateParams& p, float tempo);
  void SetTempo(float tempo);
  float Factor(unsigned kind) const { return m_factor[kind]; }
  float Weight(unsigned kind) const { return m_weight[kind]; }

 private:
  static constexpr unsigned KINDS = 8;
  void Recompute();
  float m_base;
  float m_tempo;
  float m_factor[KINDS];
  float m_weight[KINDS];
};

// The first walk: note weight S1 and density S2 of each cell, on the records' grid ticks. The
// tempo is read per cell from channel 1 before the lanes, so the last tempo change inside a
// cell applies to all of that cell's notes and to the following cells.
class NoteWeightWalk {
 public:
  NoteWeightWalk(const RateParams& p, float bpm, int n);
  void Cell(const CellLanes& lanes, CellRow& row);

 private:
  float NoteWeightInOrder(const CellLanes& lanes) const;
  float Density(const CellLanes& lanes) const;

  const RateParams& m_p;
  TempoWeights m_weights;
  float m_n;
  bool m_countNoteWeight;
};

// The second walk: change S3 and simultaneity S4, tick by tick over every tick of the lanes
// that have a record in the cell.
class ChangeWalk {
 public:
  ChangeWalk(const RateParams& p, float bpm, int n);
  void Cell(const CellLanes& lanes, CellRow& row);

 private:
  // Each adds a tick's part to the cell's sums (S3, S4), kept in registers by the caller.
  struct Sums {
    float change, simultaneity;
  };
  Sums TickFree(uint32_t notes, uint32_t longNotes, Sums sums);
  Sums TickWhileHeld(uint32_t notes, uint32_t longNotes, Sums sums) const;

  const RateParams& m_p;
  TempoWeights m_weights;
  float m_n;
  int m_held = 0;           // long notes held; an end without its start takes it below 0
  uint32_t m_previous = 0;  // lanes of the previous chord
};
