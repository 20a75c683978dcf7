// What placement shows against the chart: every note and long note in the window, whatever the
// spacing and the scroll history; writing next to long notes; the drag auto-scroll's speed.

#include <set>

#include "ViewFixture.h"

namespace {

class LongNoteViewTest : public ViewTest {
 protected:
  struct Long {
    int channel, start, end;  // absolute ticks
  };

  void PutLong(const Long& n, int slot) {
    Put(n.start / 192, n.channel, n.start % 192, W(slot, NOTE_KIND_LONG_START));
    Put(n.end / 192, n.channel, n.end % 192, W(slot, NOTE_KIND_LONG_END));
  }

  // Every long note whose drawn span meets the client area is drawn by its start's sprite,
  // stretched from the start's row to the end's; nothing else is visible but the plain notes.
  void ExpectPlacedAsChart(const std::vector<Long>& longs, const std::string& where) {
    const int frameHeight = view.NoteSet()->FrameRect().Height();
    std::set<Sprite*> expected;
    for (const Long& n : longs) {
      const int yStart = Y(n.start / 192, n.start % 192);
      const int yEnd = Y(n.end / 192, n.end % 192);
      if (yStart + frameHeight <= 0 || yEnd > host.client.bottom) continue;  // out of the window
      Sprite* s = SpriteAt(n.start / 192, n.channel, n.start % 192);
      ASSERT_TRUE(s && s->IsVisible() && s->DestRect())
          << where << ": long note " << n.channel << " " << n.start << ".." << n.end << " not drawn";
      EXPECT_EQ(s->DestRect()->top, yEnd) << where << " " << n.start;
      EXPECT_EQ(s->DestRect()->bottom, yStart + frameHeight) << where << " " << n.start;
      expected.insert(s);
    }
    for (Sprite* s : scene.Sprites(SpriteScene::LAYER_NOTES)) {
      if (!s->IsVisible() || expected.count(s)) continue;
      const int top = s->DestRect() ? s->DestRect()->top : s->Y();
      const int bottom = s->DestRect() ? s->DestRect()->bottom : s->Y() + frameHeight;
      EXPECT_TRUE(bottom <= 0 || top > host.client.bottom) << where << ": a sprite the chart does not hold";
    }
  }
};

}  // namespace

TEST_F(LongNoteViewTest, EveryLongNoteInTheWindowIsDrawnAtEverySpacingWhateverTheScrollHistory) {
  // Lanes 2..8 hold long notes of one length each, from a 1/32 step to nine cells, with gaps
  // from a 1/32 step to three cells.
  const int lengths[] = {6, 24, 96, 192, 500, 960, 1728};
  const int gaps[] = {6, 48, 12, 192, 300, 24, 576};
  std::vector<Long> longs;
  for (int k = 0; k < 7; ++k) {
    for (int t = lengths[k] % 7 * 6; t + lengths[k] < 40 * 192; t += lengths[k] + gaps[k]) {
      const Long n{2 + k, t, t + lengths[k]};
      PutLong(n, k);
      longs.push_back(n);
    }
  }
  for (int step : {1, 2, 8, 0, -1}) {
    editor.SetSpacingStep(step);
    view.Refresh(PLACE_SHOW, RENDER_NOW);
    // Up through the chart in uneven steps, then back down by the wheel.
    for (int units = 0; units < 45 * 32; units += 23) {
      view.OnVScroll(ScrollCode::ThumbTrack, view.ScrollRange() - units);
      ExpectPlacedAsChart(longs, "step " + std::to_string(step) + " up " + std::to_string(units));
      if (HasFatalFailure()) return;
    }
    for (int notch = 0; notch < 40; ++notch) {
      view.OnMouseWheel(-240);
      ExpectPlacedAsChart(longs, "step " + std::to_string(step) + " down " + std::to_string(notch));
      if (HasFatalFailure()) return;
    }
  }
}

TEST_F(LongNoteViewTest, ALongNoteWrittenWithAutoScrollShowsWhileItsStartIsBelowTheWindow) {
  // Ctrl+press in cell 0, drag above the window until cell 6 is at the top, release there.
  view.OnLButtonDown(X(4), Y(0, 48), true);
  view.OnMouseMove(X(4), -100);
  while (view.ScreenY(6, 0) < 100) {
    clock.AdvanceMilliseconds(50);
    ticks.Update();
    view.AutoScroll();
  }
  ASSERT_GT(view.ScreenY(0, 48), host.client.bottom) << "the start has left the window";
  view.OnMouseMove(X(4), Y(6, 0));
  view.OnLButtonUp(X(4), Y(6, 0));
  ASSERT_EQ(NoteKind(At(6, 4, 0)), NOTE_KIND_LONG_END);
  ExpectPlacedAsChart({{4, 48, 6 * 192}}, "after the release");
  // And back and forth over it.
  for (int cell : {3, 0, 5, 1, 6}) {
    ScrollToCell(cell);
    ExpectPlacedAsChart({{4, 48, 6 * 192}}, "cell " + std::to_string(cell));
  }
}

TEST_F(LongNoteViewTest, WithBarsOffBothMarksShowAlone) {
  editor.m_bShowLongNoteBars = false;
  PutLong({5, 48, 192 + 96}, 2);
  view.Refresh(PLACE_SHOW, RENDER_NOW);
  for (int abs : {48, 192 + 96}) {
    Sprite* s = SpriteAt(abs / 192, 5, abs % 192);
    ASSERT_TRUE(s) << abs;
    EXPECT_TRUE(s->IsVisible());
    EXPECT_FALSE(s->DestRect());
    EXPECT_EQ(s->Y(), Y(abs / 192, abs % 192));
  }
}

TEST_F(LongNoteViewTest, WritingInsideALongNoteOfTheSameLaneIsRefusedAndSaysWhy) {
  PutLong({4, 48, 192 + 96}, 2);
  const size_t steps = UndoSteps();
  struct Case {
    int channel, cell, tick;
    bool ctrl, written;
  } cases[] = {
      {4, 0, 96, false, false}, {4, 1, 0, true, false},   // inside: a note, a long-note start
      {5, 0, 96, false, true},  {4, 2, 0, false, true},   // another lane; after the end
      {12, 0, 96, false, true},                           // background channels are free
  };
  for (const Case& c : cases) {
    host.messages.clear();
    Click(c.cell, c.channel, c.tick, c.ctrl);
    EXPECT_EQ(At(c.cell, c.channel, c.tick) != 0, c.written) << c.channel << " " << c.cell;
    EXPECT_EQ(host.messages.empty(), c.written) << c.channel << " " << c.cell;
  }
  EXPECT_EQ(UndoSteps(), steps + 3) << "a refused press leaves no step";
  // A long note drawn over a note of its lane keeps its start alone.
  host.messages.clear();
  Put(4, 6, 0, W(0));
  Drag(3, 6, 0, 5, 6, 0, true);
  EXPECT_EQ(At(5, 6, 0), 0u);
  EXPECT_FALSE(host.messages.empty());

  // An end picked up (Ctrl+press on it) and dropped where no end can go returns to its place:
  // over a note of the lane, before its start, and out of the chart.
  const NoteWord end = At(1, 4, 96);
  ASSERT_EQ(NoteKind(end), NOTE_KIND_LONG_END);
  Put(3, 4, 0, W(1));
  for (const auto& [cell, tick] : std::vector<std::pair<int, int>>{{4, 0}, {0, 0}}) {
    host.messages.clear();
    Drag(1, 4, 96, cell, 4, tick, true);
    EXPECT_EQ(At(1, 4, 96), end) << cell << " " << tick;
    EXPECT_EQ(At(cell, 4, tick), 0u) << cell << " " << tick;
  }
  // Moved to a free place, it goes there.
  Drag(1, 4, 96, 2, 4, 0, true);
  EXPECT_EQ(At(1, 4, 96), 0u);
  EXPECT_EQ(At(2, 4, 0), end);
}

TEST(AutoScrollSpeed, GrowsWithTheDistancePastTheEdgeFromABeatASecond) {
  struct Case {
    int pixels;
    double ticksPerSecond;
  } cases[] = {{0, 48}, {48, 192}, {96, 432}, {192, 1200}};
  for (const Case& c : cases)
    EXPECT_DOUBLE_EQ(CBeatDeskView::AutoScrollTicksPerSecond(c.pixels), c.ticksPerSecond) << c.pixels;
}

TEST_F(LongNoteViewTest, AutoScrollMovesByTimeAtTheSpeedOfTheDistance) {
  view.OnLButtonDown(X(3), Y(0, 0), false);
  view.OnMouseMove(X(3), host.client.bottom + 48);  // below: towards the chart start
  ScrollToCell(10);
  const int start = view.ScrollPosition().y;
  view.AutoScroll();  // the first step moves one unit at once
  EXPECT_EQ(view.ScrollPosition().y, start + 1);
  clock.AdvanceMilliseconds(1000);
  ticks.Update();
  view.AutoScroll();
  EXPECT_EQ(view.ScrollPosition().y, start + 1 + 192 / 6) << "one cell a second 48 pixels out";
}
