/*
 * Draws the band of column titles above the chart. Each channel column is a filled box at the x
 * that the view reports for it, with its title centred inside. Titles() fits the titles once for
 * each column width and caches the result, and a font change throws that cache away so the next
 * paint fits them again. Columns lying wholly outside the widget are skipped, so horizontal
 * scrolling only moves the x values the view returns.
 */
#include "ColumnHeader.h"

#include <QEvent>
#include <QFontInfo>
#include <QPainter>
#include <cmath>

#include "ChartWidget.h"

ColumnHeader::ColumnHeader(ChartWidget& owner) : QWidget(&owner), m_owner(owner) {
  // One line of the widget's font plus 6 pixels of margin.
  setFixedHeight(fontMetrics().height() + 6);
  // The paint fills the whole rectangle first, so Qt need not clear the background beforehand.
  setAttribute(Qt::WA_OpaquePaintEvent);
}

int ColumnHeader::ColumnWidth() const {
  return CBeatDeskView::COLUMN_WIDTH;  // the view's pixels are the header's
}

const ColumnTitleLayout& ColumnHeader::Titles() {
  const int width = ColumnWidth();
  // The cached layout is reused while the column width stays the same; -1 never matches a width,
  // so it forces a fit.
  if (width == m_titlesWidth) return m_titles;
  const QFont base = font();
  // The fit starts at the widget font's pixel size and measures each trial size with a copy of
  // that font; the lambda holds `base` by reference, so it is only valid during this call.
  m_titles = FitColumnTitles(width, QFontInfo(base).pixelSize(), MIN_TITLE_PIXELS, TITLE_GAP,
                             [&base](const std::string& text, int pixelSize) {
                               QFont f = base;
                               f.setPixelSize(pixelSize);
                               return QFontMetrics(f).horizontalAdvance(QString::fromStdString(text));
                             });
  m_titlesWidth = width;
  return m_titles;
}

void ColumnHeader::changeEvent(QEvent* event) {
  // Setting the key to -1 makes the next Titles() fit again with the new font.
  if (event->type() == QEvent::FontChange) m_titlesWidth = -1;
  QWidget::changeEvent(event);
}

void ColumnHeader::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.fillRect(rect(), QColor(24, 24, 32));
  const ColumnTitleLayout& titles = Titles();
  QFont titleFont = font();
  titleFont.setPixelSize(titles.pixelSize);
  p.setFont(titleFont);
  const CBeatDeskView& view = m_owner.View();
  for (int j = 0; j < CHANNELS_PER_CELL; ++j) {
    const int left = view.ColumnX(j), right = view.ColumnX(j + 1);
    const QRect column(left, 0, right - left, height());
    if (column.right() < 0 || column.left() > width()) continue;
    QColor fill(40, 40, 52);
    // Channels before FIRST_LANE_CHANNEL take one colour, channels up to LAST_LANE_CHANNEL
    // another, and the rest the default.
    if (j < FIRST_LANE_CHANNEL)
      fill = QColor(64, 48, 32);
    else if (j <= LAST_LANE_CHANNEL)
      fill = QColor(36, 56, 84);
    // The one-pixel strip left at the right and bottom stays the band colour and parts
    // neighbouring columns.
    p.fillRect(column.adjusted(0, 0, -1, -1), fill);
    p.setPen(QColor(200, 200, 210));
    p.drawText(column, Qt::AlignCenter, QString::fromStdString(titles.titles[j]));
  }
}
