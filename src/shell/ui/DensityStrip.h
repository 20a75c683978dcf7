#pragma once
// A narrow strip beside the chart view: how many notes each cell of the current level holds,
// lanes and background apart, with the cells the view shows marked. Cell 0 is at the bottom, as
// in the view; the strip's height is shared out evenly among the level's cells (at least
// MIN_ROWS rows, so short charts do not get giant bars). A press scrolls the view so that the
// pressed cell starts at the view's bottom edge.
//
// The strip keeps what it last read and reads again only when told: the document tells it of
// every edit, undo, redo and load (ChartObserver), the view of every redraw and playback frame
// (ViewWatcher: scrolling, a size change, another level made current). Nothing polls. While
// hidden it reads nothing and reads everything again when shown.

#include <QWidget>
#include <vector>

#include "ChartObserver.h"
#include "DensityGraph.h"
#include "ViewWatcher.h"

class CBeatDeskView;

class DensityStrip : public QWidget, public ChartObserver, public ViewWatcher {
  Q_OBJECT
 public:
  static constexpr int STRIP_WIDTH = 40;
  static constexpr int MIN_ROWS = 16;

  // Subscribes to the view's document and to the view; both must outlive the strip.
  explicit DensityStrip(CBeatDeskView& view, QWidget* parent = nullptr);
  ~DensityStrip() override;

  // Reads the current level's counts and the shown cells again; repaints when either changed.
  void Refresh();

  // ChartObserver: the counts are read again. ViewWatcher: a full redraw reads everything
  // again; a playback frame reads the shown cells (and the counts only if the level changed).
  void ChartChanged(const ChartChange& change) override;
  void CurrentLevelChanged(int level) override;
  void ViewDrawn(bool whole) override;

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

 private:
  // Each repaints only when what it read differs.
  void ReadCounts();
  void ReadShownCells();

  CBeatDeskView& m_view;
  std::vector<CellNotes> m_counts;
  int m_nCountedLevel = -1;  // the level m_counts were read from
  double m_shownFrom = 0, m_shownTo = 0;
};
