/*
 * Turns the view's selection, or its visible area, into an ordered, inclusive cell range kept
 * within 0..MAX_CELLS-1.
 */
#include "PassageRange.h"

#include <algorithm>

#include "CBeatDeskView.h"

std::optional<CellRange> SelectedCells(const CBeatDeskView& view) {
  if (view.SelectionStateValue() != SEL_SELECTING) return std::nullopt;
  const int a = view.SelectionAnchor().cell, b = view.SelectionCorner().cell;
  // Anchor and corner may lie either way round; min and max order them.
  return CellRange{std::clamp(std::min(a, b), 0, MAX_CELLS - 1), std::clamp(std::max(a, b), 0, MAX_CELLS - 1)};
}

CellRange CellsInView(const CBeatDeskView& view) {
  // The last pixel row inside the client area; an empty area gives row 0.
  const int bottom = std::max(0, view.ClientRect().bottom - 1);
  const int low = view.PlaceAt(bottom).cell, high = view.PlaceAt(0).cell;
  return CellRange{std::clamp(std::min(low, high), 0, MAX_CELLS - 1), std::clamp(std::max(low, high), 0, MAX_CELLS - 1)};
}

CellRange PassageCells(const CBeatDeskView& view) {
  if (const auto selected = SelectedCells(view)) return *selected;
  return CellsInView(view);
}
