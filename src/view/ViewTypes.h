#pragma once
// The view's small records: a tick position with its entry, and the selection states.

#include <cstdint>

#include "ChartTypes.h"
#include "EditorState.h"

// Division rounding towards minus infinity: positions below the chart start and points left of
// the client area must not fold onto cell 0 or channel 0.
inline int FloorDiv(int a, int b) { return a >= 0 ? a / b : -((-a + b - 1) / b); }
inline int FloorMod(int a, int b) { return a - FloorDiv(a, b) * b; }

// One tick position of the current level with the entry found there.
struct TickRef {
  int32_t cell = 0;
  int32_t channel = 0;
  int32_t tick = 0;  // 0..191
  uint32_t word = 0;

  int32_t AbsTick() const { return cell * TICKS_PER_CELL + tick; }
  bool operator==(const TickRef&) const = default;
};

enum SelectionState : int32_t {
  SEL_NONE = 0,          // nothing selected, no block shown
  SEL_SELECTING = 1,     // a selection rectangle exists; the notes in it draw with the selection look
  SEL_FLOATING = 2,      // a copied block floats over the unchanged chart
  SEL_FLOATING_CUT = 3,  // a cut block floats; its notes were removed from the chart
  SEL_DRAGGING = 4,      // a copied block is being dragged with the button down
};
