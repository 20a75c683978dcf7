#pragma once
// The chart view's window: hosts the view logic (CBeatDeskView) and shows the engine's back
// buffer. It forwards mouse, wheel, key, scroll-bar and size events to the view in client
// coordinates and paints the last presented frame as a QImage of Format_RGB555 over the back
// buffer's own memory (no copy), only the client rectangle. Above the client area a header names
// the columns and scrolls sideways with them; a horizontal bar below reaches every column when
// the window is narrower than the chart. The view works in widget pixels on every screen (its
// client rectangle, the events it gets, the frame it draws), so the chart, its skin and its labels
// keep the proportions they have at scale 1; on a high-density screen the frame is enlarged when
// it is painted: pixel for pixel at a whole ratio, filtered at any other. It also answers the
// command layer's requests to the view (ChartViewControl).

#include <QElapsedTimer>
#include <QImage>
#include <QWidget>
#include <functional>
#include <memory>

#include "CBeatDeskView.h"
#include "FramePicture.h"
#include "ChartViewHost.h"
#include "ColumnHeader.h"
#include "QtTextPainter.h"
#include "ShellPorts.h"

class QMenu;
class QScrollBar;
class ImageSetCache;
class SpriteScene;

class ChartWidget : public QWidget, public ChartViewHost, public ChartViewControl {
  Q_OBJECT
 public:
  struct Hooks {
    std::function<void(int)> runCommand;  // a context-menu command, routed by the command table
    std::function<void()> requestIdle;
    std::function<void()> updateStatusLine;
  };

  ChartWidget(CBeatDeskDoc& doc, EditorState& editor, SpriteScene& scene, ImageSetCache& cache, Hooks hooks,
              QWidget* parent = nullptr);
  ~ChartWidget() override;

  CBeatDeskView& View() { return *m_view; }
  QWidget* Canvas() const { return m_canvas; }
  QScrollBar* ScrollBar() const { return m_scrollBar; }
  QScrollBar* HorizontalBar() const { return m_hScrollBar; }
  ColumnHeader* Header() const { return m_header; }
  // The frame last presented (empty before the first render).
  const QImage& Frame() const { return m_frame.Image(); }
  // The status line's read-out: while playing the play position and its time, otherwise the
  // place under the mouse (empty when the mouse is not over the chart).
  QString PlaceText() const;
  // Re-reads the settings the view uses (the note labels' height). Also run when the window
  // moves to a screen of another density.
  void ReadSettings();
  // Device pixels per widget pixel of the client area.
  qreal Scale() const;
  // Whether a ratio enlarges the frame pixel for pixel (1, 2, 3…).
  static bool IsWholeScale(qreal scale);

 signals:
  // The read-out changed: the mouse moved over the chart, or playback moved on (at most ten
  // times a second).
  void PlaceChanged(const QString& text);

 public:

  // ChartViewHost / DisplayHost
  EngineRect ClientRect() const override;
  void Present(const Surface16& backBuffer, const EngineRect& area) override;
  void SetScrollBar(int maximum, int pageStep, int lineStep, int position) override;
  void SetScrollPosition(int position) override;
  void SetHorizontalScrollBar(int maximum, int pageStep, int lineStep, int position) override;
  void ShowContextMenu(int x, int y) override;
  // The chart's context menu, its items carrying their command ids as data.
  static void FillContextMenu(QMenu& menu);
  bool HasKeyboardFocus() const override;
  void TakeKeyboardFocus() override;
  void CaptureMouse() override {}  // Qt grabs the mouse from press to release by itself
  void ReleaseMouse() override {}
  void RequestIdle() override;
  void UpdateStatusLine() override;
  void ShowStatusMessage(const std::string& text) override;
  TextPainter* LabelPainter() override { return &m_painter; }

  // ChartViewControl
  // The scroll position, not the play position: a restart while playing begins where the last
  // playback began.
  int ViewPosition() const override { return m_view->ScrolledPosition(); }
  void ScrollToChartStart() override { m_view->ScrollToChartStart(); }
  void RememberScroll() override { m_view->SaveScrollPosition(); }
  void RestoreScroll() override { m_view->RestoreScroll(); }
  void ClearSelectionFields() override { m_view->ClearSelectionCorners(); }
  void RemoveBlockSprites() override { m_view->RemoveBlockSprites(); }
  void SetSelectionNone() override { m_view->LeaveSelection(); }
  void ReleaseNoteSprites() override;
  void ShowChartStart() override;

 private:
  friend class ChartCanvas;
  // The window moved to a screen of another density (or the screen's density changed).
  static bool IsScaleChange(const QEvent* e);
  bool event(QEvent* e) override;
  void ScrollAction(int action);
  void HorizontalAction(int action);

  // Ctrl+wheel: one line spacing per notch, the tick under the mouse kept where it is.
  void ZoomAround(int notches, int y);

  CBeatDeskDoc& m_doc;
  EditorState& m_editor;
  SpriteScene& m_scene;
  Hooks m_hooks;
  bool m_mouseOver = false;
  int m_mouseY = 0;
  QElapsedTimer m_placeClock;
  QtTextPainter m_painter;
  QWidget* m_canvas;
  QScrollBar* m_scrollBar;
  QScrollBar* m_hScrollBar;
  ColumnHeader* m_header;
  std::unique_ptr<CBeatDeskView> m_view;
  FramePicture m_frame;
};
