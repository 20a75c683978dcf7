#pragma once
// How the document tells whatever shows it what changed. Views, pages and strips subscribe
// (CBeatDeskDoc::AddObserver); the document calls no window and knows none. Every method has a
// harmless default, so an observer overrides only what it shows.

#include "ChartTypes.h"

// What one edit, undo, redo or load changed. `what` is a set of the flags below; the cells are
// the range of the level that changed (inclusive); a change of a whole level or chart names
// every cell.
struct ChartChange {
  enum : unsigned {
    NOTES = 1u,     // entries of channels 2..33 (notes, long notes, volume, pan)
    GRID = 2u,      // beat fractions or tempo changes: where grid lines stop, how time runs
    CELLS = 4u,     // cells were inserted or deleted: everything after `firstCell` moved
    LEVEL = 8u,     // a whole level was replaced (a level overwritten, a chart opened)
    HEADER = 16u,   // the header's fields (title, BPM, ...)
    PICTURES = 32u  // the song or small picture
  };
  unsigned what = 0;
  int level = 0;
  int firstCell = 0;
  int lastCell = MAX_CELLS - 1;

  bool Has(unsigned flag) const { return (what & flag) != 0; }
  static ChartChange All(int level) { return ChartChange{NOTES | GRID | CELLS | LEVEL | HEADER | PICTURES, level}; }
};

class ChartObserver {
 public:
  virtual ~ChartObserver() = default;
  // The chart changed (once per edit step, undo or redo, after the change is complete).
  virtual void ChartChanged(const ChartChange& /*change*/) {}
  // The current level's note count or last cell changed: the information page shows them and
  // the status line is rebuilt. Within one edit (a cut, an undo) it is called once, at the end.
  virtual void NoteFiguresChanged() {}
  // The document made another level current by itself (undo or redo of a step made on that
  // level): the settings page selects the level's choice and the status line names it.
  virtual void CurrentLevelChanged(int /*level*/) {}
};
