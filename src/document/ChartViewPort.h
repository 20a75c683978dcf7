#pragma once
// What the document asks of the chart view. The view implements it; every method has a harmless
// default so the document works (and is tested) without a view.

#include "ChartTypes.h"

class ChartViewPort {
 public:
  virtual ~ChartViewPort() = default;
  // The full redraw: grid lines, cell numbers and notes at the current position.
  virtual void Refresh(int /*place*/, int /*defer*/) {}
  // Shows (place 1) or hides (place 0) the note sprites of the visible cells; the view makes,
  // remakes and drops its sprites to match the chart. defer 1 leaves the render to the idle loop.
  virtual void PlaceNotes(int /*place*/, int /*defer*/) {}
  virtual void PlaceMainGrid(int /*place*/, int /*defer*/) {}
  virtual void PlaceAuxGrid(int /*place*/, int /*defer*/) {}
  // Gives the chart view the keyboard focus.
  virtual void TakeKeyboardFocus() {}
};
