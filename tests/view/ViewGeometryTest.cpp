// Position arithmetic, hit testing and scroll geometry.

#include "ViewFixture.h"

using GeometryTest = ViewTest;

// The scroll bar runs inverted: the chart start sits at the top of the 3200-unit range, the thumb
// is at the maximum, and cell 0 tick 0 lies on the client's bottom row, 600.
TEST_F(GeometryTest, StartsAtTheChartStartAndOneLineUpShowsTheNextCell) {
  EXPECT_EQ(view.ViewPosition(), 0);
  EXPECT_EQ(view.ScreenY(0, 0), 600);
  EXPECT_EQ(host.scrollMax, 3200);
  EXPECT_EQ(host.scrollPos, 3200);
  EXPECT_EQ(host.pageStep, 100);
  EXPECT_EQ(host.lineStep, 32);

  // LineUp takes the 32-unit line step off the inverted position. At 6 ticks a unit that is 192
  // ticks, a whole cell at 1X, so cell 1 tick 0 reaches row 600.
  view.OnVScroll(ScrollCode::LineUp, 0);
  EXPECT_EQ(view.ViewPosition(), 192);
  EXPECT_EQ(view.ScreenY(1, 0), 600);
  view.OnVScroll(ScrollCode::LineDown, 0);
  // The first LineDown returns from 192 to 0, and the second has nothing left below it.
  view.OnVScroll(ScrollCode::LineDown, 0);  // clamped at the chart start
  EXPECT_EQ(view.ViewPosition(), 0);
}

TEST_F(GeometryTest, ScrollBarCodesAndWheel) {
  // PageUp takes the 100-unit page step off: 3200 becomes 3100.
  view.OnVScroll(ScrollCode::PageUp, 0);
  EXPECT_EQ(view.ScrollPosition().y, 3100);
  view.OnVScroll(ScrollCode::ThumbTrack, -5);  // ignored
  EXPECT_EQ(view.ScrollPosition().y, 3100);
  // An in-range thumb position is taken as it stands, with no snapping to a line step.
  view.OnVScroll(ScrollCode::ThumbTrack, 40);
  EXPECT_EQ(view.ScrollPosition().y, 40);
  // From 40 a 100-unit page would go negative, so the position stops at 0.
  view.OnVScroll(ScrollCode::PageUp, 0);
  EXPECT_EQ(view.ScrollPosition().y, 0);
  // A negative delta raises the inverted position, 16 units a 120 notch: -240 gives 0 + 32.
  view.OnMouseWheel(-240);  // towards the user: two half cells earlier
  EXPECT_EQ(view.ScrollPosition().y, 32);
  view.OnMouseWheel(119);  // less than a notch
  EXPECT_EQ(view.ScrollPosition().y, 32);
  // Three notches the other way ask for 32 - 48, which is clamped to 0, and the host's bar
  // follows.
  view.OnMouseWheel(360);
  EXPECT_EQ(view.ScrollPosition().y, 0);
  EXPECT_EQ(host.scrollPos, 0);
}

// At spacing 2 a cell is 2 × 192 pixels. Cell 3 puts the view at 1152, and tick 96 sits 192 pixels
// above the bottom row.
TEST_F(GeometryTest, ATickAtTwoXIsTwoPixelsAndACellIs384) {
  SetSpacing(2);
  ScrollToCell(3);
  EXPECT_EQ(view.ViewPosition(), 3 * 384);
  EXPECT_EQ(view.ScreenY(3, 96), 600 - 192);
  EXPECT_EQ(view.ScreenY(4, 0), 600 - 384);
}

TEST_F(GeometryTest, HitTestSnapsDownToTheMainGrid) {
  struct Case {
    int spacing, grid, pixelsAbove, cell, tick;
  } cases[] = {
      {1, 0, 30, 0, 24},  // 1/16: lines every 12 px
      {1, 8, 30, 0, 30},  // FREE: every tick
      {1, 1, 197, 1, 0},  // 1/32 in the next cell
      {2, 0, 30, 0, 12},  // 2X: 24 px per 1/16 step
      {2, 8, 31, 0, 15},  // FREE at 2X: a tick is 2 px
      {8, 3, 8 * 100, 0, 96},
  };
  // Each case snaps down to its grid. For grid 0 at 1X, 30 pixels is tick 30, floored to the
  // 12-tick step 24. At spacing 2, 30 pixels is 15 ticks, floored to 12. Grid 1 at 197 pixels
  // passes a 192-pixel cell, so 5 ticks floor to tick 0 of cell 1. An x of 100 falls in channel 2.
  for (const Case& c : cases) {
    SetSpacing(c.spacing);
    editor.m_nMainGrid = c.grid;
    const ViewHit hit = view.HitTest(100, 600 - c.pixelsAbove);
    EXPECT_EQ(hit.cell, c.cell) << c.spacing << "X grid " << c.grid << " +" << c.pixelsAbove;
    EXPECT_EQ(hit.tick, c.tick) << c.spacing << "X grid " << c.grid << " +" << c.pixelsAbove;
    EXPECT_EQ(hit.channel, 2);
  }
  // Below the chart start and left of the client area nothing folds onto cell 0 or channel 0.
  EXPECT_EQ(view.HitTest(-1, 601).cell, -1);
  EXPECT_EQ(view.HitTest(-1, 601).channel, -1);
}

// One range step of 3200 units holds 100 cells at 6 ticks a unit. A note in cell 96 grows the
// range to 6400.
TEST_F(GeometryTest, RangeGrowsForALongChartAndShrinksOnlyWellBelowIt) {
  ScrollToCell(2);
  const int p = view.ViewPosition();
  Put(96, 2, 0, W(0));
  ASSERT_EQ(doc.LastCell(), 96u);
  view.Refresh(PLACE_SHOW, RENDER_NOW);
  EXPECT_EQ(view.ScrollRange(), 6400);
  EXPECT_EQ(host.scrollMax, 6400);
  // The inverted position rises with the range, so the view position stays the same.
  EXPECT_EQ(view.ViewPosition(), p) << "growing the range must not move the picture";

  doc.SetLastCell(95);  // 95 + 105 > 200 cells: stays
  view.Refresh(PLACE_SHOW, RENDER_NOW);
  EXPECT_EQ(view.ScrollRange(), 6400);
  doc.SetLastCell(90);
  view.Refresh(PLACE_SHOW, RENDER_NOW);
  // With the last cell at 90 the range falls back one step, and the view still shows the same
  // place.
  EXPECT_EQ(view.ScrollRange(), 3200);
  EXPECT_EQ(view.ViewPosition(), p);

  // A last cell of 299 would take more than three steps, but the range stays at 9600.
  doc.SetLastCell(299);
  view.Refresh(PLACE_SHOW, RENDER_NOW);
  EXPECT_EQ(view.ScrollRange(), 9600) << "never beyond three steps";
}

TEST_F(GeometryTest, SizeChangeKeepsTheBottomEdgeAndMovesThePage) {
  // The page follows the height, 900 / 6 = 150 units, and cell 1 stays on the bottom row, now 900.
  ScrollToCell(1);
  host.client = {0, 0, 640, 900};
  view.OnSize(640, 900);
  EXPECT_EQ(view.ClientRect().bottom, 900);
  EXPECT_EQ(view.PageUnits(), 150);
  EXPECT_EQ(view.ViewPosition(), 192);
  EXPECT_EQ(view.ScreenY(1, 0), 900);
}

// RestoreScroll returns to the place ScrollToChartStart left, 5 × 192 = 960.
TEST_F(GeometryTest, PlayFromHereRemembersTheScrollAndChartStartReturns) {
  ScrollToCell(5);
  view.ScrollToChartStart();
  EXPECT_EQ(view.ViewPosition(), 0);
  view.RestoreScroll();
  EXPECT_EQ(view.ViewPosition(), 5 * 192);
}

// At cell 180, the range cut to 3200 units can reach no further than 3200 × 6 = 19200, that is
// cell 100. The position goes to 0, the far end of the inverted range.
TEST_F(GeometryTest, AShrinkingRangeCutOffThePlaceShownShowsItsEnd) {
  Put(150, 2, 0, W(0));
  view.Refresh(PLACE_SHOW, RENDER_NOW);
  ASSERT_EQ(view.ScrollRange(), 6400);
  ScrollToCell(180);
  doc.SetLastCell(40);
  view.Refresh(PLACE_SHOW, RENDER_NOW);
  EXPECT_EQ(view.ScrollRange(), 3200);
  EXPECT_EQ(view.ScrollPosition().y, 0);
  EXPECT_EQ(host.scrollPos, 0);
  EXPECT_EQ(view.ViewPosition(), 100 * 192);
}
