/*
 * Keeps a count of notes per cell for the current level and the span of cells the view shows. It
 * reads each again only when a document or view callback arrives, and repaints only when a reading
 * differs. Painting lays the cells out bottom-up through RowY, draws each cell's lane part and
 * then its background part, scaled to the busiest cell, and covers the shown span with a
 * translucent box. A press turns its row into a cell and drives the view as a thumb drag.
 */
#include "DensityStrip.h"

#include <QMouseEvent>
#include <QPainter>
#include <algorithm>
#include <cmath>

#include "CBeatDeskView.h"
#include "Translation.h"

namespace {
QColor ToColor(Rgb c) { return QColor(c.r, c.g, c.b); }

// With four iterators, std::equal returns false when the lengths differ, so a change in the number
// of cells always counts as a change.
bool SameCounts(const std::vector<CellNotes>& a, const std::vector<CellNotes>& b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](const CellNotes& x, const CellNotes& y) {
    return x.lanes == y.lanes && x.background == y.background;
  });
}
}  // namespace

DensityStrip::DensityStrip(CBeatDeskView& view, QWidget* parent) : QWidget(parent), m_view(view) {
  setFixedWidth(STRIP_WIDTH);
  setCursor(Qt::PointingHandCursor);
  setToolTip(UiText("Dialog", "Notes per cell (lanes blue, background orange); click to go there"));
  m_view.Document().AddObserver(this);
  m_view.AddWatcher(this);
}

DensityStrip::~DensityStrip() {
  m_view.RemoveWatcher(this);
  m_view.Document().RemoveObserver(this);
}

void DensityStrip::Refresh() {
  ReadCounts();
  ReadShownCells();
}

void DensityStrip::ReadCounts() {
  const CBeatDeskDoc& doc = m_view.Document();
  std::vector<CellNotes> counts = LevelDensity(doc.GetChart(), doc.m_nLevel);
  // The level is recorded even when the counts are unchanged, so ViewDrawn stops reading them
  // again for this level.
  m_nCountedLevel = doc.m_nLevel;
  if (SameCounts(counts, m_counts)) return;
  m_counts = std::move(counts);
  update();
}

void DensityStrip::ReadShownCells() {
  double from = 0, to = 0;
  if (m_view.IsReady()) {
    const double cellHeight = std::max(1, m_view.Editor().m_nCellHeight);
    const EngineRect& client = m_view.ClientRect();
    from = m_view.ViewPosition() / cellHeight;
    // The start is in cells (scroll units over cell height); the end adds the client height in
    // pixels over pixels per cell. Example: position 960, cell height 192 gives from 5; a
    // 400-pixel client at 200 pixels per cell gives to 7.
    to = from + double(client.bottom - client.top) / std::max(1, m_view.CellPixels());  // screen pixels
  }
  if (from == m_shownFrom && to == m_shownTo) return;
  m_shownFrom = from;
  m_shownTo = to;
  update();
}

void DensityStrip::ChartChanged(const ChartChange&) {
  // A hidden strip skips the read; showEvent catches up.
  if (isVisible()) ReadCounts();
}

void DensityStrip::CurrentLevelChanged(int) {
  if (isVisible()) ReadCounts();
}

void DensityStrip::ViewDrawn(bool whole) {
  if (!isVisible()) return;
  if (whole || m_nCountedLevel != m_view.Document().m_nLevel) ReadCounts();
  ReadShownCells();
}

int DensityStrip::Rows() const { return std::max(static_cast<int>(m_counts.size()), MIN_ROWS); }

int DensityStrip::RowY(double cells) const {
  // Cell 0's bottom is the widget's bottom edge. Example: height 320 and 16 rows give 20 pixels
  // per cell, so cells 3 maps to 320 - 60 = 260.
  return height() - static_cast<int>(std::lround(cells * height() / Rows()));
}

int DensityStrip::CellAt(int y) const {
  if (height() <= 0) return 0;
  // This inverts RowY: y 259 with 16 rows in 320 pixels gives floor(61 * 16 / 320) = 3. The clamp
  // keeps presses on the very top or bottom edge inside the rows.
  const int cell = static_cast<int>(std::floor(static_cast<double>(height() - y) * Rows() / height()));
  return std::clamp(cell, 0, Rows() - 1);
}

void DensityStrip::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.fillRect(rect(), ToColor(GraphLayout::BACKGROUND));
  // Starting at 1 keeps the division below defined when every cell is empty.
  int busiest = 1;
  for (const CellNotes& n : m_counts) busiest = std::max(busiest, n.lanes + n.background);
  const int barSpace = width() - 2;
  for (size_t c = 0; c < m_counts.size(); ++c) {
    const CellNotes& n = m_counts[c];
    if (n.lanes + n.background == 0) continue;
    const int top = RowY(static_cast<double>(c + 1));
    int rowHeight = RowY(static_cast<double>(c)) - top;
    if (rowHeight >= 3) --rowHeight;  // a dark line parts the cells where there is room
    rowHeight = std::max(rowHeight, 1);
    // Integer widths: barSpace 38, busiest 10, 4 lane notes and 3 background notes give a 15-pixel
    // lane bar followed by an 11-pixel background bar.
    const int lanes = n.lanes * barSpace / busiest;
    const int all = (n.lanes + n.background) * barSpace / busiest;
    painter.fillRect(1, top, lanes, rowHeight, ToColor(GraphLayout::LANE_BAR));
    painter.fillRect(1 + lanes, top, all - lanes, rowHeight, ToColor(GraphLayout::BACKGROUND_BAR));
  }
  // The cells the view shows.
  const int top = std::max(RowY(m_shownTo), 0);
  const int bottom = std::min(RowY(m_shownFrom), height());
  if (bottom > top) {
    painter.fillRect(0, top, width(), bottom - top, QColor(255, 255, 255, 48));
    painter.setPen(QColor(255, 255, 255, 160));
    painter.drawRect(0, top, width() - 1, bottom - top - 1);
  }
}

void DensityStrip::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton || !m_view.IsReady()) return QWidget::mousePressEvent(event);
  const int cell = CellAt(static_cast<int>(event->position().y()));
  // As a drag of the scroll bar's thumb: playback stops, the position is clamped to the range.
  const int units = std::max(m_view.ScrollRange() - cell * CBeatDeskView::UNITS_PER_CELL, 0);
  m_view.OnVScroll(ScrollCode::ThumbTrack, units);
  // Reads the new span at once, so the marker follows the press.
  Refresh();
}

void DensityStrip::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  // Callbacks are skipped while the strip is hidden, so everything is read on show.
  Refresh();
}
