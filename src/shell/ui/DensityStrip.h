#pragma once
// A narrow strip beside the chart view: how many notes each cell of the current level holds,
// lanes and background apart, with the cells the view shows marked. Cell 0 is at the bottom, as
// in the view; the strip's height is shared out evenly among the level's cells (at least
// MIN_ROWS rows, so short charts do not get giant bars). A press scrolls the view so that the
// pressed cell starts at the view's bottom edge.
//
// The strip keeps what it last read: Refresh() reads the counts and the view's position again.
// The frame calls it after every command, and while the strip is shown a timer calls it every
// REFRESH_MS for what happens between commands (wheel and scroll-bar scrolling, playback).

#include <QTimer>
#include <QWidget>
#include <vector>

#include "DensityGraph.h"

class CBeatDeskView;

class DensityStrip : public QWidget {
  Q_OBJECT
 public:
  static constexpr int STRIP_WIDTH = 40;
  static constexpr int MIN_ROWS = 16;
  static constexpr int REFRESH_MS = 200;

  explicit DensityStrip(CBeatDeskView& view, QWidget* parent = nullptr);

  // Reads the current level's counts and the shown cells again; repaints when either changed.
  void Refresh();

  const std::vector<CellNotes>& Counts() const { return m_counts; }
  int Rows() const;
  // The cells the view shows, in cells from the chart start (fractions at the edges).
  double ShownFrom() const { return m_shownFrom; }
  double ShownTo() const { return m_shownTo; }
  // The strip's pixel row of a point `cells` cells above the chart start.
  int RowY(double cells) const;
  // The cell of a pixel row (clamped to the rows).
  int CellAt(int y) const;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;

 private:
  CBeatDeskView& m_view;
  std::vector<CellNotes> m_counts;
  double m_shownFrom = 0, m_shownTo = 0;
  QTimer m_timer;
};
