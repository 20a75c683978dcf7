#pragma once
// Hooks through which the document tells the windows that show it what changed. The shell
// implements them; the document works without any (the defaults do nothing).

#include "ChartTypes.h"

class ChartObserver {
 public:
  virtual ~ChartObserver() = default;
  // The current level's note count or last cell changed: the information page shows them and
  // the status line is rebuilt. Within one edit (a cut, an undo) it is called once, at the end.
  virtual void NoteFiguresChanged() {}
  // The document made another level current by itself (undo or redo of a step made on that
  // level): the settings page selects the level's choice and the status line names it. The
  // view is redrawn after.
  virtual void CurrentLevelChanged(int /*level*/) {}
};
