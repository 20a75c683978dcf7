// Scroll geometry: the scroll range and its growth, the scroll bar, the wheel and size changes.
//
// Two positions are kept: the scroll bar's (m_nBaseScroll) and the one the chart is drawn at
// (m_ptScroll). A scroll moves the bar and redraws; the redraw first hides the note sprites at
// the drawn position and then takes the bar's.

#include <algorithm>
#include <cmath>

#include "CBeatDeskView.h"

void CBeatDeskView::SetScrollGeometry(int delta, int page, int line) {
  m_nTotalUnits += delta;
  m_nPageUnits = page;
  m_nLineUnits = line;
  // The scrolled height is the range plus the client height: the bar runs over 0..range.
  m_host.SetScrollBar(m_nScrollRange, m_nPageUnits, m_nLineUnits, m_ptScroll.y);
  SetScrollPositionOnly(m_ptScroll.y);
}

void CBeatDeskView::SetScrollPositionOnly(int y) {
  m_nBaseScroll = std::clamp(y, 0, m_nScrollRange);
  m_host.SetScrollPosition(m_nBaseScroll);
}

void CBeatDeskView::ScrollTo(int y) {
  const int before = m_nBaseScroll;
  SetScrollPositionOnly(y);
  // The scroll repaints the view, and the repaint redraws it. While playing, the play position
  // decides what is shown and the playback loop draws; inside a redraw the position is taken
  // by the redraw itself.
  if (m_bReady && !IsPlaying() && !m_bInRefresh && (m_nBaseScroll != before || m_ptScroll.y != m_nBaseScroll))
    Refresh(PLACE_SHOW, RENDER_DEFERRED);
}

void CBeatDeskView::GrowScrollRange(int steps) {
  int change = steps * SCROLL_RANGE_STEP;
  change = std::clamp(m_nScrollRange + change, SCROLL_RANGE_STEP, SCROLL_RANGE_MAX) - m_nScrollRange;
  if (change == 0) return;
  // The picture stays where it is: range and position move together, so P does not change.
  m_nScrollRange += change;
  // A shrinking range can cut off the place shown: the view then shows the new range's end.
  m_ptScroll.y = std::max(m_ptScroll.y + change, 0);
  SetScrollGeometry(change, ClientHeight() / 6, m_nLineUnits);
}

void CBeatDeskView::ScrollToChartStart() {
  if (!m_bReady) return;
  m_ptSavedScroll.y = m_nBaseScroll;
  ScrollTo(m_nScrollRange);
}

void CBeatDeskView::ShowChartStart() {
  if (!m_bReady) return;
  m_nScrollX = 0;
  SetHorizontalGeometry();
  // Inside the range the chart start is the bar's bottom; the redraw also runs when the bar is
  // already there, for the columns.
  SetScrollPositionOnly(m_nScrollRange);
  if (!IsPlaying()) Refresh(PLACE_SHOW, RENDER_DEFERRED);
}

void CBeatDeskView::RestoreScroll() {
  if (!m_bReady) return;
  ScrollTo(m_ptSavedScroll.y);
}

void CBeatDeskView::StopIfPlaying() {
  if (IsPlaying() && m_pPlayback) m_pPlayback->Stop();
}

void CBeatDeskView::OnSize(int width, int height) {
  StopIfPlaying();
  const int oldHeight = ClientHeight();
  if (!m_bReady) {
    m_rcClient = EngineRect{0, 0, width, height};
    return;
  }
  PlaceNotes(PLACE_HIDE, RENDER_DEFERRED);
  m_rcClient = EngineRect{0, 0, width, height};
  SetScrollGeometry(height - oldHeight, height / 6, m_nLineUnits);
  SetHorizontalGeometry();
  Refresh(PLACE_SHOW, RENDER_DEFERRED);
}

void CBeatDeskView::OnEraseBackground() {
  if (m_bReady) Refresh(PLACE_SHOW, RENDER_DEFERRED);
}

void CBeatDeskView::OnVScroll(ScrollCode code, int thumbPosition) {
  StopIfPlaying();
  int y = m_nBaseScroll;
  switch (code) {
    case ScrollCode::LineUp:
      y -= UNITS_PER_CELL;
      break;
    case ScrollCode::LineDown:
      y += UNITS_PER_CELL;
      break;
    case ScrollCode::PageUp:
      y -= ClientHeight() / 6;
      break;
    case ScrollCode::PageDown:
      y += ClientHeight() / 6;
      break;
    case ScrollCode::ThumbTrack:
      if (thumbPosition >= 0) y = thumbPosition;
      break;
    case ScrollCode::Other:
      break;
  }
  ScrollTo(std::clamp(y, 0, m_nScrollRange));
}

void CBeatDeskView::ScrollTickTo(double tick, int y) {
  // P = (range - position) * 6 * s puts position unit P at the bottom edge; tick t at row y needs
  // P = t * s - (bottom - y) * zoom.
  const int s = std::max(m_editor.m_nLineSpacing, 1);
  const double p = tick * s - double(ClientBottom() - y) * Zoom();
  const int position = m_nScrollRange - static_cast<int>(std::lround(p / (SCROLL_UNIT_TICKS * s)));
  ScrollTo(std::clamp(position, 0, m_nScrollRange));
}

void CBeatDeskView::OnMouseWheel(int delta) {
  StopIfPlaying();
  // Each notch is half a cell; turning away from the user shows later cells.
  const int y = m_nBaseScroll - (delta / 120) * (UNITS_PER_CELL / 2);
  ScrollTo(std::clamp(y, 0, m_nScrollRange));
}

// ---- sideways ----

int CBeatDeskView::ShownWidth() const { return std::clamp(m_rcClient.Width(), 0, BUFFER_WIDTH); }

int CBeatDeskView::HorizontalScrollMax() const { return std::max(CHART_WIDTH - ShownWidth(), 0); }

void CBeatDeskView::SetHorizontalGeometry() {
  m_nScrollX = std::clamp(m_nScrollX, 0, HorizontalScrollMax());
  m_host.SetHorizontalScrollBar(HorizontalScrollMax(), std::max(ShownWidth(), 1), COLUMN_WIDTH, m_nScrollX);
}

void CBeatDeskView::ScrollColumnsTo(int x) {
  x = std::clamp(x, 0, HorizontalScrollMax());
  if (x == m_nScrollX) return;
  m_nScrollX = x;
  SetHorizontalGeometry();
  if (!m_bReady || m_bInRefresh) return;
  if (IsPlaying()) {
    // The playback loop draws every frame; only the fixed sprites need their new columns.
    PlaceColumns();
    return;
  }
  Refresh(PLACE_SHOW, RENDER_DEFERRED);
}

void CBeatDeskView::OnHScroll(ScrollCode code, int thumbPosition) {
  int x = m_nScrollX;
  switch (code) {
    case ScrollCode::LineUp:
      x -= COLUMN_WIDTH;
      break;
    case ScrollCode::LineDown:
      x += COLUMN_WIDTH;
      break;
    case ScrollCode::PageUp:
      x -= ShownWidth();
      break;
    case ScrollCode::PageDown:
      x += ShownWidth();
      break;
    case ScrollCode::ThumbTrack:
      if (thumbPosition >= 0) x = thumbPosition;
      break;
    case ScrollCode::Other:
      break;
  }
  ScrollColumnsTo(x);
}
