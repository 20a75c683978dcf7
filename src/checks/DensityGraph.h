#pragma once
// How busy a chart is, cell by cell: the notes of the key lanes and of the background channels
// per cell, and a picture of the three levels side by side with their level numbers and
// difficulty measures written on it.
//
// Picture layout (all in pixels): a margin, then per level a column of equal width. A column has
// its label block on top (level name and number, then the six measures) and below it one row
// per cell, cell 0 at the bottom as in the chart view. In each row, the left half of the column
// shows the lane notes as a bar from the half's left edge, the right half the background notes
// likewise; bars are scaled so the busiest half-row of all levels fills its half.

#include <array>
#include <cstdint>
#include <vector>

#include "Chart.h"
#include "RgbImage.h"

struct CellNotes {
  int lanes = 0;       // channels 2..8
  int background = 0;  // channels 9..33
};

// Cells 0 to the level's last cell; entries beyond shortened cells are not counted (they are
// never played).
std::vector<CellNotes> LevelDensity(const Chart& chart, int level);

struct GraphLabels {
  std::array<uint16_t, LEVEL_COUNT> levelNumber{};
  std::array<std::array<float, 6>, LEVEL_COUNT> measures{};
};

struct GraphLayout {
  static constexpr int MARGIN = 8;
  // Rows are 3 to 12 pixels high: short charts get taller rows.
  static constexpr int MIN_ROW_HEIGHT = 3;
  static constexpr int MAX_ROW_HEIGHT = 12;
  static constexpr int LINE_HEIGHT = 10;
  static constexpr int LABEL_LINES = 7;
  static constexpr int MIN_WIDTH = 360;
  static constexpr int MAX_WIDTH = 8000;
  static constexpr Rgb BACKGROUND{16, 18, 26};
  static constexpr Rgb LANE_BAR{86, 156, 255};
  static constexpr Rgb BACKGROUND_BAR{255, 160, 64};
  static constexpr Rgb DIVIDER{60, 64, 80};
  static constexpr Rgb TEXT{230, 230, 230};

  GraphLayout(int width, int cells);
  int width, height, cells, rowHeight, columnWidth, halfWidth;
  int ColumnLeft(int level) const { return MARGIN + level * (columnWidth + MARGIN); }
  int LaneLeft(int level) const { return ColumnLeft(level); }
  int BackgroundLeft(int level) const { return ColumnLeft(level) + halfWidth + 1; }
  int GraphTop() const { return MARGIN + LABEL_LINES * LINE_HEIGHT + MARGIN; }
  // Top pixel row of a cell's row.
  int RowTop(int cell) const { return GraphTop() + (cells - 1 - cell) * rowHeight; }
  // Pixel rows of a cell's bar (the last row of each cell stays dark, to part the cells).
  int BarHeight() const { return rowHeight - 1; }
  // Bar length for `count` notes when `busiest` fills a half.
  int BarWidth(int count, int busiest) const;
};

// `width` is clamped to MIN_WIDTH..MAX_WIDTH.
RgbImage DrawDensityGraph(const Chart& chart, const GraphLabels& labels, int width);
