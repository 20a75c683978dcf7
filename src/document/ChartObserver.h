#pragma once
// Hooks through which the document tells the windows that show it what changed. The shell
// implements them; the document works without any (the defaults do nothing).

#include "ChartTypes.h"

// The sprite engine's note layer, as far as the chart needs it: removing the sprite behind a
// handle destroys the sprite and nulls the handle.
class NoteSpriteLayer {
public:
  virtual ~NoteSpriteLayer() = default;
  virtual void RemoveNoteSprite(DisplayHandle& handle) = 0;
};

class ChartObserver {
public:
  virtual ~ChartObserver() = default;
  // The current level's note count or last cell changed: the information page shows them and
  // the status line is rebuilt.
  virtual void NoteFiguresChanged() {}
};
