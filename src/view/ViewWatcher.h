#pragma once
// What a companion of the chart view (the density strip) hears from it: the view drew itself
// anew, after a scroll, a size change, a full redraw or a playback frame, so the cells it shows
// may have moved. Chart edits are not told here: companions hear those from the document.

class ViewWatcher {
 public:
  virtual ~ViewWatcher() = default;
  // `whole`: a full redraw (anything may have changed, the level shown too); otherwise a
  // playback frame (only the position moved), which comes up to the screen's frame rate.
  virtual void ViewDrawn(bool whole) = 0;
};
