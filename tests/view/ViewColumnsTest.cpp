// Sideways scrolling: a client narrower than the chart's 34 columns scrolls them with a
// horizontal bar, and everything the view places or hit-tests follows the scroll; the column
// titles; and the view's return to the chart start after a chart is opened.

#include <string>
#include <utility>
#include <vector>

#include "ColumnTitles.h"
#include "ViewFixture.h"

namespace {

class ColumnsTest : public ViewTest {
 protected:
  ColumnsTest() { view.OnSize(800, 600); }
};

TEST_F(ColumnsTest, TheBarReachesEveryColumnAndTheViewFollowsIt) {
  EXPECT_EQ(view.HorizontalScrollMax(), CBeatDeskView::CHART_WIDTH - 800);
  EXPECT_EQ(host.hMax, CBeatDeskView::CHART_WIDTH - 800);
  EXPECT_EQ(host.hPage, 800);
  EXPECT_EQ(host.hLine, CBeatDeskView::COLUMN_WIDTH);
  EXPECT_EQ(host.hPos, 0);

  // Scroll steps as the bar sends them, each clamped to the range.
  const std::vector<std::pair<ScrollCode, int>> steps = {
      {ScrollCode::LineDown, 48}, {ScrollCode::PageDown, 832}, {ScrollCode::LineDown, 832},
      {ScrollCode::LineUp, 784},  {ScrollCode::PageUp, 0},     {ScrollCode::LineUp, 0},
  };
  for (const auto& [code, expected] : steps) {
    view.OnHScroll(code, 0);
    EXPECT_EQ(view.HorizontalScroll(), expected);
    EXPECT_EQ(host.hPos, expected);
  }
  view.OnHScroll(ScrollCode::ThumbTrack, 5000);
  EXPECT_EQ(view.HorizontalScroll(), 832) << "the thumb cannot pass the last column";
}

TEST_F(ColumnsTest, ALastBackgroundChannelIsWrittenAndDrawnWhereItsColumnShows) {
  // Before scrolling the last channel lies beyond the client's right edge.
  EXPECT_GT(view.ColumnX(LAST_CHANNEL), 800);
  view.OnHScroll(ScrollCode::ThumbTrack, view.HorizontalScrollMax());  // 832: channel 17 at the left
  const int x = view.ColumnX(LAST_CHANNEL) + 20;
  ASSERT_GT(x, 0);
  ASSERT_LT(x, 800);
  EXPECT_EQ(view.HitTest(x, Y(0, 0)).channel, LAST_CHANNEL);
  EXPECT_EQ(view.HitTest(5, Y(0, 0)).channel, 17) << "client x 0 shows channel 17";

  view.OnLButtonDown(x, Y(0, 0), false);
  view.OnLButtonUp(x, Y(0, 0));
  EXPECT_NE(At(0, LAST_CHANNEL, 0), 0u);
  Sprite* note = SpriteAt(0, LAST_CHANNEL, 0);
  ASSERT_NE(note, nullptr);
  EXPECT_EQ(note->X(), view.ColumnX(LAST_CHANNEL));

  // Column art and grid lines move with the columns; columns scrolled out are not drawn.
  EXPECT_EQ(view.ColumnSprite(17)->X(), 17 * 48 - 832);
  EXPECT_TRUE(view.ColumnSprite(17)->IsVisible()) << "partly shown";
  EXPECT_FALSE(view.ColumnSprite(16)->IsVisible());
  EXPECT_EQ(view.MainGridSprite(0)->X(), -832);

  // Scrolling back moves the drawn note with its column.
  view.OnHScroll(ScrollCode::ThumbTrack, 0);
  EXPECT_EQ(SpriteAt(0, LAST_CHANNEL, 0)->X(), LAST_CHANNEL * CBeatDeskView::COLUMN_WIDTH);
}

TEST_F(ColumnsTest, ASelectionDraggedInScrolledColumnsTakesTheirNotes) {
  view.OnHScroll(ScrollCode::ThumbTrack, 12 * CBeatDeskView::COLUMN_WIDTH);
  Put(0, 20, 0, W(1));
  Put(0, 21, 48, W(2));
  editor.m_nEditMode = EDIT_MODE_SELECT;
  const int x0 = view.ColumnX(20) + 10, x1 = view.ColumnX(21) + 10;
  view.OnLButtonDown(x0, Y(0, 0), false);
  view.OnMouseMove(x1, Y(0, 96));
  view.OnLButtonUp(x1, Y(0, 96));
  EXPECT_EQ(view.CountSelectedNotes(), 2);
  EXPECT_EQ(view.SelectionEdge(2)->X(), view.ColumnX(20)) << "the left edge at the first column's edge";
}

TEST_F(ColumnsTest, AClientAsWideAsTheChartDoesNotScroll) {
  view.OnHScroll(ScrollCode::ThumbTrack, 300);
  view.OnSize(1700, 600);
  EXPECT_EQ(view.HorizontalScrollMax(), 0);
  EXPECT_EQ(view.HorizontalScroll(), 0) << "a grown client takes the scroll back";
  EXPECT_EQ(host.hMax, 0);
  EXPECT_EQ(view.ColumnX(LAST_CHANNEL), LAST_CHANNEL * CBeatDeskView::COLUMN_WIDTH);
}

TEST_F(ColumnsTest, ShowingTheChartStartResetsBothScrollsAndKeepsThePlaceForAfterPlayback) {
  view.SaveScrollPosition();
  const ViewPoint saved = view.SavedScrollPosition();
  ScrollToCell(20);
  view.OnHScroll(ScrollCode::ThumbTrack, 400);
  view.ShowChartStart();
  EXPECT_EQ(view.ScrollPosition().y, view.ScrollRange());
  EXPECT_EQ(view.ScrolledPosition(), 0);
  EXPECT_EQ(view.HorizontalScroll(), 0);
  EXPECT_EQ(host.hPos, 0);
  EXPECT_EQ(view.SavedScrollPosition(), saved);
}

TEST(ColumnTitles, NameWhatEachChannelHolds) {
  const std::vector<std::pair<int, std::string>> cases = {
      {CHANNEL_BEAT_FRACTION, "Beat"}, {CHANNEL_BPM, "BPM"}, {FIRST_LANE_CHANNEL, "1"}, {LAST_LANE_CHANNEL, "7"},
      {FIRST_BACKGROUND_CHANNEL, "B01"}, {LAST_CHANNEL, "B25"}, {-1, ""}, {CHANNELS_PER_CELL, ""},
  };
  for (const auto& [channel, title] : cases) EXPECT_EQ(ColumnTitle(channel), title) << channel;
}

// Narrow columns (a dense screen) take a smaller size for every title, and at the smallest size
// cut what still does not fit; each title keeps the gap on both sides.
TEST(ColumnTitles, FitTheirColumnsWithAGapAtEveryWidth) {
  // Half the pixel size a character, the ellipsis one character.
  const TitleMeasure measure = [](const std::string& text, int size) {
    int chars = 0;
    for (unsigned char c : text) chars += (c & 0xC0) != 0x80;
    return chars * size / 2;
  };
  constexpr int LARGEST = 12, SMALLEST = 7, GAP = 2;
  struct Case {
    int columnWidth, size;
    std::string beat, bpm, lane, background;
  };
  const std::vector<Case> cases = {
      {48, 12, "Beat", "BPM", "7", "B25"},     // wide columns: as before
      {24, 10, "Beat", "BPM", "7", "B25"},     // half as wide: "Beat" takes 4 * 5 of 20
      {14, 7, "Be\u2026", "BPM", "7", "B25"},  // even the smallest size is too wide for "Beat"
      {6, 7, "", "", "", ""},                  // not even an ellipsis fits
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.columnWidth);
    const ColumnTitleLayout layout = FitColumnTitles(c.columnWidth, LARGEST, SMALLEST, GAP, measure);
    EXPECT_EQ(layout.pixelSize, c.size);
    ASSERT_EQ(layout.titles.size(), size_t(CHANNELS_PER_CELL));
    EXPECT_EQ(layout.titles[CHANNEL_BEAT_FRACTION], c.beat);
    EXPECT_EQ(layout.titles[CHANNEL_BPM], c.bpm);
    EXPECT_EQ(layout.titles[LAST_LANE_CHANNEL], c.lane);
    EXPECT_EQ(layout.titles[LAST_CHANNEL], c.background);
    for (const std::string& title : layout.titles)
      EXPECT_LE(measure(title, layout.pixelSize) + 2 * GAP, c.columnWidth) << title;
  }
}

}  // namespace
