#pragma once
// The window that shows the back buffer: the chart view widget in the editor, a test double in
// tests. The engine asks it for the client size and hands it each finished frame.

#include "EngineRect.h"

class Surface16;

class DisplayHost {
 public:
  virtual ~DisplayHost() = default;
  // The client rectangle in the host's own coordinates (left and top 0).
  virtual EngineRect ClientRect() const = 0;
  // A frame is finished: show area of backBuffer (always inside it, top-left at (0, 0)) on the
  // client rectangle. The memory stays valid and unchanged until the next render starts, so the
  // host may wrap it (rows Pitch() bytes apart, backBuffer.Format()) instead of copying it.
  virtual void Present(const Surface16& backBuffer, const EngineRect& area) = 0;
};
