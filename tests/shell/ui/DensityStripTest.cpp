// The density strip beside the chart view: the View command shows and hides it, it counts the
// current level's notes per cell (lanes and background apart) as they are written, undone and
// as the level changes, draws them as split bars, and a press on it scrolls the view to the
// pressed cell.

#include <gtest/gtest.h>

#include <QAction>
#include <utility>
#include <vector>

#include "CommandIds.h"
#include "DensityStrip.h"
#include "FrameFixture.h"

namespace {

DensityStrip& Strip(FrameFixture& f) { return f.frame->Density(); }

void ShowStrip(FrameFixture& f) {
  f.frame->Execute(Cmd::VIEW_DENSITY_STRIP);
  f.Settle();
  ASSERT_TRUE(Strip(f).isVisible());
}

// (lanes, background) per cell.
std::vector<std::pair<int, int>> Counts(FrameFixture& f) {
  std::vector<std::pair<int, int>> out;
  for (const CellNotes& n : Strip(f).Counts()) out.emplace_back(n.lanes, n.background);
  return out;
}

int RowMiddle(DensityStrip& strip, int cell) { return (strip.RowY(cell) + strip.RowY(cell + 1)) / 2; }

QRgb ToQRgb(Rgb c) { return qRgb(c.r, c.g, c.b); }

TEST(DensityStrip, TheViewCommandShowsAndHidesItBesideTheChartView) {
  FrameFixture f;
  QAction* action = f.frame->Action(Cmd::VIEW_DENSITY_STRIP);
  ASSERT_NE(action, nullptr);
  EXPECT_TRUE(Strip(f).isHidden());
  EXPECT_FALSE(action->isChecked());
  const int fullWidth = f.Canvas()->width();

  f.Key(QKeySequence("Ctrl+Shift+D"));
  EXPECT_TRUE(Strip(f).isVisible());
  EXPECT_TRUE(action->isChecked());
  EXPECT_TRUE(
      QTest::qWaitFor([&] { return f.Canvas()->width() == fullWidth - DensityStrip::STRIP_WIDTH; }, 2000))
      << f.Canvas()->width();
  f.Settle();
  EXPECT_EQ(Strip(f).width(), DensityStrip::STRIP_WIDTH);
  EXPECT_EQ(Strip(f).height(), f.frame->Chart().height());
  EXPECT_EQ(f.View().ClientRect().right, f.Canvas()->width()) << "the view took its narrower size";

  f.frame->Execute(Cmd::VIEW_DENSITY_STRIP);
  EXPECT_TRUE(Strip(f).isHidden());
  EXPECT_FALSE(action->isChecked());
  EXPECT_TRUE(QTest::qWaitFor([&] { return f.Canvas()->width() == fullWidth; }, 2000));
}

TEST(DensityStrip, CountsTheCurrentLevelAsItIsEdited) {
  FrameFixture f;
  ShowStrip(f);
  f.Click(f.PointOf(0, 3, 0));
  f.Click(f.PointOf(0, 3, 96));
  f.Click(f.PointOf(0, 9, 48));  // a background channel
  f.Click(f.PointOf(1, 5, 48));
  using Cells = std::vector<std::pair<int, int>>;
  // Mouse edits reach the strip at once: the document tells it (there is no timer to wait for).
  const Cells written{{2, 1}, {1, 0}};
  EXPECT_EQ(Counts(f), written);

  f.Key(QKeySequence("Ctrl+Z"));
  const Cells undone = Counts(f);
  ASSERT_FALSE(undone.empty());
  EXPECT_EQ(undone[0], (std::pair{2, 1}));
  if (undone.size() > 1) {
    EXPECT_EQ(undone[1], (std::pair{0, 0})) << "the undone note is gone";
  }

  f.Key(QKeySequence("2"));  // the second level is empty
  ASSERT_EQ(f.Doc().m_nLevel, 1);
  for (const auto& [lanes, background] : Counts(f)) EXPECT_EQ(lanes + background, 0);
  f.Key(QKeySequence("1"));
  EXPECT_EQ(Counts(f), undone);
}

TEST(DensityStrip, DrawsEachCellAsALaneAndABackgroundBar) {
  FrameFixture f;
  ShowStrip(f);
  // Cell 20, out of sight, is the busiest: three lane notes and a background note share the bar,
  // the lanes' part from the left edge.
  for (int channel : {4, 6, 8, 20}) ASSERT_TRUE(f.Doc().PutNote(RecordIndex(20, channel), 0, 1));
  f.Doc().PutNote(RecordIndex(0, 2), 0, 1);
  f.frame->Execute(Cmd::VIEW_REFRESH);
  DensityStrip& strip = Strip(f);
  ASSERT_EQ(strip.Counts().size(), 21u);
  EXPECT_EQ(strip.Rows(), 21);

  const QImage image = strip.grab().toImage();
  const int y = RowMiddle(strip, 20);
  EXPECT_EQ(image.pixel(3, y) & 0xFFFFFF, ToQRgb(GraphLayout::LANE_BAR) & 0xFFFFFF);
  EXPECT_EQ(image.pixel(24, y) & 0xFFFFFF, ToQRgb(GraphLayout::LANE_BAR) & 0xFFFFFF)
      << "three quarters are lanes";
  EXPECT_EQ(image.pixel(DensityStrip::STRIP_WIDTH - 6, y) & 0xFFFFFF,
            ToQRgb(GraphLayout::BACKGROUND_BAR) & 0xFFFFFF);
  EXPECT_EQ(image.pixel(3, RowMiddle(strip, 19)) & 0xFFFFFF, ToQRgb(GraphLayout::BACKGROUND) & 0xFFFFFF)
      << "an empty cell has no bar";
}

TEST(DensityStrip, APressScrollsTheViewToThePressedCellAndTheMarkFollowsTheView) {
  FrameFixture f;
  ShowStrip(f);
  DensityStrip& strip = Strip(f);
  const int cellHeight = f.Editor().m_nCellHeight;
  const int clientBottom = f.View().ClientRect().bottom;
  for (int cell : {9, 0, 14, 3}) {
    QTest::mouseClick(&strip, Qt::LeftButton, Qt::NoModifier, QPoint(20, RowMiddle(strip, cell)));
    f.Settle();
    EXPECT_EQ(f.View().ScrolledPosition(), cell * cellHeight) << cell;
    EXPECT_EQ(f.View().HitTest(100, clientBottom - 1).cell, cell) << "the cell starts at the view's bottom";
    EXPECT_DOUBLE_EQ(strip.ShownFrom(), cell);
    EXPECT_DOUBLE_EQ(strip.ShownTo(), cell + static_cast<double>(clientBottom) / cellHeight);
  }
  // A wheel notch away from the user shows half a cell later; the view tells the strip at once.
  f.View().OnMouseWheel(120);
  EXPECT_DOUBLE_EQ(strip.ShownFrom(), 3.5);
}

}  // namespace
