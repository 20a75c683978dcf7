// Paste at the mouse, the arrow keys and Enter in edit mode, and the spacings below 1X.

#include "ViewFixture.h"

namespace {

// The fixture works in select mode. CopyTwoNotes selects two notes one lane and 48 ticks apart and
// copies them, so the block holds offsets (0, 0) and (+1, +48).
class PasteTest : public ViewTest {
 protected:
  PasteTest() { editor.m_nEditMode = EDIT_MODE_SELECT; }
  int State() const { return view.SelectionStateValue(); }
  void CopyTwoNotes() {
    Put(0, 3, 0, W(0));
    Put(0, 4, 48, W(1));
    Drag(0, 3, 0, 0, 4, 48);
    view.OnCommand(Cmd::EDIT_COPY);
  }
};

}  // namespace

// The floating block's start is the hit under the mouse: cell 2 tick 96 gives 2 × 192 + 96 = 480
// at channel 6. Its second note therefore lands at channel 7, tick 144.
TEST_F(PasteTest, PasteFloatsTheBlockAtTheMouseAndEnterPutsItDown) {
  CopyTwoNotes();
  const size_t steps = UndoSteps();
  view.OnMouseMove(X(6), Y(2, 96));
  view.OnCommand(Cmd::EDIT_PASTE);
  EXPECT_EQ(State(), SEL_FLOATING);
  EXPECT_EQ(view.Block().StartTick(), 2 * 192 + 96);
  EXPECT_EQ(view.Block().firstChannel, 6);
  EXPECT_EQ(At(2, 6, 96), 0u) << "floating, not written yet";
  // Floating writes nothing, so no undo step exists until Enter puts the block down as a single
  // step.
  EXPECT_EQ(UndoSteps(), steps);
  view.OnKeyDown(ViewKey::Enter);
  EXPECT_EQ(State(), SEL_NONE);
  EXPECT_EQ(At(2, 6, 96), W(0));
  EXPECT_EQ(At(2, 7, 144), W(1));
  EXPECT_EQ(At(0, 3, 0), W(0)) << "the copy's source stays";
  EXPECT_EQ(UndoSteps(), steps + 1);
  doc.Undo();
  EXPECT_EQ(At(2, 6, 96), 0u);
  EXPECT_EQ(At(2, 7, 144), 0u);
}

// With the mouse above the client area the block starts at the tick under row 0 and keeps its own
// first channel, 3.
TEST_F(PasteTest, PasteWithTheMouseOutsideGoesToTheTopOfTheView) {
  CopyTwoNotes();
  view.OnMouseMove(X(6), -30);
  view.OnCommand(Cmd::EDIT_PASTE);
  EXPECT_EQ(view.Block().StartTick(), view.HitTest(0, 0).AbsTick());
  EXPECT_EQ(view.Block().firstChannel, 3) << "its own lanes";
}

// After a one-note selection, Up and Down move the block by one main-grid step of ticks, and Right
// and Left move it by a lane.
TEST_F(PasteTest, ArrowsMoveTheSelectionByAGridStepOrALane) {
  Put(1, 3, 0, W(0));
  Drag(1, 3, 0, 1, 3, 0);
  ASSERT_EQ(State(), SEL_SELECTING);
  const int grid = 192 / editor.MainGridDivision();
  struct Press {
    ViewKey key;
    int channel, tick;  // the block's start after it
  } presses[] = {
      {ViewKey::Up, 3, 192 + grid},  {ViewKey::Up, 3, 192 + 2 * grid}, {ViewKey::Right, 4, 192 + 2 * grid},
      {ViewKey::Down, 4, 192 + grid}, {ViewKey::Left, 3, 192 + grid},  {ViewKey::Left, 2, 192 + grid},
      {ViewKey::Left, 2, 192 + grid},  // no lane left of lane 1
  };
  for (const Press& p : presses) {
    view.OnKeyDown(p.key);
    EXPECT_EQ(view.Block().firstChannel, p.channel);
    EXPECT_EQ(view.Block().StartTick(), p.tick);
  }
  // The first arrow cut the selection, so the block floats as a cut.
  EXPECT_EQ(State(), SEL_FLOATING_CUT);
  EXPECT_EQ(samples.moved, 0) << "the sample list stays";
  view.OnKeyDown(ViewKey::Enter);
  EXPECT_EQ(At(1, 2, grid), W(0));
  EXPECT_EQ(At(1, 3, 0), 0u);
  // Two undos are needed, one for the cut and one for the drop.
  doc.Undo();
  doc.Undo();
  EXPECT_EQ(At(1, 3, 0), W(0)) << "the cut and the drop undo";
  EXPECT_EQ(At(1, 2, grid), 0u);
  // With nothing selected Up and Down still move the sample selection.
  view.OnKeyDown(ViewKey::Down);
  EXPECT_EQ(samples.moved, 1);
}

// Step 1 draws 192 pixels a cell, step 0 draws 96 and step -1 draws 48. Labels show only at 1X.
TEST_F(PasteTest, SpacingsBelowOneXShowMoreCellsAndHideLabels) {
  Put(0, 3, 0, W(0));
  Put(20, 3, 96, W(1));
  struct Case {
    int step, cellPixels;
    bool labels;
  } cases[] = {{1, 192, true}, {0, 96, false}, {-1, 48, false}};
  for (const Case& c : cases) {
    editor.SetSpacingStep(c.step);
    view.Refresh(PLACE_SHOW, RENDER_NOW);
    EXPECT_EQ(view.CellPixels(), c.cellPixels) << c.step;
    EXPECT_EQ(Y(1, 0) - Y(2, 0), c.cellPixels) << c.step;
    EXPECT_EQ(view.LabelsFit(), c.labels) << c.step;
    // The whole client is placed: a note 600 / cellPixels cells up is drawn when it is on screen.
    Sprite* far = SpriteAt(20, 3, 96);
    // Placement covers the whole client area, so the far note's visibility must match whether its
    // row is on screen.
    EXPECT_EQ(far != nullptr && far->IsVisible(), Y(20, 96) >= 0) << c.step;
    // The hit test reads back what is drawn.
    for (int cell : {0, 2, 5}) {
      const ViewHit hit = view.HitTest(X(4), Y(cell, 48));
      EXPECT_EQ(hit.cell, cell) << c.step;
      EXPECT_EQ(hit.tick, 48) << c.step;
    }
  }
  // After step -1 the spacing reads 1 over a divisor of 4, the 192 / 4 = 48 pixels a cell of its
  // case.
  EXPECT_EQ(editor.m_nLineSpacing, 1);
  EXPECT_EQ(editor.m_nSpacingDivisor, 4);
}
