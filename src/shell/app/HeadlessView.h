#pragma once
// The chart view's logic without a window: the engine objects, a host whose client shows every
// column, and the view over a session's document. What the window's widget does with the mouse,
// scripts do with this: the very same press, release and context-menu code edits the chart.

#include <memory>

#include "CBeatDeskView.h"
#include "ChartViewHost.h"
#include "EngineSingletons.h"
#include "ShellPorts.h"

class EditorSession;

class HeadlessView : private ChartViewHost, private ChartViewControl {
 public:
  // The session must outlive the view; the view becomes the session's view port and control.
  explicit HeadlessView(EditorSession& session);
  ~HeadlessView() override;
  HeadlessView(const HeadlessView&) = delete;
  HeadlessView& operator=(const HeadlessView&) = delete;

  CBeatDeskView& View() { return *m_view; }
  // Scrolls so that `cell` shows and returns the client point of (cell, channel, tick) on the
  // main grid as it is; false when the view cannot show the cell (it lies beyond the scroll
  // range, which grows only as the chart does).
  bool PointOf(int cell, int channel, int tick, int& x, int& y);

 private:
  // ChartViewHost: a fixed client the size of the back buffer; nothing is shown anywhere.
  EngineRect ClientRect() const override;
  void Present(const Surface16&, const EngineRect&) override {}
  void SetScrollBar(int, int, int, int) override {}
  void SetScrollPosition(int) override {}
  void ShowContextMenu(int, int) override {}
  bool HasKeyboardFocus() const override { return true; }
  void TakeKeyboardFocus() override {}
  void CaptureMouse() override {}
  void ReleaseMouse() override {}
  void RequestIdle() override {}
  void UpdateStatusLine() override {}
  // ChartViewControl: what the command layer asks of the view, as the widget forwards it.
  int ViewPosition() const override { return m_view->ScrolledPosition(); }
  void ScrollToChartStart() override { m_view->ScrollToChartStart(); }
  void RememberScroll() override { m_view->SaveScrollPosition(); }
  void RestoreScroll() override { m_view->RestoreScroll(); }
  void ClearSelectionFields() override { m_view->ClearSelectionCorners(); }
  void RemoveBlockSprites() override { m_view->RemoveBlockSprites(); }
  void SetSelectionNone() override { m_view->LeaveSelection(); }
  void ReleaseNoteSprites() override { m_view->ReleaseNoteSprites(); }
  void ShowChartStart() override { m_view->ShowChartStart(); }

  EditorSession& m_session;
  EngineSingletons m_engine;
  std::unique_ptr<CBeatDeskView> m_view;
};
