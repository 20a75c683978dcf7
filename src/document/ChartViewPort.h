#pragma once
// What the document asks of the chart view. The view implements it; every method has a harmless
// default so the document works (and is tested) without a view.

#include "ChartTypes.h"

// Whether a drawing pass shows what it places or hides it.
enum Placement : int { PLACE_HIDE = 0, PLACE_SHOW = 1 };
// Whether a drawing pass renders the scene at once or leaves it to the idle loop.
enum RenderTiming : int { RENDER_NOW = 0, RENDER_DEFERRED = 1 };

class ChartViewPort {
 public:
  virtual ~ChartViewPort() = default;
  // The full redraw: grid lines, cell numbers and notes at the current position.
  virtual void Refresh(Placement /*place*/, RenderTiming /*timing*/) {}
  // Shows (place 1) or hides (place 0) the note sprites of the visible cells; the view makes,
  // remakes and drops its sprites to match the chart. defer 1 leaves the render to the idle loop.
  virtual void PlaceNotes(Placement /*place*/, RenderTiming /*timing*/) {}
  virtual void PlaceMainGrid(Placement /*place*/, RenderTiming /*timing*/) {}
  virtual void PlaceAuxGrid(Placement /*place*/, RenderTiming /*timing*/) {}
  // Gives the chart view the keyboard focus.
  virtual void TakeKeyboardFocus() {}
};
