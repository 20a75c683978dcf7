#pragma once
// The column titles above the chart view's client area, at the columns' x: they follow the
// horizontal scroll and stay when the chart scrolls up and down. The view lays its columns out
// in the header's own pixels; a title wider than its column takes a smaller size (or is cut) so
// that neighbours never run into each other.

#include <QWidget>

#include "ColumnTitles.h"

class ChartWidget;

class ColumnHeader : public QWidget {
 public:
  // Pixels kept free between a title and its column's edges.
  static constexpr int TITLE_GAP = 2;
  // The smallest size a title is drawn at before it is cut.
  static constexpr int MIN_TITLE_PIXELS = 7;

  explicit ColumnHeader(ChartWidget& owner);

  // The titles as the header draws them at the columns' present width.
  const ColumnTitleLayout& Titles();
  // A column's width in this widget's pixels (the narrowest, where the scale rounds).
  int ColumnWidth() const;

 protected:
  void paintEvent(QPaintEvent*) override;
  void changeEvent(QEvent* event) override;

 private:
  ChartWidget& m_owner;
  ColumnTitleLayout m_titles;
  int m_titlesWidth = -1;  // the column width m_titles was fitted to
};
