/*
 * Counts each level's played notes per cell and draws the counts as a three-column picture. All
 * levels are counted before drawing, so the longest level sets the shared row count and the
 * busiest half-row of any level sets the shared bar scale. A GraphLayout sized from those figures
 * then places each column's labels, its one-pixel divider and two bars per cell.
 */
#include "DensityGraph.h"

#include <algorithm>
#include <cstdio>

#include "LevelTiming.h"
#include "PixelFont.h"

namespace {
constexpr const char* MEASURE_LABELS[6] = {"NOTES", "DENSITY", "CHANGE", "SIMULT", "SCORE", "RATING"};
}  // namespace

std::vector<CellNotes> LevelDensity(const Chart& chart, int level) {
  // The last cell is clamped to MAX_CELLS - 1 so that every record index stays in range.
  const int last = static_cast<int>(std::min<uint32_t>(chart.m_header.LastCell(level), MAX_CELLS - 1));
  std::vector<CellNotes> cells(static_cast<size_t>(last + 1));
  for (int c = 0; c <= last; ++c) {
    const CellChannel& fraction = chart.Record(level, RecordIndex(c, CHANNEL_BEAT_FRACTION));
    // Only ticks below the played length from the cell's beat fraction are walked. A cell with no
    // fraction record passes 0.0.
    const int played = PlayedTicksOfFraction(fraction.division ? WordToFloat(fraction.ticks[0]) : 0.0f);
    for (int ch = FIRST_LANE_CHANNEL; ch < CHANNELS_PER_CELL; ++ch) {
      const CellChannel& rec = chart.Record(level, RecordIndex(c, ch));
      if (rec.division == 0) continue;
      int n = 0;
      // The loop steps by the record's own Step and counts non-zero tick words.
      for (int t = 0; t < played; t += rec.Step()) n += rec.ticks[t] != 0;
      (ch <= LAST_LANE_CHANNEL ? cells[c].lanes : cells[c].background) += n;
    }
  }
  return cells;
}

GraphLayout::GraphLayout(int w, int cellCount)
    : width(std::clamp(w, MIN_WIDTH, MAX_WIDTH)), cells(std::max(cellCount, 1)) {
  // Worked through at width 360: the column is (360 - 4 * 8) / 3 = 109 and each half is (109 - 1)
  // / 2 = 54.
  columnWidth = (width - (LEVEL_COUNT + 1) * MARGIN) / LEVEL_COUNT;
  halfWidth = (columnWidth - 1) / 2;
  // 100 cells give 4-pixel rows, 20 cells give 24 pixels clamped to 12, and 300 cells give 1 pixel
  // raised to 3.
  rowHeight = std::clamp(480 / cells, MIN_ROW_HEIGHT, MAX_ROW_HEIGHT);
  height = GraphTop() + cells * rowHeight + MARGIN;
}

int GraphLayout::BarWidth(int count, int busiest) const {
  if (busiest <= 0 || count <= 0) return 0;
  // The width is rounded to the nearest pixel, with 64-bit arithmetic for the product. For
  // example, 3 notes with a busiest count of 7 give (162 + 3) / 7 = 23.
  return static_cast<int>((static_cast<int64_t>(count) * halfWidth + busiest / 2) / busiest);
}

RgbImage DrawDensityGraph(const Chart& chart, const GraphLabels& labels, int width) {
  std::array<std::vector<CellNotes>, LEVEL_COUNT> density;
  // busiest starts at 0, so a chart with no notes draws no bars at all.
  int cells = 1, busiest = 0;
  for (int level = 0; level < LEVEL_COUNT; ++level) {
    density[level] = LevelDensity(chart, level);
    cells = std::max(cells, static_cast<int>(density[level].size()));
    for (const CellNotes& n : density[level]) busiest = std::max({busiest, n.lanes, n.background});
  }
  const GraphLayout layout(width, cells);
  RgbImage image(layout.width, layout.height, GraphLayout::BACKGROUND);
  for (int level = 0; level < LEVEL_COUNT; ++level) {
    const int x = layout.ColumnLeft(level);
    int y = GraphLayout::MARGIN;
    image.DrawText(x, y,
                   std::string(LEVEL_NAMES[level]) + "  LV " + std::to_string(labels.levelNumber[level]),
                   GraphLayout::TEXT);
    for (int m = 0; m < 6; ++m) {
      y += GraphLayout::LINE_HEIGHT;
      char value[32];
      std::snprintf(value, sizeof value, "%.2f", static_cast<double>(labels.measures[level][m]));
      image.DrawText(x, y, MEASURE_LABELS[m], GraphLayout::TEXT);
      // The value is right-aligned to the column's edge, across from its label.
      image.DrawText(x + layout.columnWidth - TextWidth(value), y, value, GraphLayout::TEXT);
    }
    // The divider sits at halfWidth, between the lane bars on its left and the background bars,
    // which start at halfWidth + 1.
    image.FillRect(x + layout.halfWidth, layout.GraphTop(), 1, cells * layout.rowHeight,
                   GraphLayout::DIVIDER);
    for (size_t c = 0; c < density[level].size(); ++c) {
      const int top = layout.RowTop(static_cast<int>(c));
      const int h = layout.BarHeight();
      image.FillRect(layout.LaneLeft(level), top, layout.BarWidth(density[level][c].lanes, busiest), h,
                     GraphLayout::LANE_BAR);
      image.FillRect(layout.BackgroundLeft(level), top,
                     layout.BarWidth(density[level][c].background, busiest), h, GraphLayout::BACKGROUND_BAR);
    }
  }
  return image;
}
