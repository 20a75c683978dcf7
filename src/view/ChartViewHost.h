#pragma once
// The window that hosts the chart view: what CBeatDeskView asks of it. The editor's Qt widget
// implements it; tests use a plain object that records the calls.
//
// The host is also the engine's DisplayHost: the view makes the scene's display with it, so
// ClientRect() must report the widget's client size and Present() receives every finished frame
// (see DisplayHost). Present() should wrap or copy the pixels and schedule a repaint; the paint
// handler then paints the last presented frame and must not call back into the view (a repaint
// that asked the view to draw again would loop).
//
// Events flow the other way, through the CBeatDeskView entry points (OnInitialUpdate, OnSize,
// OnVScroll, OnMouseWheel, OnLButtonDown, OnLButtonUp, OnMouseMove, OnRButtonDown, OnKeyDown,
// OnCommand, OnEraseBackground): the host only forwards them, in client coordinates (pixels,
// origin at the top-left of the client area, y growing downwards).
//
// Everything runs on the one UI thread; no call here may re-enter the view synchronously,
// except ShowContextMenu, whose chosen command the host passes to OnCommand before returning.

#include <string>

#include "DisplayHost.h"
#include "TextPainter.h"

class ChartViewHost : public DisplayHost {
 public:
  // --- the vertical scroll bar ---
  // The scroll bar is a picture of the view's own scroll position: the view decides every
  // position. The host shows a bar over 0..maximum (in scroll units) with the given page and
  // line steps and the thumb at position. User actions on the bar are forwarded to
  // CBeatDeskView::OnVScroll and must not move the bar by themselves: the view answers with
  // SetScrollBar or SetScrollPosition. Position 0 is the top of the bar (later cells);
  // maximum is the bottom (the chart start).
  virtual void SetScrollBar(int maximum, int pageStep, int lineStep, int position) = 0;
  virtual void SetScrollPosition(int position) = 0;
  // The horizontal bar, in client pixels: 0..maximum with the thumb at position, where position
  // is how far the columns are scrolled to the left. Its actions go to OnHScroll the same way.
  // Hosts without one (a window as wide as the chart) leave it empty.
  virtual void SetHorizontalScrollBar(int /*maximum*/, int /*pageStep*/, int /*lineStep*/, int /*position*/) {}

  // --- input ---
  // Opens the chart's context menu at the client point (x, y). Its items are the ones of
  // the command table's chart context menu; a chosen item is passed to
  // CBeatDeskView::OnCommand, and when that returns false, to the document's command layer.
  virtual void ShowContextMenu(int x, int y) = 0;
  // Keyboard focus of the chart view widget.
  virtual bool HasKeyboardFocus() const = 0;
  virtual void TakeKeyboardFocus() = 0;
  // Mouse capture between a left press and its release: while captured, moves and the release
  // arrive even outside the client area (with coordinates outside it), which drives the drag
  // auto-scroll.
  virtual void CaptureMouse() = 0;
  virtual void ReleaseMouse() = 0;

  // --- the application ---
  // Something needs idle time (playback started, a render was requested, a drag began): the
  // host's idle timer must call the idle step (PlaybackEngine::IdleStep) again until it returns
  // false. Calling this while the timer runs changes nothing.
  virtual void RequestIdle() = 0;
  // The view's position, mode or counts changed: rebuild the status line.
  virtual void UpdateStatusLine() = 0;
  // A passing message on the status line (English; the host shows it in the interface's
  // language): why a press did nothing, for example.
  virtual void ShowStatusMessage(const std::string& /*text*/) {}
  // The painter that draws note labels on the back buffer (not owned); nullptr draws none.
  // The view hands it to the display when it makes it.
  virtual TextPainter* LabelPainter() { return nullptr; }
};
