// Where am I: the place under a client row and its time from the chart start (tempo changes
// and shortened cells counted); Ctrl+wheel's spacing change that keeps the tick under the
// mouse; and the dimmed look of entries in the hidden part of a shortened cell.

#include <string>
#include <utility>
#include <vector>

#include "ChartPlace.h"
#include "LevelTiming.h"
#include "ViewFixture.h"

namespace {

TEST(ChartTime, ReadsMinutesSecondsAndMilliseconds) {
  const std::vector<std::pair<double, std::string>> cases = {
      {0.0, "0:00.000"},    {1.5, "0:01.500"},      {125.25, "2:05.250"},
      {59.9996, "1:00.000"}, {3600.0, "60:00.000"}, {-3.0, "0:00.000"},
  };
  for (const auto& [seconds, text] : cases) EXPECT_EQ(FormatChartTime(seconds), text) << seconds;
}

class PlaceTest : public ViewTest {
 protected:
  PlaceTest() { doc.m_header.SetBpm(120.0f); }  // a tick is 1/96 s, a whole cell 2 s
  std::string Describe(int cell, int tick) {
    const LevelTiming timing(doc.GetChart(), doc.m_nLevel);
    return DescribePlace(timing, ChartPlace{cell, tick});
  }
};

TEST_F(PlaceTest, TheTimeCountsTempoChangesAndShortenedCells) {
  EXPECT_EQ(Describe(0, 0), "Cell 000  Tick 000  Beat 1  0:00.000");
  EXPECT_EQ(Describe(1, 96), "Cell 001  Tick 096  Beat 3  0:03.000");
  // Twice the tempo from the middle of cell 1: its second half takes 0.5 s.
  ASSERT_TRUE(doc.PutValue(RecordIndex(1, CHANNEL_BPM), 96, 240.0f));
  EXPECT_EQ(Describe(2, 0), "Cell 002  Tick 000  Beat 1  0:03.500");
  // Cell 0 cut to half a cell: everything after it comes a second earlier, and its second half
  // never plays.
  SetFraction(0, 0.5f);
  EXPECT_EQ(Describe(2, 0), "Cell 002  Tick 000  Beat 1  0:02.500");
  EXPECT_EQ(Describe(0, 100), "Cell 000  Tick 100  Beat 3  hidden");
}

TEST_F(PlaceTest, ARowReadsTheTickDrawnThereAtEverySpacingAndScroll) {
  for (int spacing : {1, 2, 5, 8}) {
    SetSpacing(spacing);
    for (int cell : {0, 3}) {
      ScrollToCell(cell);
      for (const auto& [c, t] : std::vector<std::pair<int, int>>{{cell, 0}, {cell, 77}, {cell + 1, 191}}) {
        const ChartPlace place = view.PlaceAt(Y(c, t));
        EXPECT_EQ(place.cell, c) << "spacing " << spacing;
        EXPECT_EQ(place.tick, t) << "spacing " << spacing;
      }
    }
  }
}

TEST_F(PlaceTest, ASpacingChangeKeepsTheTickUnderTheMouse) {
  ScrollToCell(10);
  const int y = 250;
  const double tick = view.ExactTickAt(y);
  for (int spacing : {4, 8, 2, 1}) {
    SetSpacing(spacing);
    view.ScrollTickTo(tick, y);
    // The scroll moves in steps of 6 ticks.
    EXPECT_NEAR(view.ExactTickAt(y), tick, 3.0) << "spacing " << spacing;
  }
  // Near the chart start the view cannot go below it.
  view.ScrollTickTo(2.0, 10);
  EXPECT_EQ(view.ScrolledPosition(), 0);
}

TEST_F(PlaceTest, EntriesBeyondAShortenedCellAreDrawnDimmedUntilTheCellIsWholeAgain) {
  Put(0, 3, 0, W(1));
  Put(0, 3, 144, W(1));
  Put(1, 3, 144, W(1));  // the same note in a whole cell
  SetFraction(0, 0.5f);
  view.Refresh(PLACE_SHOW, RENDER_NOW);
  ASSERT_NE(SpriteAt(0, 3, 144), nullptr);
  EXPECT_FALSE(SpriteAt(0, 3, 0)->IsDimmed());
  EXPECT_TRUE(SpriteAt(0, 3, 144)->IsDimmed());
  EXPECT_FALSE(SpriteAt(1, 3, 144)->IsDimmed());

  // On the back buffer the hidden note is the whole one at half brightness.
  editor.m_bShowNoteInfo = false;  // no labels over the pixels compared
  scene.Render();
  // The middle of the note's frame (44 x 12, drawn 11 rows above its tick's row).
  const int x = view.ColumnX(3) + 24;
  const int yWhole = Y(1, 144) - 5, yHidden = Y(0, 144) - 5;
  ASSERT_GE(yHidden, 0);
  const uint16_t whole = Back().Pixel(x, yWhole), hidden = Back().Pixel(x, yHidden);
  EXPECT_NE(whole, 0);
  EXPECT_EQ(hidden, (whole >> 1) & 0x3DEF);

  SetFraction(0, 0.0f);
  view.Refresh(PLACE_SHOW, RENDER_NOW);
  EXPECT_FALSE(SpriteAt(0, 3, 144)->IsDimmed());
}

}  // namespace
