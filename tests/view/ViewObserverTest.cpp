// The view hears the document's changes and redraws what each touched. The chart is written
// behind the view's back (through the chart value), so only the change the document announces
// can make the view show it.

#include "ViewFixture.h"

namespace {

class ViewObserverTest : public ViewTest {
 protected:
  LevelEdit Edit() { return LevelEdit(doc.MutableChart(), doc.m_nLevel); }
  void Announce(unsigned what) { doc.NotifyChanged(ChartChange{what, doc.m_nLevel}); }
  int VisibleMainLines() const {
    int n = 0;
    for (int k = 0; k < CBeatDeskView::GRID_LINE_SPRITES; ++k)
      if (Sprite* line = view.MainGridSprite(k)) n += line->IsVisible();
    return n;
  }
};

TEST_F(ViewObserverTest, NotesAppearOnlyWhenTheDocumentSaysTheyChanged) {
  view.Refresh(PLACE_SHOW, RENDER_NOW);
  ASSERT_TRUE(Edit().PutNote(RecordIndex(0, 3), 0, W(0), 0));
  EXPECT_EQ(SpriteAt(0, 3, 0), nullptr) << "the view drew by itself";
  Announce(ChartChange::HEADER | ChartChange::PICTURES);
  EXPECT_EQ(SpriteAt(0, 3, 0), nullptr) << "a header change placed the notes";
  Announce(ChartChange::NOTES);
  EXPECT_NE(SpriteAt(0, 3, 0), nullptr);

  ASSERT_EQ(Edit().RemoveNote(RecordIndex(0, 3), 0), W(0));
  Announce(ChartChange::NOTES);
  EXPECT_EQ(SpriteAt(0, 3, 0), nullptr) << "a removed note's sprite stays";
}

TEST_F(ViewObserverTest, AGridChangeRedrawsTheGridLinesAndTheValues) {
  view.Refresh(PLACE_SHOW, RENDER_NOW);
  const int lines = VisibleMainLines();
  ASSERT_TRUE(Edit().PutValue(RecordIndex(0, CHANNEL_BEAT_FRACTION), 0, 0.5f, 0));
  Announce(ChartChange::GRID);
  EXPECT_LT(VisibleMainLines(), lines) << "the lines beyond the half cell still show";
  EXPECT_NE(SpriteAt(0, CHANNEL_BEAT_FRACTION, 0), nullptr) << "the fraction's value is not drawn";
}

TEST_F(ViewObserverTest, MovedCellsAndReplacedLevelsRedrawTheWholeView) {
  view.Refresh(PLACE_SHOW, RENDER_NOW);
  const int range = view.ScrollRange();
  // A note far out: the scroll range must grow to reach it, which only the full redraw does.
  ASSERT_TRUE(Edit().PutNote(RecordIndex(150, 3), 0, W(0), 0));
  ASSERT_GE(doc.LastCell(), 150u);
  for (unsigned what : {unsigned(ChartChange::CELLS), unsigned(ChartChange::LEVEL)}) {
    SCOPED_TRACE(what);
    view.OnVScroll(ScrollCode::ThumbTrack, range);  // back at the chart start
    Announce(what);
    EXPECT_GT(view.ScrollRange(), range);
    ScrollToCell(150);
    EXPECT_NE(SpriteAt(150, 3, 0), nullptr);
    Edit().ClearCell(150);
    Edit().PutNote(RecordIndex(150, 3), 0, W(0), 0);
  }
}

}  // namespace
