#pragma once
// The cells a passage command works on (loop playback, export audio): the cells the selection
// rectangle touches, or the cells the view shows.

#include <optional>

class CBeatDeskView;

struct CellRange {
  int first = 0;
  int last = 0;  // inclusive
  bool operator==(const CellRange&) const = default;
};

// The cells from the selection's lowest to its highest; none when nothing is selected.
std::optional<CellRange> SelectedCells(const CBeatDeskView& view);
// The cells visible in the view, from the one at its bottom edge to the one at its top.
CellRange CellsInView(const CBeatDeskView& view);
// The selection's cells when there is a selection, else the cells in view.
CellRange PassageCells(const CBeatDeskView& view);
