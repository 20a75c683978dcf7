// The density graph of a known chart, read back by its pixels: per cell row, the lane and
// background bars are as long as the cell's notes make them (the busiest half-row fills its
// half), cells without notes show nothing, and entries beyond a shortened cell do not count.

#include <gtest/gtest.h>

#include "ChecksFixture.h"
#include "DensityGraph.h"
#include "TempDir.h"

namespace {

// Easy: cell 0 with 8 lane and 2 background notes (the busiest), cell 1 with 4 lane notes,
// cell 2 half long with 2 lane notes inside and 1 beyond, and 6 background notes.
// Normal: one lane note. Hard: nothing.
Chart KnownChart() {
  Chart chart;
  chart.m_header.SetBpm(120.0f);
  for (int i = 0; i < 8; ++i) Put(chart, 0, 0, 2 + i % 7, i * 24, WNote(0));
  Put(chart, 0, 0, 9, 0, WNote(1));
  Put(chart, 0, 0, 33, 96, WNote(1));
  for (int i = 0; i < 4; ++i) Put(chart, 0, 1, 3, i * 48, WNote(0));
  PutValue(chart, 0, 2, CHANNEL_BEAT_FRACTION, 0, 0.5f);
  Put(chart, 0, 2, 2, 0, WNote(0));
  Put(chart, 0, 2, 4, 48, WNote(0));
  Put(chart, 0, 2, 5, 96, WNote(0));  // beyond the half cell
  for (int i = 0; i < 6; ++i) Put(chart, 0, 2, 10 + i, 12, WNote(1));
  Put(chart, 1, 0, 2, 0, WNote(0));
  return chart;
}

// Pixels of `colour` in the half-row of a cell, over the bar's height.
int CountIn(const RgbImage& image, int left, int width, int top, int height, Rgb colour) {
  int n = 0;
  for (int y = top; y < top + height; ++y)
    for (int x = left; x < left + width; ++x) n += image.At(x, y) == colour;
  return n;
}

TEST(DensityGraph, CountsNotesPerCellWithinThePlayedPart) {
  const std::vector<CellNotes> easy = LevelDensity(KnownChart(), 0);
  ASSERT_EQ(easy.size(), 3u);
  EXPECT_EQ(easy[0].lanes, 8);
  EXPECT_EQ(easy[0].background, 2);
  EXPECT_EQ(easy[1].lanes, 4);
  EXPECT_EQ(easy[2].lanes, 2);
  EXPECT_EQ(easy[2].background, 6);
  EXPECT_EQ(LevelDensity(KnownChart(), 2).size(), 1u);
}

TEST(DensityGraph, BarsHaveThePixelsOfTheirNoteCounts) {
  GraphLabels labels;
  labels.levelNumber = {3, 1, 0};
  const RgbImage image = DrawDensityGraph(KnownChart(), labels, 600);
  const GraphLayout layout(600, 3);
  ASSERT_EQ(image.Width(), 600);
  ASSERT_EQ(image.Height(), layout.height);
  const int hw = layout.halfWidth;
  const int bh = layout.BarHeight();
  ASSERT_GT(hw, 40);
  ASSERT_GE(bh, 2);

  auto lanes = [&](int level, int cell) {
    return CountIn(image, layout.ColumnLeft(level), layout.columnWidth, layout.RowTop(cell), layout.rowHeight,
                   GraphLayout::LANE_BAR);
  };
  auto background = [&](int level, int cell) {
    return CountIn(image, layout.ColumnLeft(level), layout.columnWidth, layout.RowTop(cell), layout.rowHeight,
                   GraphLayout::BACKGROUND_BAR);
  };
  // 8 notes fill a half; others in proportion, within a pixel of rounding per pixel row.
  EXPECT_EQ(lanes(0, 0), hw * bh);
  EXPECT_NEAR(background(0, 0), hw / 4.0 * bh, bh);
  EXPECT_NEAR(lanes(0, 1), hw / 2.0 * bh, bh);
  EXPECT_EQ(background(0, 1), 0);
  EXPECT_NEAR(lanes(0, 2), hw / 4.0 * bh, bh);  // the note beyond the half cell is not drawn
  EXPECT_NEAR(background(0, 2), hw * 0.75 * bh, bh);
  EXPECT_NEAR(lanes(1, 0), hw / 8.0 * bh, bh);
  EXPECT_EQ(lanes(1, 1), 0);  // Normal ends at cell 0
  EXPECT_EQ(lanes(2, 0) + background(2, 0), 0);
  // Lane bars stay in the left half of their column, background bars in the right half.
  EXPECT_EQ(CountIn(image, layout.BackgroundLeft(0), hw, layout.GraphTop(), 3 * layout.rowHeight, GraphLayout::LANE_BAR), 0);
  EXPECT_EQ(CountIn(image, layout.LaneLeft(0), hw, layout.GraphTop(), 3 * layout.rowHeight, GraphLayout::BACKGROUND_BAR), 0);
  // The labels are written in the block above the rows of every column.
  for (int level = 0; level < LEVEL_COUNT; ++level)
    EXPECT_GT(CountIn(image, layout.ColumnLeft(level), layout.columnWidth, 0, layout.GraphTop(), GraphLayout::TEXT), 100);
}

TEST(DensityGraph, PngFileCarriesThePictureSize) {
  TempDir dir;
  const RgbImage image = DrawDensityGraph(KnownChart(), GraphLabels{}, 400);
  std::string error;
  ASSERT_TRUE(WritePngFile(dir.File("g.png"), image, error)) << error;
  const std::vector<uint8_t> b = ReadWholeFile(dir.File("g.png"));
  ASSERT_GT(b.size(), 33u);
  EXPECT_EQ(std::string(b.begin() + 1, b.begin() + 4), "PNG");
  EXPECT_EQ(std::string(b.begin() + 12, b.begin() + 16), "IHDR");
  auto be32 = [&](size_t at) { return (b[at] << 24) | (b[at + 1] << 16) | (b[at + 2] << 8) | b[at + 3]; };
  EXPECT_EQ(be32(16), 400);
  EXPECT_EQ(be32(20), image.Height());
}

}  // namespace
